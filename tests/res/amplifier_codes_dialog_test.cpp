// The amplifier multi-code dialog's template: eleven rows in pitch order,
// with every id other code reaches.
#include "res/dialogs/amplifier_codes_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
using testsupport::ExpectedControl;

const platform::DialogTemplate& Tpl() { return res::kAmplifierCodesDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// One pitch row: a label, four edit boxes read in left-to-right order, and the learn, write and
// erase button ids.
struct Row {
    const char* label;
    int boxes[4];
    int learn, write, erase;
};
// The rows run from +5 down to -5. The tests require this to be both the order of the labels in
// the control list and top-to-bottom screen order.
const Row kRows[11] = {
    {"升调+5：", {1468, 1469, 1470, 1471}, 1512, 1002, 1515},
    {"升调+4：", {1472, 1473, 1474, 1475}, 1004, 1014, 1516},
    {"升调+3：", {1476, 1477, 1478, 1479}, 1005, 1015, 1517},
    {"升调+2：", {1480, 1481, 1482, 1483}, 1513, 1016, 1518},
    {"升调+1：", {1484, 1485, 1486, 1487}, 1514, 1017, 1519},
    {"平  调：", {1488, 1489, 1490, 1491}, 1008, 1018, 1520},
    {"降调-1:", {1492, 1493, 1494, 1495}, 1009, 1019, 1029},
    {"降调-2：", {1496, 1497, 1498, 1499}, 1010, 1020, 1030},
    {"降调-3：", {1500, 1501, 1502, 1503}, 1011, 1021, 1521},
    {"降调-4：", {1504, 1505, 1506, 1507}, 1012, 1022, 1522},
    {"降调-5：", {1508, 1509, 1510, 1511}, 1013, 1023, 1523},
};

TEST(AmplifierCodesDialogTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 143);
    EXPECT_STREQ(Tpl().caption, "功放红外多码模式");
    EXPECT_EQ(Tpl().style, platform::dlgstyle::kCaption | platform::dlgstyle::kSysMenu);
    EXPECT_STREQ(Tpl().fontName, "宋体");
    EXPECT_EQ(Tpl().fontPoints, 9);
}

TEST(AmplifierCodesDialogTemplate, HasEveryIdWithItsKind) {
    // 1526 and 1525 are the write-all and erase-all buttons below the table.
    std::vector<ExpectedControl> want = {{1526, Kind::PushButton}, {1525, Kind::PushButton}};
    for (const Row& r : kRows) {
        for (int id : r.boxes) want.push_back({id, Kind::Edit});
        for (int id : {r.learn, r.write, r.erase}) want.push_back({id, Kind::PushButton});
    }
    testsupport::ExpectControls(Tpl(), want);
    // No OK button: the close box or Esc ends the dialog.
    for (const auto& c : Tpl().controls) {
        EXPECT_NE(c.id, 1) << c.text;
        // No control may carry kDefault, so Enter activates no button.
        EXPECT_EQ(c.style & platform::style::kDefault, 0u) << c.id;
    }
}

TEST(AmplifierCodesDialogTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(AmplifierCodesDialogTemplate, RowLabelsInOrder) {
    std::vector<std::string> labels;
    // Every static in the template is collected, so any static besides the eleven row labels makes
    // the comparison fail.
    for (const auto& c : Tpl().controls)
        if (c.kind == Kind::Static) labels.push_back(c.text);
    std::vector<std::string> want;
    for (const Row& r : kRows) want.push_back(r.label);
    EXPECT_EQ(labels, want);
}

TEST(AmplifierCodesDialogTemplate, EachRowIsOneLine) {
    // The -1 start lets the first row pass the below-previous check at any y.
    int lastY = -1;
    std::vector<const ControlTemplate*> statics;
    for (const auto& c : Tpl().controls)
        if (c.kind == Kind::Static) statics.push_back(&c);
    // The size check guards the statics[i] indexing below.
    ASSERT_EQ(statics.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const Row& r = kRows[i];
        const ControlTemplate* first = Find(r.boxes[0]);
        EXPECT_GT(first->y, lastY) << r.label;
        lastY = first->y;
        // The label must end left of the first box and lie within 6 units of it vertically.
        EXPECT_LE(statics[i]->x + statics[i]->cx, first->x) << r.label;
        EXPECT_LT(std::abs(statics[i]->y - first->y), 6) << r.label;
        int x = -1;
        for (int id : r.boxes) {
            EXPECT_EQ(Find(id)->y, first->y) << id;
            EXPECT_GT(Find(id)->x, x) << id;
            // Each box needs a width of at least 16 units, enough for two hex digits.
            EXPECT_GE(Find(id)->cx, 16) << id << ": two hexadecimal digits";
            x = Find(id)->x;
        }
        const std::pair<int, const char*> buttons[] = {{r.learn, "学习"}, {r.write, "写入"}, {r.erase, "擦除"}};
        for (const auto& [id, text] : buttons) {
            EXPECT_STREQ(Find(id)->text, text) << id;
            // x carries over from the last box, so the buttons must follow the boxes in the order
            // learn, write, erase.
            EXPECT_GT(Find(id)->x, x) << id;
            EXPECT_LT(std::abs(Find(id)->y - first->y), 3) << id;
            x = Find(id)->x;
        }
    }
    // The whole-table buttons below the rows.
    EXPECT_STREQ(Find(1526)->text, "全部写入");
    EXPECT_STREQ(Find(1525)->text, "全部擦除");
    // 1508 is the first box of the -5 row. Both whole-table buttons must sit more than 12 units
    // below it.
    EXPECT_GT(Find(1526)->y, Find(1508)->y + 12);
    EXPECT_GT(Find(1525)->y, Find(1508)->y + 12);
}

TEST(AmplifierCodesDialogTemplate, TextsFitTheirControls) { testsupport::ExpectTextsFit(Tpl()); }

}  // namespace
