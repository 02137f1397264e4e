#include "sound/cheer_boo_dialog.h"

#include "display/light_function.h"
#include "res/dialogs/cheer_boo_dialog.h"

int g_CheerBooDuration = 0;
std::string g_CheerBooDurationText;

namespace {

namespace ids = res::cheer_boo_dialog;
constexpr int kAnswerDelayMs = 300;

StepEditorSpec CheerBooSpec() {
    StepEditorSpec spec;
    spec.dialogId = ids::kDialogId;
    spec.modeItems = {"喝彩", "倒彩"};
    spec.firstMode = 7;
    spec.durationSlider = ids::kDurationSlider;
    spec.durationEdit = ids::kDurationEdit;
    spec.loopCountList = ids::kLoopCountList;
    spec.icon = ids::kIcon;
    spec.modeReadsStepOne = true;
    spec.stepReadInRecord = true;
    spec.waitsForItsAnswer = true;
    spec.answerDelayMs = kAnswerDelayMs;
    spec.showLevels = &LightFunction::ShowCheerLevels;
    spec.duration = &g_CheerBooDuration;
    spec.durationText = &g_CheerBooDurationText;
    return spec;
}

}  // namespace

Dialog10::Dialog10() : StepEditorPage(res::kCheerBooDialogTemplate, CheerBooSpec()) {}
