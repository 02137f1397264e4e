#include "display/scene_editor_display.h"

#include <span>

#include "display/control_groups.h"
#include "display/pages.h"
#include "link/com_link.h"
#include "platform/thread.h"
#include "res/dialogs/scene_editor.h"

namespace {

// The moment lamps 1 and 2 each get before the rest of the switches follow.
constexpr std::uint32_t kFirstLampsPauseMs = 20;

using platform::Byte;
namespace editor = res::scene_editor;

constexpr int kLamps = 12;
constexpr int kLedChannels = 15;
constexpr Byte kSwitchFirst = 10;  // 10 on, 11 off, 12 not controlled: list items 0..2
constexpr Byte kSwitchLast = 12;
constexpr int kLevelMax = 100;

platform::Control Editor(int id) { return PageItem(editor::kDialogId, id); }

// Switch list n (lamps 1..12, then LED1 red .. LED5 blue); false when the
// byte is no switch value and the list was left alone.
bool ShowSwitch(int n, Byte value) {
    if (value < kSwitchFirst || value > kSwitchLast) return false;
    const int id = n < kLamps ? editor::kLampSwitch[n] : editor::kLedSwitch[n - kLamps];
    Editor(id).SetCurSel(value - kSwitchFirst);
    return true;
}

// The level layouts of the models: lamps whose switch list is enabled (the
// others disabled), lamps with a dimmer, and whether the level controls of
// the lamps without one are disabled or left as they are.
struct LevelLayout {
    int switchedLamps;
    int dimmers;
    bool disableOtherLevels;
};

void ShowLevels(const LevelLayout& layout, const Byte* levels) {
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < kLamps; ++lamp) {
            Editor(editor::kLampSwitch[lamp]).Enable(lamp < layout.switchedLamps);
            if (lamp < layout.dimmers || layout.disableOtherLevels) {
                Editor(editor::kLampSlider[lamp]).Enable(lamp < layout.dimmers);
                Editor(editor::kLampLevel[lamp]).Enable(lamp < layout.dimmers);
            }
        }
        for (int lamp = 0; lamp < kLamps; ++lamp)
            Editor(editor::kLampSlider[lamp]).SetPos(lamp < layout.dimmers ? kLevelMax - levels[lamp] : 0);
        for (int ch = 0; ch < kLedChannels; ++ch)
            Editor(editor::kLedSlider[ch]).SetPos(kLevelMax - levels[kLamps + ch]);
    });
}

}  // namespace

void SceneEditorDisplay::ApplySixLampLayout(const Byte* /*levels*/) {
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < 12; ++lamp)
            PageItem(editor::kDialogId, editor::kLampSwitch[lamp]).Enable(lamp < 6);
        SetEnabled(editor::kDialogId, editor::kLampLevel, false);
        SetEnabled(editor::kDialogId, std::span<const int>(editor::kLampSlider, 6), false);
    });
}

void SceneEditorDisplay::DisableBrightnessControls() {
    platform::RunOnGuiThread([&] {
        constexpr int d = editor::kDialogId;
        SetEnabled(d, editor::kLedSwitch, false);
        SetEnabled(d, editor::kLedSlider, false);
        SetEnabled(d, editor::kLedLevel, false);
        SetEnabled(d, editor::kLedGroup, false);
        // Global brightness; the switch-mode radios stay as they are.
        SetEnabled(d,
                   {editor::kGlobalGroup, editor::kGlobalBrightnessLabel, editor::kGlobalBrightnessSlider,
                    editor::kGlobalBrightnessList, editor::kBrightnessModeLabel, editor::kBrightnessModeFixed,
                    editor::kBrightnessModeInherit},
                   false);
        // Gradient.
        SetEnabled(d,
                   {editor::kGradientGroup, editor::kGradientModeLabel, editor::kGradientSpeedLabel,
                    editor::kGradientUpperLabel, editor::kGradientLowerLabel, editor::kGradientChannelsLabel,
                    editor::kGradientModeList, editor::kGradientSpeedList, editor::kGradientUpperSlider,
                    editor::kGradientUpperList, editor::kGradientLowerSlider, editor::kGradientLowerList,
                    editor::kGradientTest},
                   false);
        SetEnabled(d, editor::kGradientLedGroup, false);
        SetEnabled(d, editor::kGradientChannel, false);
        // Full colour, bass, microphone shake (not its interval), effect light.
        SetEnabled(d,
                   {editor::kFullColourGroup, editor::kFullColourModeLabel, editor::kFullColourSpeedLabel,
                    editor::kFullColourBrightnessLabel, editor::kFullColourModeSlider, editor::kFullColourModeList,
                    editor::kFullColourSpeedSlider, editor::kFullColourSpeedList, editor::kFullColourBrightnessSlider,
                    editor::kFullColourBrightnessList, editor::kBassGroup, editor::kBassModeLabel,
                    editor::kBassModeList, editor::kMicShakeGroup, editor::kMicShakeModeLabel,
                    editor::kMicShakeModeList, editor::kEffectLightGroup, editor::kEffectLightModeLabel,
                    editor::kEffectLightModeList, editor::kEffectLightScenes},
                   false);
    });
}

bool SceneEditorDisplay::ShowLampSwitches(const Byte* switches) {
    // Lamps 1 and 2 each get a moment of their own before the rest follow.
    for (int n = 0; n < 2; ++n) {
        bool shown = false;
        platform::RunOnGuiThread([&] { shown = ShowSwitch(n, switches[n]); });
        if (shown && !SleepOrEndParse(kFirstLampsPauseMs)) return false;
    }
    platform::RunOnGuiThread([&] {
        for (int n = 2; n < kLamps + kLedChannels; ++n) ShowSwitch(n, switches[n]);
    });
    return true;
}

void SceneEditorDisplay::ShowLampLevels12(const Byte* levels) { ShowLevels({12, 6, false}, levels); }
void SceneEditorDisplay::ShowLampLevels10(const Byte* levels) { ShowLevels({10, 6, false}, levels); }
void SceneEditorDisplay::ShowLampLevels8(const Byte* levels) { ShowLevels({8, 4, true}, levels); }
void SceneEditorDisplay::ShowLampLevels8Dim2(const Byte* levels) { ShowLevels({8, 2, true}, levels); }

void SceneEditorDisplay::ShowBrightnessMode(Byte mode) {
    platform::RunOnGuiThread([&] {
        Editor(editor::kBrightnessModeFixed).SetCheck(mode != 0 ? 1 : 0);
        Editor(editor::kBrightnessModeInherit).SetCheck(mode == 0 ? 1 : 0);
    });
}

// The editor writes only 0 and 1; any other byte leaves the pair as it is.
void SceneEditorDisplay::ShowSwitchMode(Byte mode) {
    if (mode > 1) return;
    platform::RunOnGuiThread([&] {
        Editor(editor::kSwitchModeFixed).SetCheck(mode == 1 ? 1 : 0);
        Editor(editor::kSwitchModeSwitch).SetCheck(mode == 0 ? 1 : 0);
    });
}

void SceneEditorDisplay::ShowGlobalBrightness(Byte level) {
    platform::RunOnGuiThread([&] { Editor(editor::kGlobalBrightnessSlider).SetPos(level); });
}

// Bits 7..0 of the first byte, then bits 7..1 of the second, one channel
// button each; bit 0 of the second byte is no channel.
void SceneEditorDisplay::ShowGradientChannelMask(const Byte* mask) {
    platform::RunOnGuiThread([&] {
        for (int ch = 0; ch < kLedChannels; ++ch) {
            const bool on = (mask[ch / 8] >> (7 - ch % 8)) & 1;
            Editor(editor::kGradientChannel[ch]).SetText(on ? "开" : "关");
        }
    });
}
