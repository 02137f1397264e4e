/*
 * Checks the air-conditioner tab page template. It covers the ids and kinds of controls other code
 * looks up, layout, child style, the grouping of radio buttons by kGroup flags, captions, and
 * which controls sit inside the second unit's group box. The fan images are checked too: a
 * two-frame animation and a still picture. Tpl and Find wrap the template and the shared
 * testsupport lookup, so each test reads the same static data.
 */
#include "res/dialogs/aircon_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
namespace style = platform::style;

const platform::DialogTemplate& Tpl() { return res::kAirconPageTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// ExpectControls checks each listed id against its kind. Fan speeds 1051 to 1060 form a contiguous
// range split into two rows of five.
TEST(AirconPageTemplate, HasEveryControlOtherCodeReaches) {
    std::vector<testsupport::ExpectedControl> want;
    for (int id : {1453, 1454, 1455, 1456, 1814, 1894, 1451, 1452}) want.push_back({id, Kind::PushButton});
    for (int id : {1447, 1448, 1010, 1049, 1050, 1458, 1459}) want.push_back({id, Kind::RadioButton});
    for (int id = 1051; id <= 1060; ++id) want.push_back({id, Kind::RadioButton});
    for (int id : {1368, 1457, 1369, 1370}) want.push_back({id, Kind::ComboList});
    want.push_back({1896, Kind::ComboEdit});
    for (int id : {1599, 1600}) want.push_back({id, Kind::Picture});
    for (int id : {1449, 1450, 1463, 1823, 1895, 1812, 1813}) want.push_back({id, Kind::Static});
    want.push_back({1811, Kind::GroupBox});
    testsupport::ExpectControls(Tpl(), want);
}

TEST(AirconPageTemplate, NothingOverlapsAndEverythingFits) {
    testsupport::ExpectNoOverlap(Tpl());
    testsupport::ExpectTextsFit(Tpl());
}

TEST(AirconPageTemplate, IsATabPageWithTheFansAsStillPictures) {
    EXPECT_EQ(Tpl().id, 130);
    // A child style with no caption fits a page embedded in a tab control, not a standalone
    // window.
    EXPECT_TRUE(Tpl().style & platform::dlgstyle::kChild);
    EXPECT_FALSE(Tpl().style & platform::dlgstyle::kCaption);
    // The exhaust pictures start on the stopped fan (the page loads it too).
    EXPECT_EQ(Find(1599)->image, 148);
    EXPECT_EQ(Find(1600)->image, 148);
}

// The radio groups in window-list order: a group runs from a control with
// kGroup to the next one, whatever lies between.
std::vector<std::set<int>> RadioGroups() {
    // Non-radio controls between two kGroup flags do not end a group. A kGroup on any control,
    // radio or not, closes the current set.
    std::vector<std::set<int>> groups;
    std::set<int> current;
    for (const auto& c : Tpl().controls) {
        if (c.style & style::kGroup) {
            // A kGroup flag with no radios since the last one adds no empty set.
            if (!current.empty()) groups.push_back(current);
            current.clear();
        }
        if (c.kind == Kind::RadioButton) current.insert(c.id);
    }
    // The last group has no kGroup after it, so it is pushed here.
    if (!current.empty()) groups.push_back(current);
    return groups;
}

TEST(AirconPageTemplate, EachSettingIsARadioGroupOfItsOwn) {
    // A click checks one radio of its own group only: control mode, run mode,
    // panel temperature source and the two fan-speed rows stay apart.
    const std::vector<std::set<int>> want = {
        {1447, 1448}, {1010, 1049, 1050}, {1458, 1459},
        {1051, 1052, 1053, 1054, 1055}, {1056, 1057, 1058, 1059, 1060},
    };
    EXPECT_EQ(RadioGroups(), want);
    // Each group's first radio must itself carry kGroup, so a group cannot start on a non-radio
    // control placed before it.
    for (int id : {1447, 1010, 1458, 1051, 1056}) EXPECT_TRUE(Find(id)->style & style::kGroup) << id;
}

TEST(AirconPageTemplate, CaptionsTheUserReads) {
    // Captions are compared byte for byte as UTF-8, so full-width and ASCII colons differ (1823
    // and 1895 use ':' while 1463 uses '：').
    const std::vector<std::pair<int, std::string>> texts = {
        {1453, "读取参数"}, {1454, "设为开机默认值"}, {1455, "取消开机默认值"}, {1456, "恢复出厂设置"},
        {1447, "独立"}, {1448, "同步（空调1与空调2参数同步）"}, {1010, "制冷"}, {1049, "制热"}, {1050, "送风"},
        {1814, "分体空调测试"}, {1458, "取墙板"}, {1459, "取空调"}, {1823, "墙板温度显示:"},
        {1463, "中央空调模式："}, {1894, "功能介绍"}, {1895, "空调RS485地址:"}, {1451, "排风1"}, {1452, "排风2"},
        {1051, "1档"}, {1052, "2档"}, {1053, "3档"}, {1054, "自动"}, {1055, "关机"},
        {1056, "1档"}, {1060, "关机"}, {1811, "空调2"}, {1812, "设定温度："}, {1813, "当前温度："},
    };
    for (const auto& [id, text] : texts) {
        const ControlTemplate* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(std::string(c->text), text) << "control " << id;
    }
}

TEST(AirconPageTemplate, FanControlsSitInTheirAirConditionersBox) {
    const ControlTemplate* box2 = Find(1811);
    ASSERT_NE(box2, nullptr);
    using testsupport::Holds;
    // Holds checks that the control's rectangle lies inside the group box. The second unit's speed
    // row, list 1370 and the temperature labels must be inside, while the first unit's
    // counterparts must be outside.
    for (int id : {1056, 1057, 1058, 1059, 1060, 1370, 1450, 1812, 1813}) EXPECT_TRUE(Holds(*box2, *Find(id))) << id;
    for (int id : {1051, 1055, 1369, 1449}) EXPECT_FALSE(Holds(*box2, *Find(id))) << id;
}

TEST(AirconPageImages, RunningFanAnimatesInTwoFramesAndStoppedFanIsStill) {
    QImageReader running(":/res/images/147.gif");
    ASSERT_TRUE(running.canRead()) << running.errorString().toStdString();
    // The running fan, image 147, must be an animated GIF of exactly two frames at 30 by 30, the
    // same size as the still image 148.
    EXPECT_TRUE(running.supportsAnimation());
    EXPECT_EQ(running.imageCount(), 2);
    EXPECT_EQ(running.size(), QSize(30, 30));

    const QImage stopped(":/res/images/148.png");
    ASSERT_FALSE(stopped.isNull());
    EXPECT_EQ(stopped.size(), QSize(30, 30));
    // Two frames that are the same picture would not show the fan turning.
    QImage first = running.read();
    QImage second = running.read();
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Both frames are converted to RGB32 first, so any difference left is in the pixels and not in
    // the stored format.
    EXPECT_NE(first.convertToFormat(QImage::Format_RGB32), second.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
