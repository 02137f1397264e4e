// The reply parser: one received reply, recognised by its first bytes,
// sum-tested as its kind requires and handed to the branch of its kind.
// Runs on the receive worker; control calls carry over to the GUI thread.
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "aircon/aircon_replies.h"
#include "central/central_replies.h"
#include "movinghead/moving_head_replies.h"
#include "scenes/scene_replies.h"
#include "sound/sound_replies.h"
#include "transfer/block_transfer.h"
#include "transfer/transfer_replies.h"
#include "aircon/aircon_page.h"
#include "central/central_page.h"
#include "link/com_link.h"
#include "link/net_workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/requests.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "display/light_function.h"
#include "link/link_state.h"
#include "protocol/string_control.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/device_info_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_editor.h"
#include "res/dialogs/settings_page.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"


namespace {

namespace ids = res::main_window;
namespace central = res::central_page;

constexpr const char* kIncompleteText = "数据未接收完全，请重新发送！";
constexpr const char* kDisconnectCaption = "断开";

constexpr int kParameterSize = kRecord20Size;
constexpr int kInfoLineSize = 0x5A;
// The text of an information line ends before the line's sum byte.
constexpr int kInfoTextMax = kInfoLineSize - 7;
constexpr int kCentralGroups = 210;
// After the port has moved to 4800 baud, a pause before the next frame.
constexpr std::uint32_t kSlowLineSwitchPauseMs = 100;

BYTE* const b = g_RxBuffer;

bool Fd(BYTE length, BYTE command) { return b[0] == 0xFD && b[1] == length && b[2] == command; }
bool Fd(BYTE length, BYTE c1, BYTE c2) { return Fd(length, c1) || Fd(length, c2); }

// The received sum is kept, the sum of bytes 0..n-2 is recomputed into byte
// n-1 of the buffer itself, and the two are compared.
bool SumMatches(int n) { return ReplySumMatches(n); }

// The early ends re-send and leave the queues as they are: the parse is
// ended before the send, so the send flushes nothing.
void Resend(const BYTE* frame, int n) { ResendEndingParse(frame, n); }

// The speed byte of a parameter answer: the port follows the speed the
// controller accepted; a transfer speed starts the job's exchange.
void ParseLinkSpeedByte(CVantorDlg& dlg, BYTE code) {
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
        return;
    }
    g_StaticSetDialog.m_BaudIndex = index;
    g_StaticSetDialog.Item(res::settings_page::kBaudRateList).SetCurSel(index);
    if (g_LinkKind == kLinkSerial) g_ComLink.SetBaudRate(rate);
    platform::RunOnGuiThread([&dlg] { dlg.UpdateData(false); });
    if (code == LINK_SPEED_4800) platform::Sleep(kSlowLineSwitchPauseMs);
    ReReadLoadedProgramme();
}

// ---- Sum policies.

// The moving-head page answers clear the pending code before their sum test,
// whatever its outcome.
void ClearPending() { g_PendingCommand = PENDING_IDLE; }

// A record with a bad sum is dropped with a message; the parse ends there.
bool Record(int n, const std::function<bool()>& branch) {
    if (!SumMatches(n)) {
        platform::MessageBox(kIncompleteText);
        return false;
    }
    return branch();
}

// A bad sum asks again with the last request, silently; the parse ends there.
bool RequestAgain(int n, bool (*branch)()) {
    if (!SumMatches(n)) {
        Resend(g_CommandFrame, kCommandFrameSize);
        return false;
    }
    return branch();
}

// ---- Identification, parameter, device-information and global-settings replies.

// FA 08 D5 model, bytes 4..6 as left.
void SendParameterRead(BYTE model, bool purge) {
    SendShared(
        g_CommandFrame, kCommandFrameSize,
        [model] { FillParameterRead(g_CommandFrame, model); },
        purge);
}

void ShowCheerBooControls(bool show) {
    for (int id : {central::kCheerLabel, central::kBooLabel, central::kCheerList, central::kBooList,
                   central::kCheerBooSettings})
        g_Dialog4.Item(id).Show(show);
}

// A central-control-only controller: its page alone, with plain group numbers.
// Runs on the GUI thread (one hand-over for its 210 rows).
void EnterCentralOnlyMode(CVantorDlg& dlg) {
    g_Dialog1.ShowWindow(false);
    g_Dialog3.ShowWindow(false);
    g_Dialog2.ShowWindow(false);
    g_Dialog4.ShowWindow(true);
    dlg.Item(ids::kTab).SetCurSel(kTabCentral);
    g_CentralOnlyMode = 1;
    dlg.Item(ids::kAreaCentral).SetCheck(1);
    dlg.Item(ids::kAreaLights).SetCheck(0);
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaAll, ids::kNetConnect}) dlg.Item(id).Enable(false);
    dlg.Item(ids::kLoadEffectConfig).Show(false);
    dlg.Item(ids::kSaveEffectConfig).Show(false);
    ShowCheerBooControls(false);
    platform::Control groups = g_Dialog4.Item(central::kCodeGroupList);
    groups.ResetContent();
    for (int i = 0; i < kCentralGroups; ++i) groups.AddString(std::to_string(i));
    groups.SetCurSel(0);
}

// The controls of an identify answer, in one hand-over.
void ShowIdentifySerial(CVantorDlg& dlg, BYTE model) {
    dlg.Item(ids::kRestartDevice).Enable(true);
    dlg.Item(ids::kSerialPortList).Enable(false);
    dlg.Item(ids::kIpList).Enable(false);
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll}) dlg.Item(id).Enable(true);
    dlg.Item(ids::kSerialConnect).Enable(true);
    dlg.Item(ids::kSerialConnect).SetText(kDisconnectCaption);
    for (int id : {ids::kLoadConfig, ids::kSaveConfig, ids::kAllOn, ids::kAllOff}) dlg.Item(id).Enable(true);
    dlg.Item(ids::kNetConnect).Enable(false);

    g_LightFunction.EnableSceneButtons();
    const bool network = g_LinkKind != kLinkSerial;
    std::string name = dlg.ModelName(network);
    if (network)
        g_LightFunction.ApplyModelCodeNetwork(model, &name);
    else
        g_LightFunction.ApplyModelCode(model, &name);
    dlg.SetModelName(network, name);

    const bool smallModel = model == 0xAC || model == 0xAD;
    for (int id : {ids::kLoadEffectConfig, ids::kSaveEffectConfig, ids::kHighSpeed, ids::kLowSpeed})
        dlg.Item(id).Enable(!smallModel);

    g_DeviceType = model;
    dlg.Item(ids::kSerialPortList).Enable(false);

    if ((model & 0xF0) == 0xB0) {
        EnterCentralOnlyMode(dlg);
    } else {
        dlg.Item(ids::kAreaLights).Enable(true);
        dlg.Item(ids::kAreaAircon).Enable(true);
        dlg.Item(ids::kNetConnect).Enable(false);
        dlg.Item(ids::kIpList).Enable(false);
        dlg.Item(ids::kAreaAll).Enable(true);
        dlg.Item(ids::kLoadEffectConfig).Show(true);
        dlg.Item(ids::kSaveEffectConfig).Show(true);
        ShowCheerBooControls(true);
    }

    dlg.UpdateData(false);
}

bool ParseIdentifySerialReply(CVantorDlg& dlg) {
    const BYTE model = b[3];
    platform::RunOnGuiThread([&] { ShowIdentifySerial(dlg, model); });
    SendParameterRead(model, true);
    return true;
}

// The row keeps the name zero-terminated in bytes 1..9: a longer name is cut
// at a character boundary so the row never holds half a character.
void StoreDiscoveredModel(int row, BYTE model, const std::string& name) {
    constexpr std::size_t kNameMax = kDiscoveredRowSize - 2;
    std::size_t n = std::min(name.size(), kNameMax);
    if (n < name.size())
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::lock_guard lock(FrameLock());
    BYTE* r = g_DiscoveredDevices[row];
    std::memset(r, 0, kDiscoveredRowSize);
    r[0] = model;
    std::memcpy(r + 1, name.data(), n);
}

bool ParseIdentifyNetworkReply(CVantorDlg& dlg) {
    const BYTE model = b[3];
    std::string name = dlg.ModelName(true);
    g_LightFunction.ApplyModelCode(model, &name);
    dlg.SetModelName(true, name);
    const int row = dlg.Item(ids::kIpList).GetCurSel();
    if (row >= 0 && row < kDiscoveredRows) StoreDiscoveredModel(row, model, name);
    dlg.UpdateData(false);
    SendParameterRead(model, false);
    return true;
}

bool ParseParameterReply(CVantorDlg& dlg) {
    BYTE rec[kParameterSize];
    std::memcpy(rec, b, kParameterSize);

    platform::RunOnGuiThread([&] {
        g_Dialog4.Item(central::kCodeGroupList).SetCurSel(rec[4]);
        g_LightFunction.ShowServiceCallMode(rec[6]);
        g_LightFunction.ShowAmpIrFrequency(rec[8]);
        g_LightFunction.ShowLightUplinkMask(rec[9]);
        g_LightFunction.ShowAcUplinkMask(rec[10]);
        const bool multiCode = rec[11] != 0;
        g_Dialog4.Item(central::kPitchSingleCode).SetCheck(multiCode ? 0 : 1);
        g_Dialog4.Item(central::kPitchMultiCode).SetCheck(multiCode ? 1 : 0);
        g_Dialog6.Item(res::scene_editor::kMicShakeIntervalList).SetCurSel(rec[12]);
    });
    g_MicShakeInterval = rec[12];
    g_MicShakeContinue = rec[13];
    ParseLinkSpeedByte(dlg, rec[5]);
    if (rec[7] >= 1 && rec[7] <= 3) g_StaticSetDialog.Item(res::settings_page::kProtocolTypeList).SetCurSel(rec[7] - 1);

    if (g_CentralOnlyMode == 1) {
        const BYTE group = static_cast<BYTE>(g_Dialog4.Item(central::kCodeGroupList).GetCurSel() + 1);
        SendShared(g_CommandFrame, kCommandFrameSize, [group] { FillCodeGroupRequest(g_CommandFrame, group); });
        g_CurrentCodeGroup = group;
    }

    std::lock_guard lock(FrameLock());
    std::memcpy(g_ParameterRecord, rec, kParameterSize);
    g_ParameterRecordArrived = true;
    return true;
}

// The line's text runs from byte 6 for b[5] bytes; a length that would run
// past the line is cut at the line's last text byte.
bool ParseDeviceInfoReply() {
    g_Dialog11.Item(res::device_info_page::kAllOnTest).Enable(true);
    g_Dialog11.Item(res::device_info_page::kAllOffTest).Enable(true);
    const int line = b[4];
    if (line < 1 || line > 5) return true;
    const int length = std::min<int>(b[5], kInfoTextMax);
    b[6 + length] = 0;
    const std::string text(reinterpret_cast<const char*>(b + 6));
    g_Dialog11.Item(res::device_info_page::kInfoLine[line - 1]).SetText(text);
    return true;
}

bool ParseGlobalSettingsReply() {
    const BYTE byteInterval = b[4];
    const BYTE frameInterval = b[6];
    g_StaticSetDialog.Item(res::settings_page::kDmxByteIntervalList).SetCurSel(byteInterval);
    g_StaticSetDialog.Item(res::settings_page::kDmxFrameIntervalList).SetCurSel(frameInterval);
    // The write-back needs the controller's own record: without it the
    // shadow would overwrite the controller's settings with zeros.
    if (!g_ParameterRecordArrived) return true;
    SendShared(g_ParameterRecord, kParameterSize, [] {
        g_ParameterRecord[0] = 0xFA;
        g_ParameterRecord[1] = 0x14;
        g_ParameterRecord[2] = CMD_WRITE_PARAMETERS;
        g_ParameterRecord[3] = g_DeviceType;
        g_StringControl.Checksum(g_ParameterRecord, kParameterSize - 1);
    });
    return true;
}

// Recognition in a fixed order; every reply looks at the buffer's start
// only. Returns whether the common end follows.
bool DispatchReply(CVantorDlg& dlg) {
    if (b[0] == 0xFD && b[2] == CMD_IDENTIFY && b[1] == 0x08) return ParseIdentifySerialReply(dlg);
    if (Fd(0x5A, CMD_READ_DEVICE_INFO)) return ParseDeviceInfoReply();
    if (b[0] == 0xFD && b[2] == CMD_IDENTIFY && b[1] == 0x0A) return ParseIdentifyNetworkReply(dlg);
    if (Fd(0x14, CMD_READ_PARAMETERS, CMD_WRITE_PARAMETERS)) return Record(0x14, [&dlg] { return ParseParameterReply(dlg); });
    if (Fd(0x40, CMD_READ_SCENE, CMD_WRITE_SCENE)) return Record(0x40, ParseSceneRecordReply);
    if (Fd(0x40, CMD_COPY_SCENE)) return Record(0x40, ParseSceneCopySourceReply);
    if (Fd(0x14, CMD_READ_SCENE_EFFECTS, CMD_WRITE_SCENE_EFFECTS)) return Record(0x14, ParseSceneEffectsReply);
    if (b[0] == 0xFD && b[1] == 0x30) return b[2] == CMD_READ_EFFECT_STEP ? Record(0x30, ParseEffectStepReply) : true;
    if (b[0] == 0xFC) return b[4] == 0xB9 ? ParseSceneReport() : true;
    if (b[0] == 0xFB) return b[2] == 0xC0 && b[27] == 0xFC ? ParseSceneEchoReport() : true;
    // The transfer's replies are matched to their request before their sum
    // is tested (a bad sum asks again): their branches do both.
    if (Fd(0x0A, CMD_READ_SMALL_BLOCK_COUNT) || Fd(0x08, CMD_READ_SMALL_BLOCK_COUNT)) return ParseSmallBlockCountReply();
    if (b[0] == 0xFD && b[1] == 0x48) return b[2] == CMD_READ_SMALL_BLOCK ? ParseSmallBlockReply() : true;
    if (Fd(0x0A, CMD_WRITE_SMALL_BLOCK) || Fd(0x08, CMD_WRITE_SMALL_BLOCK)) return ParseSmallBlockAckReply();
    if (b[0] == 0xCA) return b[8] == 0xB9 ? ParseAcStatusReply() : true;
    if (Fd(0x40, CMD_READ_CODE_GROUP)) {
        CodeGroupReplyArrived();
        return RequestAgain(0x40, ParseCodeGroupReply);
    }
    if (b[0] == 0xFD && b[1] == 0x14) return b[2] == CMD_LEARN_CODE ? ParseLearnedCodeReply() : true;
    if (Fd(0x40, CMD_READ_CODE_TABLE, CMD_WRITE_CODE_TABLE)) return ParseCodeTableReply();
    if (Fd(0x40, CMD_MH_READ_STEP_PAGE)) return ClearPending(), Record(0x40, ParseMhStepPageReadReply);
    if (Fd(0x40, CMD_MH_WRITE_STEP_PAGE)) return ClearPending(), Record(0x40, ParseMhStepPageWriteReply);
    if (Fd(0x08, CMD_MH_READ_MODE, CMD_MH_WRITE_MODE)) return ParseMhModeReply();
    if (Fd(0x08, CMD_COPY)) return b[4] == 100 ? ParseCopyFinishedShortReply() : true;
    if (Fd(0x0A, CMD_COPY)) return ParseCopyFinishedReply();
    if (Fd(0x40, CMD_COPY_STEP_DATA, CMD_COPY)) return ClearPending(), RequestAgain(0x40, ParseCopyStepDataReply);
    if (Fd(0x40, CMD_COPY_STEP_WRITE, CMD_COPY_STEP_ACK))
        return ClearPending(), RequestAgain(0x40, ParseCopyStepWriteReply);
    if (Fd(0x0A, CMD_FILL_STEP, CMD_LEARN_PROGRESS)) return ParseFillLearnProgressReply();
    if (Fd(0x40, CMD_LEARN, CMD_LEARN_EXIT)) return ClearPending(), ParseConsoleLearnReply();
    if (b[0] == 0xFD && b[1] == 0x40)
        return Fd(0x40, CMD_SC_READ_STEP_PAGE, CMD_SC_WRITE_STEP_PAGE) ? (ClearPending(), Record(0x40, ParseScStepPageReply))
                                                                      : true;
    if (b[0] == 0xFD && b[1] == 0x08) return Fd(0x08, CMD_SC_READ_MODE, CMD_SC_WRITE_MODE) ? ParseScModeReply() : true;
    if (Fd(0x0A, CMD_GLOBAL_SETTINGS)) return ParseGlobalSettingsReply();
    if (b[0] == 0xBB) return ParseAcBaudReport();
    if (b[0] == 0x30) return ParseAcTrafficDump();
    if (Fd(0x0A, CMD_READ_BLOCK_COUNT)) return ParseBlockCountReply();
    static constexpr BYTE kMemoryBlockHead[] = {0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, 0x81};
    if (std::equal(std::begin(kMemoryBlockHead), std::end(kMemoryBlockHead), b)) return ParseMemoryBlockReply();
    if (Fd(0x0A, CMD_BLOCK_WRITE_ACK)) return ParseBlockWriteAckReply();
    return true;
}

}  // namespace

// g_RxBuffer is the parser's own: only the one receive worker that runs the
// parser writes it, so it needs no lock.
void CVantorDlg::ParseDeviceReply(const BYTE* bytes, int n) {
    std::memset(g_RxBuffer, 0, kRxBufferSize);
    if (bytes != nullptr && n > 0) std::memcpy(g_RxBuffer, bytes, static_cast<std::size_t>(std::min(n, kRxBufferSize)));
    // Whatever came after the reply is thrown away with the input queue,
    // before anything the parse sends, so that its answer survives.
    BeginReplyParse();
    EndReplyParse(DispatchReply(*this));
}
