// Moving-head sound-control dialog: one page of one step of the programme that
// runs with a sound-control mode (1..6), the cheer (7) or the boo (8) sequence.
#pragma once
#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kMovingHeadSoundDialogTemplate;  // dialog 149

namespace moving_head_sound_dialog {
inline constexpr int kDialogId = 149;

// Channel pages 1..10; their "Page" labels have no ids here.
inline constexpr int kPageButton[10] = {1001, 1003, 1006, 1007, 1014, 1015, 1016, 1017, 1018, 1019};
// "当前通道p": hidden in the template, one shown at a time.
inline constexpr int kPageMarker[10] = {1463, 1465, 1596, 1466, 1467, 1468, 1469, 1470, 1471, 1472};

// Channel k of the page shown (k = 0..19): header, slider (position 255 - value), value edit.
inline constexpr int kChannelHeader[20] = {1720, 1721, 1722, 1723, 1724, 1725, 1726, 1727, 1728, 1729,
                                           1730, 1731, 1732, 1733, 1734, 1735, 1736, 1737, 1738, 1739};
inline constexpr int kChannelSlider[20] = {1534, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                                           1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1558, 1559};
inline constexpr int kChannelEdit[20] = {1535, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572,
                                         1573, 1574, 1575, 1576, 1582, 1583, 1584, 1585, 1586, 1587};

// Step and mode.
inline constexpr int kCurrentStepList = 1593;
inline constexpr int kTotalStepsList = 1597;
inline constexpr int kRunStateList = 1667;        // 不运行 / 运行
inline constexpr int kConsoleChannelList = 1719;  // 192 / 200以上
inline constexpr int kRunTimeSlider = 1098;       // 0..10000
inline constexpr int kRunTimeEdit = 1592;
inline constexpr int kEffectTestButton = 1445;
inline constexpr int kStepModeLabel = 1662;       // 执行方式：
inline constexpr int kStepModeSingle = 1008;      // 单步
inline constexpr int kStepModeAll = 1009;         // 全部
inline constexpr int kStepModeDouble = 1010;      // 双步

// Fills: the page shown, or the whole step.
inline constexpr int kPageZeroButton = 1520;
inline constexpr int kPageFullButton = 1598;
inline constexpr int kStepZeroButton = 1521;
inline constexpr int kStepFullButton = 1599;

// Copies.
inline constexpr int kCopySourceModeList = 1664;
inline constexpr int kCopySourceStepList = 1100;
inline constexpr int kCopySourcePageList = 1663;
inline constexpr int kCopyToCurrentButton = 1665;
inline constexpr int kCopyPreviousStepButton = 1448;           // previous step, all pages
inline constexpr int kCopyPreviousCurrentPageButton = 1450;    // previous step, page shown
inline constexpr int kCopyStepBeforeCurrentPageButton = 1451;  // step before, page shown
inline constexpr int kCopyStepBeforeAllPagesButton = 1452;     // step before, all pages
// The source-mode list is a sorted list whose items the template holds
// (the template format has no item lists, so the dialog adds these): sorted,
// "倒彩" (boo, mode 8) comes before "喝彩" (cheer, mode 7).
inline constexpr const char* kCopySourceModeItems[8] = {"1", "2", "3", "4", "5", "6", "倒彩", "喝彩"};

// Console learning.
inline constexpr int kStepLearnButton = 1447;
inline constexpr int kBatchLearnButton = 1449;
inline constexpr int kExitLearnButton = 1707;
inline constexpr int kLearnedSteps = 1717;

// Programme file and status.
inline constexpr int kSaveFileButton = 1890;
inline constexpr int kLoadFileButton = 1891;
inline constexpr int kBlockCounter = 1892;
inline constexpr int kStatusText = 1810;  // copies and file jobs
inline constexpr int kProgress = 1446;    // never shown
}  // namespace moving_head_sound_dialog

}  // namespace res
