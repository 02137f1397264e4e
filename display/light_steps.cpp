// The light-settings display of the step editors: the sound-control and
// cheer and boo levels, and the moving-head channel values and page markers.
#include <string>

#include "display/light_function.h"
#include "display/pages.h"
#include "display/models.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "res/dialogs/cheer_boo_dialog.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/moving_head_sound_dialog.h"
#include "res/dialogs/sound_page.h"

namespace {

using platform::Byte;
namespace sound = res::sound_page;
namespace cheer = res::cheer_boo_dialog;
namespace mhscene = res::moving_head_scene_dialog;
namespace mhsound = res::moving_head_sound_dialog;

// A level byte equal to this is shown as not controlled: its list takes item 1 and its slider is
// disabled.
constexpr Byte kNotControlled = 0xAC;
// The sliders run upside down, so level 30 is drawn at position 70.
constexpr int kLevelSliderMax = 100;
// The channel sliders are inverted too: value 200 sits at position 55, and 255 sits at 0.
constexpr int kChannelSliderMax = 255;
constexpr int kLedChannels = 15;
// The lamp levels take bytes 0..11 and the 15 LED channels take bytes 12..26.
constexpr int kFirstLedByte = 12;  // of the 27 level bytes
constexpr int kMovingHeadChannels = 20;
constexpr int kPages = 10;

// Lamps 1..k of the connected model, then the 15 LED channels; lamps 7..12
// are never shown.
void ShowStepLevels(LightFunction& lf, int dialogId, const Byte* levels) {
    // The lamp count is read once from the model code. A model with no count returns -1, so the
    // loop is skipped and its lamp controls stay as they were.
    const int lamps = SoundLampCount(g_DeviceType.load());
    for (int i = 0; i < lamps; ++i)
        lf.ShowLevelOrOff(levels[i], PageItem(dialogId, sound::kLampSlider[i]), PageItem(dialogId, sound::kLampOnOff[i]));
    // The LED channels are drawn for every model, whatever its lamp count.
    for (int i = 0; i < kLedChannels; ++i)
        lf.ShowLevelOrOff(levels[kFirstLedByte + i], PageItem(dialogId, sound::kLedSlider[i]),
                          PageItem(dialogId, sound::kLedOnOff[i]));
}

// The two moving-head dialogs share the ids of their channel controls.
void ShowChannelValues(int dialogId, const Byte* values) {
    for (int i = 0; i < kMovingHeadChannels; ++i) {
        // The edit box shows the raw decimal value beside the inverted slider position.
        PageItem(dialogId, res::moving_head::kChannelSlider[i]).SetPos(kChannelSliderMax - values[i]);
        PageItem(dialogId, res::moving_head::kChannelEdit[i]).SetText(std::to_string(values[i]));
    }
}

void ShowChannelPage(int dialogId, int page) {
    // Only the marker equal to page is shown; a page outside 1..10 hides all ten.
    for (int p = 1; p <= kPages; ++p) PageItem(dialogId, res::moving_head::kPageMarker[p - 1]).Show(p == page);
}

}  // namespace

void LightFunction::ShowLevelOrOff(Byte level, platform::Control slider, platform::Control list) {
    platform::RunOnGuiThread([&] {
        // For example, 0xAC gives list item 1, slider 100, disabled; level 40 gives item 0, slider
        // 60, enabled.
        const bool off = level == kNotControlled;
        list.SetCurSel(off ? 1 : 0);
        slider.SetPos(off ? kLevelSliderMax : kLevelSliderMax - level);
        slider.Enable(!off);
    });
}

// The sound page and the cheer dialog use the same sound:: control ids, so only the dialog id
// differs between the two calls.
void LightFunction::ShowSoundLevels(const Byte* levels) {
    platform::RunOnGuiThread([&] { ShowStepLevels(*this, sound::kDialogId, levels); });
}

void LightFunction::ShowCheerLevels(const Byte* levels) {
    platform::RunOnGuiThread([&] { ShowStepLevels(*this, cheer::kDialogId, levels); });
}

void LightFunction::ShowSceneChannelValues(const Byte* values) {
    platform::RunOnGuiThread([&] { ShowChannelValues(mhscene::kDialogId, values); });
}

void LightFunction::ShowSoundChannelValues(const Byte* values) {
    platform::RunOnGuiThread([&] { ShowChannelValues(mhsound::kDialogId, values); });
}

void LightFunction::ShowSceneChannelPage(int page) {
    platform::RunOnGuiThread([&] { ShowChannelPage(mhscene::kDialogId, page); });
}

void LightFunction::ShowSoundChannelPage(int page) {
    platform::RunOnGuiThread([&] { ShowChannelPage(mhsound::kDialogId, page); });
}

