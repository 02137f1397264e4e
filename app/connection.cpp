// The two connect buttons (each also disconnects) and the choice of a listed
// controller.
#include <cstring>
#include <mutex>

#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/controller_reset.h"
#include "link/frame_buffers.h"
#include "link/net_workers.h"
#include "link/receive_pass.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "display/aircon_control.h"
#include "display/center_control.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "display/light_function.h"
#include "link/link_state.h"
#include "protocol/string_control.h"
#include "res/dialogs/main_window.h"
#include "transfer/block_transfer.h"

namespace ids = res::main_window;

namespace {

constexpr std::uint32_t kDisconnectPauseMs = 50;
constexpr std::uint32_t kSelectPauseMs = 50;
constexpr std::size_t kRxClearSize = 612;
constexpr const char* kPortLostText = "串口连接已断开，请检查串口线后重新连接！";
constexpr const char* kNoAnswerText = "该串口没有控制器应答，请检查连线和串口！";
constexpr const char* kNoNetAnswerText = "网络上没有控制器应答，请检查网线和控制器后重新连接！";
constexpr const char* kBindFailedText = "网络端口被占用，无法连接：";

// The controls of both links and of the files that only a connection enables.
constexpr int kFileAndSpeedControls[] = {ids::kLoadConfig,  ids::kSaveConfig, ids::kLoadEffectConfig,
                                         ids::kSaveEffectConfig, ids::kAreaLights, ids::kAreaAircon,
                                         ids::kAreaCentral, ids::kAreaAll, ids::kHighSpeed, ids::kLowSpeed};

// Pages as they are with no controller behind them.
void DisablePagesUnconnected() {
    // A transfer cannot outlive its link; a save's temporary file goes.
    EndTransferJobOnDisconnect();
    g_CenterControl.DisableCodeBoxes();
    g_LightFunction.DisableLightControls();
    g_LightFunction.DisableSceneButtons();
    g_AirConditionerControl.DisableAcControls();
}

// Called only once no receive worker runs the parser.
void ClearReplyBuffer() { std::memset(g_RxBuffer, 0, kRxClearSize); }

// The serial controls as they are with no port open.
void RestoreSerialRow(CVantorDlg& dlg) {
    for (int id : {ids::kSerialPortList, ids::kIpList, ids::kNetConnect, ids::kSerialConnect})
        dlg.Item(id).Enable(true);
    for (int id : {ids::kRestartDevice, ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll,
                   ids::kHighSpeed, ids::kLowSpeed, ids::kLoadConfig, ids::kSaveConfig, ids::kLoadEffectConfig,
                   ids::kSaveEffectConfig, ids::kAllOn, ids::kAllOff})
        dlg.Item(id).Enable(false);
    dlg.Item(ids::kSerialConnect).SetText(kConnectCaption);
}

// Binds a receiving socket; on failure says which port and why.
bool BindReceiver(platform::UdpSocket& socket, const platform::SockAddr& at) {
    std::string reason;
    if (socket.Open(&reason) && socket.Bind(at.port, at.addr, &reason)) return true;
    platform::MessageBox(std::string(kBindFailedText) + std::to_string(at.port) +
                         (reason.empty() ? std::string() : "\n" + reason));
    return false;
}

}  // namespace

void CVantorDlg::OnBnClickedSerialConnect() {
    platform::Control button = Item(ids::kSerialConnect);
    if (button.GetText() == kConnectCaption) {
        if (g_PortOpen == 1) {
            // A port opened earlier never answered: let it go first.
            g_ComPort.PurgeRx();
            g_ComPort.PurgeTx();
            g_ComLink.CloseSerial();
        }
        // One link at a time: the network workers never run the parser
        // beside the serial one.
        if (g_LinkKind == kLinkNet || g_DataSocket.IsOpen()) g_ComLink.CloseNet();
        ResetForNewController();
        g_LinkKind = kLinkSerial;

        // The list has an edit field, so a typed device path counts too.
        const std::string portName = Item(ids::kSerialPortList).GetText();
        SetPortName(portName);
        if (g_ComLink.OpenSerial(portName) == 0) return;
        // Until the controller answers, the network link stays out of reach.
        Item(ids::kNetConnect).Enable(false);

        SendShared(g_CommandFrame, kCommandFrameSize, [] { FillIdentify(g_CommandFrame); }, false);
        g_StaticSetDialog.m_BaudIndex = 0;
        UpdateData(false);
        PurgeTransmit();
        return;
    }

    // A job on this port ends first, and the controller goes back to its
    // normal speed, so that the next connect finds it there.
    EndTransferJobBeforeDisconnect();
    // Also when the job's end was never answered: the disconnect ends it.
    const OwnSendScope ending;
    SendShared(
        g_CommandFrame, kCommandFrameSize,
        [] {
            g_PortOpen = 0;
            FillDisconnect(g_CommandFrame, g_DeviceType.load());
        },
        false);
    platform::Sleep(kDisconnectPauseMs);
    g_ComLink.CloseSerial();
    g_ParameterRecordArrived = false;

    SetModelName(false, {});
    UpdateData(false);
    DisablePagesUnconnected();
    ClearReplyBuffer();
    RestoreSerialRow(*this);
}

// The worker has closed the port already and idles on it; it is not
// suspended here, since this runs inside its own hand-over.
void CVantorDlg::OnSerialPortLost() {
    if (g_LinkKind != kLinkSerial) return;
    ResetPendingForNewController();
    g_ParameterRecordArrived = false;
    SetModelName(false, {});
    UpdateData(false);
    // One word for both: a job cut says so in the port's box.
    const std::string cut = EndTransferJobOnPortLost();
    DisablePagesUnconnected();
    RestoreSerialRow(*this);
    platform::MessageBox(cut.empty() ? kPortLostText : cut);
}

// The worker waits in this hand-over, so the port is closed under it rather
// than the worker suspended; it idles on the closed port until a connect.
// On the network the link stays up: a controller that comes later, or a row
// chosen from the list, may still answer.
void CVantorDlg::OnNoControllerAnswered() {
    if (g_LinkKind == kLinkNet) {
        // Only a connection still waiting for its first answer.
        if (Item(ids::kNetConnect).GetText() != kDisconnectCaption || !ModelName(true).empty()) return;
        platform::MessageBox(kNoNetAnswerText);
        return;
    }
    if (g_PortOpen != 1 || Item(ids::kSerialConnect).GetText() != kConnectCaption) return;
    g_PortOpen = 0;
    g_ComPort.Close();
    RestoreSerialRow(*this);
    platform::MessageBox(kNoAnswerText);
}

void CVantorDlg::OnBnClickedNetConnect() {
    platform::Control button = Item(ids::kNetConnect);
    if (button.GetText() == kConnectCaption) {
        // One link at a time: a port opened and not answered is let go, and
        // its worker stopped, before the network workers start.
        if (g_PortOpen == 1 || g_ComPort.IsOpen()) {
            g_PortOpen = 0;
            g_ComLink.CloseSerial();
        }
        if (!BindReceiver(g_DiscoverySocket, g_DiscoveryRecvAddr) || !BindReceiver(g_DataSocket, g_DataRecvAddr)) {
            g_DiscoverySocket.Close();
            g_DataSocket.Close();
            return;
        }
        ResetForNewController();
        m_ShownPageRereadDue = false;
        g_LinkKind = kLinkNet;
        // A new connection addresses no controller until one answers.
        g_DeviceAddr = platform::SockAddr{0, kControllerPort};
        g_SendSocket.Open();

        g_ComLink.OpenNet();
        if (g_NetReceiveThread.IsCreated()) g_NetReceiveThread.Resume();

        for (int id : kFileAndSpeedControls) Item(id).Enable(false);
        Item(ids::kSerialPortList).Enable(false);
        Item(ids::kSerialConnect).Enable(false);
        UpdateData(false);
        button.SetText(kDisconnectCaption);
        return;
    }

    // A job ends first and the controller's serial side goes back to its
    // normal speed. The workers stop then: none of them lists, names or
    // parses after this.
    EndTransferJobBeforeDisconnect();
    g_ComLink.CloseNet();
    g_ParameterRecordArrived = false;
    for (int id : kFileAndSpeedControls) Item(id).Enable(true);
    Item(ids::kSerialPortList).Enable(true);
    Item(ids::kSerialConnect).Enable(true);
    Item(ids::kRestartDevice).Enable(false);
    g_LinkKind = kLinkSerial;

    Item(ids::kIpList).ResetContent();
    SetModelName(true, {});
    UpdateData(false);
    DisablePagesUnconnected();
    button.SetText(kConnectCaption);
}

void CVantorDlg::OnCbnSelchangeIpList() {
    platform::Control list = Item(ids::kIpList);
    // The job's controller stays the one addressed.
    if (!LineFreeForPage()) {
        for (int row = 0; row < list.GetCount(); ++row)
            if (platform::SockAddr::ParseIp(list.GetLBText(row)) == g_DeviceAddr.load().addr) list.SetCurSel(row);
        return;
    }
    const int row = list.GetCurSel();
    if (row < 0) return;
    const std::uint32_t addr = platform::SockAddr::ParseIp(list.GetLBText(row));

    // Another controller: a job on the one before ends there first, and
    // what was learnt of it goes; its pages wait for the chosen one's
    // records as after a connect.
    if (g_DeviceAddr.load().addr != addr) EndTransferJobBeforeDisconnect();
    if (ChooseController(addr)) {
        m_KeepShownPage = g_CentralOnlyMode == 0;
        ResetForNewController();
        m_KeepShownPage = false;
        DisablePagesUnconnected();
        m_ShownPageRereadDue = true;
    }

    // Rows past the table have no stored model: no name, nothing sent. The
    // name comes from the row's model code, since a long one does not fit the
    // row whole.
    std::string name;
    if (row < kDiscoveredRows) {
        std::lock_guard lock(FrameLock());
        const BYTE code = g_DiscoveredDevices[row][0];
        const auto* stored = reinterpret_cast<const char*>(&g_DiscoveredDevices[row][1]);
        const char* full = code != 0 ? ::ModelName(code) : nullptr;
        if (full != nullptr)
            name = full;
        else
            name.assign(stored, strnlen(stored, kDiscoveredRowSize - 1));
        // Every frame from now on carries the chosen controller's model.
        g_DeviceType = code;
        g_CommandFrame[3] = code;
        g_CommandFrame10[3] = code;
    }
    // The row's model rules at once; its identify answer applies them again.
    std::string ruled;
    g_LightFunction.ApplyModelCodeFromStart(g_DeviceType.load(), &ruled, false);
    SetModelName(true, name);
    UpdateData(false);

    if (row >= kDiscoveredRows) return;
    const std::size_t makerLength = std::strlen(g_MakerDeviceName);
    if (name.compare(0, makerLength, g_MakerDeviceName) != 0) return;
    platform::Sleep(kSelectPauseMs);
    // The list holds network controllers, whichever link is selected. The
    // identify is a constant: the request buffer keeps the chosen model.
    SendIdentifyTo(g_DeviceAddr.load());
}

void CVantorDlg::RereadShownPageIfDue() {
    if (m_ShownPageRereadDue.exchange(false)) OnTcnSelchangeTab();
}
