// The central-control page's template: the code rows, cheer and boo and the
// settings, with every id other code reaches.
#include "res/dialogs/central_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
using testsupport::ExpectedControl;

const platform::DialogTemplate& Tpl() { return res::kCentralPageTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

const ControlTemplate* FindText(Kind kind, const std::string& text) {
    return testsupport::FindByText(Tpl(), kind, text);
}

using testsupport::Holds;

// A row of twelve edit boxes followed by up to four buttons. A zero id means the row has no such
// button, as in the upstream and downstream rows, which have no learn or exit-learn button.
struct Row {
    const char* label;
    int boxes[12];
    int learn, write, erase, exitLearn;  // 0: the row has none
};
// The row order here must also be top-to-bottom screen order, which RowsReadAsLinesInOrder checks.
const Row kRows[7] = {
    {"红外码：", {1174, 1181, 1156, 1166, 1173, 1194, 1201, 1208, 1215, 1222, 1223, 1224}, 1388, 1389, 1390, 1674},
    {"串口墙板1：", {1175, 1182, 1005, 1167, 1188, 1195, 1202, 1209, 1216, 1240, 1241, 1242}, 1391, 1396, 1401, 1675},
    {"串口墙板2：", {1176, 1183, 1161, 1168, 1189, 1196, 1203, 1210, 1217, 1237, 1238, 1239}, 1392, 1397, 1402, 1676},
    {"串口墙板3：", {1177, 1184, 1162, 1169, 1190, 1197, 1204, 1211, 1218, 1234, 1235, 1236}, 1393, 1398, 1403, 1677},
    {"串口墙板4：", {1178, 1185, 1163, 1170, 1191, 1198, 1205, 1212, 1219, 1231, 1232, 1233}, 1394, 1399, 1404, 1678},
    {"串口上行：", {1179, 1186, 1164, 1171, 1192, 1199, 1206, 1213, 1220, 1228, 1229, 1230}, 0, 1395, 1405, 0},
    {"串口下行：", {1180, 1187, 1165, 1172, 1193, 1200, 1207, 1214, 1221, 1225, 1226, 1227}, 0, 1400, 1406, 0},
};

TEST(CentralPageTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 132);
    EXPECT_EQ(Tpl().style, platform::dlgstyle::kChild);
    EXPECT_STREQ(Tpl().caption, "");
    EXPECT_STREQ(Tpl().fontName, "宋体");
    EXPECT_EQ(Tpl().fontPoints, 9);
}

TEST(CentralPageTemplate, HasEveryIdWithItsKind) {
    // These are the controls outside the code rows: the drop-down lists, the cheer and boo labels
    // and buttons, the four radio pairs and the frequency slider.
    std::vector<ExpectedControl> want = {
        {1387, Kind::ComboList},   {1672, Kind::ComboList},   {1673, Kind::ComboList},   {1530, Kind::ComboList},
        {1681, Kind::Static},      {1682, Kind::Static},      {1679, Kind::PushButton},  {1469, Kind::PushButton},
        {1407, Kind::RadioButton}, {1408, Kind::RadioButton}, {1409, Kind::RadioButton}, {1410, Kind::RadioButton},
        {1411, Kind::RadioButton}, {1412, Kind::RadioButton}, {1470, Kind::RadioButton}, {1471, Kind::RadioButton},
        {1061, Kind::Slider},
    };
    for (const Row& r : kRows) {
        for (int id : r.boxes) want.push_back({id, Kind::Edit});
        for (int id : {r.learn, r.write, r.erase, r.exitLearn})
            if (id) want.push_back({id, Kind::PushButton});
    }
    testsupport::ExpectControls(Tpl(), want);
    // 84 is 7 rows of 12 boxes, so no edit box may exist beyond the row boxes.
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::Edit; }),
              84);
}

TEST(CentralPageTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(CentralPageTemplate, RowsReadAsLinesInOrder) {
    int lastY = -1;
    for (const Row& r : kRows) {
        // Labels are looked up by their text because the test gives them no ids.
        const ControlTemplate* label = FindText(Kind::Static, r.label);
        ASSERT_NE(label, nullptr) << r.label;
        const ControlTemplate* first = Find(r.boxes[0]);
        EXPECT_GT(first->y, lastY) << r.label << " is not below the row before";
        lastY = first->y;
        EXPECT_LE(label->x + label->cx, first->x) << r.label;
        // The label must end before the first box and lie within 6 units of it vertically. Each
        // box is at least 16 units wide.
        EXPECT_LT(std::abs(label->y - first->y), 6) << r.label;
        int x = -1;
        for (int id : r.boxes) {
            const ControlTemplate* b = Find(id);
            EXPECT_EQ(b->y, first->y) << id;
            EXPECT_GT(b->x, x) << id;
            EXPECT_GE(b->cx, 16) << id << ": two hexadecimal digits";
            x = b->x;
        }
        // The buttons follow the boxes on the same line, in this order.
        const std::pair<int, const char*> buttons[] = {
            {r.learn, "学习"}, {r.write, "写入"}, {r.erase, "擦除"}, {r.exitLearn, "退出学习"}};
        for (const auto& [id, text] : buttons) {
            // A missing button is skipped without touching x, so the buttons that remain must
            // still increase left to right.
            if (!id) continue;
            const ControlTemplate* b = Find(id);
            EXPECT_STREQ(b->text, text) << id;
            EXPECT_GT(b->x, x) << id;
            EXPECT_LT(std::abs(b->y - first->y), 3) << id;
            x = b->x;
        }
    }
}

TEST(CentralPageTemplate, GroupsHoldTheirControls) {
    const ControlTemplate* codes = FindText(Kind::GroupBox, "编码");
    const ControlTemplate* settings = FindText(Kind::GroupBox, "设置");
    ASSERT_TRUE(codes && settings);
    // The code group must hold the three lists, the cheer/boo button and labels, and all 84 row
    // boxes.
    std::vector<int> inCodes = {1387, 1672, 1673, 1679, 1681, 1682};
    for (const Row& r : kRows)
        for (int id : r.boxes) inCodes.push_back(id);
    for (int id : inCodes) EXPECT_TRUE(Holds(*codes, *Find(id))) << id;
    // The settings group holds the radio pairs, the multi-code button, the slider and list 1530.
    for (int id : {1407, 1408, 1409, 1410, 1411, 1412, 1470, 1471, 1469, 1061, 1530})
        EXPECT_TRUE(Holds(*settings, *Find(id))) << id;
}

TEST(CentralPageTemplate, FourSeparateRadioPairs) {
    using platform::style::kGroup;
    const auto& cs = Tpl().controls;
    // For each pair, the first radio opens a group, the next control is a radio with no kGroup,
    // and the control after that sets kGroup again. This closes the pair at two, so a click checks
    // only within it.
    for (int first : {1407, 1409, 1411, 1470}) {
        auto at = std::find_if(cs.begin(), cs.end(), [&](const ControlTemplate& c) { return c.id == first; });
        // at[1] and at[2] must lie inside the control list before they are read.
        ASSERT_LT(at + 2, cs.end()) << first;
        EXPECT_NE(at[0].style & kGroup, 0u) << first;
        EXPECT_EQ(at[1].kind, Kind::RadioButton) << first;
        EXPECT_EQ(at[1].style & kGroup, 0u) << at[1].id;
        EXPECT_NE(at[2].style & kGroup, 0u) << "the pair of " << first << " runs on";
    }
}

TEST(CentralPageTemplate, FrequencySliderHasTicks) {
    const ControlTemplate* s = Find(1061);
    // The frequency slider must show tick marks and be horizontal.
    EXPECT_NE(s->style & platform::style::kTicks, 0u);
    EXPECT_EQ(s->style & platform::style::kVertical, 0u);
}

TEST(CentralPageTemplate, Texts) {
    const std::pair<int, const char*> texts[] = {
        {1407, "仅复位"}, {1408, "复位/呼叫"}, {1409, "屏蔽"},   {1410, "开启"},         {1411, "屏蔽"},
        {1412, "开启"},   {1470, "单码"},      {1471, "多码"},   {1469, "多码设置"},     {1681, "喝彩："},
        {1682, "倒彩："}, {1679, "喝彩倒彩设置"},
    };
    for (const auto& [id, text] : texts) EXPECT_STREQ(Find(id)->text, text) << id;
    // These static labels have no id checks here, so only their presence by exact text is tested.
    for (const char* label : {"组号：", "服务灯发起呼叫：", "屏蔽灯光上行码：", "屏蔽空调上行码：", "升/降调红外码：",
                              "功放红外码频率：", "(出厂默认为01)"})
        EXPECT_NE(FindText(Kind::Static, label), nullptr) << label;
}

TEST(CentralPageTemplate, TextsFitTheirControls) { testsupport::ExpectTextsFit(Tpl()); }

}  // namespace
