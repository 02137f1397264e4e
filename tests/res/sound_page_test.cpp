// The sound-control page's template: every id other code reaches, with its
// kind, and a layout in which each channel reads as one column.
#include "res/dialogs/sound_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/res/step_channels.h"
#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;
using testsupport::ExpectedControl;

// Every test reads this one static template.
const platform::DialogTemplate& Tpl() { return res::kSoundPageTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// Matches kind and exact text; it yields null when nothing matches.
const ControlTemplate* FindText(Kind kind, const std::string& text) {
    return testsupport::FindByText(Tpl(), kind, text);
}

using testsupport::Holds;

using step_channels::kChannels;

TEST(SoundPageTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 131);
    EXPECT_EQ(Tpl().cx, 569);
    EXPECT_EQ(Tpl().cy, 353);
    // The style must equal the child flag exactly, with no other bits set.
    EXPECT_EQ(Tpl().style, platform::dlgstyle::kChild);
    EXPECT_STREQ(Tpl().caption, "");
    EXPECT_STREQ(Tpl().fontName, "宋体");
    EXPECT_EQ(Tpl().fontPoints, 9);
}

// There are 16 fixed controls, and each of the 27 channels adds three more, for 97 expected
// entries.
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
    // Only 6 of the lists are fixed, and the channels add 54, which makes 60. The sliders come to
    // 4 fixed plus 27, which makes 31. Any extra list or slider therefore fails these counts.
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::Slider; }),
              31);
}

// Passes no allowed pairs, so any overlap anywhere fails.
TEST(SoundPageTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(SoundPageTemplate, NothingDisabledOrHiddenAndNoTicks) {
    using namespace platform::style;
    for (const auto& c : Tpl().controls) {
        // Every control must start enabled and visible.
        EXPECT_EQ(c.style & (kDisabled | kHidden), 0u) << c.id;
        // Neither tick style may be set on any control.
        EXPECT_EQ(c.style & (kTicks | kTicksBoth), 0u) << c.id;
    }
}

// The channel column geometry lives in step_channels, which shares it with the page's twin.
TEST(SoundPageTemplate, EachChannelIsAColumnOfListSliderList) {
    step_channels::ExpectChannelColumns(Tpl());
}

TEST(SoundPageTemplate, OtherSlidersAreHorizontal) {
    // Only the channel sliders are vertical; these four are the sliders outside the channels.
    for (int id : {1444, 1093, 1092, 1805}) {
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->style & platform::style::kVertical, 0u) << id;
    }
}

TEST(SoundPageTemplate, ExecutionRadiosAreOneGroup) {
    using platform::style::kGroup;
    const auto& cs = Tpl().controls;
    // The test relies on template order: 1009 and 1010 must directly follow 1008.
    auto at = std::find_if(cs.begin(), cs.end(), [](const ControlTemplate& c) { return c.id == 1008; });
    // This needs 1008 plus at least three further controls, because at[3] is read below.
    ASSERT_LT(at + 3, cs.end());
    // The first radio opens the group and the next two carry no group bit.
    EXPECT_NE(at[0].style & kGroup, 0u);
    EXPECT_EQ(at[1].id, 1009);
    EXPECT_EQ(at[1].style & kGroup, 0u);
    EXPECT_EQ(at[2].id, 1010);
    EXPECT_EQ(at[2].style & kGroup, 0u);
    // The control after the last radio must start a new group, so the radio group ends at 1010.
    EXPECT_NE(at[3].style & kGroup, 0u) << "the radio group runs on";
}

TEST(SoundPageTemplate, Texts) {
    const std::pair<int, const char*> texts[] = {
        {1008, "单步"}, {1009, "全部"}, {1010, "双步"}, {1445, "测试"}, {1601, "效果灯声控设置"},
    };
    // A missing id here would dereference null; the ids are checked for presence in an earlier
    // test.
    for (const auto& [id, text] : texts) EXPECT_STREQ(Find(id)->text, text) << id;
    // These group boxes are matched by caption only.
    for (const char* group : {"声控", "全彩", "效果灯模式", "LED1", "LED5"})
        EXPECT_NE(FindText(Kind::GroupBox, group), nullptr) << group;
    for (const char* label : {"模式：", "步骤号：", "总步骤：", "执行方式：", "执行时长(毫秒)：", "全彩LED模式：",
                              "全彩速度：", "全彩亮度：", "灯1", "灯12"})
        EXPECT_NE(FindText(Kind::Static, label), nullptr) << label;
    // The button sits in the effect-light group, the full-colour controls in theirs.
    EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "效果灯模式"), *Find(1601)));
    // The three full-colour sliders and their three lists must lie inside that group box.
    for (int id : {1444, 1093, 1092, 1629, 1630, 1631})
        EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "全彩"), *Find(id))) << id;
    // The sound-control group must hold its three lists, the three radios, the test button, slider
    // 1805 and edit 1806.
    for (int id : {1376, 1375, 1385, 1008, 1009, 1010, 1445, 1805, 1806})
        EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "声控"), *Find(id))) << id;
}

// The fit rule itself lives in the shared helper.
TEST(SoundPageTemplate, TextsFitTheirControls) { testsupport::ExpectTextsFit(Tpl()); }

}  // namespace
