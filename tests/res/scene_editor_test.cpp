// The scene editor's template: every id other code reaches, with its kind,
// the fixed geometry, the radio groups and readable texts.
#include "res/dialogs/scene_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
using testsupport::ExpectedControl;

const platform::DialogTemplate& Tpl() { return res::kSceneEditorTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

using testsupport::Holds;

TEST(SceneEditorTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 135);
    EXPECT_EQ(Tpl().cx, 647);
    EXPECT_EQ(Tpl().cy, 462);
    EXPECT_STREQ(Tpl().fontName, "Terminal");
    EXPECT_EQ(Tpl().fontPoints, 9);
    EXPECT_STREQ(Tpl().caption, "");
    namespace ds = platform::dlgstyle;
    // Exact equality means no extra dialog style bit, such as kChild, may be added.
    EXPECT_EQ(Tpl().style, ds::kCaption | ds::kSysMenu | ds::kResizable | ds::kMinimizeBox);
}

TEST(SceneEditorTemplate, HasEveryIdWithItsKind) {
    std::vector<ExpectedControl> want;
    // Appends every id in the list with the same kind, so each call covers one kind of control.
    auto add = [&](std::initializer_list<int> ids, Kind k) {
        for (int id : ids) want.push_back({id, k});
    };
    // lamp switch lists, lamp level lists, LED switch lists, LED level lists
    add({1324, 1325, 1326, 1005, 1006, 1007, 1008, 1009, 1010, 1305, 1306, 1013}, Kind::ComboList);
    add({1632, 1633, 1634, 1635, 1636, 1637, 1638, 1639, 1640, 1641, 1642, 1643}, Kind::ComboList);
    add({1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318, 1319, 1320, 1321},
        Kind::ComboList);
    add({1644, 1645, 1014, 1646, 1650, 1015, 1647, 1651, 1016, 1648, 1652, 1017, 1649, 1653, 1018},
        Kind::ComboList);
    // The lists inside the lower frames are 1654 under global control, 1322 and 1655 to 1657 under
    // gradient, and 1658 to 1660 under full colour, followed by 1323, 1705 and 1706 under the
    // sound, shaking-mic and effect-light frames, as FixedGeometry places them.
    add({1654, 1322, 1655, 1656, 1657, 1658, 1659, 1660, 1323, 1705, 1706}, Kind::ComboList);
    // 1691 sits in the copy frame and 1878 in the shaking-mic frame.
    add({1691, 1878}, Kind::ComboEdit);
    // lamp and LED level sliders, then the horizontal ones
    add({1348, 1068, 1069, 1070, 1071, 1072, 1076, 1349, 1078, 1350, 1080, 1081}, Kind::Slider);
    add({1351, 1074, 1075, 1352, 1356, 1360, 1353, 1357, 1361, 1354, 1358, 1362, 1355, 1359, 1363},
        Kind::Slider);
    // The six horizontal sliders: 1364 in global control, 1366 and 1367 in gradient, and 1441,
    // 1066 and 1067 in full colour.
    add({1364, 1366, 1367, 1441, 1066, 1067}, Kind::Slider);
    add({1740, 1741, 1742, 1743, 1744, 1745, 1749, 1751, 1757, 1758, 1759, 1760, 1761, 1762, 1766, 1768,
         1770},
        Kind::GroupBox);
    add({1746, 1747, 1748, 1750, 1752, 1753, 1754, 1755, 1756, 1763, 1764, 1765, 1767, 1769, 1771, 1877,
         1897},
        Kind::Static);
    add({1425, 1426, 1427, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1437, 1438, 1439, 1440,
         1665, 1531},
        Kind::PushButton);
    // These are the three radio pairs that ThreeSeparateRadioPairs checks.
    add({1421, 1422, 1423, 1424, 1898, 1899}, Kind::RadioButton);
    testsupport::ExpectControls(Tpl(), want);
}

TEST(SceneEditorTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(SceneEditorTemplate, FixedGeometry) {
    struct Place {
        int id, x, y, cx;
        int cy;  // -1: a list, whose template height is its dropped height
    };
    const Place places[] = {
        {1324, 30, 30, 42, -1},   {1325, 78, 30, 42, -1},   {1013, 558, 30, 42, -1},
        {1348, 42, 47, 17, 76},   {1068, 90, 47, 17, 76},   {1081, 570, 47, 17, 76},
        {1632, 30, 126, 39, -1},  {1643, 558, 126, 39, -1},
        // LED5 stands 120 units right of LED4, as its controls do, not at 503.
        {1740, 20, 143, 114, 138}, {1741, 140, 143, 114, 138}, {1744, 500, 143, 114, 138},
        {1307, 26, 173, 30, -1},  {1308, 62, 173, 30, -1},  {1309, 98, 173, 30, -1},
        {1310, 146, 173, 30, -1}, {1321, 578, 173, 30, -1},
        {1351, 32, 191, 16, 70},  {1074, 68, 191, 16, 70},  {1075, 104, 191, 16, 70},
        {1363, 584, 191, 16, 70},
        {1644, 23, 263, 33, -1},  {1645, 59, 263, 33, -1},  {1014, 95, 263, 33, -1},
        {1018, 575, 263, 33, -1},
        {1745, 3, 288, 426, 40},  {1364, 51, 303, 100, 15}, {1654, 153, 306, 39, -1},
        {1749, 435, 288, 199, 40}, {1691, 509, 306, 30, -1}, {1665, 551, 306, 50, 14},
        {1751, 3, 330, 633, 63},  {1322, 52, 339, 34, -1},  {1655, 140, 339, 34, -1},
        {1366, 245, 337, 92, 15}, {1656, 344, 339, 34, -1}, {1367, 437, 337, 74, 15},
        {1657, 514, 339, 34, -1}, {1440, 554, 337, 38, 14},
        {1762, 3, 396, 633, 33},  {1441, 87, 405, 92, 15},  {1658, 183, 408, 39, -1},
        {1066, 267, 405, 100, 15}, {1659, 372, 408, 36, -1}, {1067, 450, 405, 100, 15},
        {1660, 552, 408, 39, -1},
        {1766, 3, 429, 99, 27},   {1323, 67, 440, 29, -1},
        {1768, 105, 430, 318, 27}, {1705, 157, 440, 36, -1}, {1878, 269, 439, 34, -1},
        {1770, 435, 430, 201, 27}, {1706, 495, 439, 39, -1}, {1531, 541, 439, 64, 14},
    };
    for (const auto& p : places) {
        const ControlTemplate* c = Find(p.id);
        ASSERT_NE(c, nullptr) << p.id;
        EXPECT_EQ(c->x, p.x) << p.id;
        EXPECT_EQ(c->y, p.y) << p.id;
        EXPECT_EQ(c->cx, p.cx) << p.id;
        // Lists are given -1 and skip the height check, since their template height is the dropped
        // height.
        if (p.cy >= 0) {
            EXPECT_EQ(c->cy, p.cy) << p.id;
        }
    }
    // Labels and radio buttons, where only their origin is fixed.
    const int origins[][3] = {
        {1746, 15, 309},  {1747, 201, 309}, {1421, 237, 309}, {1422, 270, 309}, {1748, 312, 309},
        {1423, 348, 309}, {1424, 381, 309}, {1750, 473, 309}, {1752, 13, 341},  {1753, 93, 341},
        {1754, 185, 341}, {1755, 382, 341}, {1756, 25, 373},  {1763, 39, 411},  {1764, 231, 411},
        {1765, 414, 411}, {1767, 13, 441},  {1769, 112, 442}, {1877, 201, 441}, {1897, 308, 441},
        {1898, 359, 441}, {1899, 384, 441}, {1771, 451, 443},
    };
    for (const auto& o : origins) {
        const ControlTemplate* c = Find(o[0]);
        ASSERT_NE(c, nullptr) << o[0];
        EXPECT_EQ(c->x, o[1]) << o[0];
        EXPECT_EQ(c->y, o[2]) << o[0];
    }
}

TEST(SceneEditorTemplate, GradientChannelButtonsSitInTheirLedBoxes) {
    // Box 1757+g is captioned LED(g+1) and holds buttons 1425+3g to 1427+3g; for example, g = 2
    // gives box 1759, LED3, with buttons 1431, 1432 and 1433.
    for (int g = 0; g < 5; ++g) {
        const ControlTemplate* box = Find(1757 + g);
        ASSERT_NE(box, nullptr);
        // box->text is a C string, but the right side is a std::string, so the comparison is by
        // content.
        EXPECT_EQ(box->text, "LED" + std::to_string(g + 1));
        for (int k = 0; k < 3; ++k) {
            const ControlTemplate* b = Find(1425 + 3 * g + k);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(Holds(*box, *b)) << b->id;
            EXPECT_EQ(b->y, 365);
            EXPECT_EQ(b->cx, 24);
            EXPECT_EQ(b->cy, 14);
            EXPECT_STREQ(b->text, "关");
        }
    }
}

TEST(SceneEditorTemplate, SlidersVerticalForLevelsOnlyAndWithoutTicks) {
    const int vertical[] = {1348, 1068, 1069, 1070, 1071, 1072, 1076, 1349, 1078, 1350, 1080, 1081, 1351, 1074,
                            1075, 1352, 1356, 1360, 1353, 1357, 1361, 1354, 1358, 1362, 1355, 1359, 1363};
    int sliders = 0;
    for (const auto& c : Tpl().controls) {
        if (c.kind != Kind::Slider) continue;
        ++sliders;
        // The vertical ones are exactly the 27 lamp and LED level sliders; the six horizontal
        // sliders must lack kVertical.
        bool want = std::find(std::begin(vertical), std::end(vertical), c.id) != std::end(vertical);
        EXPECT_EQ((c.style & platform::style::kVertical) != 0, want) << c.id;
        // No slider, vertical or not, may carry either tick style.
        EXPECT_EQ(c.style & (platform::style::kTicks | platform::style::kTicksBoth), 0u) << c.id;
    }
    // 33 is 12 lamp sliders, 15 LED sliders and 6 horizontal ones, so a slider added or lost fails
    // here.
    EXPECT_EQ(sliders, 33);
}

TEST(SceneEditorTemplate, ThreeSeparateRadioPairs) {
    using platform::style::kGroup;
    const auto& cs = Tpl().controls;
    // Each pair's first radio has kGroup, its second does not, and the control after the pair
    // starts a new group, so the three pairs stay separate.
    for (int first : {1421, 1423, 1898}) {
        size_t i = 0;
        while (i < cs.size() && cs[i].id != first) ++i;
        // i+2 must exist because the control after the pair is checked as a group start.
        ASSERT_LT(i + 2, cs.size()) << first;
        EXPECT_NE(cs[i].style & kGroup, 0u) << first;
        EXPECT_EQ(cs[i + 1].kind, Kind::RadioButton) << first;
        EXPECT_EQ(cs[i + 1].style & kGroup, 0u) << cs[i + 1].id;
        EXPECT_NE(cs[i + 2].style & kGroup, 0u) << "the pair of " << first << " runs on";
    }
}

TEST(SceneEditorTemplate, Texts) {
    const std::pair<int, const char*> texts[] = {
        {1745, "全局控制"},     {1746, "全局亮度"},     {1747, "开关模式"},   {1421, "固定"},
        {1422, "开关"},         {1748, "亮度模式"},     {1423, "固定"},       {1424, "继承"},
        {1749, "复制"},         {1750, "源场景："},     {1665, "复制到当前"}, {1751, "LED渐变设置"},
        {1752, "渐变模式:"},    {1753, "渐变速度："},   {1754, "渐变亮度上限："},
        {1755, "渐变亮度下限："}, {1440, "渐变测试"},   {1756, "参与渐变LED:"}, {1762, "全彩"},
        {1763, "全彩LED模式"},  {1764, "全彩速度"},     {1765, "全彩亮度"},   {1766, "声控设置"},
        {1767, "低音声控模式"}, {1768, "摇麦设置"},     {1769, "摇麦模式"},   {1877, "摇麦触发间隔(秒)"},
        {1897, "摇麦延续开关"}, {1898, "开"},           {1899, "关"},         {1770, "效果灯设置"},
        {1771, "效果灯模式"},   {1531, "效果灯场景设置"}, {1740, "LED1"},     {1744, "LED5"},
    };
    for (const auto& [id, text] : texts) {
        const ControlTemplate* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_STREQ(c->text, text) << id;
    }
    // The lamp labels, left to right.
    std::vector<std::string> lamps;
    for (const auto& c : Tpl().controls)
        if (c.kind == Kind::Static && c.y == 18) lamps.push_back(c.text);
    ASSERT_EQ(lamps.size(), 12u);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(lamps[n], "灯" + std::to_string(n + 1));
}

TEST(SceneEditorTemplate, TextsFitTheirControls) {
    // Edit heights are left unchecked for this template; the other options keep their defaults.
    testsupport::ExpectTextsFit(Tpl(), {.checkEditHeight = false});
}

}  // namespace
