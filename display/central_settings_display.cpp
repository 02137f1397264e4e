/*
 * Sets the central page's settings controls from reported bytes, and disables or hides parts of
 * that page for models that lack them. The radio pairs and the infrared-frequency slider are
 * updated on the GUI thread. Out-of-range values leave the controls as they were.
 */
#include "display/central_settings_display.h"

#include "display/control_groups.h"
#include "display/pages.h"
#include "platform/thread.h"
#include "res/dialogs/central_page.h"

namespace {

using platform::Byte;
namespace central = res::central_page;

// A radio pair set from a 0/1 byte; other values leave both as they are.
void ShowRadioPair(Byte value, int checkedFor0, int checkedFor1) {
    // For example, 0 checks the first radio and clears the second, and 1 does the reverse; 2 or
    // more changes neither.
    if (value > 1) return;
    PageItem(central::kDialogId, checkedFor0).SetCheck(value == 0 ? 1 : 0);
    PageItem(central::kDialogId, checkedFor1).SetCheck(value == 1 ? 1 : 0);
}

}  // namespace

void CentralSettingsDisplay::ShowServiceCallMode(Byte mode) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mode, central::kCallResetOnly, central::kCallResetAndCall); });
}

void CentralSettingsDisplay::ShowAmpIrFrequency(Byte frequency) {
    // Only slider positions 0 to 16 are set; a larger frequency leaves the slider where it was.
    platform::RunOnGuiThread([&] { if (frequency <= 16) PageItem(central::kDialogId, central::kIrFreqSlider).SetPos(frequency); });
}

void CentralSettingsDisplay::ShowLightUplinkMask(Byte mask) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mask, central::kLightUplinkOpen, central::kLightUplinkMask); });
}

void CentralSettingsDisplay::ShowAcUplinkMask(Byte mask) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mask, central::kAcUplinkOpen, central::kAcUplinkMask); });
}

namespace {
void CheerBoo(bool enable) {
    // The two lists, their labels and the settings button are enabled or disabled together as one
    // group.
    SetEnabled(central::kDialogId,
               {central::kCheerList, central::kBooList, central::kCheerBooSettings, central::kCheerLabel,
                central::kBooLabel},
               enable);
}
}  // namespace

void CentralSettingsDisplay::DisableCheerBoo() { CheerBoo(false); }
void CentralSettingsDisplay::EnableCheerBoo() { CheerBoo(true); }

void CentralSettingsDisplay::HideCentralPage() { HidePage(central::kDialogId); }
