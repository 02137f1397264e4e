/*
 * Checks the moving-head scene dialog's template. Twenty channels each have a slider, an edit, a
 * glide check box and a numbered header, held in parallel id arrays indexed by channel. Ten page
 * buttons and ten hidden markers go with them. The tests check every id's kind, overlap and text
 * fit, the resizable frame, exact captions, slider orientation and the controls that start hidden.
 * They also check that each channel's controls stack in one column, with columns running left to
 * right in channel order.
 */
#include "res/dialogs/moving_head_scene_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
namespace style = platform::style;

const platform::DialogTemplate& Tpl() { return res::kMovingHeadSceneDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// Channel k's controls, in channel order.
constexpr int kSliders[20] = {1534, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                              1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1558, 1559};
// Index k in kSliders, kEdits and kGlides is channel k+1; the ids skip (1553 to 1558, 1576 to
// 1582), so channels must go through these arrays, not through a first id plus k.
constexpr int kEdits[20] = {1535, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572,
                            1573, 1574, 1575, 1576, 1582, 1583, 1584, 1585, 1586, 1587};
constexpr int kGlides[20] = {1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831,
                             1832, 1833, 1834, 1835, 1836, 1837, 1841, 1842, 1843, 1844};
// Page button i selects channels 20i+1 to 20i+20; index 3, 1007, reads 通道61-80.
constexpr int kPageButtons[10] = {1001, 1003, 1006, 1007, 1014, 1015, 1016, 1017, 1018, 1019};
// Marker i reads 当前通道 followed by i+1, and every marker starts hidden.
constexpr int kMarkers[10] = {1463, 1465, 1596, 1466, 1467, 1468, 1469, 1470, 1471, 1472};

TEST(MovingHeadSceneDialogTemplate, HasEveryControlOtherCodeReaches) {
    std::vector<testsupport::ExpectedControl> want;
    for (int id : kPageButtons) want.push_back({id, Kind::PushButton});
    for (int id : kMarkers) want.push_back({id, Kind::Static});
    // 1879 to 1888 are the page labels Page1 to Page10, and 1720 to 1739 are the channel headers 1
    // to 20.
    for (int id = 1879; id <= 1888; ++id) want.push_back({id, Kind::Static});
    for (int id = 1720; id <= 1739; ++id) want.push_back({id, Kind::Static});
    for (int id : kSliders) want.push_back({id, Kind::Slider});
    for (int id : kEdits) want.push_back({id, Kind::Edit});
    for (int id : kGlides) want.push_back({id, Kind::CheckBox});
    for (int id : {1593, 1597, 1667, 1664, 1100, 1663}) want.push_back({id, Kind::ComboList});
    want.push_back({1718, Kind::ComboEdit});
    want.push_back({1803, Kind::Slider});
    want.push_back({1592, Kind::Edit});
    for (int id : {1445, 1520, 1598, 1521, 1522, 1665, 1666, 1668, 1669, 1671, 1706, 1709, 1707, 1889, 1892})
        want.push_back({id, Kind::PushButton});
    for (int id : {1716, 1808, 1891}) want.push_back({id, Kind::Static});
    want.push_back({1446, Kind::Progress});
    testsupport::ExpectControls(Tpl(), want);
}

TEST(MovingHeadSceneDialogTemplate, NothingOverlapsAndEverythingFits) {
    testsupport::ExpectNoOverlap(Tpl());
    testsupport::ExpectTextsFit(Tpl());
}

TEST(MovingHeadSceneDialogTemplate, ResizableEditorWithItsCaption) {
    EXPECT_EQ(Tpl().id, 145);
    EXPECT_STREQ(Tpl().caption, "摇头灯场景设置");
    EXPECT_TRUE(Tpl().style & platform::dlgstyle::kResizable);
    EXPECT_TRUE(Tpl().style & platform::dlgstyle::kCaption);
}

TEST(MovingHeadSceneDialogTemplate, CaptionsTheCodeAndTheUserRelyOn) {
    // Comparison is exact, so the trailing space on 1668, 1669 and 1671 and the lower-case page4
    // must stay as they stand.
    const std::vector<std::pair<int, std::string>> texts = {
        {1001, "通道1-20"}, {1007, "通道61-80"}, {1019, "通道181-200"},
        {1879, "Page1"}, {1882, "page4"}, {1888, "Page10"},
        {1463, "当前通道1"}, {1472, "当前通道10"},
        {1720, "1"}, {1739, "20"}, {1822, "滑步"},
        {1445, "效果灯测试"}, {1520, "清零"}, {1598, "满值"}, {1521, "全部清零"}, {1522, "全部满值"},
        {1665, "复制到当前"}, {1666, "复制上一步"}, {1668, "复制上一步 "}, {1669, "复制前一步 "},
        {1671, "复制前一步 "}, {1706, "逐步学习"}, {1709, "批量学习"}, {1707, "退出学习"},
        {1808, "正在复制，请稍候…………"}, {1889, "保存"}, {1892, "加载"},
    };
    for (const auto& [id, text] : texts) {
        const ControlTemplate* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(std::string(c->text), text) << "control " << id;
    }
}

TEST(MovingHeadSceneDialogTemplate, CreationStylesOfSlidersAndHiddenControls) {
    for (int id : kSliders) {
        ASSERT_NE(Find(id), nullptr);
        EXPECT_TRUE(Find(id)->style & style::kVertical) << id;
    }
    ASSERT_NE(Find(1803), nullptr);
    // 1803 is the one horizontal slider here, and it has ticks, unlike the channel sliders.
    EXPECT_FALSE(Find(1803)->style & style::kVertical);
    EXPECT_TRUE(Find(1803)->style & style::kTicks);
    // The markers start hidden (the dialog shows one), and so do the status
    // text, the block counter and the never-shown progress bar.
    for (int id : kMarkers) EXPECT_TRUE(Find(id)->style & style::kHidden) << id;
    for (int id : {1808, 1891, 1446}) EXPECT_TRUE(Find(id)->style & style::kHidden) << id;
    // These controls must be visible at start: the test button, a header, a list and the save
    // button.
    for (int id : {1445, 1720, 1593, 1889}) EXPECT_FALSE(Find(id)->style & style::kHidden) << id;
}

TEST(MovingHeadSceneDialogTemplate, ChannelControlsLineUpInColumnsInChannelOrder) {
    // Slider k, edit k, glide box k and header k form column k, left to right.
    for (int k = 0; k < 20; ++k) {
        const ControlTemplate* s = Find(kSliders[k]);
        const ControlTemplate* e = Find(kEdits[k]);
        const ControlTemplate* g = Find(kGlides[k]);
        const ControlTemplate* h = Find(1720 + k);
        ASSERT_TRUE(s && e && g && h) << k;
        // mid is the slider's horizontal centre, e.g. x 100 and cx 17 give 108 by integer
        // division; the edit and the header must each span it.
        const int mid = s->x + s->cx / 2;
        EXPECT_TRUE(e->x <= mid && mid <= e->x + e->cx) << "edit of channel " << k + 1;
        EXPECT_TRUE(h->x <= mid && mid <= h->x + h->cx) << "header of channel " << k + 1;
        // The glide box only has to start within the edit's span, not cover its centre.
        EXPECT_TRUE(e->x <= g->x && g->x < e->x + e->cx) << "glide box of channel " << k + 1;
        EXPECT_LT(h->y, s->y);
        EXPECT_LT(s->y, e->y);
        EXPECT_LT(e->y, g->y);
        // Neighbouring sliders must only increase in x; their spacing is not fixed.
        if (k > 0) {
            EXPECT_GT(s->x, Find(kSliders[k - 1])->x) << k;
        }
    }
}

}  // namespace
