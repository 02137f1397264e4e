// Sound-control page template: top row of step controls, twelve lamp
// columns, five LED groups, full colour and the effect-light button.
#include "res/dialogs/sound_page.h"

namespace res {

using platform::Kind;
using platform::kNoId;
namespace st = platform::style;
namespace ds = platform::dlgstyle;
using namespace sound_page;

namespace {
// Lamp columns step by 46 from x = 10, so lamp n's lists sit at 10 + 46 * (n - 1) (lamp 12 at
// 516), with its label 8 units right of that and its slider 10 units right. LED group boxes step
// by 111 from x = 5 and are each 108 wide. Their red, green and blue columns start 7 inside and
// sit 34 apart, so LED3 blue is at 227 + 7 + 68 = 302. st::kGroup on the single-step radio and
// again on the test button brackets the three execution radios.
constexpr platform::ControlTemplate kSoundPageControls[] = {
    // Sound control: mode, step, execution mode, test; the step duration below.
    {kNoId, Kind::GroupBox, "声控", 4, 2, 561, 46},
    {kNoId, Kind::Static, "模式：", 12, 16, 24, 8},
    {kModeList, Kind::ComboList, "", 38, 14, 36, 100},
    {kNoId, Kind::Static, "步骤号：", 84, 16, 32, 8},
    {kStepList, Kind::ComboList, "", 118, 14, 36, 150},
    {kNoId, Kind::Static, "总步骤：", 164, 16, 32, 8},
    {kTotalStepsList, Kind::ComboList, "", 198, 14, 36, 150},
    {kNoId, Kind::Static, "执行方式：", 246, 16, 40, 8},
    {kExecSingleStep, Kind::RadioButton, "单步", 288, 15, 32, 10, st::kGroup},
    {kExecAll, Kind::RadioButton, "全部", 324, 15, 32, 10},
    {kExecDoubleStep, Kind::RadioButton, "双步", 360, 15, 32, 10},
    {kTest, Kind::PushButton, "测试", 404, 13, 40, 14, st::kGroup},
    {kNoId, Kind::Static, "执行时长(毫秒)：", 12, 32, 66, 8},
    {kDurationSlider, Kind::Slider, "", 80, 29, 200, 15},
    {kDurationEdit, Kind::Edit, "", 284, 30, 40, 12},

    // Lamps 1..12: on/off list, level slider (vertical, inverted), value list.
    {kNoId, Kind::Static, "灯1", 18, 54, 20, 8},
    {kNoId, Kind::Static, "灯2", 64, 54, 20, 8},
    {kNoId, Kind::Static, "灯3", 110, 54, 20, 8},
    {kNoId, Kind::Static, "灯4", 156, 54, 20, 8},
    {kNoId, Kind::Static, "灯5", 202, 54, 20, 8},
    {kNoId, Kind::Static, "灯6", 248, 54, 20, 8},
    {kNoId, Kind::Static, "灯7", 294, 54, 20, 8},
    {kNoId, Kind::Static, "灯8", 340, 54, 20, 8},
    {kNoId, Kind::Static, "灯9", 386, 54, 20, 8},
    {kNoId, Kind::Static, "灯10", 432, 54, 20, 8},
    {kNoId, Kind::Static, "灯11", 478, 54, 20, 8},
    {kNoId, Kind::Static, "灯12", 524, 54, 20, 8},
    {kLamp1OnOff, Kind::ComboList, "", 10, 64, 36, 60},
    {kLamp1Slider, Kind::Slider, "", 20, 78, 16, 70, st::kVertical},
    {kLamp1Value, Kind::ComboList, "", 10, 150, 36, 150},
    {kLamp2OnOff, Kind::ComboList, "", 56, 64, 36, 60},
    {kLamp2Slider, Kind::Slider, "", 66, 78, 16, 70, st::kVertical},
    {kLamp2Value, Kind::ComboList, "", 56, 150, 36, 150},
    {kLamp3OnOff, Kind::ComboList, "", 102, 64, 36, 60},
    {kLamp3Slider, Kind::Slider, "", 112, 78, 16, 70, st::kVertical},
    {kLamp3Value, Kind::ComboList, "", 102, 150, 36, 150},
    {kLamp4OnOff, Kind::ComboList, "", 148, 64, 36, 60},
    {kLamp4Slider, Kind::Slider, "", 158, 78, 16, 70, st::kVertical},
    {kLamp4Value, Kind::ComboList, "", 148, 150, 36, 150},
    {kLamp5OnOff, Kind::ComboList, "", 194, 64, 36, 60},
    {kLamp5Slider, Kind::Slider, "", 204, 78, 16, 70, st::kVertical},
    {kLamp5Value, Kind::ComboList, "", 194, 150, 36, 150},
    {kLamp6OnOff, Kind::ComboList, "", 240, 64, 36, 60},
    {kLamp6Slider, Kind::Slider, "", 250, 78, 16, 70, st::kVertical},
    {kLamp6Value, Kind::ComboList, "", 240, 150, 36, 150},
    {kLamp7OnOff, Kind::ComboList, "", 286, 64, 36, 60},
    {kLamp7Slider, Kind::Slider, "", 296, 78, 16, 70, st::kVertical},
    {kLamp7Value, Kind::ComboList, "", 286, 150, 36, 150},
    {kLamp8OnOff, Kind::ComboList, "", 332, 64, 36, 60},
    {kLamp8Slider, Kind::Slider, "", 342, 78, 16, 70, st::kVertical},
    {kLamp8Value, Kind::ComboList, "", 332, 150, 36, 150},
    {kLamp9OnOff, Kind::ComboList, "", 378, 64, 36, 60},
    {kLamp9Slider, Kind::Slider, "", 388, 78, 16, 70, st::kVertical},
    {kLamp9Value, Kind::ComboList, "", 378, 150, 36, 150},
    {kLamp10OnOff, Kind::ComboList, "", 424, 64, 36, 60},
    {kLamp10Slider, Kind::Slider, "", 434, 78, 16, 70, st::kVertical},
    {kLamp10Value, Kind::ComboList, "", 424, 150, 36, 150},
    {kLamp11OnOff, Kind::ComboList, "", 470, 64, 36, 60},
    {kLamp11Slider, Kind::Slider, "", 480, 78, 16, 70, st::kVertical},
    {kLamp11Value, Kind::ComboList, "", 470, 150, 36, 150},
    {kLamp12OnOff, Kind::ComboList, "", 516, 64, 36, 60},
    {kLamp12Slider, Kind::Slider, "", 526, 78, 16, 70, st::kVertical},
    {kLamp12Value, Kind::ComboList, "", 516, 150, 36, 150},

    // LED1: red, green, blue.
    {kNoId, Kind::GroupBox, "LED1", 5, 166, 108, 128},
    {kNoId, Kind::Static, "红", 23, 178, 8, 8},
    {kNoId, Kind::Static, "绿", 57, 178, 8, 8},
    {kNoId, Kind::Static, "蓝", 91, 178, 8, 8},
    {kLed1RedOnOff, Kind::ComboList, "", 12, 188, 30, 60},
    {kLed1RedSlider, Kind::Slider, "", 19, 202, 16, 66, st::kVertical},
    {kLed1RedValue, Kind::ComboList, "", 12, 270, 30, 150},
    {kLed1GreenOnOff, Kind::ComboList, "", 46, 188, 30, 60},
    {kLed1GreenSlider, Kind::Slider, "", 53, 202, 16, 66, st::kVertical},
    {kLed1GreenValue, Kind::ComboList, "", 46, 270, 30, 150},
    {kLed1BlueOnOff, Kind::ComboList, "", 80, 188, 30, 60},
    {kLed1BlueSlider, Kind::Slider, "", 87, 202, 16, 66, st::kVertical},
    {kLed1BlueValue, Kind::ComboList, "", 80, 270, 30, 150},

    // LED2: red, green, blue.
    {kNoId, Kind::GroupBox, "LED2", 116, 166, 108, 128},
    {kNoId, Kind::Static, "红", 134, 178, 8, 8},
    {kNoId, Kind::Static, "绿", 168, 178, 8, 8},
    {kNoId, Kind::Static, "蓝", 202, 178, 8, 8},
    {kLed2RedOnOff, Kind::ComboList, "", 123, 188, 30, 60},
    {kLed2RedSlider, Kind::Slider, "", 130, 202, 16, 66, st::kVertical},
    {kLed2RedValue, Kind::ComboList, "", 123, 270, 30, 150},
    {kLed2GreenOnOff, Kind::ComboList, "", 157, 188, 30, 60},
    {kLed2GreenSlider, Kind::Slider, "", 164, 202, 16, 66, st::kVertical},
    {kLed2GreenValue, Kind::ComboList, "", 157, 270, 30, 150},
    {kLed2BlueOnOff, Kind::ComboList, "", 191, 188, 30, 60},
    {kLed2BlueSlider, Kind::Slider, "", 198, 202, 16, 66, st::kVertical},
    {kLed2BlueValue, Kind::ComboList, "", 191, 270, 30, 150},

    // LED3: red, green, blue.
    {kNoId, Kind::GroupBox, "LED3", 227, 166, 108, 128},
    {kNoId, Kind::Static, "红", 245, 178, 8, 8},
    {kNoId, Kind::Static, "绿", 279, 178, 8, 8},
    {kNoId, Kind::Static, "蓝", 313, 178, 8, 8},
    {kLed3RedOnOff, Kind::ComboList, "", 234, 188, 30, 60},
    {kLed3RedSlider, Kind::Slider, "", 241, 202, 16, 66, st::kVertical},
    {kLed3RedValue, Kind::ComboList, "", 234, 270, 30, 150},
    {kLed3GreenOnOff, Kind::ComboList, "", 268, 188, 30, 60},
    {kLed3GreenSlider, Kind::Slider, "", 275, 202, 16, 66, st::kVertical},
    {kLed3GreenValue, Kind::ComboList, "", 268, 270, 30, 150},
    {kLed3BlueOnOff, Kind::ComboList, "", 302, 188, 30, 60},
    {kLed3BlueSlider, Kind::Slider, "", 309, 202, 16, 66, st::kVertical},
    {kLed3BlueValue, Kind::ComboList, "", 302, 270, 30, 150},

    // LED4: red, green, blue.
    {kNoId, Kind::GroupBox, "LED4", 338, 166, 108, 128},
    {kNoId, Kind::Static, "红", 356, 178, 8, 8},
    {kNoId, Kind::Static, "绿", 390, 178, 8, 8},
    {kNoId, Kind::Static, "蓝", 424, 178, 8, 8},
    {kLed4RedOnOff, Kind::ComboList, "", 345, 188, 30, 60},
    {kLed4RedSlider, Kind::Slider, "", 352, 202, 16, 66, st::kVertical},
    {kLed4RedValue, Kind::ComboList, "", 345, 270, 30, 150},
    {kLed4GreenOnOff, Kind::ComboList, "", 379, 188, 30, 60},
    {kLed4GreenSlider, Kind::Slider, "", 386, 202, 16, 66, st::kVertical},
    {kLed4GreenValue, Kind::ComboList, "", 379, 270, 30, 150},
    {kLed4BlueOnOff, Kind::ComboList, "", 413, 188, 30, 60},
    {kLed4BlueSlider, Kind::Slider, "", 420, 202, 16, 66, st::kVertical},
    {kLed4BlueValue, Kind::ComboList, "", 413, 270, 30, 150},

    // LED5: red, green, blue.
    {kNoId, Kind::GroupBox, "LED5", 449, 166, 108, 128},
    {kNoId, Kind::Static, "红", 467, 178, 8, 8},
    {kNoId, Kind::Static, "绿", 501, 178, 8, 8},
    {kNoId, Kind::Static, "蓝", 535, 178, 8, 8},
    {kLed5RedOnOff, Kind::ComboList, "", 456, 188, 30, 60},
    {kLed5RedSlider, Kind::Slider, "", 463, 202, 16, 66, st::kVertical},
    {kLed5RedValue, Kind::ComboList, "", 456, 270, 30, 150},
    {kLed5GreenOnOff, Kind::ComboList, "", 490, 188, 30, 60},
    {kLed5GreenSlider, Kind::Slider, "", 497, 202, 16, 66, st::kVertical},
    {kLed5GreenValue, Kind::ComboList, "", 490, 270, 30, 150},
    {kLed5BlueOnOff, Kind::ComboList, "", 524, 188, 30, 60},
    {kLed5BlueSlider, Kind::Slider, "", 531, 202, 16, 66, st::kVertical},
    {kLed5BlueValue, Kind::ComboList, "", 524, 270, 30, 150},

    // Full colour: mode, speed, brightness, each a slider with its list.
    {kNoId, Kind::GroupBox, "全彩", 4, 300, 482, 34},
    {kNoId, Kind::Static, "全彩LED模式：", 10, 316, 52, 8},
    {kFullColourModeSlider, Kind::Slider, "", 64, 313, 70, 15},
    {kFullColourModeList, Kind::ComboList, "", 136, 314, 36, 150},
    {kNoId, Kind::Static, "全彩速度：", 180, 316, 40, 8},
    {kFullColourSpeedSlider, Kind::Slider, "", 222, 313, 70, 15},
    {kFullColourSpeedList, Kind::ComboList, "", 294, 314, 32, 150},
    {kNoId, Kind::Static, "全彩亮度：", 334, 316, 40, 8},
    {kFullColourBrightnessSlider, Kind::Slider, "", 376, 313, 70, 15},
    {kFullColourBrightnessList, Kind::ComboList, "", 448, 314, 32, 150},

    // Effect light.
    {kNoId, Kind::GroupBox, "效果灯模式", 490, 300, 75, 34},
    {kEffectLightSoundSettings, Kind::PushButton, "效果灯声控设置", 496, 314, 63, 14},
};
}  // namespace

// The 569 x 353 size covers the widest and lowest parts: the sound box ends at 4 + 561 = 565, LED5
// at 449 + 108 = 557, the effect-light box at 490 + 75 = 565, and the full-colour row at 300 + 34
// = 334. No caption or font is given, so both keep whatever defaults DialogTemplate's members
// carry, and ds::kChild makes this a page embedded in its parent.
constexpr platform::DialogTemplate kSoundPageTemplate{
    .id = kDialogId,
    .cx = 569,
    .cy = 353,
    .style = ds::kChild,
    .controls = kSoundPageControls,
};

}  // namespace res
