/*
 * Holds the dimming dialog's template as constant data: a table of twelve alike lamp frames handed
 * to a captioned, minimizable DialogTemplate. Each frame has a mode list, upper- and lower-limit
 * labels, two vertical sliders and a value list under each slider. Each control's id comes from a
 * twelve-entry array indexed by lamp number minus one, so kUpperSlider[8] is lamp 9's upper
 * slider. Every position is a literal, so moving one frame means editing each of its eight
 * entries.
 */
#include "res/dialogs/dimming_dialog.h"

namespace res {
using namespace dimming_dialog;
using platform::Kind;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

// Two rows of six lamp frames, 90 units apart; lamp 1's sliders sit 4 and 3
// units lower than the others'.
namespace {
// Lamp k's frame, 81 wide and 166 tall, is at x = 6 + 90 × ((k - 1) mod 6), with y = 6 for lamps 1
// to 6 and y = 180 for lamps 7 to 12. Its controls keep fixed offsets from that corner: mode list
// +6, +12; labels +6 and +42 across, +30 down; sliders +12 and +48 across, +42 down, each 90 tall
// so ending at +132; value lists +3 and +42 across, +138 down. For lamp 9, (9 - 1) mod 6 = 2 gives
// x 186 on the second row, and its lower value list lands at 228, 318. Every entry here, frames
// and labels included, carries an id.
constexpr platform::ControlTemplate kDimmingDialogControls[] = {
    // Lamp 1.
    {kGroupBox[0], Kind::GroupBox, "灯1", 6, 6, 81, 166},
    {kModeList[0], Kind::ComboList, "", 12, 18, 66, 60},
    {kUpperLabel[0], Kind::Static, "灯光上限", 12, 36, 33, 8},
    {kLowerLabel[0], Kind::Static, "灯光下限", 48, 36, 33, 8},
    {kUpperSlider[0], Kind::Slider, "", 18, 52, 17, 90, style::kVertical},
    {kLowerSlider[0], Kind::Slider, "", 54, 51, 17, 90, style::kVertical},
    {kUpperValueList[0], Kind::ComboList, "", 9, 144, 36, 150},
    {kLowerValueList[0], Kind::ComboList, "", 48, 144, 36, 150},
    // Lamp 2.
    {kGroupBox[1], Kind::GroupBox, "灯2", 96, 6, 81, 166},
    {kModeList[1], Kind::ComboList, "", 102, 18, 66, 60},
    {kUpperLabel[1], Kind::Static, "灯光上限", 102, 36, 33, 8},
    {kLowerLabel[1], Kind::Static, "灯光下限", 138, 36, 33, 8},
    {kUpperSlider[1], Kind::Slider, "", 108, 48, 17, 90, style::kVertical},
    {kLowerSlider[1], Kind::Slider, "", 144, 48, 17, 90, style::kVertical},
    {kUpperValueList[1], Kind::ComboList, "", 99, 144, 36, 150},
    {kLowerValueList[1], Kind::ComboList, "", 138, 144, 36, 150},
    // Lamp 3.
    {kGroupBox[2], Kind::GroupBox, "灯3", 186, 6, 81, 166},
    {kModeList[2], Kind::ComboList, "", 192, 18, 66, 60},
    {kUpperLabel[2], Kind::Static, "灯光上限", 192, 36, 33, 8},
    {kLowerLabel[2], Kind::Static, "灯光下限", 228, 36, 33, 8},
    {kUpperSlider[2], Kind::Slider, "", 198, 48, 17, 90, style::kVertical},
    {kLowerSlider[2], Kind::Slider, "", 234, 48, 17, 90, style::kVertical},
    {kUpperValueList[2], Kind::ComboList, "", 189, 144, 36, 150},
    {kLowerValueList[2], Kind::ComboList, "", 228, 144, 36, 150},
    // Lamp 4.
    {kGroupBox[3], Kind::GroupBox, "灯4", 276, 6, 81, 166},
    {kModeList[3], Kind::ComboList, "", 282, 18, 66, 60},
    {kUpperLabel[3], Kind::Static, "灯光上限", 282, 36, 33, 8},
    {kLowerLabel[3], Kind::Static, "灯光下限", 318, 36, 33, 8},
    {kUpperSlider[3], Kind::Slider, "", 288, 48, 17, 90, style::kVertical},
    {kLowerSlider[3], Kind::Slider, "", 324, 48, 17, 90, style::kVertical},
    {kUpperValueList[3], Kind::ComboList, "", 279, 144, 36, 150},
    {kLowerValueList[3], Kind::ComboList, "", 318, 144, 36, 150},
    // Lamp 5.
    {kGroupBox[4], Kind::GroupBox, "灯5", 366, 6, 81, 166},
    {kModeList[4], Kind::ComboList, "", 372, 18, 66, 60},
    {kUpperLabel[4], Kind::Static, "灯光上限", 372, 36, 33, 8},
    {kLowerLabel[4], Kind::Static, "灯光下限", 408, 36, 33, 8},
    {kUpperSlider[4], Kind::Slider, "", 378, 48, 17, 90, style::kVertical},
    {kLowerSlider[4], Kind::Slider, "", 414, 48, 17, 90, style::kVertical},
    {kUpperValueList[4], Kind::ComboList, "", 369, 144, 36, 150},
    {kLowerValueList[4], Kind::ComboList, "", 408, 144, 36, 150},
    // Lamp 6.
    {kGroupBox[5], Kind::GroupBox, "灯6", 456, 6, 81, 166},
    {kModeList[5], Kind::ComboList, "", 462, 18, 66, 60},
    {kUpperLabel[5], Kind::Static, "灯光上限", 462, 36, 33, 8},
    {kLowerLabel[5], Kind::Static, "灯光下限", 498, 36, 33, 8},
    {kUpperSlider[5], Kind::Slider, "", 468, 48, 17, 90, style::kVertical},
    {kLowerSlider[5], Kind::Slider, "", 504, 48, 17, 90, style::kVertical},
    {kUpperValueList[5], Kind::ComboList, "", 459, 144, 36, 150},
    {kLowerValueList[5], Kind::ComboList, "", 498, 144, 36, 150},
    // Lamp 7.
    {kGroupBox[6], Kind::GroupBox, "灯7", 6, 180, 81, 166},
    {kModeList[6], Kind::ComboList, "", 12, 192, 66, 60},
    {kUpperLabel[6], Kind::Static, "灯光上限", 12, 210, 33, 8},
    {kLowerLabel[6], Kind::Static, "灯光下限", 48, 210, 33, 8},
    {kUpperSlider[6], Kind::Slider, "", 18, 222, 17, 90, style::kVertical},
    {kLowerSlider[6], Kind::Slider, "", 54, 222, 17, 90, style::kVertical},
    {kUpperValueList[6], Kind::ComboList, "", 9, 318, 36, 150},
    {kLowerValueList[6], Kind::ComboList, "", 48, 318, 36, 150},
    // Lamp 8.
    {kGroupBox[7], Kind::GroupBox, "灯8", 96, 180, 81, 166},
    {kModeList[7], Kind::ComboList, "", 102, 192, 66, 60},
    {kUpperLabel[7], Kind::Static, "灯光上限", 102, 210, 33, 8},
    {kLowerLabel[7], Kind::Static, "灯光下限", 138, 210, 33, 8},
    {kUpperSlider[7], Kind::Slider, "", 108, 222, 17, 90, style::kVertical},
    {kLowerSlider[7], Kind::Slider, "", 144, 222, 17, 90, style::kVertical},
    {kUpperValueList[7], Kind::ComboList, "", 99, 318, 36, 150},
    {kLowerValueList[7], Kind::ComboList, "", 138, 318, 36, 150},
    // Lamp 9.
    {kGroupBox[8], Kind::GroupBox, "灯9", 186, 180, 81, 166},
    {kModeList[8], Kind::ComboList, "", 192, 192, 66, 60},
    {kUpperLabel[8], Kind::Static, "灯光上限", 192, 210, 33, 8},
    {kLowerLabel[8], Kind::Static, "灯光下限", 228, 210, 33, 8},
    {kUpperSlider[8], Kind::Slider, "", 198, 222, 17, 90, style::kVertical},
    {kLowerSlider[8], Kind::Slider, "", 234, 222, 17, 90, style::kVertical},
    {kUpperValueList[8], Kind::ComboList, "", 189, 318, 36, 150},
    {kLowerValueList[8], Kind::ComboList, "", 228, 318, 36, 150},
    // Lamp 10.
    {kGroupBox[9], Kind::GroupBox, "灯10", 276, 180, 81, 166},
    {kModeList[9], Kind::ComboList, "", 282, 192, 66, 60},
    {kUpperLabel[9], Kind::Static, "灯光上限", 282, 210, 33, 8},
    {kLowerLabel[9], Kind::Static, "灯光下限", 318, 210, 33, 8},
    {kUpperSlider[9], Kind::Slider, "", 288, 222, 17, 90, style::kVertical},
    {kLowerSlider[9], Kind::Slider, "", 324, 222, 17, 90, style::kVertical},
    {kUpperValueList[9], Kind::ComboList, "", 279, 318, 36, 150},
    {kLowerValueList[9], Kind::ComboList, "", 318, 318, 36, 150},
    // Lamp 11.
    {kGroupBox[10], Kind::GroupBox, "灯11", 366, 180, 81, 166},
    {kModeList[10], Kind::ComboList, "", 372, 192, 66, 60},
    {kUpperLabel[10], Kind::Static, "灯光上限", 372, 210, 33, 8},
    {kLowerLabel[10], Kind::Static, "灯光下限", 408, 210, 33, 8},
    {kUpperSlider[10], Kind::Slider, "", 378, 222, 17, 90, style::kVertical},
    {kLowerSlider[10], Kind::Slider, "", 414, 222, 17, 90, style::kVertical},
    {kUpperValueList[10], Kind::ComboList, "", 369, 318, 36, 150},
    {kLowerValueList[10], Kind::ComboList, "", 408, 318, 36, 150},
    // Lamp 12.
    {kGroupBox[11], Kind::GroupBox, "灯12", 456, 180, 81, 166},
    {kModeList[11], Kind::ComboList, "", 462, 192, 66, 60},
    {kUpperLabel[11], Kind::Static, "灯光上限", 462, 210, 33, 8},
    {kLowerLabel[11], Kind::Static, "灯光下限", 498, 210, 33, 8},
    {kUpperSlider[11], Kind::Slider, "", 468, 222, 17, 90, style::kVertical},
    {kLowerSlider[11], Kind::Slider, "", 504, 222, 17, 90, style::kVertical},
    {kUpperValueList[11], Kind::ComboList, "", 459, 318, 36, 150},
    {kLowerValueList[11], Kind::ComboList, "", 498, 318, 36, 150},
};
}  // namespace

// The 540 by 350 size fits the twelfth frame, which ends at x 456 + 81 = 537, and the second row,
// which ends at y 180 + 166 = 346. The font is named here as Terminal at 9 points. Without kChild,
// this template is not a child page like the device-information page.
constexpr platform::DialogTemplate kDimmingDialogTemplate{
    .id = kDialogId,
    .caption = "调光设置",
    .cx = 540,
    .cy = 350,
    .fontName = "Terminal",
    .fontPoints = 9,
    .style = dlgstyle::kCaption | dlgstyle::kSysMenu | dlgstyle::kMinimizeBox,
    .controls = kDimmingDialogControls,
};

}  // namespace res
