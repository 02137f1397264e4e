#include "sound/sound_page.h"

#include "display/light_function.h"
#include "protocol/string_control.h"
#include "res/dialogs/sound_page.h"

int g_SoundDuration = 0;
std::string g_SoundDurationText;

namespace {

namespace ids = res::sound_page;
constexpr int kModes = 6;

StepEditorSpec SoundPageSpec() {
    StepEditorSpec spec;
    spec.dialogId = ids::kDialogId;
    for (int mode = 1; mode <= kModes; ++mode) spec.modeItems.push_back(g_StringControl.NumberToDigits(mode));
    spec.firstMode = 1;
    spec.durationSlider = ids::kDurationSlider;
    spec.durationEdit = ids::kDurationEdit;
    spec.executionRadios = true;
    spec.readsStepOneBeyondTotal = true;
    spec.showLevels = &LightFunction::ShowSoundLevels;
    spec.duration = &g_SoundDuration;
    spec.durationText = &g_SoundDurationText;
    return spec;
}

}  // namespace

Dialog3::Dialog3() : StepEditorPage(res::kSoundPageTemplate, SoundPageSpec()) {}
