/*
 * Updates the dimming dialog: the mode list and the two limit sliders of each of twelve lamps. It
 * also disables the lamps that a model lacks. Every method hands its work to the GUI thread. The
 * values come as twelve-byte arrays, one byte per lamp in lamp order.
 */
#include "display/dimming_display.h"

#include <span>

#include "display/control_groups.h"
#include "display/pages.h"
#include "platform/thread.h"
#include "res/dialogs/dimming_dialog.h"

namespace {

using platform::Byte;
namespace dimming = res::dimming_dialog;

constexpr int kLamps = 12;
constexpr int kLevelMax = 100;

// Every control of dimming lamp n (1..12).
void DisableDimmingLamp(int lamp) {
    // Lamps are numbered from 1, while the control arrays are indexed from 0.
    const int i = lamp - 1;
    SetEnabled(dimming::kDialogId,
               {dimming::kGroupBox[i], dimming::kModeList[i], dimming::kUpperSlider[i], dimming::kUpperValueList[i],
                dimming::kLowerSlider[i], dimming::kLowerValueList[i], dimming::kUpperLabel[i],
                dimming::kLowerLabel[i]},
               false);
}

void ShowLimits(std::span<const int, kLamps> sliders, const Byte* limits) {
    platform::RunOnGuiThread([&] {
        // The sliders run inverted: a limit of 30 puts the slider at 70, and a limit of 100 puts
        // it at 0.
        for (int lamp = 0; lamp < kLamps; ++lamp)
            PageItem(dimming::kDialogId, sliders[lamp]).SetPos(kLevelMax - limits[lamp]);
    });
}

}  // namespace

void DimmingDisplay::DisableDimmingControlsSmallModel() {
    platform::RunOnGuiThread([&] { for (int lamp = 1; lamp <= 6; ++lamp) DisableDimmingLamp(lamp); });
}

void DimmingDisplay::DisableDimmingControlsFourLamp() {
    // Lamps 1, 2 and 7 to 12 stay usable.
    platform::RunOnGuiThread([&] { for (int lamp = 3; lamp <= 6; ++lamp) DisableDimmingLamp(lamp); });
}

void DimmingDisplay::DisableDimmingControlsModel330() {
    // Lamps 1 to 4 and 7 to 10 stay usable.
    platform::RunOnGuiThread([&] { for (int lamp : {5, 6, 11, 12}) DisableDimmingLamp(lamp); });
}

// 10 and 11 select the first two items; lamp 6 also shows 12 as its second
// item; other values leave a list alone.
void DimmingDisplay::ShowDimmingModes(const Byte* modes) {
    constexpr int kLamp6 = 5;
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < kLamps; ++lamp) {
            int item = -1;
            if (modes[lamp] == 10) item = 0;
            // Mode 12 selects item 1 only on lamp 6; on lamp 3, for example, it selects nothing
            // and the list keeps its item.
            if (modes[lamp] == 11 || (lamp == kLamp6 && modes[lamp] == 12)) item = 1;
            if (item >= 0) PageItem(dimming::kDialogId, dimming::kModeList[lamp]).SetCurSel(item);
        }
    });
}

// Set A goes to the lower-limit sliders and set B to the upper-limit sliders.
void DimmingDisplay::ShowDimmingLevelsA(const Byte* limits) { ShowLimits(dimming::kLowerSlider, limits); }
void DimmingDisplay::ShowDimmingLevelsB(const Byte* limits) { ShowLimits(dimming::kUpperSlider, limits); }
