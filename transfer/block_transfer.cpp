#include "transfer/block_transfer.h"

#include <cstring>
#include <mutex>
#include <utility>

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
// The word of a job, held until the line is back at the normal speed (or
// the end gave up on that): the done word, or what a failure says.
struct HeldWord {
    std::string text;
    bool failed = false;
};
std::mutex g_doneWordLock;
HeldWord g_doneWord;

HeldWord TakeDoneWord() {
    std::lock_guard lock(g_doneWordLock);
    return std::exchange(g_doneWord, {});
}

void ShowDoneWord(const HeldWord& word) {
    if (word.text.empty()) return;
    if (word.failed)
        platform::MessageBox(word.text);
    else
        platform::MessageBox(word.text, kHintTitle);
}

void HoldFailWord(const std::string& text) {
    std::lock_guard lock(g_doneWordLock);
    g_doneWord = {text, true};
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
// The rates the job's watch counts wire time at: none without a line speed.
int LineRateOf(int rate) { return g_ComLink.HasLineSpeed() ? rate : 0; }

// The request a save sends first, prepared in g_CommandFrame at its start.
std::mutex g_firstLock;
TransferRequest g_firstRequest;

// g_CommandFrame as it stands, sum recomputed: the save's first request.
void SendFirstRequest(bool purge) {
    TransferRequest first;
    {
        std::lock_guard lock(g_firstLock);
        first = g_firstRequest;
    }
    SendJobRequest(
        g_CommandFrame, kCommandFrameSize, [] { g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1); },
        first, AnswerBytesOf(first.command), purge);
}

// The record a load sends: the model byte and the sum set as it goes out.
void SendLoadRecord() {
    if (g_TransferRecordSize.load() == kSmallBlockSize) {
        SendJobRequest(
            g_SmallBlockRecord, kSmallBlockSize,
            [] { SealSmallBlockFor(g_SmallBlockRecord, TheTransferJob().Model()); },
            {CMD_WRITE_SMALL_BLOCK, g_SmallBlockRecord[small_block::kKind],
             BlockNumber(g_SmallBlockRecord + small_block::kBlockHigh)},
            10, true);
    } else {
        SendJobRequest(
            g_MemoryBlockRecord, kMemoryBlockSize,
            [] { SealMemoryBlockFor(g_MemoryBlockRecord, TheTransferJob().Model()); },
            {CMD_BLOCK_WRITE_ACK, g_MemoryBlockRecord[memory_block::kKind],
             BlockNumber(g_MemoryBlockRecord + memory_block::kBlockHigh)},
            10, true);
    }
}

// The job sends nothing more: no send of it under way goes out, and its
// watch stops (but for the end's).
void StopJobSends() {
    std::lock_guard lock(FrameLock());
    g_TransferFile.StopSends();
    TheTransferJob().StopWatches();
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

// What a job that failed says, by what it is.
std::string FailedWord(bool saving) {
    const bool programme = JobOnLine() == LineJob::Programme;
    if (saving) return programme ? kProgrammeSaveFailedText : kSaveFailedText;
    return programme ? kProgrammeLoadFailedText : kLoadFailedText;
}
}  // namespace

int AnswerBytesOf(BYTE command) {
    switch (command) {
    case CMD_READ_BLOCK: return kMemoryBlockSize;
    case CMD_READ_SMALL_BLOCK: return kSmallBlockSize;
    default: return 10;
    }
}

void HoldDoneWord(const std::string& text) {
    std::lock_guard lock(g_doneWordLock);
    g_doneWord = {text, false};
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

void StartJobWatch(bool saving, TransferRequest first) {
    {
        std::lock_guard lock(g_firstLock);
        g_firstRequest = first;
    }
    const BYTE code = TransferSpeedCode();
    TheTransferJob().Start(platform::GetTickCount(), saving, g_DeviceType.load(), code, LineRateOf(NormalBaudRate()),
                           LineRateOf(TransferRate(code)));
}

void OnTransferSpeedAnswer(BYTE code) {
    const int rate = TransferRate(code);
    if (rate == 0 || !TheTransferJob().TakeSpeedStart(platform::GetTickCount())) return;
    SetPortRate(rate);
    if (g_TransferFile.IsOpen()) TheTransferJob().SetJobRate(LineRateOf(rate));
    const int size = code <= LINK_SPEED_SMALL_56000 ? kSmallBlockSize : kMemoryBlockSize;
    if (ConfigSaveRuns() || ConfigLoadRuns()) SetMainProgress(0);
    if (ConfigSaveRuns()) {
        g_TransferRecordSize = size;
        if (size == kSmallBlockSize) {
            // The prepared count request goes out as it is; the controller
            // answers it with the small-block count.
            std::lock_guard lock(g_firstLock);
            g_firstRequest.command = CMD_READ_SMALL_BLOCK_COUNT;
        }
        SendFirstRequest(true);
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
            SendFirstRequest(true);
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
HeldWord EndSpeedBackWait() {
    HeldWord word = TakeDoneWord();
    std::lock_guard lock(FrameLock());
    TheTransferJob().StopSpeedBack();
    g_SpeedBackPending = false;
    return word;
}

void AskSpeedBack(BYTE code, bool rewriteModel) {
    // Watched before the send: its answer may be parsed before the send
    // returns.
    {
        std::lock_guard lock(FrameLock());
        if (g_SpeedBackPending.load())
            TheTransferJob().AskBack(platform::GetTickCount(), code, LineRateOf(code == LINK_SPEED_4800 ? 4800 : 9600));
    }
    SendSpeedRequest(code, rewriteModel);
}

// No request back to the normal speed was answered: the user is told, in
// one box with the job's own word when it failed, and the port waits at the
// normal speed for the restarted controller.
void SpeedBackGivenUp() {
    if (!g_SpeedBackPending.load()) return;
    const HeldWord word = EndSpeedBackWait();
    ClearProgrammeFlags();
    SetPortRate(NormalBaudRate());
    // Without a line speed there was no speed to miss: nobody answered.
    const std::string why = g_ComLink.HasLineSpeed() ? kSpeedNotBackText : kJobNoAnswerText;
    if (word.failed) {
        platform::MessageBox(word.text.empty() ? why : word.text + "\n" + why);
        return;
    }
    platform::MessageBox(why);
    ShowDoneWord(word);
}

// The job's watch gave up on it: it ends, asks the controller back, and says
// so once that is answered (or in one box with why it never was).
void JobGivenUp(const std::string& word) {
    ClearJobPending();
    FailTransferJob(word);
}

// A copy of a speed request, at the rate the watch chose, unless the wait
// ended meanwhile (an answer, a disconnect).
void AskSpeedAgain(const TransferJob::Step& s, bool (TransferJob::*waiting)() const) {
    if (s.rate > 0 && g_ComLink.BaudRate() != s.rate) SetPortRate(s.rate);
    const OwnSendScope own;
    SendSharedIf(g_ParameterRecord, kRecord20Size, [&s, waiting] {
        if (!(TheTransferJob().*waiting)()) return false;
        FillSpeedRequest(g_ParameterRecord, s.code);
        return true;
    });
}
}  // namespace

void RunTransferJobPass() {
    TransferJob& job = TheTransferJob();
    // A job's answers are of the controller it started with: another model
    // at the address ends it rather than mixing two controllers in a file.
    const BYTE model = g_DeviceType.load();
    if (g_TransferFile.IsOpen() && JobSendsOn() && model != 0 && model != job.Model()) {
        JobGivenUp(FailedWord(job.Saving()) + "\n" + kModelChangedText);
        return;
    }
    const TransferJob::Step s = job.Pass(platform::GetTickCount());
    switch (s.what) {
    case TransferJob::Step::Nothing: return;
    case TransferJob::Step::SendAgain: {
        const OwnSendScope own;
        SendSharedIf(
            s.frame.data(), static_cast<int>(s.frame.size()),
            [&] { return JobSendsOn() && TheTransferJob().Current(s.generation); }, false);
        return;
    }
    case TransferJob::Step::SpeedStartAgain: AskSpeedAgain(s, &TransferJob::SpeedStartWaiting); return;
    case TransferJob::Step::SpeedBackAgain: AskSpeedAgain(s, &TransferJob::SpeedBackWaiting); return;
    case TransferJob::Step::GaveUp: JobGivenUp(FailedWord(job.Saving())); return;
    case TransferJob::Step::SpeedStartGaveUp:
        // Every send went unanswered: the port back at the normal speed, and
        // the end brings the controller back too.
        SetPortRate(NormalBaudRate());
        JobGivenUp(FailedWord(job.Saving()));
        return;
    case TransferJob::Step::SpeedBackGaveUp: SpeedBackGivenUp(); return;
    }
}

bool JobSpeedAnswerAwaited() { return TheTransferJob().SpeedStartWaiting() || TheTransferJob().SpeedBackWaiting(); }

void BeginJobEnd() {
    StopJobSends();
    g_SpeedBackPending = true;
}

void AskNormalSpeed(bool rewriteModel) { AskSpeedBack(NormalSpeedCode(), rewriteModel); }

void BringBackFromTransferSpeed(BYTE code) {
    const int rate = TransferRate(code);
    if (rate == 0 || g_TransferFile.IsOpen() || g_SpeedBackPending.load() || ProgrammeSaveRuns() ||
        ProgrammeLoadRuns())
        return;
    TheTransferJob().SetJobRate(LineRateOf(rate));
    BeginJobEnd();
    // Its own normal speed is not known here: the connect's first speed.
    AskSpeedBack(LINK_SPEED_9600, true);
}

bool ReReadLoadedProgramme() {
    const HeldWord word = EndSpeedBackWait();
    BYTE command = 0;
    if (g_MhSceneFileLoading.load() == 1) command = CMD_MH_READ_STEP_PAGE;
    else if (g_MhSoundFileLoading.load() == 1) command = CMD_SC_READ_STEP_PAGE;
    if (command != 0) {
        ClearProgrammeFlags();
        if (!SleepOrEndParse(kBeforeProgrammeReReadMs)) return false;
        SendShared(g_CommandFrame, kCommandFrameSize, [command] {
            moving_head::FillReadStepPageHeld(g_CommandFrame, command, g_StepPageRecord[moving_head::kMode],
                                                   g_StepPageRecord[moving_head::kStep], 1);
        });
    }
    ShowDoneWord(word);
    return true;
}

void FailTransferJob(const std::string& text) {
    if (!g_TransferFile.IsOpen()) return;
    BeginJobEnd();
    ClearJob();
    HoldFailWord(text);
    // The controller is at the transfer speed: it is asked back, and the
    // port follows its answer; the word after that.
    AskNormalSpeed(true);
    RefreshHostWindow();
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

namespace {
// The job's part of a lost link: its end, and the word it would say (the
// held word of an end that waited for the normal speed is said now).
std::string EndJobOnLinkGone() {
    const HeldWord word = EndSpeedBackWait();
    TheTransferJob().Reset();
    if (!g_TransferFile.IsOpen()) {
        ClearProgrammeFlags();
        ShowDoneWord(word);
        return {};
    }
    const bool saving = g_TransferFile.IsSaving();
    ClearJob();
    return saving ? kSaveCutText : kLoadCutText;
}
}  // namespace

void EndTransferJobOnDisconnect() {
    const std::string cut = EndJobOnLinkGone();
    if (!cut.empty()) platform::MessageBox(cut);
}

std::string EndTransferJobOnPortLost() {
    const std::string cut = EndJobOnLinkGone();
    if (cut.empty()) return {};
    return cut == kSaveCutText ? kPortLostSaveText : kPortLostLoadText;
}
