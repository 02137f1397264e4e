/*
 * Appends to a vector, in a fixed order, the control rows that the two moving-head templates
 * share. These are the 10-page channel grid, the step row and the copy, learning and file block.
 * The caller chooses where the last two go by passing their row, and chooses the ids in which the
 * dialogs differ through an EditorIds. Every x position is fixed here, and the rows must not be
 * reordered, because the vector's order becomes the dialog's control order.
 */
#include "res/dialogs/moving_head_controls.h"

namespace res::moving_head {

using platform::ControlTemplate;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;

namespace {

// With p counted from 0, page p covers channels 20p+1..20p+20; for example, p = 3 gives 61-80.
constexpr const char* kPageCaption[10] = {"通道1-20",    "通道21-40",   "通道41-60",   "通道61-80",
                                          "通道81-100",  "通道101-120", "通道121-140", "通道141-160",
                                          "通道161-180", "通道181-200"};
constexpr const char* kPageLabelText[10] = {"Page1", "Page2", "Page3", "page4", "Page5",
                                            "Page6", "Page7", "Page8", "Page9", "Page10"};
constexpr const char* kMarkerText[10] = {"当前通道1", "当前通道2", "当前通道3", "当前通道4", "当前通道5",
                                         "当前通道6", "当前通道7", "当前通道8", "当前通道9", "当前通道10"};
// These are positions on the page shown, not absolute channels: on page 2, header "1" stands for
// channel 21.
constexpr const char* kNumberText[20] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                         "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

// Page p's column is 58 units wide, channel k's 29.
constexpr int kPageX0 = 7, kPageDx = 58, kChannelX0 = 7, kChannelDx = 29;

}  // namespace

// Appends 90 controls in six bands: ten page buttons, ten labels and ten markers, then twenty
// headers, sliders and edits. When labelIds is null every label gets kNoId; otherwise it must hold
// ten ids.
void AppendChannelPage(std::vector<ControlTemplate>& out, const int* labelIds) {
    // Column p starts at 7 + 58p and each button is 54 wide, so 4 units separate neighbours; p = 9
    // spans 529..583.
    for (int p = 0; p < 10; ++p)
        out.push_back({kPageButton[p], Kind::PushButton, kPageCaption[p], kPageX0 + kPageDx * p, 7, 54, 14, 0});
    for (int p = 0; p < 10; ++p)
        out.push_back({labelIds ? labelIds[p] : kNoId, Kind::Static, kPageLabelText[p], kPageX0 + kPageDx * p, 23, 54,
                       8, style::kCenter});
    // All ten markers start hidden, so none shows until the dialog picks a page.
    for (int p = 0; p < 10; ++p)
        out.push_back({kPageMarker[p], Kind::Static, kMarkerText[p], kPageX0 + kPageDx * p, 33, 54, 8,
                       style::kCenter | style::kHidden});
    // Column k starts at 7 + 29k; k = 19 spans 558..585, which sets the grid's right edge.
    for (int k = 0; k < 20; ++k)
        out.push_back({kChannelHeader[k], Kind::Static, kNumberText[k], kChannelX0 + kChannelDx * k, 45, 27, 8,
                       style::kCenter});
    // The slider is set 4 units into its 27-unit column and is 20 wide, leaving 3 on the right. It
    // runs from y 55 to 155, between the headers ending at 53 and the edits starting at 158.
    for (int k = 0; k < 20; ++k)
        out.push_back({kChannelSlider[k], Kind::Slider, "", kChannelX0 + 4 + kChannelDx * k, 55, 20, 100,
                       style::kVertical});
    for (int k = 0; k < 20; ++k)
        out.push_back({kChannelEdit[k], Kind::Edit, "", kChannelX0 + kChannelDx * k, 158, 27, 12, 0});
}

// Places the nine step controls on row y. The labels are offset by +2 and the test button by -1 so
// that they line up with the lists.
void AppendStepRow(std::vector<ControlTemplate>& out, const EditorIds& ids, int y, const char* runLabel) {
    // Only the console-channel list takes its id from ids; the other ids in this row are the same
    // in both dialogs.
    const ControlTemplate row[] = {
        {kNoId, Kind::Static, "当前步：", 7, y + 2, 32, 8, 0},
        {kCurrentStepList, Kind::ComboList, "", 41, y, 40, 150, style::kVScroll},
        {kNoId, Kind::Static, "总步数：", 87, y + 2, 32, 8, 0},
        {kTotalStepsList, Kind::ComboList, "", 121, y, 40, 150, style::kVScroll},
        {kNoId, Kind::Static, runLabel, 167, y + 2, 40, 8, 0},
        {kRunModeList, Kind::ComboList, "", 209, y, 64, 60, 0},
        {kNoId, Kind::Static, "控台通道：", 279, y + 2, 40, 8, 0},
        {ids.consoleChannelList, Kind::ComboEdit, "", 321, y, 56, 60, 0},
        {kEffectTestButton, Kind::PushButton, "效果灯测试", 385, y - 1, 60, 14, 0},
    };
    out.insert(out.end(), std::begin(row), std::end(row));
}

// Appends 25 controls from row top. The copy group spans 7..347, the learning group 353..469, and
// both are 70 high, so the block ends at top + 70. The file buttons and the three hidden status
// items sit at x 477.
void AppendCopyLearnFiles(std::vector<ControlTemplate>& out, const EditorIds& ids, int top, const CopyRowsLook& look) {
    // The source-mode list starts at 42, and its "源步骤" label starts at 88, so look.sourceModeWidth
    // must stay at 46 or below. A width of 36 ends at 78 and 40 ends at 82.
    const ControlTemplate rows[] = {
        {kNoId, Kind::GroupBox, "复制", 7, top, 340, 70, 0},
        {kNoId, Kind::Static, "源模式", 14, top + 15, 26, 8, 0},
        {kCopySourceModeList, Kind::ComboList, "", 42, top + 13, look.sourceModeWidth, 150, style::kVScroll},
        {kNoId, Kind::Static, "源步骤", 88, top + 15, 26, 8, 0},
        {kCopySourceStepList, Kind::ComboList, "", 116, top + 13, 40, 150, style::kVScroll},
        {kNoId, Kind::Static, "源通道", 162, top + 15, 26, 8, 0},
        {kCopySourcePageList, Kind::ComboList, "", 190, top + 13, 48, 150, style::kVScroll},
        {kCopyToCurrentButton, Kind::PushButton, "复制到当前", 244, top + 12, 60, 14, 0},
        {ids.copyPreviousCurrentPage, Kind::PushButton, look.previousCurrentPage, 14, top + 32, 56, 14, 0},
        {ids.copyStepBeforeCurrentPage, Kind::PushButton, look.stepBeforeCurrentPage, 74, top + 32, 56, 14, 0},
        {kNoId, Kind::Static, "(复制当前通道)", 136, top + 35, 64, 8, 0},
        {ids.copyPreviousStep, Kind::PushButton, "复制上一步", 14, top + 50, 56, 14, 0},
        {ids.copyStepBeforeAllPages, Kind::PushButton, look.stepBeforeAllPages, 74, top + 50, 56, 14, 0},
        {kNoId, Kind::Static, "(复制所有通道)", 136, top + 53, 64, 8, 0},
        {kNoId, Kind::GroupBox, "控台学习", 353, top, 116, 70, 0},
        {ids.stepLearnButton, Kind::PushButton, "逐步学习", 360, top + 13, 50, 14, 0},
        {ids.batchLearnButton, Kind::PushButton, "批量学习", 414, top + 13, 50, 14, 0},
        {kExitLearnButton, Kind::PushButton, "退出学习", 360, top + 32, 50, 14, 0},
        {kNoId, Kind::Static, "已学步数：", 360, top + 53, 40, 8, 0},
        {ids.learnedSteps, Kind::Static, "0", 402, top + 53, 30, 8, 0},
        {ids.saveFileButton, Kind::PushButton, "保存", 477, top + 6, 48, 14, 0},
        {ids.loadFileButton, Kind::PushButton, "加载", 529, top + 6, 48, 14, 0},
        {ids.blockCounter, Kind::Static, "", 477, top + 26, 48, 8, style::kHidden},
        {ids.statusText, Kind::Static, "正在复制，请稍候…………", 477, top + 38, 108, 8, style::kHidden},
        {kProgress, Kind::Progress, "", 477, top + 52, 100, 10, style::kHidden},
    };
    out.insert(out.end(), std::begin(rows), std::end(rows));
}

}  // namespace res::moving_head
