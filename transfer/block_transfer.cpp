#include "transfer/block_transfer.h"

#include <cstring>
#include <mutex>

#include "display/pages.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/memory_block.h"
#include "protocol/moving_head_records.h"
#include "protocol/string_control.h"
#include "transfer/transfer_host.h"
#include "transfer/transfer_job.h"
#include "transfer/transfer_replies.h"
#include "transfer/transfer_ui.h"

std::atomic<bool> g_LoadAllAreas{true};

namespace {

// The pause between a programme load's end and the re-read of its page.
constexpr std::uint32_t kBeforeProgrammeReReadMs = 100;
// A disconnect waits this long at most for the controller's way back to the
// normal speed (the end watch asks six times, 300 ms apart), looking every
// poll.
constexpr std::uint32_t kDisconnectSpeedBackWaitMs = 3000;
constexpr std::uint32_t kDisconnectSpeedBackPollMs = 10;
std::mutex g_requestLock;
TransferRequest g_request;
// The word of a job that ended well, held until the line is back at the
// normal speed (or the end gave up on that).
std::mutex g_doneWordLock;
std::string g_doneWord;

std::string TakeDoneWord() {
    std::lock_guard lock(g_doneWordLock);
    std::string word;
    word.swap(g_doneWord);
    return word;
}

void ShowDoneWord(const std::string& word) {
    if (!word.empty()) platform::MessageBox(word, kHintTitle);
}

// A clock value that is neither "unarmed" (0 or less) nor a "no watch" code.
// The tick `back` milliseconds ago, never one of the "no watch" values.
std::int64_t WatchTick(std::uint32_t back = 0) {
    std::int64_t t = static_cast<std::uint32_t>(platform::GetTickCount() - back);
    if (t <= 0 || t == kNoSaveWatch || t == kNoLoadWatch) ++t;
    if (t == kNoSaveWatch || t == kNoLoadWatch) ++t;
    return t;
}

int TransferRate(BYTE code) {
    switch (code) {
    case LINK_SPEED_SMALL_14400: return 14400;
    case LINK_SPEED_SMALL_19200: return 19200;
    case LINK_SPEED_SMALL_38400: return 38400;
    case LINK_SPEED_SMALL_56000: return 56000;
    case LINK_SPEED_LOW: return 38400;
    case LINK_SPEED_HIGH: return 115200;
    default: return 0;
    }
}

// Nothing on the network link, which has no line speed.
void SetPortRate(int rate) { g_ComLink.SetBaudRate(rate); }

// g_CommandFrame as it stands, sum recomputed; the save watch restarts.
void SendCommandFrame(bool purge) {
    SendJobFrame(g_CommandFrame, kCommandFrameSize, [] { g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1); },
                 purge);
    ArmSaveWatch();
}

// The record a load sends: the model byte and the sum set as it goes out.
void SendLoadRecord() {
    if (g_TransferRecordSize.load() == kSmallBlockSize) {
        SendJobFrame(g_SmallBlockRecord, kSmallBlockSize,
                     [] { SealSmallBlockFor(g_SmallBlockRecord, g_DeviceType.load()); });
    } else {
        SendJobFrame(g_MemoryBlockRecord, kMemoryBlockSize,
                     [] { SealMemoryBlockFor(g_MemoryBlockRecord, g_DeviceType.load()); });
    }
    ArmLoadWatch();
}

// The job sends nothing more: no send of it under way goes out, the
// watchdogs stop and no held record is left.
void StopJobSends() {
    std::lock_guard lock(FrameLock());
    g_TransferFile.StopSends();
    g_SaveRequestTime = kNoSaveWatch;
    g_LoadRequestTime = kNoLoadWatch;
    g_LoadHeldSince = 0;
    g_SpeedStartTime = 0;
}

// A job starts, at the transfer speed the radios chose: the receive worker
// asks for it again until the controller answers (armed before the first
// send, whose answer may be parsed before the send returns).
void StartJobSpeed(bool saving) {
    g_LoadHeldSince = 0;
    const BYTE code = TransferSpeedCode();
    g_TransferLineRate = TransferRate(code);
    std::lock_guard lock(FrameLock());
    g_SpeedStartCode = code;
    g_SpeedStartSaving = saving;
    g_SpeedStartNormalRate = NormalBaudRate();
    g_SpeedStartSends = 1;
    g_SpeedStartTime = WatchTick();
}

// The controller's first answer to the start's request: the job goes on.
// Answers to its repeats that come later are not the job's to take again.
bool TakeSpeedStartAnswer() {
    std::lock_guard lock(FrameLock());
    return g_SpeedStartTime.exchange(0) != 0;
}

bool ConfigSaveRuns() { return PendingCode() == TRANSFER_SAVING && g_TransferFile.IsSaving(); }
bool ConfigLoadRuns() {
    const int p = PendingCode();
    return (p == TRANSFER_LOADING || p == TRANSFER_LOAD_FINISHING) && g_TransferFile.IsOpen() && !g_TransferFile.IsSaving();
}

// Every end of a job: nothing more sent for it, no watch, nothing pending,
// the file closed, the controls back.
void ClearJob() {
    StopJobSends();
    ClearJobPending();
    g_TransferFile.Close();
    HideMainProgress();
    if (ProgrammeSaveRuns() || ProgrammeLoadRuns()) EndProgrammeDisplay();
    ClearProgrammeFlags();
}

}  // namespace

void HoldDoneWord(const std::string& text) {
    std::lock_guard lock(g_doneWordLock);
    g_doneWord = text;
}

void SetTransferRequest(TransferRequest request) {
    std::lock_guard lock(g_requestLock);
    g_request = request;
}

TransferRequest LastTransferRequest() {
    std::lock_guard lock(g_requestLock);
    return g_request;
}

BYTE NormalSpeedCode() { return TheTransferHost().NormalBaudIndex() == 1 ? LINK_SPEED_9600 : LINK_SPEED_4800; }
int NormalBaudRate() { return TheTransferHost().NormalBaudIndex() == 1 ? 9600 : 4800; }

BYTE TransferSpeedCode() { return TheTransferHost().HighSpeedChosen() ? LINK_SPEED_HIGH : LINK_SPEED_LOW; }

void SendSpeedRequest(BYTE code, bool rewriteModel) {
    const OwnSendScope own;
    SendShared(g_ParameterRecord, kRecord20Size, [code, rewriteModel] {
        if (rewriteModel)
            FillSpeedRequest(g_ParameterRecord, code, g_DeviceType.load());
        else
            FillSpeedRequest(g_ParameterRecord, code);
    });
}

// Stopped under the frame lock where the job ends, so a send it had under
// way then does not go out.
bool JobSendsOn() { return g_TransferFile.SendsAllowed(); }

// Only while the job may send: a send refused after the end leaves no watch.
void ArmSaveWatch() {
    std::lock_guard lock(FrameLock());
    if (JobSendsOn()) g_SaveRequestTime = WatchTick();
}
void ArmLoadWatch() {
    std::lock_guard lock(FrameLock());
    if (JobSendsOn()) g_LoadRequestTime = WatchTick();
}

// Set back past the re-send windows (save 251..599 ms, load 301..999 ms).
void ArmSaveGiveUpOnly() {
    StartJobSpeed(true);
    g_SaveRequestTime = WatchTick(600);
}
void ArmLoadGiveUpOnly() {
    StartJobSpeed(false);
    g_LoadRequestTime = WatchTick(1000);
}

void OnTransferSpeedAnswer(BYTE code) {
    const int rate = TransferRate(code);
    if (rate == 0 || !TakeSpeedStartAnswer()) return;
    SetPortRate(rate);
    if (g_TransferFile.IsOpen()) g_TransferLineRate = rate;
    const int size = code <= LINK_SPEED_SMALL_56000 ? kSmallBlockSize : kMemoryBlockSize;
    if (ConfigSaveRuns() || ConfigLoadRuns()) SetMainProgress(0);
    if (ConfigSaveRuns()) {
        g_TransferRecordSize = size;
        if (size == kSmallBlockSize) {
            // The prepared count request goes out as it is; the controller
            // answers it with the small-block count.
            std::lock_guard lock(FrameLock());
            SetTransferRequest({CMD_READ_SMALL_BLOCK_COUNT, g_CommandFrame[4], 0});
        }
        StartSaveLedger();
        SendCommandFrame(true);
        return;
    }
    if (ConfigLoadRuns()) {
        // The file is sent in the form it was saved in, or not at all.
        if (g_TransferRecordSize.load() != size) {
            FailTransferJob(kProtocolMismatchText);
            return;
        }
        StartLoadAckLedger();
        SendLoadRecord();
        return;
    }
    if (!g_TransferFile.IsOpen()) return;
    if (ProgrammeSaveRuns() || ProgrammeLoadRuns()) {
        // A programme is 32 memory block records.
        if (size != kMemoryBlockSize) {
            FailTransferJob(ProgrammeSaveRuns() ? kProgrammeSaveMismatchText : kProtocolMismatchText);
            return;
        }
        g_TransferRecordSize = kMemoryBlockSize;
        if (ProgrammeSaveRuns()) {
            StartSaveLedger();
            SendCommandFrame(true);
        } else {
            StartLoadAckLedger();
            SendLoadRecord();
        }
    }
}

namespace {
// The job's end no longer waits for the normal speed's answer; under the
// frame lock, so the end watch's next send sees it. Returns the job's word,
// to be shown now: a job started from here on holds its own.
std::string EndSpeedBackWait() {
    std::string word = TakeDoneWord();
    std::lock_guard lock(FrameLock());
    g_SpeedBackTime = 0;
    g_SpeedBackPending = false;
    return word;
}
}  // namespace

void BeginJobEnd() {
    StopJobSends();
    g_SpeedBackPending = true;
}

namespace {
void AskSpeedBack(BYTE code, bool rewriteModel) {
    // Armed before the send: its answer may be parsed before the send returns.
    {
        std::lock_guard lock(FrameLock());
        if (g_SpeedBackPending.load()) {
            g_SpeedBackCode = code;
            g_SpeedBackSends = 1;
            g_SpeedBackTime = WatchTick();
        }
    }
    SendSpeedRequest(code, rewriteModel);
}
}  // namespace

void AskNormalSpeed(bool rewriteModel) { AskSpeedBack(NormalSpeedCode(), rewriteModel); }

void BringBackFromTransferSpeed(BYTE code) {
    const int rate = TransferRate(code);
    if (rate == 0 || g_TransferFile.IsOpen() || g_SpeedBackPending.load() || ProgrammeSaveRuns() ||
        ProgrammeLoadRuns())
        return;
    g_TransferLineRate = rate;
    BeginJobEnd();
    // Its own normal speed is not known here: the connect's first speed.
    AskSpeedBack(LINK_SPEED_9600, true);
}

void ReReadLoadedProgramme() {
    const std::string word = EndSpeedBackWait();
    BYTE command = 0;
    if (g_MhSceneFileLoading.load() == 1) command = CMD_MH_READ_STEP_PAGE;
    else if (g_MhSoundFileLoading.load() == 1) command = CMD_SC_READ_STEP_PAGE;
    if (command != 0) {
        ClearProgrammeFlags();
        SleepOrEndParse(kBeforeProgrammeReReadMs);
        SendShared(g_CommandFrame, kCommandFrameSize, [command] {
            moving_head::FillReadStepPageHeld(g_CommandFrame, command, g_StepPageRecord[moving_head::kMode],
                                                   g_StepPageRecord[moving_head::kStep], 1);
        });
    }
    ShowDoneWord(word);
}

void FailTransferJob(const std::string& text) {
    if (!g_TransferFile.IsOpen()) return;
    BeginJobEnd();
    ClearJob();
    if (!text.empty()) platform::MessageBox(text);
    // The controller is at the transfer speed: it is asked back, and the
    // port follows its answer.
    AskNormalSpeed(true);
    RefreshHostWindow();
}

void AbandonTransferJob() {
    if (g_TransferFile.IsOpen()) {
        FailTransferJob("");
        return;
    }
    // No request back to the normal speed was answered: the user is told,
    // and the port waits at the normal speed for the restarted controller.
    if (!g_SpeedBackPending.load()) return;
    const std::string word = EndSpeedBackWait();
    ClearProgrammeFlags();
    SetPortRate(NormalBaudRate());
    // Without a line speed there was no speed to miss: nobody answered.
    platform::MessageBox(g_ComLink.HasLineSpeed() ? kSpeedNotBackText : kJobNoAnswerText);
    ShowDoneWord(word);
}

void EndTransferJobBeforeDisconnect() {
    const bool cut = g_TransferFile.IsOpen();
    if (!cut && !g_SpeedBackPending.load()) return;
    const bool saving = g_TransferFile.IsSaving();
    if (cut) {
        BeginJobEnd();
        ClearJob();
        AskNormalSpeed(true);
        RefreshHostWindow();
    }
    // The receive worker's end watch ends the wait, answered or given up.
    const std::uint32_t from = platform::GetTickCount();
    while (g_SpeedBackPending.load() && platform::GetTickCount() - from < kDisconnectSpeedBackWaitMs)
        platform::Sleep(kDisconnectSpeedBackPollMs);
    if (cut) platform::MessageBox(saving ? kSaveCutText : kLoadCutText);
}

void EndTransferJobOnDisconnect() {
    const std::string word = EndSpeedBackWait();
    if (!g_TransferFile.IsOpen()) {
        ClearProgrammeFlags();
        ShowDoneWord(word);
        return;
    }
    const bool saving = g_TransferFile.IsSaving();
    ClearJob();
    platform::MessageBox(saving ? kSaveCutText : kLoadCutText);
}
