/*
 * Builds the cheer and boo dialog as a step editor. Mode list entries 0 and 1 stand for modes 7
 * and 8, since SelectedMode adds firstMode. Its duration is kept in the two globals below.
 */
#include "sound/cheer_boo_dialog.h"

#include "display/light_function.h"
#include "res/dialogs/cheer_boo_dialog.h"

int g_CheerBooDuration = 0;
std::string g_CheerBooDurationText;

namespace {

namespace ids = res::cheer_boo_dialog;
constexpr int kAnswerDelayMs = 300;

StepEditorSetup CheerBooSetup() {
    // A mode change reads step 1. A step change goes out as the held record turned into a read.
    // The reply parser sleeps the 300 ms delay before it shows an answer.
    return {.dialogId = ids::kDialogId, .modeItems = {"喝彩", "倒彩"}, .firstMode = 7,
            .durationSlider = ids::kDurationSlider, .durationEdit = ids::kDurationEdit,
            .loopCountList = ids::kLoopCountList, .icon = ids::kIcon,
            .modeReadsStepOne = true, .stepReadInRecord = true, .waitsForItsAnswer = true,
            .answerDelayMs = kAnswerDelayMs,
            .showLevels = &LightFunction::ShowCheerLevels,
            .duration = &g_CheerBooDuration, .durationText = &g_CheerBooDurationText};
}

}  // namespace

Dialog10::Dialog10() : StepEditorPage(res::kCheerBooDialogTemplate, CheerBooSetup()) {}
