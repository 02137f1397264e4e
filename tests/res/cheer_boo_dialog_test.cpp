// The cheer and boo dialog's template: the sound-control page's ids for the
// same controls, its own loop count and duration, no execution radios.
#include "res/dialogs/cheer_boo_dialog.h"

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

// Tpl, Find and FindText wrap the shared testsupport lookups for this dialog's template.
const platform::DialogTemplate& Tpl() { return res::kCheerBooDialogTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

const ControlTemplate* FindText(Kind kind, const std::string& text) {
    return testsupport::FindByText(Tpl(), kind, text);
}

using testsupport::Holds;

using step_channels::kChannels;

TEST(CheerBooDialogTemplate, DialogFrame) {
    EXPECT_EQ(Tpl().id, 152);
    // The dialog is fixed at 523 by 344 units, with a caption and a system menu.
    EXPECT_EQ(Tpl().cx, 523);
    EXPECT_EQ(Tpl().cy, 344);
    EXPECT_EQ(Tpl().style, platform::dlgstyle::kCaption | platform::dlgstyle::kSysMenu);
    EXPECT_STREQ(Tpl().caption, "喝彩倒彩设置");
    EXPECT_STREQ(Tpl().fontName, "宋体");
    EXPECT_EQ(Tpl().fontPoints, 9);
}

TEST(CheerBooDialogTemplate, HasEveryIdWithItsKind) {
    // These are the step and full-colour LED controls outside the lamp channels, including edit
    // 1807.
    std::vector<ExpectedControl> want = {
        {1376, Kind::ComboList}, {1375, Kind::ComboList}, {1385, Kind::ComboList}, {1387, Kind::ComboList},
        {1445, Kind::PushButton}, {1601, Kind::PushButton}, {1098, Kind::Slider},  {1807, Kind::Edit},
        {1444, Kind::Slider},    {1093, Kind::Slider},    {1092, Kind::Slider},    {1629, Kind::ComboList},
        {1630, Kind::ComboList}, {1631, Kind::ComboList},
    };
    // Each channel adds its slider and its two combo lists, with the ids taken from the
    // step_channels table.
    for (const auto& ch : kChannels) {
        want.push_back({ch.slider, Kind::Slider});
        want.push_back({ch.onOff, Kind::ComboList});
        want.push_back({ch.value, Kind::ComboList});
    }
    testsupport::ExpectControls(Tpl(), want);
    // The totals leave no room for extra combo lists or sliders. Seven combo lists and four
    // sliders are listed above, so the channels must supply 54 combo lists and 27 sliders.
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::ComboList; }),
              61);
    EXPECT_EQ(std::count_if(Tpl().controls.begin(), Tpl().controls.end(),
                            [](const ControlTemplate& c) { return c.kind == Kind::Slider; }),
              31);
    // The page's execution radios and duration controls are not here.
    for (int id : {1008, 1009, 1010, 1805, 1806}) EXPECT_EQ(Find(id), nullptr) << id;
}

TEST(CheerBooDialogTemplate, NothingOverlaps) { testsupport::ExpectNoOverlap(Tpl()); }

TEST(CheerBooDialogTemplate, NothingDisabledOrHiddenAndNoTicks) {
    using namespace platform::style;
    for (const auto& c : Tpl().controls) {
        // Every control is enabled and visible, and no slider draws tick marks on either side.
        EXPECT_EQ(c.style & (kDisabled | kHidden), 0u) << c.id;
        EXPECT_EQ(c.style & (kTicks | kTicksBoth), 0u) << c.id;
    }
}

TEST(CheerBooDialogTemplate, EachChannelIsAColumnOfListSliderList) {
    // The shared helper checks that each channel is laid out as a column of list, slider and list.
    step_channels::ExpectChannelColumns(Tpl());
}

TEST(CheerBooDialogTemplate, OtherSlidersAreHorizontal) {
    // The full-colour speed and brightness sliders, 1093 and 1092, and 1444 and 1098 must all lack
    // kVertical, unlike the channel sliders.
    for (int id : {1444, 1093, 1092, 1098}) {
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->style & platform::style::kVertical, 0u) << id;
    }
}

TEST(CheerBooDialogTemplate, Texts) {
    EXPECT_STREQ(Find(1445)->text, "测试");
    EXPECT_STREQ(Find(1601)->text, "效果灯设置");
    for (const char* group : {"全彩", "效果灯模式", "LED1", "LED5"})
        EXPECT_NE(FindText(Kind::GroupBox, group), nullptr) << group;
    for (const char* label : {"模式：", "步骤号：", "总步骤：", "循环轮数：", "执行时长：", "全彩LED模式：",
                              "全彩速度：", "全彩亮度：", "灯1", "灯12"})
        EXPECT_NE(FindText(Kind::Static, label), nullptr) << label;
    // The effect-lamp button must lie inside its group box, and the full-colour sliders and lists
    // inside the full-colour box.
    EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "效果灯模式"), *Find(1601)));
    for (int id : {1444, 1093, 1092, 1629, 1630, 1631})
        EXPECT_TRUE(Holds(*FindText(Kind::GroupBox, "全彩"), *Find(id))) << id;
    // The top row: every step control above the lamp columns.
    for (int id : {1376, 1375, 1385, 1387, 1445, 1098, 1807}) EXPECT_LT(Find(id)->y + 15, Find(1384)->y) << id;
}

TEST(CheerBooDialogTemplate, TextsFitTheirControls) { testsupport::ExpectTextsFit(Tpl()); }

}  // namespace
