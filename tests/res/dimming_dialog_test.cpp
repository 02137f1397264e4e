/*
 * Checks the dimming dialog's template against a table of twelve lamps, each with a mode list, two
 * level sliders and two range lists, and for eight of them a group box with upper and lower
 * labels. The first test builds the expected id and kind list from that table. The second fixes
 * the dialog frame. The third places each lamp's frame on a grid and each of its controls at a
 * fixed offset inside that frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/dialogs/dimming_dialog.h"
#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::Kind;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

const DialogTemplate& Tpl() { return res::kDimmingDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// Lamp k's controls; 0 where the template gives no id.
struct Lamp {
    int mode, upperSlider, lowerSlider, upperList, lowerList, group, upperLabel, lowerLabel;
};
// Row k-1 describes lamp k; LampLayout indexes the table that way and builds the caption 灯k for
// the same row.
const Lamp kLamps[12] = {
    {1002, 1282, 1278, 1661, 1673, 1772, 1778, 1784},
    {1011, 1304, 1293, 1662, 1674, 1773, 1779, 1785},
    {1012, 1283, 1294, 1663, 1675, 1774, 1780, 1786},
    {1097, 1284, 1295, 1664, 1676, 1775, 1781, 1787},
    {1099, 1285, 1296, 1665, 1677, 1776, 1782, 1788},
    {1102, 1286, 1302, 1666, 1678, 1777, 1783, 1789},
    {1103, 1287, 1297, 1667, 1679, 0, 0, 0},
    {1104, 1288, 1298, 1668, 1680, 0, 0, 0},
    {1105, 1289, 1299, 1669, 1681, 0, 0, 0},
    {1106, 1290, 1300, 1670, 1682, 0, 0, 0},
    {1107, 1291, 1301, 1671, 1683, 1794, 1790, 1791},
    {1108, 1292, 1303, 1672, 1684, 1795, 1793, 1792},
};

TEST(DimmingDialogTemplate, HasEveryControlOtherCodeReaches) {
    std::vector<testsupport::ExpectedControl> expected;
    for (const Lamp& l : kLamps) {
        for (int id : {l.mode, l.upperList, l.lowerList}) expected.push_back({id, Kind::ComboList});
        for (int id : {l.upperSlider, l.lowerSlider}) expected.push_back({id, Kind::Slider});
        // Only lamps with a group id add the box and labels; for lamps 7 to 10 the zeros would
        // otherwise be expected as real ids.
        if (l.group) {
            expected.push_back({l.group, Kind::GroupBox});
            expected.push_back({l.upperLabel, Kind::Static});
            expected.push_back({l.lowerLabel, Kind::Static});
        }
    }
    testsupport::ExpectControls(Tpl(), expected);
    testsupport::ExpectNoOverlap(Tpl());
}

TEST(DimmingDialogTemplate, FrameAsGiven) {
    EXPECT_EQ(Tpl().id, 134);
    EXPECT_STREQ(Tpl().caption, "调光设置");
    EXPECT_EQ(Tpl().cx, 540);
    EXPECT_EQ(Tpl().cy, 350);
    EXPECT_STREQ(Tpl().fontName, "Terminal");
    EXPECT_EQ(Tpl().fontPoints, 9);
    EXPECT_EQ(Tpl().style, dlgstyle::kCaption | dlgstyle::kSysMenu | dlgstyle::kMinimizeBox);
    for (const auto& c : Tpl().controls) {
        // No control may start hidden or disabled, and the dialog has no push buttons at all.
        EXPECT_FALSE(c.style & (style::kHidden | style::kDisabled)) << c.id;
        EXPECT_NE(c.kind, Kind::PushButton) << c.id;
    }
}

// Every lamp's frame and the controls inside it stand where the layout puts
// them; the frames of lamps 7 to 10 are found by their captions.
TEST(DimmingDialogTemplate, LampLayout) {
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("lamp " + std::to_string(k));
        const Lamp& l = kLamps[k - 1];
        const std::string caption = "灯" + std::to_string(k);
        const ControlTemplate* group = nullptr;
        for (const auto& c : Tpl().controls)
            if (c.kind == Kind::GroupBox && caption == c.text) group = &c;
        ASSERT_NE(group, nullptr);
        if (l.group) {
            EXPECT_EQ(group->id, l.group);
        }
        // Frames run six to a row, 90 units apart from x 6, with the second row at y 180; for
        // example, lamp 8 gives (8-1)%6 = 1, so gx = 96 and gy = 180.
        const int gx = 6 + 90 * ((k - 1) % 6), gy = k <= 6 ? 6 : 180;
        EXPECT_EQ(group->x, gx);
        EXPECT_EQ(group->y, gy);
        EXPECT_EQ(group->cx, 81);
        EXPECT_EQ(group->cy, 166);

        struct At { int id, dx, dy, cx; };
        // Lamp 1's sliders sit lower than the others: the upper one 46 units and the lower one 45
        // units below the frame top, against 42 for every other lamp.
        const int upperDrop = k == 1 ? 4 : 0, lowerDrop = k == 1 ? 3 : 0;
        for (const At& a : {At{l.mode, 6, 12, 66}, At{l.upperSlider, 12, 42 + upperDrop, 17},
                            At{l.lowerSlider, 48, 42 + lowerDrop, 17}, At{l.upperList, 3, 138, 36},
                            At{l.lowerList, 42, 138, 36}}) {
            const ControlTemplate* c = Find(a.id);
            ASSERT_NE(c, nullptr) << a.id;
            EXPECT_EQ(c->x, gx + a.dx) << a.id;
            EXPECT_EQ(c->y, gy + a.dy) << a.id;
            EXPECT_EQ(c->cx, a.cx) << a.id;
        }
        for (int id : {l.upperSlider, l.lowerSlider}) {
            EXPECT_EQ(Find(id)->cy, 90) << id;
            // Masking with all three bits and comparing to kVertical alone requires the vertical
            // style and forbids both tick styles.
            EXPECT_EQ(Find(id)->style & (style::kVertical | style::kTicks | style::kTicksBoth),
                      style::kVertical) << id;
        }
        // Only lamps with labels are checked here; a zero upperLabel skips the block for lamps 7
        // to 10.
        if (l.upperLabel) {
            for (const At& a : {At{l.upperLabel, 6, 30, 33}, At{l.lowerLabel, 42, 30, 33}}) {
                const ControlTemplate* c = Find(a.id);
                EXPECT_EQ(c->x, gx + a.dx) << a.id;
                EXPECT_EQ(c->y, gy + a.dy) << a.id;
                EXPECT_EQ(c->cx, a.cx) << a.id;
                EXPECT_EQ(c->cy, 8) << a.id;
            }
            EXPECT_STREQ(Find(l.upperLabel)->text, "灯光上限");
            EXPECT_STREQ(Find(l.lowerLabel)->text, "灯光下限");
        }
    }
}

}  // namespace
