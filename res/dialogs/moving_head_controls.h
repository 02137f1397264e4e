// What the two moving-head dialogs (scene programmes, dialog 145, and
// sound-control programmes, dialog 149) have in common: the ids they share,
// one table of the ids in which they differ, and the builders of the
// control rows both templates hold.
#pragma once
#include <array>
#include <cstddef>
#include <span>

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

// The controls of a template, built when the program is compiled: the two
// templates share their rows through the builders below.
struct ControlList {
    std::array<platform::ControlTemplate, 256> items{};
    std::size_t size = 0;
    constexpr void PushBack(const platform::ControlTemplate& c) { items[size++] = c; }
    template <std::size_t N>
    constexpr void Append(const platform::ControlTemplate (&cs)[N]) {
        for (const auto& c : cs) PushBack(c);
    }
    constexpr std::span<const platform::ControlTemplate> Span() const { return {items.data(), size}; }
};

struct CopyRowsLook {
    int sourceModeWidth;
    const char* previousCurrentPage;
    const char* stepBeforeCurrentPage;
    const char* stepBeforeAllPages;
};

namespace detail {
inline constexpr const char* kPageCaption[10] = {"通道1-20",    "通道21-40",   "通道41-60",   "通道61-80",
                                          "通道81-100",  "通道101-120", "通道121-140", "通道141-160",
                                          "通道161-180", "通道181-200"};
inline constexpr const char* kPageLabelText[10] = {"Page1", "Page2", "Page3", "page4", "Page5",
                                            "Page6", "Page7", "Page8", "Page9", "Page10"};
inline constexpr const char* kMarkerText[10] = {"当前通道1", "当前通道2", "当前通道3", "当前通道4", "当前通道5",
                                         "当前通道6", "当前通道7", "当前通道8", "当前通道9", "当前通道10"};
inline constexpr const char* kNumberText[20] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                         "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

// Page p's column is 58 units wide, channel k's 29.
inline constexpr int kPageX0 = 7, kPageDx = 58, kChannelX0 = 7, kChannelDx = 29;
}  // namespace detail
using namespace detail;

// The page buttons, their "Page" labels (with ids labelIds, or none when
// empty), the markers, and the 20 channel headers, sliders and value edits.
constexpr void AppendChannelPage(ControlList& out, std::span<const int> labelIds) {
    for (int p = 0; p < 10; ++p)
        out.PushBack({kPageButton[p], platform::Kind::PushButton, kPageCaption[p], kPageX0 + kPageDx * p, 7, 54, 14, 0});
    for (int p = 0; p < 10; ++p)
        out.PushBack({!labelIds.empty() ? labelIds[p] : platform::kNoId, platform::Kind::Static, kPageLabelText[p], kPageX0 + kPageDx * p, 23, 54,
                       8, platform::style::kCenter});
    for (int p = 0; p < 10; ++p)
        out.PushBack({kPageMarker[p], platform::Kind::Static, kMarkerText[p], kPageX0 + kPageDx * p, 33, 54, 8,
                       platform::style::kCenter | platform::style::kHidden});
    for (int k = 0; k < 20; ++k)
        out.PushBack({kChannelHeader[k], platform::Kind::Static, kNumberText[k], kChannelX0 + kChannelDx * k, 45, 27, 8,
                       platform::style::kCenter});
    for (int k = 0; k < 20; ++k)
        out.PushBack({kChannelSlider[k], platform::Kind::Slider, "", kChannelX0 + 4 + kChannelDx * k, 55, 20, 100,
                       platform::style::kVertical});
    for (int k = 0; k < 20; ++k)
        out.PushBack({kChannelEdit[k], platform::Kind::Edit, "", kChannelX0 + kChannelDx * k, 158, 27, 12, 0});
}

// "当前步：" .. "效果灯测试" at row y; runLabel names list 1667.
constexpr void AppendStepRow(ControlList& out, const EditorIds& ids, int y, const char* runLabel) {
    const platform::ControlTemplate row[] = {
        {platform::kNoId, platform::Kind::Static, "当前步：", 7, y + 2, 32, 8, 0},
        {kCurrentStepList, platform::Kind::ComboList, "", 41, y, 40, 150, platform::style::kVScroll},
        {platform::kNoId, platform::Kind::Static, "总步数：", 87, y + 2, 32, 8, 0},
        {kTotalStepsList, platform::Kind::ComboList, "", 121, y, 40, 150, platform::style::kVScroll},
        {platform::kNoId, platform::Kind::Static, runLabel, 167, y + 2, 40, 8, 0},
        {kRunModeList, platform::Kind::ComboList, "", 209, y, 64, 60, 0},
        {platform::kNoId, platform::Kind::Static, "控台通道：", 279, y + 2, 40, 8, 0},
        {ids.consoleChannelList, platform::Kind::ComboEdit, "", 321, y, 56, 60, 0},
        {kEffectTestButton, platform::Kind::PushButton, "效果灯测试", 385, y - 1, 60, 14, 0},
    };
    out.Append(row);
}

// The copy and learning groups and the file buttons, from row top down.
constexpr void AppendCopyLearnFiles(ControlList& out, const EditorIds& ids, int top, const CopyRowsLook& look) {
    const platform::ControlTemplate rows[] = {
        {platform::kNoId, platform::Kind::GroupBox, "复制", 7, top, 340, 70, 0},
        {platform::kNoId, platform::Kind::Static, "源模式", 14, top + 15, 26, 8, 0},
        {kCopySourceModeList, platform::Kind::ComboList, "", 42, top + 13, look.sourceModeWidth, 150, platform::style::kVScroll},
        {platform::kNoId, platform::Kind::Static, "源步骤", 88, top + 15, 26, 8, 0},
        {kCopySourceStepList, platform::Kind::ComboList, "", 116, top + 13, 40, 150, platform::style::kVScroll},
        {platform::kNoId, platform::Kind::Static, "源通道", 162, top + 15, 26, 8, 0},
        {kCopySourcePageList, platform::Kind::ComboList, "", 190, top + 13, 48, 150, platform::style::kVScroll},
        {kCopyToCurrentButton, platform::Kind::PushButton, "复制到当前", 244, top + 12, 60, 14, 0},
        {ids.copyPreviousCurrentPage, platform::Kind::PushButton, look.previousCurrentPage, 14, top + 32, 56, 14, 0},
        {ids.copyStepBeforeCurrentPage, platform::Kind::PushButton, look.stepBeforeCurrentPage, 74, top + 32, 56, 14, 0},
        {platform::kNoId, platform::Kind::Static, "(复制当前通道)", 136, top + 35, 64, 8, 0},
        {ids.copyPreviousStep, platform::Kind::PushButton, "复制上一步", 14, top + 50, 56, 14, 0},
        {ids.copyStepBeforeAllPages, platform::Kind::PushButton, look.stepBeforeAllPages, 74, top + 50, 56, 14, 0},
        {platform::kNoId, platform::Kind::Static, "(复制所有通道)", 136, top + 53, 64, 8, 0},
        {platform::kNoId, platform::Kind::GroupBox, "控台学习", 353, top, 116, 70, 0},
        {ids.stepLearnButton, platform::Kind::PushButton, "逐步学习", 360, top + 13, 50, 14, 0},
        {ids.batchLearnButton, platform::Kind::PushButton, "批量学习", 414, top + 13, 50, 14, 0},
        {kExitLearnButton, platform::Kind::PushButton, "退出学习", 360, top + 32, 50, 14, 0},
        {platform::kNoId, platform::Kind::Static, "已学步数：", 360, top + 53, 40, 8, 0},
        {ids.learnedSteps, platform::Kind::Static, "0", 402, top + 53, 30, 8, 0},
        {ids.saveFileButton, platform::Kind::PushButton, "保存", 477, top + 6, 48, 14, 0},
        {ids.loadFileButton, platform::Kind::PushButton, "加载", 529, top + 6, 48, 14, 0},
        {ids.blockCounter, platform::Kind::Static, "", 477, top + 26, 48, 8, platform::style::kHidden},
        {ids.statusText, platform::Kind::Static, "正在复制，请稍候…………", 477, top + 38, 108, 8, platform::style::kHidden},
        {kProgress, platform::Kind::Progress, "", 477, top + 52, 100, 10, platform::style::kHidden},
    };
    out.Append(rows);
}

}  // namespace res::moving_head
