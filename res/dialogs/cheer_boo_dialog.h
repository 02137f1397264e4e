// The cheer and boo dialog: the cheer (mode 7) and boo (mode 8) step
// sequences, edited like the sound-control page's modes.
#pragma once
#include "platform/dialog_template.h"
#include "res/dialogs/sound_page.h"

namespace res {

// Built with kDialogId below; the 152 in the trailing comment is that value.
extern const platform::DialogTemplate kCheerBooDialogTemplate;  // dialog 152

namespace cheer_boo_dialog {

// The template's .id is set from this constant, so the template and this id stay the same number.
inline constexpr int kDialogId = 152;
// This has the same value as company_page::kAppIcon, so both refer to 172.
inline constexpr int kIcon = 172;  // the window's icon

// The twin of the sound-control page: the same ids for the same controls.
using sound_page::kModeList;
using sound_page::kStepList;
using sound_page::kTotalStepsList;
using sound_page::kTest;
using sound_page::kFullColourModeSlider;
using sound_page::kFullColourModeList;
using sound_page::kFullColourSpeedSlider;
using sound_page::kFullColourSpeedList;
using sound_page::kFullColourBrightnessSlider;
using sound_page::kFullColourBrightnessList;
using sound_page::kLamp1Slider;
using sound_page::kLamp2Slider;
using sound_page::kLamp3Slider;
using sound_page::kLamp4Slider;
using sound_page::kLamp5Slider;
using sound_page::kLamp6Slider;
using sound_page::kLamp7Slider;
using sound_page::kLamp8Slider;
using sound_page::kLamp9Slider;
using sound_page::kLamp10Slider;
using sound_page::kLamp11Slider;
using sound_page::kLamp12Slider;
using sound_page::kLed1RedSlider;
using sound_page::kLed1GreenSlider;
using sound_page::kLed1BlueSlider;
using sound_page::kLed2RedSlider;
using sound_page::kLed2GreenSlider;
using sound_page::kLed2BlueSlider;
using sound_page::kLed3RedSlider;
using sound_page::kLed3GreenSlider;
using sound_page::kLed3BlueSlider;
using sound_page::kLed4RedSlider;
using sound_page::kLed4GreenSlider;
using sound_page::kLed4BlueSlider;
using sound_page::kLed5RedSlider;
using sound_page::kLed5GreenSlider;
using sound_page::kLed5BlueSlider;
using sound_page::kLamp1OnOff;
using sound_page::kLamp2OnOff;
using sound_page::kLamp3OnOff;
using sound_page::kLamp4OnOff;
using sound_page::kLamp5OnOff;
using sound_page::kLamp6OnOff;
using sound_page::kLamp7OnOff;
using sound_page::kLamp8OnOff;
using sound_page::kLamp9OnOff;
using sound_page::kLamp10OnOff;
using sound_page::kLamp11OnOff;
using sound_page::kLamp12OnOff;
using sound_page::kLed1RedOnOff;
using sound_page::kLed1GreenOnOff;
using sound_page::kLed1BlueOnOff;
using sound_page::kLed2RedOnOff;
using sound_page::kLed2GreenOnOff;
using sound_page::kLed2BlueOnOff;
using sound_page::kLed3RedOnOff;
using sound_page::kLed3GreenOnOff;
using sound_page::kLed3BlueOnOff;
using sound_page::kLed4RedOnOff;
using sound_page::kLed4GreenOnOff;
using sound_page::kLed4BlueOnOff;
using sound_page::kLed5RedOnOff;
using sound_page::kLed5GreenOnOff;
using sound_page::kLed5BlueOnOff;
using sound_page::kLamp1Value;
using sound_page::kLamp2Value;
using sound_page::kLamp3Value;
using sound_page::kLamp4Value;
using sound_page::kLamp5Value;
using sound_page::kLamp6Value;
using sound_page::kLamp7Value;
using sound_page::kLamp8Value;
using sound_page::kLamp9Value;
using sound_page::kLamp10Value;
using sound_page::kLamp11Value;
using sound_page::kLamp12Value;
using sound_page::kLed1RedValue;
using sound_page::kLed1GreenValue;
using sound_page::kLed1BlueValue;
using sound_page::kLed2RedValue;
using sound_page::kLed2GreenValue;
using sound_page::kLed2BlueValue;
using sound_page::kLed3RedValue;
using sound_page::kLed3GreenValue;
using sound_page::kLed3BlueValue;
using sound_page::kLed4RedValue;
using sound_page::kLed4GreenValue;
using sound_page::kLed4BlueValue;
using sound_page::kLed5RedValue;
using sound_page::kLed5GreenValue;
using sound_page::kLed5BlueValue;
using sound_page::kLampSlider;
using sound_page::kLedSlider;
using sound_page::kLampOnOff;
using sound_page::kLedOnOff;
using sound_page::kLampValue;
using sound_page::kLedValue;

// Its own controls.
inline constexpr int kLoopCountList = 1387;  // "1".."10"
// This id and the two after it, like kLoopCountList above, share one dialog with the sound_page
// ids imported above, so each must differ from all of those; a repeated id would make a lookup by
// id ambiguous. kLoopCountList's 1387 is also central_page::kCodeGroupList, but that one belongs
// to dialog 132, not this one.
inline constexpr int kDurationSlider = 1098;  // 0..5000 ms
// The edit box just right of the duration slider on the top row: the slider ends at x 476 and this
// starts at 478.
inline constexpr int kDurationEdit = 1807;
// The only control inside the "效果灯模式" group box, at the right end of the full-colour row.
inline constexpr int kEffectLightSettings = 1601;  // "效果灯设置"

}  // namespace cheer_boo_dialog
}  // namespace res
