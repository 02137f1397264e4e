/*
 * Applies a controller model's rules across the pages: it stores the model's name, then disables
 * what the model lacks. The three public entry points all call ApplyModel. They differ only in
 * which link's table is used and in whether the start-state controls are re-enabled first. A
 * light-only model gets one fixed set of disables; any other model gets the set bits of its
 * restriction mask for the link.
 */
#include "display/light_function.h"

#include "display/aircon_control.h"
#include "display/center_control.h"
#include "display/control_groups.h"
#include "display/models.h"
#include "platform/thread.h"
#include "res/dialogs/main_window.h"

LightFunction g_LightFunction;

namespace {

namespace mainw = res::main_window;

// Effect-light load and save on the main window.
void DisableEffectLightFiles() {
    SetEnabled(mainw::kDialogId, {mainw::kLoadEffectConfig, mainw::kSaveEffectConfig}, false);
}

}  // namespace

void LightFunction::DisableLightOnlyModel() {
    // Called inside ApplyModel's hand-over, so all four disables happen together on the GUI
    // thread.
    g_CenterControl.DisableCodeBoxes();
    DisableLightControls();
    g_AirConditionerControl.DisableAcControls();
    DisableSceneButtons();
}

// The two links' tables share their body: the name first, then the
// light-only set or the link's own restrictions, in one hand-over.
void LightFunction::ApplyModel(platform::Byte code, std::string* name, bool network, bool fromStart) {
    // An unknown code leaves *name unchanged.
    if (const char* model = ModelName(code)) *name = model;
    platform::RunOnGuiThread([&] {
        // Re-enabling first lets a connection to a fuller model undo what an earlier model
        // disabled; without fromStart those controls keep whatever state they had.
        if (fromStart) {
            EnableSceneButtons();
            EnableCheerBoo();
        }
        if (IsLightOnlyModel(code)) {
            DisableLightOnlyModel();
            // A light-only model skips the restriction mask entirely.
            return;
        }
        // Each set bit disables one feature group independently, so several can apply to one
        // model.
        const unsigned r = ModelRestrictions(code, network);
        if (r & restriction::kEffectLightFiles) DisableEffectLightFiles();
        if (r & restriction::kHideCentralPage) HideCentralPage();
        if (r & restriction::kHideSoundPage) HideSoundPage();
        if (r & restriction::kAcControls) g_AirConditionerControl.DisableAcControls();
        if (r & restriction::kCheerBoo) DisableCheerBoo();
        if (r & restriction::kBrightness) DisableBrightnessControls();
        if (r & restriction::kDimmingButton) DisableDimmingButton();
        if (r & restriction::kDimmingSmallModel) DisableDimmingControlsSmallModel();
        if (r & restriction::kDimmingFourLamp) DisableDimmingControlsFourLamp();
        if (r & restriction::kDimmingModel330) DisableDimmingControlsModel330();
    });
}

void LightFunction::ApplyModelCode(platform::Byte code, std::string* name) { ApplyModel(code, name, false, false); }

void LightFunction::ApplyModelCodeNetwork(platform::Byte code, std::string* name) { ApplyModel(code, name, true, false); }

void LightFunction::ApplyModelCodeFromStart(platform::Byte code, std::string* name, bool network) {
    ApplyModel(code, name, network, true);
}
