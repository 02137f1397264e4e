// Dimming dialog (dialog 134, "调光设置"): mode, upper and lower limit of
// each of the twelve lamps. Arrays are indexed by lamp - 1.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kDimmingDialogTemplate;  // dialog 134

namespace dimming_dialog {
inline constexpr int kDialogId = 134;
inline constexpr int kLampCount = 12;

inline constexpr int kModeList[kLampCount] = {1002, 1011, 1012, 1097, 1099, 1102,
                                              1103, 1104, 1105, 1106, 1107, 1108};
inline constexpr int kUpperSlider[kLampCount] = {1282, 1304, 1283, 1284, 1285, 1286,
                                                 1287, 1288, 1289, 1290, 1291, 1292};
inline constexpr int kLowerSlider[kLampCount] = {1278, 1293, 1294, 1295, 1296, 1302,
                                                 1297, 1298, 1299, 1300, 1301, 1303};
inline constexpr int kUpperValueList[kLampCount] = {1661, 1662, 1663, 1664, 1665, 1666,
                                                    1667, 1668, 1669, 1670, 1671, 1672};
inline constexpr int kLowerValueList[kLampCount] = {1673, 1674, 1675, 1676, 1677, 1678,
                                                    1679, 1680, 1681, 1682, 1683, 1684};
// The frames and labels of lamps 7 to 10 have no id.
inline constexpr int kGroupBox[kLampCount] = {1772, 1773, 1774, 1775, 1776, 1777,
                                              platform::kNoId, platform::kNoId,
                                              platform::kNoId, platform::kNoId, 1794, 1795};
inline constexpr int kUpperLabel[kLampCount] = {1778, 1779, 1780, 1781, 1782, 1783,
                                                platform::kNoId, platform::kNoId,
                                                platform::kNoId, platform::kNoId, 1790, 1793};
inline constexpr int kLowerLabel[kLampCount] = {1784, 1785, 1786, 1787, 1788, 1789,
                                                platform::kNoId, platform::kNoId,
                                                platform::kNoId, platform::kNoId, 1791, 1792};

// Lamp 1's mode list comes with one empty row of its own; the rows the
// dialog inserts at 0 and 1 push it to index 2.
inline constexpr const char* kLamp1ModeItems[] = {""};
}  // namespace dimming_dialog
}  // namespace res
