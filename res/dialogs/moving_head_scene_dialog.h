// Moving-head scene dialog: one page of one step of a scene programme.
#pragma once
#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kMovingHeadSceneDialogTemplate;  // dialog 145

namespace moving_head_scene_dialog {
inline constexpr int kDialogId = 145;

// Channel pages 1..10 (channels 20p-19 .. 20p).
inline constexpr int kPageButton[10] = {1001, 1003, 1006, 1007, 1014, 1015, 1016, 1017, 1018, 1019};
inline constexpr int kPageLabel[10] = {1879, 1880, 1881, 1882, 1883, 1884, 1885, 1886, 1887, 1888};
// "当前通道p": hidden in the template, one shown at a time.
inline constexpr int kPageMarker[10] = {1463, 1465, 1596, 1466, 1467, 1468, 1469, 1470, 1471, 1472};

// Channel k of the page shown (k = 0..19): header, slider (position 255 - value),
// value edit and glide flag.
inline constexpr int kChannelHeader[20] = {1720, 1721, 1722, 1723, 1724, 1725, 1726, 1727, 1728, 1729,
                                           1730, 1731, 1732, 1733, 1734, 1735, 1736, 1737, 1738, 1739};
inline constexpr int kChannelSlider[20] = {1534, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                                           1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1558, 1559};
inline constexpr int kChannelEdit[20] = {1535, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572,
                                         1573, 1574, 1575, 1576, 1582, 1583, 1584, 1585, 1586, 1587};
inline constexpr int kGlideCheck[20] = {1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831,
                                        1832, 1833, 1834, 1835, 1836, 1837, 1841, 1842, 1843, 1844};

// Step and mode.
inline constexpr int kCurrentStepList = 1593;
inline constexpr int kTotalStepsList = 1597;
inline constexpr int kRunModeList = 1667;         // 单次运行 / 循环运行
inline constexpr int kConsoleChannelList = 1718;  // 192 / 200以上
inline constexpr int kRunTimeSlider = 1803;       // milliseconds, 0..10000
inline constexpr int kRunTimeEdit = 1592;
inline constexpr int kEffectTestButton = 1445;

// Fills: the page shown, or the whole step.
inline constexpr int kPageZeroButton = 1520;
inline constexpr int kPageFullButton = 1598;
inline constexpr int kStepZeroButton = 1521;
inline constexpr int kStepFullButton = 1522;

// Copies.
inline constexpr int kCopySourceModeList = 1664;
inline constexpr int kCopySourceStepList = 1100;
inline constexpr int kCopySourcePageList = 1663;
inline constexpr int kCopyToCurrentButton = 1665;
inline constexpr int kCopyPreviousStepButton = 1666;           // previous step, all pages
inline constexpr int kCopyPreviousCurrentPageButton = 1668;    // previous step, page shown
inline constexpr int kCopyStepBeforeCurrentPageButton = 1669;  // step before, page shown
inline constexpr int kCopyStepBeforeAllPagesButton = 1671;     // step before, all pages

// Console learning.
inline constexpr int kStepLearnButton = 1706;
inline constexpr int kBatchLearnButton = 1709;
inline constexpr int kExitLearnButton = 1707;
inline constexpr int kLearnedSteps = 1716;

// Programme file and status.
inline constexpr int kSaveFileButton = 1889;
inline constexpr int kLoadFileButton = 1892;
inline constexpr int kBlockCounter = 1891;
inline constexpr int kStatusText = 1808;  // copies and file jobs
inline constexpr int kProgress = 1446;    // never shown
}  // namespace moving_head_scene_dialog

}  // namespace res
