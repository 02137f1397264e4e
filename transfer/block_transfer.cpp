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
std::mutex g_requestLock;
TransferRequest g_request;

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

void SetPortRate(int rate) {
    if (g_LinkKind == kLinkSerial) g_ComLink.SetBaudRate(rate);
}

// g_CommandFrame as it stands, sum recomputed; the save watch restarts.
void SendCommandFrame(bool purge) {
    SendShared(g_CommandFrame, kCommandFrameSize, [] { g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1); },
               purge);
    ArmSaveWatch();
}

// The record a load sends: the model byte and the sum set as it goes out.
void SendLoadRecord() {
    if (g_TransferRecordSize.load() == kSmallBlockSize) {
        SendShared(g_SmallBlockRecord, kSmallBlockSize,
                   [] { SealSmallBlockFor(g_SmallBlockRecord, g_DeviceType.load()); });
    } else {
        SendShared(g_MemoryBlockRecord, kMemoryBlockSize,
                   [] { SealMemoryBlockFor(g_MemoryBlockRecord, g_DeviceType.load()); });
    }
    ArmLoadWatch();
}

bool ConfigSaveRuns() { return g_PendingCommand.load() == TRANSFER_SAVING && g_TransferFile.IsSaving(); }
bool ConfigLoadRuns() {
    const int p = g_PendingCommand.load();
    return (p == TRANSFER_LOADING || p == TRANSFER_LOAD_FINISHING) && g_TransferFile.IsOpen() && !g_TransferFile.IsSaving();
}

// Every end of a job: no watch, nothing pending, the file closed, the
// controls back.
void ClearJob() {
    g_SaveRequestTime = kNoSaveWatch;
    g_LoadRequestTime = kNoLoadWatch;
    g_PendingCommand = PENDING_IDLE;
    g_TransferFile.Close();
    HideMainProgress();
    if (ProgrammeSaveRuns() || ProgrammeLoadRuns()) EndProgrammeDisplay();
    ClearProgrammeFlags();
}

}  // namespace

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
    SendShared(g_ParameterRecord, kRecord20Size, [code, rewriteModel] {
        if (rewriteModel)
            FillSpeedRequest(g_ParameterRecord, code, g_DeviceType.load());
        else
            FillSpeedRequest(g_ParameterRecord, code);
    });
}

void ArmSaveWatch() { g_SaveRequestTime = WatchTick(); }
void ArmLoadWatch() { g_LoadRequestTime = WatchTick(); }

// Set back past the re-send windows (save 251..599 ms, load 301..999 ms).
void ArmSaveGiveUpOnly() { g_SaveRequestTime = WatchTick(600); }
void ArmLoadGiveUpOnly() { g_LoadRequestTime = WatchTick(1000); }

void OnTransferSpeedAnswer(BYTE code) {
    const int rate = TransferRate(code);
    if (rate == 0) return;
    SetPortRate(rate);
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
            SendCommandFrame(true);
        } else {
            StartLoadAckLedger();
            SendLoadRecord();
        }
    }
}

namespace {
// The job's end no longer waits for the normal speed's answer.
void EndSpeedBackWait() {
    g_SpeedBackTime = 0;
    g_SpeedBackPending = false;
}
}  // namespace

void BeginJobEnd() {
    if (g_LinkKind == kLinkSerial) g_SpeedBackPending = true;
}

void AskNormalSpeed(bool rewriteModel) {
    SendSpeedRequest(NormalSpeedCode(), rewriteModel);
    if (g_SpeedBackPending.load()) g_SpeedBackTime = WatchTick();
}

void ReReadLoadedProgramme() {
    EndSpeedBackWait();
    BYTE command = 0;
    if (g_MhSceneFileLoading.load() == 1) command = CMD_MH_READ_STEP_PAGE;
    else if (g_MhSoundFileLoading.load() == 1) command = CMD_SC_READ_STEP_PAGE;
    if (command == 0) return;
    ClearProgrammeFlags();
    platform::Sleep(kBeforeProgrammeReReadMs);
    SendShared(g_CommandFrame, kCommandFrameSize, [command] {
        moving_head::FillReadStepPageHeldModel(g_CommandFrame, command, g_StepPageRecord[moving_head::kMode],
                                               g_StepPageRecord[moving_head::kStep], 1);
    });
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
        EndSpeedBackWait();
        ClearJob();
        return;
    }
    // The normal speed's answer never came: the controller is taken to be
    // there, and the port goes there too.
    if (!g_SpeedBackPending.load()) return;
    SetPortRate(NormalBaudRate());
    ReReadLoadedProgramme();
}

void EndTransferJobOnDisconnect() {
    EndSpeedBackWait();
    if (!g_TransferFile.IsOpen()) {
        ClearProgrammeFlags();
        return;
    }
    const bool saving = g_TransferFile.IsSaving();
    ClearJob();
    platform::MessageBox(saving ? kSaveCutText : kLoadCutText);
}
