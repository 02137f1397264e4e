#include "app/vantor_dlg.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <vector>

#include "app/company_page.h"
#include "app/device_info_page.h"
#include "app/link_events.h"
#include "app/settings_page.h"
#include "aircon/aircon_page.h"
#include "central/central_page.h"
#include "link/com_link.h"
#include "link/controller_reset.h"
#include "link/device_commands.h"
#include "link/frame_buffers.h"
#include "link/net_workers.h"
#include "link/receive_pass.h"
#include "link/serial_receive.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "display/aircon_control.h"
#include "display/center_control.h"
#include "protocol/aircon_frames.h"
#include "protocol/requests.h"
#include "protocol/scene_records.h"
#include "protocol/central_records.h"
#include "protocol/commands.h"
#include "protocol/effect_step.h"
#include "protocol/frames.h"
#include "display/light_function.h"
#include "display/models.h"
#include "link/link_state.h"
#include "display/pages.h"
#include "protocol/string_control.h"
#include "res/dialogs/about_box.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/device_info_page.h"
#include "res/dialogs/main_window.h"
#include "res/resources.h"
#include "scenes/scene_page.h"
#include "transfer/file_jobs.h"
#include "sound/sound_page.h"
#include "transfer/programme_files.h"
#include "transfer/transfer_job.h"

namespace ids = res::main_window;

std::atomic<int> g_HighSpeedTransfer{0};

namespace {

// Models with air conditioners get a short gap on the line before the
// air-conditioner query of their page.
constexpr std::uint32_t kAcQueryGapMs = 5;

// FB action C0 in the scene test frame, no sum and no purge: the scene test
// with the all-outputs code in the scene byte.
constexpr BYTE kAllOutputsOn = 0x0C;
constexpr BYTE kAllOutputsOff = 0x0B;
constexpr BYTE kAllOutputsAction = 0xC0;
void SendAllOutputs(BYTE action) {
    SendShared(
        g_SceneTestFrame, kSceneTestFrameSize,
        [action] { scene_record::FillTest(g_SceneTestFrame, action, kAllOutputsAction); }, false);
}

class CAboutDlg : public platform::Dialog {
public:
    CAboutDlg() : Dialog(res::kAboutBoxTemplate) {}
};

struct TabPage {
    const char* caption;
    platform::Dialog* page;
    // Offsets of the page's edges from the tab control's client rectangle.
    int left, top, right, bottom;
};

// Tab order, one page per MainTab; the captions are the window's own texts.
std::array<TabPage, kTabCount> Tabs() {
    return {{
        {"场景编程", &g_Dialog1, 13, 25, -8, -8},
        {"声控编程", &g_Dialog3, 8, 25, -8, -8},
        {"空调编程", &g_Dialog2, 13, 45, -8, -16},
        {"中控编程", &g_Dialog4, 8, 35, -13, -16},
        {"全局设置", &g_StaticSetDialog, 8, 35, -13, -16},
        {"设备信息", &g_Dialog11, -2, 65, -21, -24},
        {"关  于", &g_QeltoDialog, -2, 35, -29, -32},
    }};
}

// Each page takes its size from its own font, which can measure wider than the
// units the tab control was laid out in: the tab control, and the window with
// it, grow until the largest page fits at its margins.
void FitTabToPages(platform::Dialog& window, const std::array<TabPage, kTabCount>& tabs) {
    platform::Control tabControl = window.Item(ids::kTab);
    const platform::Rect client = tabControl.GetClientRect();
    int growX = 0, growY = 0;
    for (const auto& t : tabs) {
        const platform::Rect page = t.page->GetClientRect();
        growX = std::max(growX, page.Width() + t.left - t.right - client.Width());
        growY = std::max(growY, page.Height() + t.top - t.bottom - client.Height());
    }
    if (growX <= 0 && growY <= 0) return;
    platform::Rect tab = window.ScreenToClient(tabControl.GetWindowRect());
    tab.right += growX;
    tab.bottom += growY;
    tabControl.MoveWindow(tab);
    platform::Rect frame = window.GetWindowRect();
    frame.right += growX;
    frame.bottom += growY;
    window.MoveWindow(frame);
}

// The tabs whose page sends a query when it is chosen.
bool TabQueries(int tab) {
    switch (tab) {
    case kTabSound: return !IsSmallModel(g_DeviceType);
    case kTabAircon:
    case kTabCentral:
    case kTabSettings:
    case kTabDeviceInfo: return true;
    default: return false;
    }
}

}  // namespace

CVantorDlg::CVantorDlg() : Dialog(res::kMainWindowTemplate) {
    RegisterPage(ids::kDialogId, this);
    // Before any job can start: the transfer reaches the window through this,
    // and the moving-head dialogs reach their programme jobs through the other.
    SetTransferHost(this);
    SetProgrammeFileJobs(&ProgrammeFileTransfers());
    SetLineJobTest(&FileJobOnLine);
    g_AcFirstStatusDone = false;
    RegisterControllerReset("main window", [this] { ShowInitialView(); });
    BindHandlers();
}

void CVantorDlg::ShowInitialView() {
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll})
        Item(id).SetCheck(id == ids::kAreaAll ? 1 : 0);
    if (!m_KeepShownPage) {
        const auto tabs = Tabs();
        for (int tab = 0; tab < kTabCount; ++tab)
            tabs[static_cast<std::size_t>(tab)].page->ShowWindow(tab == kTabScenes);
        Item(ids::kTab).SetCurSel(kTabScenes);
    }
    Item(ids::kLoadEffectConfig).Show(true);
    Item(ids::kSaveEffectConfig).Show(true);
    g_Dialog4.ShowNamedCodeGroups();
}

void CVantorDlg::BindHandlers() {
    OnSelChange(ids::kTab, [this] { OnTcnSelchangeTab(); });
    OnClicked(ids::kSerialConnect, [this] { OnBnClickedSerialConnect(); });
    OnClicked(ids::kNetConnect, [this] { OnBnClickedNetConnect(); });
    OnSelChange(ids::kIpList, [this] { OnCbnSelchangeIpList(); });
    OnClicked(ids::kLoadConfig, [this] { OnBnClickedLoadConfig(); });
    OnClicked(ids::kSaveConfig, [this] { OnBnClickedSaveConfig(); });
    OnClicked(ids::kLoadEffectConfig, [this] { OnBnClickedLoadEffectConfig(); });
    OnClicked(ids::kSaveEffectConfig, [this] { OnBnClickedSaveEffectConfig(); });
    OnClicked(ids::kHighSpeed, [this] { OnBnClickedHighSpeed(); });
    OnClicked(ids::kLowSpeed, [this] { OnBnClickedLowSpeed(); });
    OnClicked(ids::kRestartDevice, [this] { OnBnClickedRestartDevice(); });
    OnClicked(ids::kAllOn, [this] { OnBnClickedAllOn(); });
    OnClicked(ids::kAllOff, [this] { OnBnClickedAllOff(); });
}

void CVantorDlg::CreateWorkers() {
    if (!g_SerialReceiveThread.IsCreated()) g_SerialReceiveThread.Create([] { SerialReceiveThreadProc(g_AppLinkEvents); });
    if (!g_DiscoveryThread.IsCreated()) g_DiscoveryThread.Create([] { DiscoveryThreadProc(g_AppLinkEvents); });
    if (!g_NetReceiveThread.IsCreated()) g_NetReceiveThread.Create([] { NetReceiveThreadProc(g_AppLinkEvents); });
}

std::string CVantorDlg::ModelName(bool network) const {
    std::lock_guard lock(namesLock_);
    return network ? m_NetModelName : m_SerialModelName;
}

void CVantorDlg::SetModelName(bool network, std::string name) {
    std::lock_guard lock(namesLock_);
    (network ? m_NetModelName : m_SerialModelName) = std::move(name);
}

std::string CVantorDlg::PortName() const {
    std::lock_guard lock(namesLock_);
    return m_PortName;
}

void CVantorDlg::SetPortName(std::string name) {
    std::lock_guard lock(namesLock_);
    m_PortName = std::move(name);
}

void CVantorDlg::UpdateData(bool fromControls) {
    if (fromControls) {
        SetPortName(Item(ids::kSerialPortList).GetText());
        SetModelName(true, Item(ids::kNetModelName).GetText());
        SetModelName(false, Item(ids::kSerialModelName).GetText());
        return;
    }
    Item(ids::kSerialPortList).SetText(PortName());
    Item(ids::kNetModelName).SetText(ModelName(true));
    Item(ids::kSerialModelName).SetText(ModelName(false));
}

int CVantorDlg::NormalBaudIndex() const { return g_StaticSetDialog.m_BaudIndex.load(); }

bool CVantorDlg::HighSpeedChosen() const { return g_HighSpeedTransfer.load() == 1; }

void CVantorDlg::RefreshWindow() { UpdateData(false); }

bool CVantorDlg::OnInitDialog() {
    AddMenuItem(IDM_ABOUTBOX, kAboutMenuText);
    g_AcFirstStatusDone = false;
    SetIcon(ids::kAppIcon);
    SetWindowText(kAppTitle);
    platform::SetApplicationTitle(kAppTitle);

    std::vector<std::string> ports;
    g_ComLink.EnumSerialPorts(ports);
    if (!ports.empty()) SetPortName(ports.front());
    for (std::size_t i = 0; i < ports.size(); ++i)
        Item(ids::kSerialPortList).InsertString(static_cast<int>(i), ports[i]);

    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll, ids::kHighSpeed,
                   ids::kLowSpeed, ids::kLoadConfig, ids::kSaveConfig, ids::kLoadEffectConfig,
                   ids::kSaveEffectConfig, ids::kAllOn, ids::kAllOff})
        Item(id).Enable(false);

    CreateWorkers();
    UpdateData(false);

    Item(ids::kHighSpeed).SetCheck(1);
    g_HighSpeedTransfer = 1;

    const auto tabs = Tabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) Item(ids::kTab).InsertItem(static_cast<int>(i), tabs[i].caption);
    // Creation order differs from tab order.
    for (platform::Dialog* page : {static_cast<platform::Dialog*>(&g_Dialog1), static_cast<platform::Dialog*>(&g_Dialog4),
                                   static_cast<platform::Dialog*>(&g_Dialog3), static_cast<platform::Dialog*>(&g_Dialog2),
                                   static_cast<platform::Dialog*>(&g_StaticSetDialog),
                                   static_cast<platform::Dialog*>(&g_Dialog11),
                                   static_cast<platform::Dialog*>(&g_QeltoDialog)})
        page->Create(*this, ids::kTab);
    FitTabToPages(*this, tabs);
    const platform::Rect client = Item(ids::kTab).GetClientRect();
    for (const auto& t : tabs) {
        t.page->MoveWindow({client.left + t.left, client.top + t.top, client.right + t.right, client.bottom + t.bottom},
                           true);
    }
    for (int tab = 0; tab < kTabCount; ++tab) tabs[static_cast<std::size_t>(tab)].page->ShowWindow(tab == kTabScenes);
    Item(ids::kTab).SetCurSel(kTabScenes);

    Item(ids::kProgress).Show(false);
    Item(ids::kProgress).SetRange(0, 100);
    Item(ids::kAreaAll).SetCheck(1);

    if (!platform::StartSockets()) {
        std::fputs(kSocketsFailedText, stdout);
        std::fflush(stdout);
    }
    g_DiscoveryRecvAddr = platform::SockAddr{platform::kAnyAddress, kDiscoveryPort};
    g_DataRecvAddr = platform::SockAddr{platform::kAnyAddress, kDataPort};
    g_DeviceAddr = platform::SockAddr{g_DeviceAddr.load().addr, kControllerPort};

    g_CenterControl.DisableCodeBoxes();
    g_LightFunction.DisableLightControls();
    g_LightFunction.DisableSceneButtons();
    g_AirConditionerControl.DisableAcControls();
    Item(ids::kRestartDevice).Enable(false);
    // The pages as they are now are what every new controller starts from.
    NoteFreshStart();
    // No real-time priority class: on a desktop it would starve the session
    // and it needs privileges the tool does not have; the focus default stays.
    return true;
}

void CVantorDlg::OnMenuCommand(int command) {
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    }
}

bool CVantorDlg::PreTranslateMessage(const platform::Msg& msg) {
    if (msg.type != platform::Msg::KeyDown) return false;
    // Enter would end the window.
    if (msg.key == platform::VK_RETURN) return true;
    // Esc closes the window at once, except in the middle of a job: then it
    // asks as the close box does.
    if (msg.key == platform::VK_ESCAPE && TransferJobRunning()) {
        OnClose();
        return true;
    }
    return false;
}

void CVantorDlg::OnClose() {
    if (platform::MessageBox("是否确定退出？", "警告！", platform::MB_YESNO) != platform::IDNO) {
        EndDialog(IDCANCEL_RESULT);
    }
}

void CVantorDlg::OnTcnSelchangeTab() {
    if (g_CentralOnlyMode == 1) return;
    const auto tabs = Tabs();
    const int sel = Item(ids::kTab).GetCurSel();
    // A page whose first query would go out is not shown while a job owns
    // the line: the tab goes back to the page shown.
    if (TabQueries(sel) && !LineFreeForPage()) {
        for (int tab = 0; tab < kTabCount; ++tab)
            if (tabs[static_cast<std::size_t>(tab)].page->IsWindowVisible()) Item(ids::kTab).SetCurSel(tab);
        return;
    }
    for (int tab = 0; tab < kTabCount; ++tab) tabs[static_cast<std::size_t>(tab)].page->ShowWindow(tab == sel);

    const BYTE model = g_DeviceType;
    switch (sel) {
    case kTabSound:
        if (IsSmallModel(model)) {
            g_LightFunction.DisableLightControls();
            return;
        }
        // Watched like the page's own step queries: no answer is told.
        MarkPageQuery();
        SendShared(g_CommandFrame, kCommandFrameSize, [] { effect_step::FillRead(g_CommandFrame, 1, 1); });
        return;
    case kTabAircon: {
        if (!HasExhaustFanOnly(model)) platform::Sleep(kAcQueryGapMs);
        SendShared(g_AcFrame, kAcFrameSize, [] { acframe::FillConfigQuery(g_AcFrame); });
        g_Dialog2.WatchQuery();
        if (HasExhaustFanOnly(model)) g_AirConditionerControl.DisableAcControls();
        return;
    }
    case kTabCentral: {
        const BYTE group = static_cast<BYTE>(g_Dialog4.Item(res::central_page::kCodeGroupList).GetCurSel());
        MarkPageQuery();
        SendShared(g_CommandFrame, kCommandFrameSize, [group] {
            FillCodeGroupRequest(g_CommandFrame, group);
            g_CurrentCodeGroup = group;
        });
        return;
    }
    case kTabSettings:
        SendShared(g_CommandFrame10, kCommandFrame10Size, [model] { FillGlobalSettingsRead(g_CommandFrame10, model); });
        return;
    case kTabDeviceInfo:
        for (int id : res::device_info_page::kInfoLine) g_Dialog11.Item(id).SetText("");
        if (g_ComLink.IsNetwork()) {
            SendShared(g_CommandFrame10, kCommandFrame10Size,
                       [model] { FillDeviceInfoRead10(g_CommandFrame10, model); });
        } else {
            SendShared(g_CommandFrame, kCommandFrameSize, [model] { FillDeviceInfoRead(g_CommandFrame, model); });
        }
        g_Dialog11.WatchInfoRead();
        return;
    default:
        return;
    }
}

// The radios only choose the transfer speed: the transfer puts its code into
// the parameter record when it starts, so no other parameter write can move
// the controller to a transfer speed.
void CVantorDlg::OnBnClickedHighSpeed() { g_HighSpeedTransfer = 1; }

void CVantorDlg::OnBnClickedLowSpeed() { g_HighSpeedTransfer = 0; }

void CVantorDlg::OnBnClickedRestartDevice() {
    if (!LineFreeForPage()) return;
    // The same set the scene-button rule disables: buttons, dimming, names.
    g_LightFunction.DisableSceneButtons();
    SendRestartCommand();
    // The window keeps painting, greyed: a click or key meanwhile is dropped,
    // not replayed once the hold ends. What the receive worker hands over (an
    // identify answer enabling the buttons) waits for the end of the hold.
    EnableWindow(false);
    {
        platform::HandOverHold hold;
        platform::Sleep(kRestartTimeMs);
    }
    EnableWindow(true);
    // The buttons come back as the controller's model has them.
    const BYTE model = g_DeviceType.load();
    if (model == 0) {
        g_LightFunction.EnableSceneButtons();
        return;
    }
    std::string name;
    g_LightFunction.ApplyModelCodeFromStart(model, &name, g_ComLink.IsNetwork());
}

void CVantorDlg::OnBnClickedAllOn() {
    if (LineFreeForPage()) SendAllOutputs(kAllOutputsOn);
}

void CVantorDlg::OnBnClickedAllOff() {
    if (LineFreeForPage()) SendAllOutputs(kAllOutputsOff);
}

bool CVantorApp::InitInstance() {
    res::InitResources();
    g_MainDlg.DoModal();
    return false;
}

void CVantorApp::ExitInstance() {
    for (platform::WorkerThread* worker : {&g_SerialReceiveThread, &g_DiscoveryThread, &g_NetReceiveThread})
        if (worker->IsCreated()) worker->Stop();
    g_PortOpen = 0;
    g_ComPort.Close();
    for (platform::UdpSocket* socket : {&g_SendSocket, &g_DiscoverySocket, &g_DataSocket}) socket->Close();
}
