/*
 * Builds the sound-control page as a step editor over modes 1 to 6, with execution radios and no
 * loop-count list, and registers it under its name as a fresh page.
 */
#include "sound/sound_page.h"

#include "display/pages.h"
#include "display/light_function.h"
#include "protocol/string_control.h"
#include "res/dialogs/sound_page.h"

int g_SoundDuration = 0;
std::string g_SoundDurationText;

namespace {

namespace ids = res::sound_page;
constexpr int kModes = 6;

// "1" .. "6".
std::vector<std::string> ModeItems() {
    std::vector<std::string> items;
    // Entry i shows mode i + 1, which matches firstMode 1: SelectedMode adds 1 back to the list
    // index.
    for (int mode = 1; mode <= kModes; ++mode) items.push_back(g_StringControl.NumberToDigits(mode));
    return items;
}

StepEditorSetup SoundPageSetup() {
    return {.dialogId = ids::kDialogId, .modeItems = ModeItems(), .firstMode = 1,
            .durationSlider = ids::kDurationSlider, .durationEdit = ids::kDurationEdit, .executionRadios = true,
            .readsStepOneBeyondTotal = true,
            .showLevels = &LightFunction::ShowSoundLevels,
            .duration = &g_SoundDuration, .durationText = &g_SoundDurationText};
}

}  // namespace

Dialog3::Dialog3() : StepEditorPage(res::kSoundPageTemplate, SoundPageSetup()) { RegisterFreshPage("sound page", *this); }
