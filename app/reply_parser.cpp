// The reply parser: one received reply, recognised by its first bytes,
// sum-tested as its kind requires and handed to the branch of its kind.
// Runs on the receive worker; control calls carry over to the GUI thread.
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "aircon/aircon_replies.h"
#include "app/device_info_page.h"
#include "app/identify_display.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "central/central_replies.h"
#include "link/awaited_replies.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/receive_pass.h"
#include "movinghead/moving_head_replies.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/requests.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_replies.h"
#include "sound/sound_replies.h"
#include "protocol/memory_block.h"
#include "transfer/block_transfer.h"
#include "transfer/transfer_replies.h"

namespace {

constexpr const char* kIncompleteText = "数据未接收完全，请重新发送！";

constexpr int kParameterSize = kRecord20Size;
// After the port has moved to 4800 baud, a pause before the next frame.
constexpr std::uint32_t kSlowLineSwitchPauseMs = 100;

// A controller frame of `length` bytes answering `c1` (or `c2`).
bool Fd(const BYTE* reply, BYTE length, BYTE c1, BYTE c2) {
    return reply[0] == 0xFD && reply[1] == length && (reply[2] == c1 || reply[2] == c2);
}

// The received sum is kept, the sum of bytes 0..n-2 is recomputed into byte
// n-1 of the buffer itself, and the two are compared.
bool SumMatches(int n) { return ReplySumMatches(n); }

// The early ends re-send and leave the queues as they are: the parse is
// ended before the send, so the send flushes nothing.
void Resend(const BYTE* frame, int n) { ResendEndingParse(frame, n); }

// The speed byte of a parameter answer: the port follows the speed the
// controller accepted; a transfer speed starts the job's exchange.
bool ParseLinkSpeedByte(CVantorDlg& dlg, BYTE code) {
    int index;
    int rate;
    if (code == LINK_SPEED_4800) {
        index = 0;
        rate = 4800;
    } else if (code == LINK_SPEED_9600) {
        index = 1;
        rate = 9600;
    } else {
        OnTransferSpeedAnswer(code);
        return true;
    }
    g_StaticSetDialog.ShowControllerSpeed(index);
    g_ComLink.SetBaudRate(rate);
    platform::RunOnGuiThread([&dlg] { dlg.UpdateData(false); });
    if (code == LINK_SPEED_4800 && !SleepOrEndParse(kSlowLineSwitchPauseMs)) return false;
    return ReReadLoadedProgramme();
}

// ---- Sum policies.

// The moving-head answers end the pending code before their sum test,
// whatever its outcome; only the code they answer (a step page read also
// answers its opener's read).
void ClearPending() { ClearAnsweredPending(); }

// A record with a bad sum is dropped with a message, once for a burst of
// them; the parse ends there.
bool Record(const BYTE* reply, int n, bool (*branch)(const BYTE*)) {
    if (!SumMatches(n)) {
        platform::ReplyMessageBox(kIncompleteText);
        return false;
    }
    return branch(reply);
}

// The echo of a speed request that a job's start or end waits for: a bad
// sum is an answer lost, which the receive worker asks again for; nothing
// for the user to send.
bool SpeedAnswerAwaited(const BYTE* reply) {
    return reply[2] == CMD_WRITE_PARAMETERS && JobSpeedAnswerAwaited();
}

// A bad sum asks again with the last request, silently; the parse ends there.
bool RequestAgain(const BYTE* reply, int n, bool (*branch)(const BYTE*)) {
    if (!SumMatches(n)) {
        Resend(g_CommandFrame, kCommandFrameSize);
        return false;
    }
    return branch(reply);
}

// ---- Identification, parameter, device-information and global-settings replies.

// FA 08 D5 model, bytes 4..6 as left; asked again while it goes unanswered.
void SendParameterRead(BYTE model, bool purge) {
    SendShared(
        g_CommandFrame, kCommandFrameSize,
        [model] { FillParameterRead(g_CommandFrame, model); },
        purge);
    WatchParameterRead(model);
}

bool ParseIdentifySerialReply(CVantorDlg& dlg, const BYTE* reply) {
    const BYTE model = reply[3];
    ShowSerialIdentify(dlg, model);
    SendParameterRead(model, true);
    return true;
}

bool ParseIdentifyNetworkReply(CVantorDlg& dlg, const BYTE* reply) {
    const BYTE model = reply[3];
    // Another listed controller's answer only names its row.
    if (ShowNetworkIdentify(dlg, model)) SendParameterRead(model, false);
    return true;
}

bool ParseParameterReply(CVantorDlg& dlg, const BYTE* reply) {
    BYTE rec[kParameterSize];
    std::memcpy(rec, reply, kParameterSize);

    platform::RunOnGuiThread([&] {
        g_Dialog4.ShowParameters(rec);
        g_Dialog6.ShowMicShakeInterval(rec[12]);
    });
    g_MicShakeInterval = rec[12];
    g_MicShakeContinue = rec[13];
    if (!ParseLinkSpeedByte(dlg, rec[5])) return false;
    g_StaticSetDialog.ShowLightProtocol(rec[7]);

    if (g_CentralOnlyMode == 1) {
        const BYTE group = static_cast<BYTE>(g_Dialog4.SelectedCodeGroup() + 1);
        SendShared(g_CommandFrame, kCommandFrameSize, [group] { FillCodeGroupRequest(g_CommandFrame, group); });
        g_CurrentCodeGroup = group;
    }

    {
        std::lock_guard lock(FrameLock());
        std::memcpy(g_ParameterRecord, rec, kParameterSize);
        g_ParameterRecordArrived = true;
    }
    BringBackFromTransferSpeed(rec[5]);
    return true;
}

bool ParseDeviceInfoReply(const BYTE* reply) {
    g_Dialog11.ShowInfoLine(reply);
    return true;
}

// Only an answer to the settings page's own read or write is shown and
// followed by the write-back.
bool ParseGlobalSettingsReply(const BYTE* reply) {
    if (!TakeAwaitedReply(AwaitedReply::GlobalSettings, 0)) return true;
    g_StaticSetDialog.ShowDmxIntervals(reply[4], reply[6]);
    // The write-back needs this controller's own record: without it the
    // shadow would overwrite the controller's settings with zeros or with
    // another controller's.
    SendSharedIf(g_ParameterRecord, kParameterSize, [] {
        const BYTE model = g_DeviceType;
        if (!g_ParameterRecordArrived || g_ParameterRecord[3] != model) return false;
        SealParameterWrite(g_ParameterRecord, model);
        return true;
    });
    return true;
}

// The speed codes a parameter record may carry: a record with another one
// is none the controller can be written back with.
bool KnownLinkSpeed(BYTE code) {
    switch (code) {
        case LINK_SPEED_4800:
        case LINK_SPEED_9600:
        case LINK_SPEED_SMALL_14400:
        case LINK_SPEED_SMALL_19200:
        case LINK_SPEED_SMALL_38400:
        case LINK_SPEED_SMALL_56000:
        case LINK_SPEED_LOW:
        case LINK_SPEED_HIGH: return true;
        default: return false;
    }
}

// A parameter record's bad sum drops it with a message, but for the echo a
// job's speed request waits for. A whole record acts only as the answer to
// our own read or write of this controller (or the echo a job's speed
// request waits for), and only with a speed code the controller can hold;
// the read's watch asks again for one dropped.
bool ParameterRecord(CVantorDlg& dlg, const BYTE* reply) {
    if (SumMatches(kParameterSize)) {
        const bool asked = TakeAwaitedReply(AwaitedReply::Parameters, reply[3]);
        if ((!asked && !SpeedAnswerAwaited(reply)) || !KnownLinkSpeed(reply[5])) return true;
        return ParseParameterReply(dlg, reply);
    }
    if (!SpeedAnswerAwaited(reply)) platform::ReplyMessageBox(kIncompleteText);
    return false;
}

// Recognition in a fixed order; every reply looks at the buffer's start
// only. Returns whether the common end follows.
bool DispatchReply(CVantorDlg& dlg, const BYTE* reply) {
    const auto fd = [reply](BYTE length, BYTE c1, BYTE c2 = 0) { return Fd(reply, length, c1, c2 == 0 ? c1 : c2); };
    if (reply[0] == 0xFD && reply[2] == CMD_IDENTIFY && reply[1] == 0x08) return ParseIdentifySerialReply(dlg, reply);
    if (fd(0x5A, CMD_READ_DEVICE_INFO)) return ParseDeviceInfoReply(reply);
    if (reply[0] == 0xFD && reply[2] == CMD_IDENTIFY && reply[1] == 0x0A) return ParseIdentifyNetworkReply(dlg, reply);
    if (fd(0x14, CMD_READ_PARAMETERS, CMD_WRITE_PARAMETERS)) return ParameterRecord(dlg, reply);
    if (fd(0x40, CMD_READ_SCENE, CMD_WRITE_SCENE)) return Record(reply, 0x40, ParseSceneRecordReply);
    if (fd(0x40, CMD_COPY_SCENE)) return Record(reply, 0x40, ParseSceneCopySourceReply);
    if (fd(0x14, CMD_READ_SCENE_EFFECTS, CMD_WRITE_SCENE_EFFECTS)) return Record(reply, 0x14, ParseSceneEffectsReply);
    if (reply[0] == 0xFD && reply[1] == 0x30)
        return reply[2] == CMD_READ_EFFECT_STEP ? (ApplyStepModelRule() && Record(reply, 0x30, ParseEffectStepReply)) : true;
    if (reply[0] == 0xFC) return reply[4] == 0xB9 ? ParseSceneReport(reply) : true;
    if (reply[0] == 0xFB) return reply[2] == 0xC0 && reply[27] == 0xFC ? ParseSceneEchoReport(reply) : true;
    // The transfer's replies are matched to their request before their sum
    // is tested (a bad sum asks again): their branches do both.
    if (fd(0x0A, CMD_READ_SMALL_BLOCK_COUNT) || fd(0x08, CMD_READ_SMALL_BLOCK_COUNT)) return ParseSmallBlockCountReply(reply);
    if (reply[0] == 0xFD && reply[1] == 0x48) return reply[2] == CMD_READ_SMALL_BLOCK ? ParseSmallBlockReply(reply) : true;
    if (fd(0x0A, CMD_WRITE_SMALL_BLOCK) || fd(0x08, CMD_WRITE_SMALL_BLOCK)) return ParseSmallBlockAckReply(reply);
    if (reply[0] == 0xCA) return reply[8] == 0xB9 ? ParseAcStatusReply(reply) : true;
    if (fd(0x40, CMD_READ_CODE_GROUP)) {
        // Nothing asked: not even a damaged one is asked again.
        if (!AwaitsAnyReply(AwaitedReply::CodeGroup)) return true;
        if (SumMatches(0x40)) return ParseCodeGroupReply(reply);
        CodeGroupReplyArrived();
        Resend(g_CommandFrame, kCommandFrameSize);
        return false;
    }
    if (reply[0] == 0xFD && reply[1] == 0x14) return reply[2] == CMD_LEARN_CODE ? ParseLearnedCodeReply(reply) : true;
    if (fd(0x40, CMD_READ_CODE_TABLE, CMD_WRITE_CODE_TABLE)) return ParseCodeTableReply(reply);
    if (fd(0x40, CMD_MH_READ_STEP_PAGE, CMD_MH_WRITE_STEP_PAGE)) return ClearPending(), Record(reply, 0x40, ParseStepPageReply);
    if (fd(0x08, CMD_MH_READ_MODE, CMD_MH_WRITE_MODE)) return ParseModeReply(reply);
    if (fd(0x08, CMD_COPY)) return reply[4] == 100 ? ParseCopyFinishedReply(reply) : true;
    if (fd(0x0A, CMD_COPY)) return ParseCopyFinishedReply(reply);
    if (fd(0x40, CMD_COPY_STEP_DATA, CMD_COPY)) return ClearPending(), RequestAgain(reply, 0x40, ParseCopyStepDataReply);
    if (fd(0x40, CMD_COPY_STEP_WRITE, CMD_COPY_STEP_ACK))
        return ClearPending(), RequestAgain(reply, 0x40, ParseCopyStepWriteReply);
    if (fd(0x0A, CMD_FILL_STEP, CMD_LEARN_PROGRESS)) return ParseFillLearnProgressReply(reply);
    if (fd(0x40, CMD_LEARN, CMD_LEARN_EXIT)) return ClearPending(), ParseConsoleLearnReply(reply);
    if (reply[0] == 0xFD && reply[1] == 0x40)
        return fd(0x40, CMD_SC_READ_STEP_PAGE, CMD_SC_WRITE_STEP_PAGE)
                   ? (ClearPending(),
                      Record(reply, 0x40, ParseStepPageReply))
                   : true;
    if (reply[0] == 0xFD && reply[1] == 0x08) return fd(0x08, CMD_SC_READ_MODE, CMD_SC_WRITE_MODE) ? ParseModeReply(reply) : true;
    if (fd(0x0A, CMD_GLOBAL_SETTINGS)) return ParseGlobalSettingsReply(reply);
    if (reply[0] == 0xBB) return ParseAcBaudReport(reply);
    if (reply[0] == 0x30) return ParseAcTrafficDump(reply);
    if (fd(0x0A, CMD_READ_BLOCK_COUNT)) return ParseBlockCountReply(reply);
    if (IsMemoryBlockHead(reply, kMemoryBlockHeadSize)) return ParseMemoryBlockReply(reply);
    if (fd(0x0A, CMD_BLOCK_WRITE_ACK)) return ParseBlockWriteAckReply(reply);
    return true;
}

}  // namespace

// g_RxBuffer is the parser's own: only the one receive worker that runs the
// parser writes it, so it needs no lock.
void CVantorDlg::ParseDeviceReply(const BYTE* bytes, int n) {
    const OwnSendScope answering;
    std::memset(g_RxBuffer, 0, kRxBufferSize);
    if (bytes != nullptr && n > 0) std::memcpy(g_RxBuffer, bytes, static_cast<std::size_t>(std::min(n, kRxBufferSize)));
    // Whatever came after the reply is thrown away with the input queue,
    // before anything the parse sends, so that its answer survives.
    BeginReplyParse();
    EndReplyParse(DispatchReply(*this, g_RxBuffer));
}
