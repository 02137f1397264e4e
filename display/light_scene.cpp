// Light-settings display of the scene records: the scene editor's switch
// lists, level layouts, modes and gradient channels, and the dimming
// dialog's modes and limits.
#include <span>

#include "display/light_function.h"
#include "display/pages.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "res/dialogs/dimming_dialog.h"
#include "res/dialogs/scene_editor.h"

namespace {

using platform::Byte;
namespace editor = res::scene_editor;
namespace dimming = res::dimming_dialog;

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

void ShowLimits(std::span<const int, kLamps> sliders, const Byte* limits) {
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < kLamps; ++lamp)
            PageItem(dimming::kDialogId, sliders[lamp]).SetPos(kLevelMax - limits[lamp]);
    });
}

}  // namespace

void LightFunction::ShowLampSwitches(const Byte* switches) {
    // Lamps 1 and 2 each get a moment of their own before the rest follow.
    for (int n = 0; n < 2; ++n) {
        bool shown = false;
        platform::RunOnGuiThread([&] { shown = ShowSwitch(n, switches[n]); });
        if (shown) platform::Sleep(20);
    }
    platform::RunOnGuiThread([&] {
        for (int n = 2; n < kLamps + kLedChannels; ++n) ShowSwitch(n, switches[n]);
    });
}

void LightFunction::ShowLampLevels12(const Byte* levels) { ShowLevels({12, 6, false}, levels); }
void LightFunction::ShowLampLevels10(const Byte* levels) { ShowLevels({10, 6, false}, levels); }
void LightFunction::ShowLampLevels8(const Byte* levels) { ShowLevels({8, 4, true}, levels); }
void LightFunction::ShowLampLevels8Dim2(const Byte* levels) { ShowLevels({8, 2, true}, levels); }

void LightFunction::ShowBrightnessMode(Byte mode) {
    platform::RunOnGuiThread([&] {
        Editor(editor::kBrightnessModeFixed).SetCheck(mode != 0 ? 1 : 0);
        Editor(editor::kBrightnessModeInherit).SetCheck(mode == 0 ? 1 : 0);
    });
}

// The editor writes only 0 and 1; any other byte leaves the pair as it is.
void LightFunction::ShowSwitchMode(Byte mode) {
    if (mode > 1) return;
    platform::RunOnGuiThread([&] {
        Editor(editor::kSwitchModeFixed).SetCheck(mode == 1 ? 1 : 0);
        Editor(editor::kSwitchModeSwitch).SetCheck(mode == 0 ? 1 : 0);
    });
}

void LightFunction::ShowGlobalBrightness(Byte level) {
    platform::RunOnGuiThread([&] { Editor(editor::kGlobalBrightnessSlider).SetPos(level); });
}

// Bits 7..0 of the first byte, then bits 7..1 of the second, one channel
// button each; bit 0 of the second byte is no channel.
void LightFunction::ShowGradientChannelMask(const Byte* mask) {
    platform::RunOnGuiThread([&] {
        for (int ch = 0; ch < kLedChannels; ++ch) {
            const bool on = (mask[ch / 8] >> (7 - ch % 8)) & 1;
            Editor(editor::kGradientChannel[ch]).SetText(on ? "开" : "关");
        }
    });
}

// 10 and 11 select the first two items; lamp 6 also shows 12 as its second
// item; other values leave a list alone.
void LightFunction::ShowDimmingModes(const Byte* modes) {
    constexpr int kLamp6 = 5;
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < kLamps; ++lamp) {
            int item = -1;
            if (modes[lamp] == 10) item = 0;
            if (modes[lamp] == 11 || (lamp == kLamp6 && modes[lamp] == 12)) item = 1;
            if (item >= 0) PageItem(dimming::kDialogId, dimming::kModeList[lamp]).SetCurSel(item);
        }
    });
}

void LightFunction::ShowDimmingLevelsA(const Byte* limits) { ShowLimits(dimming::kLowerSlider, limits); }
void LightFunction::ShowDimmingLevelsB(const Byte* limits) { ShowLimits(dimming::kUpperSlider, limits); }
