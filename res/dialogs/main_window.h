// Main window (dialog 102): connection rows, configuration files, transfer
// speed and progress, restart and all-on/all-off, and the tab control that
// holds the seven pages.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kMainWindowTemplate;  // dialog 102

namespace main_window {
inline constexpr int kDialogId = 102;
inline constexpr int kAppIcon = 172;
// The about entry that start-up adds to the window's context menu.
inline constexpr int kAboutCommand = 0x10;
inline constexpr const char* kAboutMenuText = "关于 Vantor(&A)...";

// Network row.
inline constexpr int kIpList = 1472;
inline constexpr int kNetConnect = 1257;
inline constexpr int kNetModelName = 1280;
// Serial row.
inline constexpr int kSerialPortList = 1245;
inline constexpr int kSerialConnect = 1258;
inline constexpr int kSerialModelName = 1281;
// Area of a configuration load.
inline constexpr int kAreaLights = 1416;
inline constexpr int kAreaAircon = 1417;
inline constexpr int kAreaCentral = 1418;
inline constexpr int kAreaAll = 1690;
// Configuration files.
inline constexpr int kLoadConfig = 1414;
inline constexpr int kSaveConfig = 1415;
inline constexpr int kLoadEffectConfig = 1001;
inline constexpr int kSaveEffectConfig = 1003;
// Transfer speed.
inline constexpr int kHighSpeed = 1700;
inline constexpr int kLowSpeed = 1701;
// Transfer progress.
inline constexpr int kProgress = 1446;
inline constexpr int kTransferStatus = 1465;
inline constexpr int kBlockCounter = 1689;
// Device commands.
inline constexpr int kRestartDevice = 1708;
inline constexpr int kAllOn = 1907;
inline constexpr int kAllOff = 1908;
// The pages.
inline constexpr int kTab = 1013;
}  // namespace main_window
}  // namespace res
