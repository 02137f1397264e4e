// The two connect buttons (each also disconnects) and the choice of a listed
// controller.
#include <cstring>
#include <mutex>

#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/net_workers.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "protocol/aircon_control.h"
#include "protocol/center_control.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/light_function.h"
#include "protocol/link_state.h"
#include "protocol/string_control.h"
#include "res/dialogs/main_window.h"

namespace ids = res::main_window;

namespace {

constexpr const char* kConnectCaption = "连接";
constexpr const char* kDisconnectCaption = "断开";
constexpr std::uint32_t kDisconnectPauseMs = 50;
constexpr std::uint32_t kSelectPauseMs = 50;
constexpr std::size_t kRxClearSize = 612;

// The controls of both links and of the files that only a connection enables.
constexpr int kFileAndSpeedControls[] = {ids::kLoadConfig,  ids::kSaveConfig, ids::kLoadEffectConfig,
                                         ids::kSaveEffectConfig, ids::kAreaLights, ids::kAreaAircon,
                                         ids::kAreaCentral, ids::kAreaAll, ids::kHighSpeed, ids::kLowSpeed};

void PutIdentify(BYTE* frame) {
    const BYTE identify[kCommandFrameSize] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    std::memcpy(frame, identify, kCommandFrameSize);
}

// Pages as they are with no controller behind them.
void DisablePagesUnconnected() {
    g_CenterControl.DisableCodeBoxes();
    g_LightFunction.DisableLightControls();
    g_LightFunction.DisableSceneButtons();
    g_AirConditionerControl.DisableAcControls();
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
        g_RxLoopCount = 0;
        g_RxFrameCount = 0;
        g_PendingCommand = PENDING_IDLE;
        g_CentralOnlyMode = 0;
        g_LinkKind = kLinkSerial;

        // The list has an edit field, so a typed device path counts too.
        m_PortName = Item(ids::kSerialPortList).GetText();
        if (g_ComLink.OpenSerial(m_PortName) == 0) return;

        {
            std::lock_guard lock(FrameLock());
            PutIdentify(g_CommandFrame);
            g_ComLink.Send(g_CommandFrame, kCommandFrameSize);
        }
        g_StaticSetDialog.m_BaudIndex = 0;
        UpdateData(false);
        PurgeTransmit();
        return;
    }

    {
        std::lock_guard lock(FrameLock());
        g_CommandFrame[3] = g_DeviceType.load();
        g_PortOpen = 0;
        g_CommandFrame[0] = FRAME_START_TOOL;
        g_CommandFrame[1] = kCommandFrameSize;
        g_CommandFrame[2] = CMD_DISCONNECT;
        g_CommandFrame[4] = 0xFF;
        g_CommandFrame[5] = 0xFF;
        g_CommandFrame[6] = 0xFF;
        g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
        g_ComLink.Send(g_CommandFrame, kCommandFrameSize);
    }
    platform::Sleep(kDisconnectPauseMs);
    g_ComLink.CloseSerial();

    SetModelName(false, {});
    UpdateData(false);
    DisablePagesUnconnected();
    {
        std::lock_guard lock(FrameLock());
        std::memset(g_RxBuffer, 0, kRxClearSize);
    }

    for (int id : {ids::kSerialPortList, ids::kIpList, ids::kNetConnect, ids::kSerialConnect}) Item(id).Enable(true);
    for (int id : {ids::kRestartDevice, ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll,
                   ids::kHighSpeed, ids::kLowSpeed, ids::kLoadConfig, ids::kSaveConfig, ids::kLoadEffectConfig,
                   ids::kSaveEffectConfig, ids::kAllOn, ids::kAllOff})
        Item(id).Enable(false);
    button.SetText(kConnectCaption);
}

void CVantorDlg::OnBnClickedNetConnect() {
    platform::Control button = Item(ids::kNetConnect);
    if (button.GetText() == kConnectCaption) {
        g_RxLoopCount = 0;
        g_RxFrameCount = 0;
        g_PendingCommand = PENDING_IDLE;
        g_CentralOnlyMode = 0;
        g_LinkKind = kLinkNet;

        if (g_DiscoverySocket.Open()) g_DiscoverySocket.Bind(g_DiscoveryRecvAddr.port, g_DiscoveryRecvAddr.addr);
        if (g_DataSocket.Open()) g_DataSocket.Bind(g_DataRecvAddr.port, g_DataRecvAddr.addr);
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

    for (int id : kFileAndSpeedControls) Item(id).Enable(true);
    Item(ids::kSerialPortList).Enable(true);
    Item(ids::kSerialConnect).Enable(true);
    Item(ids::kRestartDevice).Enable(false);
    g_LinkKind = kLinkSerial;

    Item(ids::kIpList).ResetContent();
    SetModelName(true, {});
    UpdateData(false);
    DisablePagesUnconnected();
    g_ComLink.CloseNet();
    button.SetText(kConnectCaption);
}

void CVantorDlg::OnCbnSelchangeIpList() {
    platform::Control list = Item(ids::kIpList);
    const int row = list.GetCurSel();
    if (row < 0) return;
    g_DeviceAddr = platform::SockAddr{platform::SockAddr::ParseIp(list.GetLBText(row)), kControllerPort};

    // Rows past the table have no stored model: no name, nothing sent.
    std::string name;
    if (row < kDiscoveredRows) {
        std::lock_guard lock(FrameLock());
        const auto* stored = reinterpret_cast<const char*>(&g_DiscoveredDevices[row][1]);
        name.assign(stored, strnlen(stored, kDiscoveredRowSize - 1));
        g_CommandFrame[3] = g_DiscoveredDevices[row][0];
    }
    SetModelName(true, name);
    UpdateData(false);

    if (row >= kDiscoveredRows) return;
    const std::size_t makerLength = std::strlen(g_MakerDeviceName);
    if (name.compare(0, makerLength, g_MakerDeviceName) != 0) return;
    platform::Sleep(kSelectPauseMs);
    std::lock_guard lock(FrameLock());
    PutIdentify(g_CommandFrame);
    g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
    // The list holds network controllers, whichever link is selected.
    g_SendSocket.SendTo(g_DeviceAddr.load(), g_CommandFrame, kCommandFrameSize);
}
