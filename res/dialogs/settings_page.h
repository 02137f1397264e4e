// Global settings page (dialog 214, tab "全局设置"): the controller's serial
// speed, its light protocol and the DMX512 timing.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kSettingsPageTemplate;  // dialog 214

namespace settings_page {
inline constexpr int kDialogId = 214;
inline constexpr int kBaudRateList = 1247;
inline constexpr int kProtocolTypeList = 1248;
inline constexpr int kDmxByteIntervalList = 1905;   // microseconds
inline constexpr int kDmxFrameIntervalList = 1906;  // milliseconds

// The two lists whose rows come with the template rather than from the
// page's initialisation, in row order.
inline constexpr const char* kBaudRateItems[] = {"4800", "9600"};
inline constexpr const char* kProtocolTypeItems[] = {"Qelto", "N V", "q-70"};
}  // namespace settings_page
}  // namespace res
