// Cheer and boo dialog template: the sound-control page's channels and
// full colour, with a loop count in place of the execution mode.
#include "res/dialogs/cheer_boo_dialog.h"

namespace res {

using platform::Kind;
using platform::kNoId;
namespace st = platform::style;
namespace ds = platform::dlgstyle;
using namespace cheer_boo_dialog;

namespace {
// Each entry gives the id, kind, text, x, y, width, height and an optional style. Lamp n's column
// is 42 units right of lamp n - 1: its on/off list is at x = 10 + 42(n - 1), its slider 10 units
// further right and its value list back at the list's x, so lamp 12 lands at 472, 482, 472. Each
// lamp slider spans y 52..122, and its value list starts at 124. The LED groups step 102 units (5,
// 107 .. 413) and their red, green and blue columns step 32 units, so LED2 green's list sits at
// 107 + 5 + 32 = 144.
constexpr platform::ControlTemplate kCheerBooDialogControls[] = {
    // Top row: cheer or boo, step, total steps, loops, test, step duration.
    {kNoId, Kind::Static, "模式：", 8, 10, 24, 8},
    {kModeList, Kind::ComboList, "", 34, 8, 40, 60},
    {kNoId, Kind::Static, "步骤号：", 82, 10, 32, 8},
    {kStepList, Kind::ComboList, "", 116, 8, 36, 150},
    {kNoId, Kind::Static, "总步骤：", 160, 10, 32, 8},
    {kTotalStepsList, Kind::ComboList, "", 194, 8, 36, 150},
    {kNoId, Kind::Static, "循环轮数：", 238, 10, 40, 8},
    {kLoopCountList, Kind::ComboList, "", 280, 8, 36, 150},
    {kTest, Kind::PushButton, "测试", 324, 7, 36, 14},
    {kNoId, Kind::Static, "执行时长：", 368, 10, 40, 8},
    {kDurationSlider, Kind::Slider, "", 410, 6, 66, 15},
    {kDurationEdit, Kind::Edit, "", 478, 8, 36, 12},

    // Lamps 1..12: on/off list, level slider (vertical, inverted), value list.
    {kNoId, Kind::Static, "灯1", 18, 28, 20, 8},
    {kNoId, Kind::Static, "灯2", 60, 28, 20, 8},
    {kNoId, Kind::Static, "灯3", 102, 28, 20, 8},
    {kNoId, Kind::Static, "灯4", 144, 28, 20, 8},
    {kNoId, Kind::Static, "灯5", 186, 28, 20, 8},
    {kNoId, Kind::Static, "灯6", 228, 28, 20, 8},
    {kNoId, Kind::Static, "灯7", 270, 28, 20, 8},
    {kNoId, Kind::Static, "灯8", 312, 28, 20, 8},
    {kNoId, Kind::Static, "灯9", 354, 28, 20, 8},
    {kNoId, Kind::Static, "灯10", 396, 28, 20, 8},
    {kNoId, Kind::Static, "灯11", 438, 28, 20, 8},
    {kNoId, Kind::Static, "灯12", 480, 28, 20, 8},
    {kLamp1OnOff, Kind::ComboList, "", 10, 38, 36, 60},
    {kLamp1Slider, Kind::Slider, "", 20, 52, 16, 70, st::kVertical},
    {kLamp1Value, Kind::ComboList, "", 10, 124, 36, 150},
    {kLamp2OnOff, Kind::ComboList, "", 52, 38, 36, 60},
    {kLamp2Slider, Kind::Slider, "", 62, 52, 16, 70, st::kVertical},
    {kLamp2Value, Kind::ComboList, "", 52, 124, 36, 150},
    {kLamp3OnOff, Kind::ComboList, "", 94, 38, 36, 60},
    {kLamp3Slider, Kind::Slider, "", 104, 52, 16, 70, st::kVertical},
    {kLamp3Value, Kind::ComboList, "", 94, 124, 36, 150},
    {kLamp4OnOff, Kind::ComboList, "", 136, 38, 36, 60},
    {kLamp4Slider, Kind::Slider, "", 146, 52, 16, 70, st::kVertical},
    {kLamp4Value, Kind::ComboList, "", 136, 124, 36, 150},
    {kLamp5OnOff, Kind::ComboList, "", 178, 38, 36, 60},
    {kLamp5Slider, Kind::Slider, "", 188, 52, 16, 70, st::kVertical},
    {kLamp5Value, Kind::ComboList, "", 178, 124, 36, 150},
    {kLamp6OnOff, Kind::ComboList, "", 220, 38, 36, 60},
    {kLamp6Slider, Kind::Slider, "", 230, 52, 16, 70, st::kVertical},
    {kLamp6Value, Kind::ComboList, "", 220, 124, 36, 150},
    {kLamp7OnOff, Kind::ComboList, "", 262, 38, 36, 60},
    {kLamp7Slider, Kind::Slider, "", 272, 52, 16, 70, st::kVertical},
    {kLamp7Value, Kind::ComboList, "", 262, 124, 36, 150},
    {kLamp8OnOff, Kind::ComboList, "", 304, 38, 36, 60},
    {kLamp8Slider, Kind::Slider, "", 314, 52, 16, 70, st::kVertical},
    {kLamp8Value, Kind::ComboList, "", 304, 124, 36, 150},
    {kLamp9OnOff, Kind::ComboList, "", 346, 38, 36, 60},
    {kLamp9Slider, Kind::Slider, "", 356, 52, 16, 70, st::kVertical},
    {kLamp9Value, Kind::ComboList, "", 346, 124, 36, 150},
    {kLamp10OnOff, Kind::ComboList, "", 388, 38, 36, 60},
    {kLamp10Slider, Kind::Slider, "", 398, 52, 16, 70, st::kVertical},
    {kLamp10Value, Kind::ComboList, "", 388, 124, 36, 150},
    {kLamp11OnOff, Kind::ComboList, "", 430, 38, 36, 60},
    {kLamp11Slider, Kind::Slider, "", 440, 52, 16, 70, st::kVertical},
    {kLamp11Value, Kind::ComboList, "", 430, 124, 36, 150},
    {kLamp12OnOff, Kind::ComboList, "", 472, 38, 36, 60},
    {kLamp12Slider, Kind::Slider, "", 482, 52, 16, 70, st::kVertical},
    {kLamp12Value, Kind::ComboList, "", 472, 124, 36, 150},

    // LED1: red, green, blue.
    {kNoId, Kind::GroupBox, "LED1", 5, 142, 100, 126},
    {kNoId, Kind::Static, "红", 20, 154, 8, 8},
    {kNoId, Kind::Static, "绿", 52, 154, 8, 8},
    {kNoId, Kind::Static, "蓝", 84, 154, 8, 8},
    {kLed1RedOnOff, Kind::ComboList, "", 10, 164, 30, 60},
    {kLed1RedSlider, Kind::Slider, "", 16, 178, 16, 66, st::kVertical},
    {kLed1RedValue, Kind::ComboList, "", 10, 246, 28, 150},
    {kLed1GreenOnOff, Kind::ComboList, "", 42, 164, 30, 60},
    {kLed1GreenSlider, Kind::Slider, "", 48, 178, 16, 66, st::kVertical},
    {kLed1GreenValue, Kind::ComboList, "", 42, 246, 28, 150},
    {kLed1BlueOnOff, Kind::ComboList, "", 74, 164, 30, 60},
    {kLed1BlueSlider, Kind::Slider, "", 80, 178, 16, 66, st::kVertical},
    {kLed1BlueValue, Kind::ComboList, "", 74, 246, 28, 150},

    // LED2: red, green, blue.
    {kNoId, Kind::GroupBox, "LED2", 107, 142, 100, 126},
    {kNoId, Kind::Static, "红", 122, 154, 8, 8},
    {kNoId, Kind::Static, "绿", 154, 154, 8, 8},
    {kNoId, Kind::Static, "蓝", 186, 154, 8, 8},
    {kLed2RedOnOff, Kind::ComboList, "", 112, 164, 30, 60},
    {kLed2RedSlider, Kind::Slider, "", 118, 178, 16, 66, st::kVertical},
    {kLed2RedValue, Kind::ComboList, "", 112, 246, 28, 150},
    {kLed2GreenOnOff, Kind::ComboList, "", 144, 164, 30, 60},
    {kLed2GreenSlider, Kind::Slider, "", 150, 178, 16, 66, st::kVertical},
    {kLed2GreenValue, Kind::ComboList, "", 144, 246, 28, 150},
    {kLed2BlueOnOff, Kind::ComboList, "", 176, 164, 30, 60},
    {kLed2BlueSlider, Kind::Slider, "", 182, 178, 16, 66, st::kVertical},
    {kLed2BlueValue, Kind::ComboList, "", 176, 246, 28, 150},

    // LED3: red, green, blue.
    {kNoId, Kind::GroupBox, "LED3", 209, 142, 100, 126},
    {kNoId, Kind::Static, "红", 224, 154, 8, 8},
    {kNoId, Kind::Static, "绿", 256, 154, 8, 8},
    {kNoId, Kind::Static, "蓝", 288, 154, 8, 8},
    {kLed3RedOnOff, Kind::ComboList, "", 214, 164, 30, 60},
    {kLed3RedSlider, Kind::Slider, "", 220, 178, 16, 66, st::kVertical},
    {kLed3RedValue, Kind::ComboList, "", 214, 246, 28, 150},
    {kLed3GreenOnOff, Kind::ComboList, "", 246, 164, 30, 60},
    {kLed3GreenSlider, Kind::Slider, "", 252, 178, 16, 66, st::kVertical},
    {kLed3GreenValue, Kind::ComboList, "", 246, 246, 28, 150},
    {kLed3BlueOnOff, Kind::ComboList, "", 278, 164, 30, 60},
    {kLed3BlueSlider, Kind::Slider, "", 284, 178, 16, 66, st::kVertical},
    {kLed3BlueValue, Kind::ComboList, "", 278, 246, 28, 150},

    // LED4: red, green, blue.
    {kNoId, Kind::GroupBox, "LED4", 311, 142, 100, 126},
    {kNoId, Kind::Static, "红", 326, 154, 8, 8},
    {kNoId, Kind::Static, "绿", 358, 154, 8, 8},
    {kNoId, Kind::Static, "蓝", 390, 154, 8, 8},
    {kLed4RedOnOff, Kind::ComboList, "", 316, 164, 30, 60},
    {kLed4RedSlider, Kind::Slider, "", 322, 178, 16, 66, st::kVertical},
    {kLed4RedValue, Kind::ComboList, "", 316, 246, 28, 150},
    {kLed4GreenOnOff, Kind::ComboList, "", 348, 164, 30, 60},
    {kLed4GreenSlider, Kind::Slider, "", 354, 178, 16, 66, st::kVertical},
    {kLed4GreenValue, Kind::ComboList, "", 348, 246, 28, 150},
    {kLed4BlueOnOff, Kind::ComboList, "", 380, 164, 30, 60},
    {kLed4BlueSlider, Kind::Slider, "", 386, 178, 16, 66, st::kVertical},
    {kLed4BlueValue, Kind::ComboList, "", 380, 246, 28, 150},

    // LED5: red, green, blue.
    {kNoId, Kind::GroupBox, "LED5", 413, 142, 100, 126},
    {kNoId, Kind::Static, "红", 428, 154, 8, 8},
    {kNoId, Kind::Static, "绿", 460, 154, 8, 8},
    {kNoId, Kind::Static, "蓝", 492, 154, 8, 8},
    {kLed5RedOnOff, Kind::ComboList, "", 418, 164, 30, 60},
    {kLed5RedSlider, Kind::Slider, "", 424, 178, 16, 66, st::kVertical},
    {kLed5RedValue, Kind::ComboList, "", 418, 246, 28, 150},
    {kLed5GreenOnOff, Kind::ComboList, "", 450, 164, 30, 60},
    {kLed5GreenSlider, Kind::Slider, "", 456, 178, 16, 66, st::kVertical},
    {kLed5GreenValue, Kind::ComboList, "", 450, 246, 28, 150},
    {kLed5BlueOnOff, Kind::ComboList, "", 482, 164, 30, 60},
    {kLed5BlueSlider, Kind::Slider, "", 488, 178, 16, 66, st::kVertical},
    {kLed5BlueValue, Kind::ComboList, "", 482, 246, 28, 150},

    // Full colour: mode, speed, brightness, each a slider with its list.
    {kNoId, Kind::GroupBox, "全彩", 4, 276, 448, 34},
    {kNoId, Kind::Static, "全彩LED模式：", 10, 292, 52, 8},
    {kFullColourModeSlider, Kind::Slider, "", 64, 289, 58, 15},
    {kFullColourModeList, Kind::ComboList, "", 124, 290, 36, 150},
    {kNoId, Kind::Static, "全彩速度：", 168, 292, 40, 8},
    {kFullColourSpeedSlider, Kind::Slider, "", 210, 289, 58, 15},
    {kFullColourSpeedList, Kind::ComboList, "", 270, 290, 32, 150},
    {kNoId, Kind::Static, "全彩亮度：", 310, 292, 40, 8},
    {kFullColourBrightnessSlider, Kind::Slider, "", 352, 289, 58, 15},
    {kFullColourBrightnessList, Kind::ComboList, "", 412, 290, 32, 150},

    // Effect light.
    {kNoId, Kind::GroupBox, "效果灯模式", 456, 276, 63, 34},
    {kEffectLightSettings, Kind::PushButton, "效果灯设置", 462, 290, 51, 14},
};
}  // namespace

// The 523 by 344 size leaves room around the widest and lowest controls: the effect-light group
// ends at x 519, and the full-colour row ends at y 310. No fontName or fontPoints is set, so those
// fields keep the DialogTemplate's defaults, unlike the dimming dialog's Terminal at 9 points. The
// style has a caption and system menu but no kChild, so this is not a child page like the
// templates built with dlgstyle::kChild.
constexpr platform::DialogTemplate kCheerBooDialogTemplate{
    .id = kDialogId,
    .caption = "喝彩倒彩设置",
    .cx = 523,
    .cy = 344,
    .style = ds::kCaption | ds::kSysMenu,
    .controls = kCheerBooDialogControls,
};

}  // namespace res
