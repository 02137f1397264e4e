// The scene editor: one scene's outputs, levels and effects (modal,
// resizable; the caption is set when it opens).
#pragma once
#include "platform/dialog_template.h"

namespace res {

// The template carrying dialog id 135 must stay in step with kDialogId below, because every id in
// this namespace names one of its controls.
extern const platform::DialogTemplate kSceneEditorTemplate;  // dialog 135

namespace scene_editor {

// Must equal the id the editor template is built with, as the comment on its declaration records;
// change the two together.
inline constexpr int kDialogId = 135;

// Lamps 1..12: switch list, level slider (vertical, inverted), level list.
inline constexpr int kLamp1Switch = 1324;
// Switch ids do not form one numeric run: lamps 1..3 are 1324..1326, lamps 4..9 are 1005..1010,
// lamps 10 and 11 are 1305 and 1306, and lamp 12 is 1013. Code that steps through the lamps must
// go through kLampSwitch rather than add an offset to kLamp1Switch.
inline constexpr int kLamp2Switch = 1325;
inline constexpr int kLamp3Switch = 1326;
inline constexpr int kLamp4Switch = 1005;
inline constexpr int kLamp5Switch = 1006;
inline constexpr int kLamp6Switch = 1007;
inline constexpr int kLamp7Switch = 1008;
inline constexpr int kLamp8Switch = 1009;
inline constexpr int kLamp9Switch = 1010;
inline constexpr int kLamp10Switch = 1305;
inline constexpr int kLamp11Switch = 1306;
inline constexpr int kLamp12Switch = 1013;
// Slider ids are scattered as well (1348, 1068..1072, 1076, 1349, 1078, 1350, 1080, 1081), so
// reach them through kLampSlider.
inline constexpr int kLamp1Slider = 1348;
inline constexpr int kLamp2Slider = 1068;
inline constexpr int kLamp3Slider = 1069;
inline constexpr int kLamp4Slider = 1070;
inline constexpr int kLamp5Slider = 1071;
inline constexpr int kLamp6Slider = 1072;
inline constexpr int kLamp7Slider = 1076;
inline constexpr int kLamp8Slider = 1349;
inline constexpr int kLamp9Slider = 1078;
inline constexpr int kLamp10Slider = 1350;
inline constexpr int kLamp11Slider = 1080;
inline constexpr int kLamp12Slider = 1081;
// Unlike the switches and sliders, level-list ids run without a gap from 1632 to 1643, so lamp n
// is 1631 + n; for example, lamp 5 is 1636.
inline constexpr int kLamp1Level = 1632;
inline constexpr int kLamp2Level = 1633;
inline constexpr int kLamp3Level = 1634;
inline constexpr int kLamp4Level = 1635;
inline constexpr int kLamp5Level = 1636;
inline constexpr int kLamp6Level = 1637;
inline constexpr int kLamp7Level = 1638;
inline constexpr int kLamp8Level = 1639;
inline constexpr int kLamp9Level = 1640;
inline constexpr int kLamp10Level = 1641;
inline constexpr int kLamp11Level = 1642;
inline constexpr int kLamp12Level = 1643;
// Index lamp n at n - 1. Entry i of kLampSwitch, kLampSlider and kLampLevel belongs to the same
// lamp column, so the three tables must keep the same order and the same length of 12.
inline constexpr int kLampSwitch[12] = {
    kLamp1Switch, kLamp2Switch, kLamp3Switch, kLamp4Switch, kLamp5Switch, kLamp6Switch, kLamp7Switch,
    kLamp8Switch, kLamp9Switch, kLamp10Switch, kLamp11Switch, kLamp12Switch
};
inline constexpr int kLampSlider[12] = {
    kLamp1Slider, kLamp2Slider, kLamp3Slider, kLamp4Slider, kLamp5Slider, kLamp6Slider, kLamp7Slider,
    kLamp8Slider, kLamp9Slider, kLamp10Slider, kLamp11Slider, kLamp12Slider
};
inline constexpr int kLampLevel[12] = {
    kLamp1Level, kLamp2Level, kLamp3Level, kLamp4Level, kLamp5Level, kLamp6Level, kLamp7Level, kLamp8Level,
    kLamp9Level, kLamp10Level, kLamp11Level, kLamp12Level
};

// LED groups 1..5, channels red, green, blue.
inline constexpr int kLed1Group = 1740;
// The five group-box ids run from 1740 to 1744, so LED n is 1739 + n.
inline constexpr int kLed2Group = 1741;
inline constexpr int kLed3Group = 1742;
inline constexpr int kLed4Group = 1743;
inline constexpr int kLed5Group = 1744;
// Switch ids form one run in LED-major order, red then green then blue. LED n, channel c (red 0,
// green 1, blue 2) is 1307 + 3 * (n - 1) + c, so LED3 blue is 1307 + 6 + 2 = 1315, and 1315 - 1307
// = 8 is its index in kLedSwitch.
inline constexpr int kLed1RedSwitch = 1307;
inline constexpr int kLed1GreenSwitch = 1308;
inline constexpr int kLed1BlueSwitch = 1309;
inline constexpr int kLed2RedSwitch = 1310;
inline constexpr int kLed2GreenSwitch = 1311;
inline constexpr int kLed2BlueSwitch = 1312;
inline constexpr int kLed3RedSwitch = 1313;
inline constexpr int kLed3GreenSwitch = 1314;
inline constexpr int kLed3BlueSwitch = 1315;
inline constexpr int kLed4RedSwitch = 1316;
inline constexpr int kLed4GreenSwitch = 1317;
inline constexpr int kLed4BlueSwitch = 1318;
inline constexpr int kLed5RedSwitch = 1319;
inline constexpr int kLed5GreenSwitch = 1320;
inline constexpr int kLed5BlueSwitch = 1321;
// Slider ids are numbered channel by channel rather than LED by LED. Red is 1351..1355 for LEDs
// 1..5, green is 1074 then 1356..1359, and blue is 1075 then 1360..1363, so no single formula
// covers them.
inline constexpr int kLed1RedSlider = 1351;
inline constexpr int kLed1GreenSlider = 1074;
inline constexpr int kLed1BlueSlider = 1075;
inline constexpr int kLed2RedSlider = 1352;
inline constexpr int kLed2GreenSlider = 1356;
inline constexpr int kLed2BlueSlider = 1360;
inline constexpr int kLed3RedSlider = 1353;
inline constexpr int kLed3GreenSlider = 1357;
inline constexpr int kLed3BlueSlider = 1361;
inline constexpr int kLed4RedSlider = 1354;
inline constexpr int kLed4GreenSlider = 1358;
inline constexpr int kLed4BlueSlider = 1362;
inline constexpr int kLed5RedSlider = 1355;
inline constexpr int kLed5GreenSlider = 1359;
inline constexpr int kLed5BlueSlider = 1363;
// Level ids mix three schemes. Red is 1644 then 1646..1649, green is 1645 then 1650..1653, and
// blue is 1014..1018 in LED order, so reach them through kLedLevel.
inline constexpr int kLed1RedLevel = 1644;
inline constexpr int kLed1GreenLevel = 1645;
inline constexpr int kLed1BlueLevel = 1014;
inline constexpr int kLed2RedLevel = 1646;
inline constexpr int kLed2GreenLevel = 1650;
inline constexpr int kLed2BlueLevel = 1015;
inline constexpr int kLed3RedLevel = 1647;
inline constexpr int kLed3GreenLevel = 1651;
inline constexpr int kLed3BlueLevel = 1016;
inline constexpr int kLed4RedLevel = 1648;
inline constexpr int kLed4GreenLevel = 1652;
inline constexpr int kLed4BlueLevel = 1017;
inline constexpr int kLed5RedLevel = 1649;
inline constexpr int kLed5GreenLevel = 1653;
inline constexpr int kLed5BlueLevel = 1018;
// Index LED n at n - 1. That LED's three channels sit at indexes 3 * (n - 1) through 3 * (n - 1) +
// 2 of the fifteen-entry tables.
inline constexpr int kLedGroup[5] = {kLed1Group, kLed2Group, kLed3Group, kLed4Group, kLed5Group};
// LED1 red, green, blue, ... LED5 blue
inline constexpr int kLedSwitch[15] = {
    kLed1RedSwitch, kLed1GreenSwitch, kLed1BlueSwitch, kLed2RedSwitch, kLed2GreenSwitch, kLed2BlueSwitch,
    kLed3RedSwitch, kLed3GreenSwitch, kLed3BlueSwitch, kLed4RedSwitch, kLed4GreenSwitch, kLed4BlueSwitch,
    kLed5RedSwitch, kLed5GreenSwitch, kLed5BlueSwitch
};
// This table keeps the same LED-major, red-green-blue order as kLedSwitch, so one index i picks
// the switch, slider and level of a single channel. Reordering one table without the others would
// pair controls from different channels.
inline constexpr int kLedSlider[15] = {
    kLed1RedSlider, kLed1GreenSlider, kLed1BlueSlider, kLed2RedSlider, kLed2GreenSlider, kLed2BlueSlider,
    kLed3RedSlider, kLed3GreenSlider, kLed3BlueSlider, kLed4RedSlider, kLed4GreenSlider, kLed4BlueSlider,
    kLed5RedSlider, kLed5GreenSlider, kLed5BlueSlider
};
inline constexpr int kLedLevel[15] = {
    kLed1RedLevel, kLed1GreenLevel, kLed1BlueLevel, kLed2RedLevel, kLed2GreenLevel, kLed2BlueLevel,
    kLed3RedLevel, kLed3GreenLevel, kLed3BlueLevel, kLed4RedLevel, kLed4GreenLevel, kLed4BlueLevel,
    kLed5RedLevel, kLed5GreenLevel, kLed5BlueLevel
};

// Global brightness and the two mode radio pairs.
inline constexpr int kGlobalGroup = 1745;
inline constexpr int kGlobalBrightnessLabel = 1746;
inline constexpr int kGlobalBrightnessSlider = 1364;
inline constexpr int kGlobalBrightnessList = 1654;
inline constexpr int kSwitchModeLabel = 1747;
// Each radio pair has consecutive ids with "fixed" first: 1421/1422 for the switch mode and
// 1423/1424 for the brightness mode. Subtracting the pair's first id from a chosen button's id
// gives 0 or 1.
inline constexpr int kSwitchModeFixed = 1421;
inline constexpr int kSwitchModeSwitch = 1422;
inline constexpr int kBrightnessModeLabel = 1748;
inline constexpr int kBrightnessModeFixed = 1423;
inline constexpr int kBrightnessModeInherit = 1424;

// Copy of another scene onto this one.
inline constexpr int kCopyGroup = 1749;
inline constexpr int kCopySourceLabel = 1750;
inline constexpr int kCopySourceList = 1691;  // with edit field
inline constexpr int kCopyToCurrent = 1665;

// LED gradient.
inline constexpr int kGradientGroup = 1751;
inline constexpr int kGradientModeLabel = 1752;
inline constexpr int kGradientModeList = 1322;
inline constexpr int kGradientSpeedLabel = 1753;
inline constexpr int kGradientSpeedList = 1655;
inline constexpr int kGradientUpperLabel = 1754;
inline constexpr int kGradientUpperSlider = 1366;
inline constexpr int kGradientUpperList = 1656;
inline constexpr int kGradientLowerLabel = 1755;
inline constexpr int kGradientLowerSlider = 1367;
inline constexpr int kGradientLowerList = 1657;
inline constexpr int kGradientTest = 1440;
inline constexpr int kGradientChannelsLabel = 1756;
// The gradient group boxes run from 1757 to 1761, so LED n is 1756 + n.
inline constexpr int kGradientLed1Group = 1757;
inline constexpr int kGradientLed2Group = 1758;
inline constexpr int kGradientLed3Group = 1759;
inline constexpr int kGradientLed4Group = 1760;
inline constexpr int kGradientLed5Group = 1761;
// Channel button ids form one run, 1425..1439, in the same LED-major red-green-blue order as
// kLedSwitch. LED n, channel c is 1425 + 3 * (n - 1) + c, so LED2 green is 1425 + 3 + 1 = 1429,
// which matches kGradientLed2Green.
inline constexpr int kGradientLed1Red = 1425;
inline constexpr int kGradientLed1Green = 1426;
inline constexpr int kGradientLed1Blue = 1427;
inline constexpr int kGradientLed2Red = 1428;
inline constexpr int kGradientLed2Green = 1429;
inline constexpr int kGradientLed2Blue = 1430;
inline constexpr int kGradientLed3Red = 1431;
inline constexpr int kGradientLed3Green = 1432;
inline constexpr int kGradientLed3Blue = 1433;
inline constexpr int kGradientLed4Red = 1434;
inline constexpr int kGradientLed4Green = 1435;
inline constexpr int kGradientLed4Blue = 1436;
inline constexpr int kGradientLed5Red = 1437;
inline constexpr int kGradientLed5Green = 1438;
inline constexpr int kGradientLed5Blue = 1439;
// Index LED n at n - 1, in parallel with kLedGroup.
inline constexpr int kGradientLedGroup[5] = {
    kGradientLed1Group, kGradientLed2Group, kGradientLed3Group, kGradientLed4Group, kGradientLed5Group
};
// channel buttons, LED1 red .. LED5 blue; caption "开"/"关" is the state
inline constexpr int kGradientChannel[15] = {
    kGradientLed1Red, kGradientLed1Green, kGradientLed1Blue, kGradientLed2Red, kGradientLed2Green,
    kGradientLed2Blue, kGradientLed3Red, kGradientLed3Green, kGradientLed3Blue, kGradientLed4Red,
    kGradientLed4Green, kGradientLed4Blue, kGradientLed5Red, kGradientLed5Green, kGradientLed5Blue
};

// Full colour.
inline constexpr int kFullColourGroup = 1762;
// The mode slider id 1441 sits apart from the speed and brightness sliders, 1066 and 1067. The
// three lists run 1658..1660 in mode, speed, brightness order.
inline constexpr int kFullColourModeLabel = 1763;
inline constexpr int kFullColourModeSlider = 1441;
inline constexpr int kFullColourModeList = 1658;
inline constexpr int kFullColourSpeedLabel = 1764;
inline constexpr int kFullColourSpeedSlider = 1066;
inline constexpr int kFullColourSpeedList = 1659;
inline constexpr int kFullColourBrightnessLabel = 1765;
inline constexpr int kFullColourBrightnessSlider = 1067;
inline constexpr int kFullColourBrightnessList = 1660;

// Bass sound control, microphone shake, effect light.
inline constexpr int kBassGroup = 1766;
inline constexpr int kBassModeLabel = 1767;
inline constexpr int kBassModeList = 1323;
inline constexpr int kMicShakeGroup = 1768;
inline constexpr int kMicShakeModeLabel = 1769;
inline constexpr int kMicShakeModeList = 1705;
inline constexpr int kMicShakeIntervalLabel = 1877;
inline constexpr int kMicShakeIntervalList = 1878;  // with edit field
inline constexpr int kMicShakeHoldLabel = 1897;
// The hold setting is the radio pair 1898 and 1899, with "on" first.
inline constexpr int kMicShakeHoldOn = 1898;
inline constexpr int kMicShakeHoldOff = 1899;
inline constexpr int kEffectLightGroup = 1770;
inline constexpr int kEffectLightModeLabel = 1771;
inline constexpr int kEffectLightModeList = 1706;
inline constexpr int kEffectLightScenes = 1531;

}  // namespace scene_editor
}  // namespace res
