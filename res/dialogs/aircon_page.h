// Air-conditioner page: the adapter's settings and the two air conditioners.
#pragma once
#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kAirconPageTemplate;  // dialog 130

namespace aircon_page {
inline constexpr int kDialogId = 130;

// Adapter settings.
inline constexpr int kReadParametersButton = 1453;
inline constexpr int kSetPowerOnDefaultButton = 1454;
inline constexpr int kCancelPowerOnDefaultButton = 1455;
inline constexpr int kFactoryResetButton = 1456;
inline constexpr int kControlModeIndependent = 1447;   // 独立
inline constexpr int kControlModeSynchronised = 1448;  // 同步
inline constexpr int kAcTypeList = 1368;
inline constexpr int kSplitAcTestButton = 1814;

// The central air-conditioner controls, shown for type 4 only.
inline constexpr int kPanelTempLabel = 1823;
inline constexpr int kPanelTempFromPanel = 1458;  // 取墙板
inline constexpr int kPanelTempFromAc = 1459;     // 取空调
inline constexpr int kCentralAcModeLabel = 1463;
inline constexpr int kCentralAcModeList = 1457;   // brand code - 1
inline constexpr int kFunctionIntroButton = 1894;
inline constexpr int kRs485AddressLabel = 1895;
inline constexpr int kRs485AddressList = 1896;

// Run mode (always sent to air conditioner 1).
inline constexpr int kRunModeCooling = 1010;
inline constexpr int kRunModeHeating = 1049;
inline constexpr int kRunModeFanOnly = 1050;

// Exhaust fans and their state pictures.
inline constexpr int kExhaustButton1 = 1451;
inline constexpr int kExhaustButton2 = 1452;
inline constexpr int kExhaustPicture1 = 1599;
inline constexpr int kExhaustPicture2 = 1600;
inline constexpr int kExhaustRunningImage = 147;  // animated: state 'P'
inline constexpr int kExhaustStoppedImage = 148;  // still: state 'Q'

// Air conditioners 1 and 2: fan speeds 1档, 2档, 3档, 自动, 关机 (codes 0x8A..0x8E),
// set temperature (item k = k + 18 degrees) and room temperature.
inline constexpr int kAc1FanSpeed[5] = {1051, 1052, 1053, 1054, 1055};
inline constexpr int kAc1SetTempList = 1369;
inline constexpr int kAc1RoomTemp = 1449;
inline constexpr int kAc2Group = 1811;
inline constexpr int kAc2FanSpeed[5] = {1056, 1057, 1058, 1059, 1060};
inline constexpr int kAc2SetTempLabel = 1812;
inline constexpr int kAc2SetTempList = 1370;
inline constexpr int kAc2RoomTempLabel = 1813;
inline constexpr int kAc2RoomTemp = 1450;
}  // namespace aircon_page

}  // namespace res
