// The sound-control page's template: every id other code reaches, with its
// kind, and a layout in which each channel reads as one column.
#include "res/dialogs/sound_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
using testsupport::ExpectedControl;

const platform::DialogTemplate& Tpl() { return res::kSoundPageTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

const ControlTemplate* FindText(Kind kind, const std::string& text) {
    return testsupport::FindByText(Tpl(), kind, text);
}

using testsupport::Holds;

struct Channel {
    int slider, onOff, value;
};
// Lamps 1..12, then LED1 red, green, blue .. LED5 blue.
const Channel kChannels[27] = {
    {1386, 1384, 1602}, {1062, 1383, 1603}, {1063, 1382, 1604}, {1064, 1381, 1605}, {1065, 1380, 1606},
    {1079, 1379, 1607}, {1082, 1377, 1608}, {1083, 1378, 1609}, {1084, 1109, 1610}, {1085, 1110, 1611},
    {1086, 1111, 1612}, {1087, 1112, 1613}, {1073, 1136, 1614}, {1077, 1137, 1615}, {1088, 1138, 1616},
    {1089, 1142, 1625}, {1090, 1143, 1621}, {1091, 1144, 1617}, {1117, 1145, 1626}, {1124, 1146, 1622},
    {1125, 1147, 1618}, {1126, 1148, 1627}, {1127, 1149, 1623}, {1128, 1150, 1619}, {1129, 1151, 1628},
    {1130, 1152, 1624}, {1131, 1153, 1620},
};

TEST(SoundPageTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 131);
    EXPECT_EQ(Tpl().cx, 569);
    EXPECT_EQ(Tpl().cy, 353);
    EXPECT_EQ(Tpl().style, platform::dlgstyle::kChild);
    EXPECT_STREQ(Tpl().caption, "");
    EXPECT_STREQ(Tpl().fontName, "宋体");
    EXPECT_EQ(Tpl().fontPoints, 9);
}

TEST(SoundPageTemplate, HasEveryIdWithItsKind) {
    std::vector<ExpectedControl> want = {
        {1376, Kind::ComboList},   {1375, Kind::ComboList},  {1385, Kind::ComboList},
        {1008, Kind::RadioButton}, {1009, Kind::RadioButton}, {1010, Kind::RadioButton},
        {1445, Kind::PushButton},  {1601, Kind::PushButton}, {1805, Kind::Slider},
        {1806, Kind::Edit},        {1444, Kind::Slider},     {1093, Kind::Slider},
        {1092, Kind::Slider},      {1629, Kind::ComboList},  {1630, Kind::ComboList},
        {1631, Kind::ComboList},
    };
    for (const auto& ch : kChannels) {
        want.push_back({ch.slider, Kind::Slider});
        want.push_back({ch.onOff, Kind::ComboList});
        want.push_back({ch.value, Kind::ComboList});
    }
    testsupport::ExpectControls(Tpl(), want);
    // 60 lists and 31 sliders in all: nothing beyond the ids above.
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::ComboList; }),
              60);
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::Slider; }),
              31);
}

TEST(SoundPageTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(SoundPageTemplate, NothingDisabledOrHiddenAndNoTicks) {
    using namespace platform::style;
    for (const auto& c : Tpl().controls) {
        EXPECT_EQ(c.style & (kDisabled | kHidden), 0u) << c.id;
        EXPECT_EQ(c.style & (kTicks | kTicksBoth), 0u) << c.id;
    }
}

TEST(SoundPageTemplate, EachChannelIsAColumnOfListSliderList) {
    for (const auto& ch : kChannels) {
        const ControlTemplate* s = Find(ch.slider);
        const ControlTemplate* on = Find(ch.onOff);
        const ControlTemplate* v = Find(ch.value);
        ASSERT_TRUE(s && on && v) << ch.slider;
        EXPECT_NE(s->style & platform::style::kVertical, 0u) << ch.slider;
        EXPECT_LE(on->y + 12, s->y) << ch.onOff << " above " << ch.slider;
        EXPECT_LE(s->y + s->cy, v->y) << ch.value << " below " << ch.slider;
        EXPECT_GE(s->x, on->x) << ch.slider;
        EXPECT_LE(s->x + s->cx, on->x + on->cx) << ch.slider;
        EXPECT_EQ(on->x, v->x) << ch.value;
    }
    // Channels run left to right: lamps 1..12 in a row, and within each LED group.
    for (int i = 1; i < 27; ++i) {
        if (i == 12) continue;
        EXPECT_LT(Find(kChannels[i - 1].slider)->x, Find(kChannels[i].slider)->x) << kChannels[i].slider;
    }
    for (int g = 0; g < 5; ++g) {
        const ControlTemplate* box = FindText(Kind::GroupBox, "LED" + std::to_string(g + 1));
        ASSERT_NE(box, nullptr) << g;
        for (int k = 0; k < 3; ++k) {
            const Channel& ch = kChannels[12 + 3 * g + k];
            for (int id : {ch.slider, ch.onOff, ch.value}) EXPECT_TRUE(Holds(*box, *Find(id))) << id;
        }
    }
}

TEST(SoundPageTemplate, OtherSlidersAreHorizontal) {
    for (int id : {1444, 1093, 1092, 1805}) {
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->style & platform::style::kVertical, 0u) << id;
    }
}

TEST(SoundPageTemplate, ExecutionRadiosAreOneGroup) {
    using platform::style::kGroup;
    const auto& cs = Tpl().controls;
    auto at = std::find_if(cs.begin(), cs.end(), [](const ControlTemplate& c) { return c.id == 1008; });
    ASSERT_LT(at + 3, cs.end());
    EXPECT_NE(at[0].style & kGroup, 0u);
    EXPECT_EQ(at[1].id, 1009);
    EXPECT_EQ(at[1].style & kGroup, 0u);
    EXPECT_EQ(at[2].id, 1010);
    EXPECT_EQ(at[2].style & kGroup, 0u);
    EXPECT_NE(at[3].style & kGroup, 0u) << "the radio group runs on";
}

TEST(SoundPageTemplate, Texts) {
    const std::pair<int, const char*> texts[] = {
        {1008, "单步"}, {1009, "全部"}, {1010, "双步"}, {1445, "测试"}, {1601, "效果灯声控设置"},
    };
    for (const auto& [id, text] : texts) EXPECT_STREQ(Find(id)->text, text) << id;
    for (const char* group : {"声控", "全彩", "效果灯模式", "LED1", "LED5"})
        EXPECT_NE(FindText(Kind::GroupBox, group), nullptr) << group;
    for (const char* label : {"模式：", "步骤号：", "总步骤：", "执行方式：", "执行时长(毫秒)：", "全彩LED模式：",
                              "全彩速度：", "全彩亮度：", "灯1", "灯12"})
        EXPECT_NE(FindText(Kind::Static, label), nullptr) << label;
    // The button sits in the effect-light group, the full-colour controls in theirs.
    EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "效果灯模式"), *Find(1601)));
    for (int id : {1444, 1093, 1092, 1629, 1630, 1631})
        EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "全彩"), *Find(id))) << id;
    for (int id : {1376, 1375, 1385, 1008, 1009, 1010, 1445, 1805, 1806})
        EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "声控"), *Find(id))) << id;
}

TEST(SoundPageTemplate, TextsFitTheirControls) { testsupport::ExpectTextsFit(Tpl()); }

}  // namespace
