// Device-information page (dialog 185, tab "设备信息"): five lines the
// controller reports about itself and an all-on/all-off output test.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kDeviceInfoPageTemplate;  // dialog 185

namespace device_info_page {
inline constexpr int kDialogId = 185;
// Line n (1..5) of the controller's answer goes to kInfoLine[n - 1].
inline constexpr int kInfoLine[5] = {1796, 1797, 1798, 1799, 1800};
inline constexpr int kAllOnTest = 1801;
inline constexpr int kAllOffTest = 1002;
}  // namespace device_info_page
}  // namespace res
