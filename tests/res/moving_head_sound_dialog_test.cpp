/*
 * Checks the moving-head sound dialog's template. It shares the scene dialog's slider, edit,
 * marker and page-button ids, but uses ids of its own for run mode, copying, learning, status and
 * file controls. The tests check every id's kind, that no scene-only id is present, overlap and
 * fit, the frame and the exact captions. They also check the step-mode radio group, the creation
 * styles, and the order of the copy-source mode items.
 */
#include "res/dialogs/moving_head_sound_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
namespace style = platform::style;

const platform::DialogTemplate& Tpl() { return res::kMovingHeadSoundDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// These are the same channel arrays as in the scene dialog; index k is channel k+1.
constexpr int kSliders[20] = {1534, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                              1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1558, 1559};
constexpr int kEdits[20] = {1535, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572,
                            1573, 1574, 1575, 1576, 1582, 1583, 1584, 1585, 1586, 1587};
constexpr int kMarkers[10] = {1463, 1465, 1596, 1466, 1467, 1468, 1469, 1470, 1471, 1472};

TEST(MovingHeadSoundDialogTemplate, HasEveryControlOtherCodeReaches) {
    std::vector<testsupport::ExpectedControl> want;
    for (int id : {1001, 1003, 1006, 1007, 1014, 1015, 1016, 1017, 1018, 1019}) want.push_back({id, Kind::PushButton});
    for (int id : kMarkers) want.push_back({id, Kind::Static});
    for (int id = 1720; id <= 1739; ++id) want.push_back({id, Kind::Static});
    for (int id : kSliders) want.push_back({id, Kind::Slider});
    for (int id : kEdits) want.push_back({id, Kind::Edit});
    for (int id : {1008, 1009, 1010}) want.push_back({id, Kind::RadioButton});
    want.push_back({1662, Kind::Static});
    want.push_back({1098, Kind::Slider});
    want.push_back({1592, Kind::Edit});
    for (int id : {1593, 1597, 1667, 1664, 1100, 1663}) want.push_back({id, Kind::ComboList});
    want.push_back({1719, Kind::ComboEdit});
    for (int id : {1445, 1520, 1598, 1521, 1599, 1665, 1448, 1450, 1451, 1452, 1447, 1449, 1707, 1890, 1891})
        want.push_back({id, Kind::PushButton});
    for (int id : {1717, 1810, 1892}) want.push_back({id, Kind::Static});
    want.push_back({1446, Kind::Progress});
    testsupport::ExpectControls(Tpl(), want);
}

TEST(MovingHeadSoundDialogTemplate, HasNoneOfTheSceneDialogsOwnControls) {
    // The sound-control dialog has no glide boxes and no page-label ids, and
    // its run time, console list, learning, status and file controls have
    // ids of their own; a scene id here would let the scene code write it.
    for (int id : {1822, 1844, 1879, 1888, 1803, 1718, 1666, 1668, 1669, 1671, 1706, 1709, 1716, 1522, 1808, 1889})
        EXPECT_EQ(Find(id), nullptr) << "id " << id;
}

TEST(MovingHeadSoundDialogTemplate, NothingOverlapsAndEverythingFits) {
    testsupport::ExpectNoOverlap(Tpl());
    testsupport::ExpectTextsFit(Tpl());
}

TEST(MovingHeadSoundDialogTemplate, ResizableEditorWithItsCaption) {
    EXPECT_EQ(Tpl().id, 149);
    EXPECT_STREQ(Tpl().caption, "摇头灯声控设置");
    EXPECT_TRUE(Tpl().style & platform::dlgstyle::kResizable);
}

TEST(MovingHeadSoundDialogTemplate, CaptionsTheCodeAndTheUserRelyOn) {
    // Unlike the scene dialog, 1450 and 1452 have no trailing space, and the exact comparison
    // holds that.
    const std::vector<std::pair<int, std::string>> texts = {
        {1001, "通道1-20"}, {1019, "通道181-200"}, {1463, "当前通道1"}, {1472, "当前通道10"},
        {1008, "单步"}, {1009, "全部"}, {1010, "双步"}, {1662, "执行方式："},
        {1445, "效果灯测试"}, {1520, "清零"}, {1598, "满值"}, {1521, "全部清零"}, {1599, "全部满值"},
        {1665, "复制到当前"}, {1448, "复制上一步"}, {1450, "复制上一步"}, {1451, "复制前一步"},
        {1452, "复制前一步"}, {1447, "逐步学习"}, {1449, "批量学习"}, {1707, "退出学习"},
        {1810, "正在复制，请稍候…………"}, {1890, "保存"}, {1891, "加载"},
    };
    for (const auto& [id, text] : texts) {
        const ControlTemplate* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(std::string(c->text), text) << "control " << id;
    }
}

TEST(MovingHeadSoundDialogTemplate, StepModeRadiosFormOneGroupOfTheirOwn) {
    // The radios are a group: the first starts it, the control after the
    // last starts the next one, so nothing else joins it.
    const auto& cs = Tpl().controls;
    // Linear search for the first radio; if it is absent, first ends at size and the ASSERT below
    // stops the test before indexing.
    size_t first = 0;
    while (first < cs.size() && cs[first].id != 1008) ++first;
    // first+3 must exist because the control after the third radio is checked as a group start.
    ASSERT_LT(first + 3, cs.size());
    EXPECT_TRUE(cs[first].style & style::kGroup);
    EXPECT_EQ(cs[first + 1].id, 1009);
    EXPECT_EQ(cs[first + 2].id, 1010);
    EXPECT_FALSE(cs[first + 1].style & style::kGroup);
    EXPECT_FALSE(cs[first + 2].style & style::kGroup);
    EXPECT_TRUE(cs[first + 3].style & style::kGroup);
}

TEST(MovingHeadSoundDialogTemplate, CreationStylesOfSlidersAndHiddenControls) {
    for (int id : kSliders) EXPECT_TRUE(Find(id)->style & style::kVertical) << id;
    // 1098 is this dialog's one horizontal slider, and it has ticks.
    EXPECT_FALSE(Find(1098)->style & style::kVertical);
    EXPECT_TRUE(Find(1098)->style & style::kTicks);
    for (int id : kMarkers) EXPECT_TRUE(Find(id)->style & style::kHidden) << id;
    for (int id : {1810, 1892, 1446}) EXPECT_TRUE(Find(id)->style & style::kHidden) << id;
    // These must be visible at start: the first radio, its label, the save button and a status
    // text.
    for (int id : {1008, 1662, 1890, 1717}) EXPECT_FALSE(Find(id)->style & style::kHidden) << id;
}

TEST(MovingHeadSoundDialogTemplate, SourceModeItemsSortBooBeforeCheer) {
    // Index 6 is the boo sequence (mode 8), index 7 the cheer (mode 7).
    const std::vector<std::string> want = {"1", "2", "3", "4", "5", "6", "倒彩", "喝彩"};
    // The array is copied into a vector so one comparison reports the whole list on failure, and
    // it must hold exactly these eight items.
    std::vector<std::string> got(std::begin(res::moving_head_sound_dialog::kCopySourceModeItems),
                                 std::end(res::moving_head_sound_dialog::kCopySourceModeItems));
    EXPECT_EQ(got, want);
}

}  // namespace
