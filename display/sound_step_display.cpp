#include "display/sound_step_display.h"

#include "display/control_groups.h"
#include "display/models.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "res/dialogs/cheer_boo_dialog.h"
#include "res/dialogs/sound_page.h"

namespace {

// How long the mode list stays disabled on its own before the rest follows.
constexpr std::uint32_t kModeListFirstMs = 100;

using platform::Byte;
namespace sound = res::sound_page;
namespace cheer = res::cheer_boo_dialog;

constexpr Byte kNotControlled = 0xAC;
constexpr int kLevelSliderMax = 100;
constexpr int kLedChannels = 15;
constexpr int kFirstLedByte = 12;  // of the 27 level bytes

// Lamp channels 1..12 of the sound-control page and its cheer and boo twin.
void SetLampChannel(int dialogId, int lamp, bool enable) {
    SetEnabled(dialogId, {sound::kLampValue[lamp], sound::kLampSlider[lamp], sound::kLampOnOff[lamp]}, enable);
}

// The step editor of the sound-control page, apart from the lamp channels;
// the total-steps list too, so that no total goes out before a step answer.
void SetStepEditor(bool enable) {
    SetEnabled(sound::kDialogId,
               {sound::kModeList, sound::kStepList, sound::kTotalStepsList, sound::kExecSingleStep, sound::kExecAll,
                sound::kExecDoubleStep, sound::kEffectLightSoundSettings, sound::kTest},
               enable);
    SetEnabled(sound::kDialogId, sound::kLedSlider, enable);
    SetEnabled(sound::kDialogId, sound::kLedOnOff, enable);
    SetEnabled(sound::kDialogId, sound::kLedValue, enable);
    SetEnabled(sound::kDialogId,
               {sound::kFullColourModeSlider, sound::kFullColourSpeedSlider, sound::kFullColourBrightnessSlider,
                sound::kFullColourModeList, sound::kFullColourSpeedList, sound::kFullColourBrightnessList,
                sound::kDurationSlider, sound::kDurationEdit},
               enable);
}

}  // namespace

void SoundStepDisplay::EnableLightControls() {
    platform::RunOnGuiThread([&] {
        const int k = SoundLampCount(g_DeviceType.load());
        if (k >= 0) {
            for (int dialogId : {sound::kDialogId, cheer::kDialogId})
                for (int lamp = 0; lamp < 12; ++lamp) SetLampChannel(dialogId, lamp, lamp < k);
        }
        SetStepEditor(true);
    });
}

bool SoundStepDisplay::DisableLightControls() {
    // The mode list goes first so no mode change starts while the rest follows.
    platform::RunOnGuiThread([] { PageItem(sound::kDialogId, sound::kModeList).Enable(false); });
    if (!SleepOrEndParse(kModeListFirstMs)) return false;
    platform::RunOnGuiThread([] {
        SetStepEditor(false);
        for (int lamp = 0; lamp < 12; ++lamp) SetLampChannel(sound::kDialogId, lamp, false);
    });
    return true;
}

void SoundStepDisplay::ShowLevelOrOff(Byte level, platform::Control slider, platform::Control list) {
    platform::RunOnGuiThread([&] {
        const bool off = level == kNotControlled;
        list.SetCurSel(off ? 1 : 0);
        slider.SetPos(off ? kLevelSliderMax : kLevelSliderMax - level);
        slider.Enable(!off);
    });
}

// Lamps 1..k of the connected model, then the 15 LED channels; lamps 7..12
// are never shown.
void SoundStepDisplay::ShowStepLevels(int dialogId, const Byte* levels) {
    const int lamps = SoundLampCount(g_DeviceType.load());
    for (int i = 0; i < lamps; ++i)
        ShowLevelOrOff(levels[i], PageItem(dialogId, sound::kLampSlider[i]), PageItem(dialogId, sound::kLampOnOff[i]));
    for (int i = 0; i < kLedChannels; ++i)
        ShowLevelOrOff(levels[kFirstLedByte + i], PageItem(dialogId, sound::kLedSlider[i]),
                       PageItem(dialogId, sound::kLedOnOff[i]));
}

void SoundStepDisplay::ShowSoundLevels(const Byte* levels) {
    platform::RunOnGuiThread([&] { ShowStepLevels(sound::kDialogId, levels); });
}

void SoundStepDisplay::ShowCheerLevels(const Byte* levels) {
    platform::RunOnGuiThread([&] { ShowStepLevels(cheer::kDialogId, levels); });
}

void SoundStepDisplay::HideSoundPage() { HidePage(sound::kDialogId); }
