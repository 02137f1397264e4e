// What the two moving-head dialogs (scene programmes, dialog 145, and
// sound-control programmes, dialog 149) have in common: the ids they share,
// one table of the ids in which they differ, and the builders of the
// control rows both templates hold.
#pragma once
#include <span>
#include <vector>

#include "platform/dialog_template.h"

namespace res::moving_head {

// Channel pages 1..10 (channels 20p-19 .. 20p).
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
inline constexpr int kRunModeList = 1667;  // scene: run mode; sound: run state
inline constexpr int kRunTimeEdit = 1592;
inline constexpr int kEffectTestButton = 1445;
// Fills of the page shown, and "全部清零" of the whole step.
inline constexpr int kPageZeroButton = 1520;
inline constexpr int kPageFullButton = 1598;
inline constexpr int kStepZeroButton = 1521;
// Copy sources and copy to current.
inline constexpr int kCopySourceModeList = 1664;
inline constexpr int kCopySourceStepList = 1100;
inline constexpr int kCopySourcePageList = 1663;
inline constexpr int kCopyToCurrentButton = 1665;
inline constexpr int kExitLearnButton = 1707;
inline constexpr int kProgress = 1446;  // never shown

// The ids in which the two dialogs differ.
struct EditorIds {
    int dialogId;
    int consoleChannelList;
    int runTimeSlider;
    int stepFullButton;
    int copyPreviousStep;            // previous step, all pages
    int copyPreviousCurrentPage;     // previous step, page shown
    int copyStepBeforeCurrentPage;   // step before, page shown
    int copyStepBeforeAllPages;      // step before, all pages
    int stepLearnButton;
    int batchLearnButton;
    int learnedSteps;
    int statusText;                  // copies and file jobs
    int saveFileButton;
    int loadFileButton;
    int blockCounter;
    std::span<const int> stepModeRadios;  // sound only: 单步, 全部, 双步
};

inline constexpr int kSoundStepModeRadios[3] = {1008, 1009, 1010};

inline constexpr EditorIds kSceneIds = {145, 1718, 1803, 1522, 1666, 1668, 1669, 1671,
                                        1706, 1709, 1716, 1808, 1889, 1892, 1891, {}};
inline constexpr EditorIds kSoundIds = {149, 1719, 1098, 1599, 1448, 1450, 1451, 1452,
                                        1447, 1449, 1717, 1810, 1890, 1891, 1892, kSoundStepModeRadios};

// The page buttons, their "Page" labels (with ids labelIds, or none), the
// markers, and the 20 channel headers, sliders and value edits.
void AppendChannelPage(std::vector<platform::ControlTemplate>& out, const int* labelIds);
// "当前步：" .. "效果灯测试" at row y; runLabel names list 1667.
void AppendStepRow(std::vector<platform::ControlTemplate>& out, const EditorIds& ids, int y, const char* runLabel);
// The copy and learning groups and the file buttons, from row top down.
struct CopyRowsLook {
    int sourceModeWidth;
    const char* previousCurrentPage;
    const char* stepBeforeCurrentPage;
    const char* stepBeforeAllPages;
};
void AppendCopyLearnFiles(std::vector<platform::ControlTemplate>& out, const EditorIds& ids, int top,
                          const CopyRowsLook& look);

}  // namespace res::moving_head
