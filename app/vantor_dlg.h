// The main window: connection rows, file and speed controls, restart and
// all-on/all-off, and the tab control with the seven pages. It also owns the
// reply parser, which the receive workers call.
#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "platform/types.h"
#include "transfer/transfer_host.h"

// The pages of the tab control, by their place in tab order.
enum MainTab : int {
    kTabScenes,
    kTabSound,
    kTabAircon,
    kTabCentral,
    kTabSettings,
    kTabDeviceInfo,
    kTabCompany,
    kTabCount,
};

class CVantorDlg : public platform::Dialog, public TransferHost {
public:
    CVantorDlg();

    bool OnInitDialog() override;
    void OnClose() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnMenuCommand(int command) override;

    // Tab change: shows the chosen page and sends its query.
    void OnTcnSelchangeTab();
    // Configuration files and the moving-head area (app/config_files.cpp).
    void OnBnClickedLoadConfig();
    void OnBnClickedSaveConfig();
    void OnBnClickedLoadEffectConfig();
    void OnBnClickedSaveEffectConfig();
    void OnBnClickedHighSpeed();
    void OnBnClickedLowSpeed();
    void OnBnClickedRestartDevice();
    void OnBnClickedAllOn();
    void OnBnClickedAllOff();

    // Connection and discovery.
    void OnBnClickedSerialConnect();
    void OnBnClickedNetConnect();
    void OnCbnSelchangeIpList();
    // Once the controller chosen from the list has answered its identify:
    // the page shown reads its record again, from that controller.
    void RereadShownPageIfDue();

    // One received reply: what the port held, or one datagram. Runs on the
    // one receive worker of the link in use, which alone writes g_RxBuffer.
    void ParseDeviceReply(const platform::Byte* bytes, int n);

    // The serial port failed under a connection: back to unconnected.
    void OnSerialPortLost();
    // Nothing answered on the port just opened: it is let go with a word.
    void OnNoControllerAnswered();

    // Data exchange of the member strings: false moves them to the
    // controls, true reads the controls back.
    void UpdateData(bool fromControls);

    // What a block transfer asks of the window.
    int NormalBaudIndex() const override;
    bool HighSpeedChosen() const override;
    void RefreshWindow() override;

    // Combo 1245 as text; guarded like the model names.
    std::string PortName() const;
    void SetPortName(std::string name);

    // Model names of the network row (static 1280) and the serial row (static
    // 1281). The receive workers write them while the window reads them, so
    // they are reached through these, never held across a control call.
    std::string ModelName(bool network) const;
    void SetModelName(bool network, std::string name);

private:
    mutable std::mutex namesLock_;
    std::string m_PortName;
    std::string m_NetModelName;
    std::string m_SerialModelName;
    // A choice of another listed controller keeps the page shown (it reads
    // again from the chosen one), unless central-only mode had frozen it.
    bool m_KeepShownPage = false;
    // Another controller was chosen and its records are not read yet.
    std::atomic<bool> m_ShownPageRereadDue{false};

    void BindHandlers();
    // The area radios, the tabs and the page shown as the window starts.
    void ShowInitialView();
    // The three link workers, created suspended.
    void CreateWorkers();
};

class CVantorApp : public platform::App {
public:
    bool InitInstance() override;
    // Stops and joins the link's workers and lets the port and sockets go,
    // while the GUI still serves the workers' hand-overs.
    void ExitInstance() override;
};

extern CVantorDlg g_MainDlg;
extern CVantorApp theApp;

// 1 while the high-speed radio is selected.
extern std::atomic<int> g_HighSpeedTransfer;


// The tool's title, and the about entry of the window's menu.
inline constexpr const char* kAppTitle = "VantorV1.8.0";
inline constexpr const char* kAboutMenuText = "关于 Vantor(&A)...";
// The connect buttons' captions; the caption tells which action a press takes.
inline constexpr const char* kConnectCaption = "连接";
inline constexpr const char* kDisconnectCaption = "断开";
inline constexpr int IDM_ABOUTBOX = 0x10;
