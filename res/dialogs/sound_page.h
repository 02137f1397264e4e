// The sound-control page: one step of the six sound-control modes
// (a page of the main window's tab control).
#pragma once
#include "platform/dialog_template.h"

namespace res {

// The page's template, declared extern so every file that includes this header refers to one
// object; its dialog number is kDialogId.
extern const platform::DialogTemplate kSoundPageTemplate;  // dialog 131

namespace sound_page {

// The same number, 131, that the template declaration carries; the two must stay equal.
inline constexpr int kDialogId = 131;

// Mode and step, execution mode, test, step duration.
inline constexpr int kModeList = 1376;  // "1".."6"
// The step list's id is one below the mode list's, and the total-steps list's is next to neither,
// so each id is used by name and never computed from another.
inline constexpr int kStepList = 1375;
inline constexpr int kTotalStepsList = 1385;
// Consecutive ids: 1008 single step, 1009 all, 1010 double step, so a range over 1008..1010 covers
// exactly these three.
inline constexpr int kExecSingleStep = 1008;  // "单步"
inline constexpr int kExecAll = 1009;  // "全部"
inline constexpr int kExecDoubleStep = 1010;  // "双步"
inline constexpr int kTest = 1445;
inline constexpr int kDurationSlider = 1805;  // 0..5000 ms
inline constexpr int kDurationEdit = 1806;

// Lamps 1..12 and LED channels: level slider (vertical, inverted),
// on/off list ("开"/"不控") and value list.
inline constexpr int kLamp1Slider = 1386;
// The lamp slider ids are not one run (lamp 1 is 1386, lamps 2..5 are 1062..1065, lamp 6 is 1079,
// lamps 7..12 are 1082..1087), so lamp n is reached through kLampSlider[n - 1].
inline constexpr int kLamp2Slider = 1062;
inline constexpr int kLamp3Slider = 1063;
inline constexpr int kLamp4Slider = 1064;
inline constexpr int kLamp5Slider = 1065;
inline constexpr int kLamp6Slider = 1079;
inline constexpr int kLamp7Slider = 1082;
inline constexpr int kLamp8Slider = 1083;
inline constexpr int kLamp9Slider = 1084;
inline constexpr int kLamp10Slider = 1085;
inline constexpr int kLamp11Slider = 1086;
inline constexpr int kLamp12Slider = 1087;
// On/off ids run down from 1384 for lamps 1..6, then 1377 for lamp 7, 1378 for lamp 8, and
// 1109..1112 for lamps 9..12.
inline constexpr int kLamp1OnOff = 1384;
inline constexpr int kLamp2OnOff = 1383;
inline constexpr int kLamp3OnOff = 1382;
inline constexpr int kLamp4OnOff = 1381;
inline constexpr int kLamp5OnOff = 1380;
inline constexpr int kLamp6OnOff = 1379;
inline constexpr int kLamp7OnOff = 1377;
inline constexpr int kLamp8OnOff = 1378;
inline constexpr int kLamp9OnOff = 1109;
inline constexpr int kLamp10OnOff = 1110;
inline constexpr int kLamp11OnOff = 1111;
inline constexpr int kLamp12OnOff = 1112;
// The value-list ids are the one unbroken run, 1602..1613 for lamps 1..12, continuing at 1614 with
// LED1 red.
inline constexpr int kLamp1Value = 1602;
inline constexpr int kLamp2Value = 1603;
inline constexpr int kLamp3Value = 1604;
inline constexpr int kLamp4Value = 1605;
inline constexpr int kLamp5Value = 1606;
inline constexpr int kLamp6Value = 1607;
inline constexpr int kLamp7Value = 1608;
inline constexpr int kLamp8Value = 1609;
inline constexpr int kLamp9Value = 1610;
inline constexpr int kLamp10Value = 1611;
inline constexpr int kLamp11Value = 1612;
inline constexpr int kLamp12Value = 1613;
// LED slider ids break after LED1 green (1073, 1077) and again at LED3 red (1117); from LED3 green
// to LED5 blue they run 1124..1131.
inline constexpr int kLed1RedSlider = 1073;
inline constexpr int kLed1GreenSlider = 1077;
inline constexpr int kLed1BlueSlider = 1088;
inline constexpr int kLed2RedSlider = 1089;
inline constexpr int kLed2GreenSlider = 1090;
inline constexpr int kLed2BlueSlider = 1091;
inline constexpr int kLed3RedSlider = 1117;
inline constexpr int kLed3GreenSlider = 1124;
inline constexpr int kLed3BlueSlider = 1125;
inline constexpr int kLed4RedSlider = 1126;
inline constexpr int kLed4GreenSlider = 1127;
inline constexpr int kLed4BlueSlider = 1128;
inline constexpr int kLed5RedSlider = 1129;
inline constexpr int kLed5GreenSlider = 1130;
inline constexpr int kLed5BlueSlider = 1131;
inline constexpr int kLed1RedOnOff = 1136;
inline constexpr int kLed1GreenOnOff = 1137;
inline constexpr int kLed1BlueOnOff = 1138;
inline constexpr int kLed2RedOnOff = 1142;
inline constexpr int kLed2GreenOnOff = 1143;
inline constexpr int kLed2BlueOnOff = 1144;
inline constexpr int kLed3RedOnOff = 1145;
inline constexpr int kLed3GreenOnOff = 1146;
inline constexpr int kLed3BlueOnOff = 1147;
inline constexpr int kLed4RedOnOff = 1148;
inline constexpr int kLed4GreenOnOff = 1149;
inline constexpr int kLed4BlueOnOff = 1150;
inline constexpr int kLed5RedOnOff = 1151;
inline constexpr int kLed5GreenOnOff = 1152;
inline constexpr int kLed5BlueOnOff = 1153;
// After LED1 the value ids go by colour: reds 1625..1628, greens 1621..1624, blues 1617..1620, so
// kLedValue meets them out of numeric order.
inline constexpr int kLed1RedValue = 1614;
inline constexpr int kLed1GreenValue = 1615;
inline constexpr int kLed1BlueValue = 1616;
inline constexpr int kLed2RedValue = 1625;
inline constexpr int kLed2GreenValue = 1621;
inline constexpr int kLed2BlueValue = 1617;
inline constexpr int kLed3RedValue = 1626;
inline constexpr int kLed3GreenValue = 1622;
inline constexpr int kLed3BlueValue = 1618;
inline constexpr int kLed4RedValue = 1627;
inline constexpr int kLed4GreenValue = 1623;
inline constexpr int kLed4BlueValue = 1619;
inline constexpr int kLed5RedValue = 1628;
inline constexpr int kLed5GreenValue = 1624;
inline constexpr int kLed5BlueValue = 1620;
// Index n holds lamp n + 1's control in all three lamp arrays, so one index picks a lamp's slider,
// on/off list and value list together.
inline constexpr int kLampSlider[12] = {
    kLamp1Slider, kLamp2Slider, kLamp3Slider, kLamp4Slider, kLamp5Slider, kLamp6Slider, kLamp7Slider,
    kLamp8Slider, kLamp9Slider, kLamp10Slider, kLamp11Slider, kLamp12Slider
};
inline constexpr int kLampOnOff[12] = {
    kLamp1OnOff, kLamp2OnOff, kLamp3OnOff, kLamp4OnOff, kLamp5OnOff, kLamp6OnOff, kLamp7OnOff, kLamp8OnOff,
    kLamp9OnOff, kLamp10OnOff, kLamp11OnOff, kLamp12OnOff
};
inline constexpr int kLampValue[12] = {
    kLamp1Value, kLamp2Value, kLamp3Value, kLamp4Value, kLamp5Value, kLamp6Value, kLamp7Value, kLamp8Value,
    kLamp9Value, kLamp10Value, kLamp11Value, kLamp12Value
};
// LED1 red, green, blue, ... LED5 blue
inline constexpr int kLedSlider[15] = {
    kLed1RedSlider, kLed1GreenSlider, kLed1BlueSlider, kLed2RedSlider, kLed2GreenSlider, kLed2BlueSlider,
    kLed3RedSlider, kLed3GreenSlider, kLed3BlueSlider, kLed4RedSlider, kLed4GreenSlider, kLed4BlueSlider,
    kLed5RedSlider, kLed5GreenSlider, kLed5BlueSlider
};
// Index is 3 × (LED − 1) + colour, with red 0, green 1, blue 2: LED 2 green is index 4, giving
// 1143 here, 1090 in kLedSlider and 1621 in kLedValue.
inline constexpr int kLedOnOff[15] = {
    kLed1RedOnOff, kLed1GreenOnOff, kLed1BlueOnOff, kLed2RedOnOff, kLed2GreenOnOff, kLed2BlueOnOff,
    kLed3RedOnOff, kLed3GreenOnOff, kLed3BlueOnOff, kLed4RedOnOff, kLed4GreenOnOff, kLed4BlueOnOff,
    kLed5RedOnOff, kLed5GreenOnOff, kLed5BlueOnOff
};
inline constexpr int kLedValue[15] = {
    kLed1RedValue, kLed1GreenValue, kLed1BlueValue, kLed2RedValue, kLed2GreenValue, kLed2BlueValue,
    kLed3RedValue, kLed3GreenValue, kLed3BlueValue, kLed4RedValue, kLed4GreenValue, kLed4BlueValue,
    kLed5RedValue, kLed5GreenValue, kLed5BlueValue
};

// Full colour and the moving-head sound-control settings.
inline constexpr int kFullColourModeSlider = 1444;
// Each full-colour setting pairs a slider with a list: mode 1444 with 1629, speed 1093 with 1630,
// brightness 1092 with 1631.
inline constexpr int kFullColourModeList = 1629;
inline constexpr int kFullColourSpeedSlider = 1093;
inline constexpr int kFullColourSpeedList = 1630;
inline constexpr int kFullColourBrightnessSlider = 1092;
inline constexpr int kFullColourBrightnessList = 1631;
inline constexpr int kEffectLightSoundSettings = 1601;

}  // namespace sound_page
}  // namespace res
