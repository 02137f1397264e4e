#include "display/light_function.h"

#include <initializer_list>
#include <span>

#include "platform/clock.h"
#include "platform/thread.h"
#include "display/aircon_control.h"
#include "display/center_control.h"
#include "link/link_state.h"
#include "display/models.h"
#include "display/pages.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/cheer_boo_dialog.h"
#include "res/dialogs/dimming_dialog.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/moving_head_sound_dialog.h"
#include "res/dialogs/scene_editor.h"
#include "res/dialogs/scene_page.h"
#include "res/dialogs/sound_page.h"

LightFunction g_LightFunction;

namespace {

using platform::Byte;
namespace mainw = res::main_window;
namespace scenes = res::scene_page;
namespace sound = res::sound_page;
namespace cheer = res::cheer_boo_dialog;
namespace central = res::central_page;
namespace dimming = res::dimming_dialog;
namespace editor = res::scene_editor;
namespace mhscene = res::moving_head_scene_dialog;
namespace mhsound = res::moving_head_sound_dialog;

// Every call goes through the page registry, so a closed page (or a closed
// modal dialog) takes the call as a no-op.
void SetEnabled(int dialogId, std::span<const int> ids, bool enable) {
    for (int id : ids)
        if (id != platform::kNoId) PageItem(dialogId, id).Enable(enable);
}
void SetEnabled(int dialogId, std::initializer_list<int> ids, bool enable) {
    SetEnabled(dialogId, std::span<const int>(ids.begin(), ids.size()), enable);
}

void HidePage(int dialogId) {
    if (platform::Dialog* page = FindPage(dialogId)) page->ShowWindow(false);
}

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

// Every control of dimming lamp n (1..12).
void DisableDimmingLamp(int lamp) {
    const int i = lamp - 1;
    SetEnabled(dimming::kDialogId,
               {dimming::kGroupBox[i], dimming::kModeList[i], dimming::kUpperSlider[i], dimming::kUpperValueList[i],
                dimming::kLowerSlider[i], dimming::kLowerValueList[i], dimming::kUpperLabel[i],
                dimming::kLowerLabel[i]},
               false);
}

void SceneButtons(bool enable) {
    SetEnabled(scenes::kDialogId, scenes::kSceneButton, enable);
    SetEnabled(scenes::kDialogId, {scenes::kDimmingSettings}, enable);
    for (int id = scenes::kFirstSceneLabel; id <= scenes::kLastSceneLabel; ++id)
        PageItem(scenes::kDialogId, id).Enable(enable);
}

// The editing controls of a moving-head dialog, held while the controller copies.
void MovingHeadEditor(const res::moving_head::EditorIds& e, bool enable) {
    namespace mh = res::moving_head;
    SetEnabled(e.dialogId, mh::kChannelSlider, enable);
    SetEnabled(e.dialogId, mh::kChannelEdit, enable);
    SetEnabled(e.dialogId, mh::kPageButton, enable);
    SetEnabled(e.dialogId, e.stepModeRadios, enable);
    SetEnabled(e.dialogId,
               {mh::kCurrentStepList, mh::kTotalStepsList, e.copyPreviousStep, mh::kEffectTestButton,
                e.stepLearnButton, e.batchLearnButton, mh::kExitLearnButton, e.consoleChannelList, e.runTimeSlider,
                mh::kRunTimeEdit, mh::kPageZeroButton, mh::kPageFullButton, mh::kStepZeroButton, e.stepFullButton,
                mh::kRunModeList, mh::kCopySourceModeList, mh::kCopySourceStepList, mh::kCopySourcePageList,
                mh::kCopyToCurrentButton},
               enable);
}

// Effect-light load and save on the main window.
void DisableEffectLightFiles() {
    SetEnabled(mainw::kDialogId, {mainw::kLoadEffectConfig, mainw::kSaveEffectConfig}, false);
}

// Cheer and boo lists, their labels and their settings button.
void DisableCheerBoo() {
    SetEnabled(central::kDialogId,
               {central::kCheerList, central::kBooList, central::kCheerBooSettings, central::kCheerLabel,
                central::kBooLabel},
               false);
}

void DisableDimmingButton() { SetEnabled(scenes::kDialogId, {scenes::kDimmingSettings}, false); }

void DisableLightOnlyModel(LightFunction& lf) {
    g_CenterControl.DisableCodeBoxes();
    lf.DisableLightControls();
    g_AirConditionerControl.DisableAcControls();
    lf.DisableSceneButtons();
}

// A radio pair set from a 0/1 byte; other values leave both as they are.
void ShowRadioPair(Byte value, int checkedFor0, int checkedFor1) {
    if (value > 1) return;
    PageItem(central::kDialogId, checkedFor0).SetCheck(value == 0 ? 1 : 0);
    PageItem(central::kDialogId, checkedFor1).SetCheck(value == 1 ? 1 : 0);
}

// The two links' tables share their body: the name first, then the
// light-only set or the link's own restrictions, in one hand-over.
void ApplyModel(LightFunction& lf, Byte code, std::string* name, bool network) {
    if (const char* model = ModelName(code)) *name = model;
    platform::RunOnGuiThread([&] {
        if (IsLightOnlyModel(code)) {
            DisableLightOnlyModel(lf);
            return;
        }
        const unsigned r = ModelRestrictions(code, network);
        if (r & restriction::kEffectLightFiles) DisableEffectLightFiles();
        if (r & restriction::kHideCentralPage) HidePage(central::kDialogId);
        if (r & restriction::kHideSoundPage) HidePage(sound::kDialogId);
        if (r & restriction::kAcControls) g_AirConditionerControl.DisableAcControls();
        if (r & restriction::kCheerBoo) DisableCheerBoo();
        if (r & restriction::kBrightness) lf.DisableBrightnessControls();
        if (r & restriction::kDimmingButton) DisableDimmingButton();
        if (r & restriction::kDimmingSmallModel) lf.DisableDimmingControlsSmallModel();
        if (r & restriction::kDimmingFourLamp) lf.DisableDimmingControlsFourLamp();
        if (r & restriction::kDimmingModel330) lf.DisableDimmingControlsModel330();
    });
}

}  // namespace

void LightFunction::ApplyModelCode(Byte code, std::string* name) { ApplyModel(*this, code, name, false); }

void LightFunction::ApplyModelCodeNetwork(Byte code, std::string* name) { ApplyModel(*this, code, name, true); }

void LightFunction::EnableLightControls() {
    platform::RunOnGuiThread([&] {
        const int k = SoundLampCount(g_DeviceType.load());
        if (k >= 0) {
            for (int dialogId : {sound::kDialogId, cheer::kDialogId})
                for (int lamp = 0; lamp < 12; ++lamp) SetLampChannel(dialogId, lamp, lamp < k);
        }
        SetStepEditor(true);
    });
}

void LightFunction::DisableLightControls() {
    // The mode list goes first so no mode change starts while the rest follows.
    platform::RunOnGuiThread([] { PageItem(sound::kDialogId, sound::kModeList).Enable(false); });
    platform::Sleep(100);
    platform::RunOnGuiThread([] {
        SetStepEditor(false);
        for (int lamp = 0; lamp < 12; ++lamp) SetLampChannel(sound::kDialogId, lamp, false);
    });
}

void LightFunction::EnableSceneButtons() {
    platform::RunOnGuiThread([] { SceneButtons(true); });
}
void LightFunction::DisableSceneButtons() {
    platform::RunOnGuiThread([] { SceneButtons(false); });
}

void LightFunction::ApplySixLampLayout(const Byte* /*levels*/) {
    platform::RunOnGuiThread([&] {
        for (int lamp = 0; lamp < 12; ++lamp)
            PageItem(editor::kDialogId, editor::kLampSwitch[lamp]).Enable(lamp < 6);
        SetEnabled(editor::kDialogId, editor::kLampLevel, false);
        SetEnabled(editor::kDialogId, std::span<const int>(editor::kLampSlider, 6), false);
    });
}

void LightFunction::DisableBrightnessControls() {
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

void LightFunction::DisableDimmingControlsSmallModel() {
    platform::RunOnGuiThread([&] { for (int lamp = 1; lamp <= 6; ++lamp) DisableDimmingLamp(lamp); });
}

void LightFunction::DisableDimmingControlsFourLamp() {
    platform::RunOnGuiThread([&] { for (int lamp = 3; lamp <= 6; ++lamp) DisableDimmingLamp(lamp); });
}

void LightFunction::DisableDimmingControlsModel330() {
    platform::RunOnGuiThread([&] { for (int lamp : {5, 6, 11, 12}) DisableDimmingLamp(lamp); });
}

void LightFunction::EnableMovingHeadSceneEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhscene::kIds, true); });
}
void LightFunction::DisableMovingHeadSceneEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhscene::kIds, false); });
}
void LightFunction::EnableMovingHeadSoundEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhsound::kIds, true); });
}
void LightFunction::DisableMovingHeadSoundEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhsound::kIds, false); });
}

void LightFunction::ShowServiceCallMode(Byte mode) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mode, central::kCallResetOnly, central::kCallResetAndCall); });
}

void LightFunction::ShowAmpIrFrequency(Byte frequency) {
    platform::RunOnGuiThread([&] { if (frequency <= 16) PageItem(central::kDialogId, central::kIrFreqSlider).SetPos(frequency); });
}

void LightFunction::ShowLightUplinkMask(Byte mask) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mask, central::kLightUplinkOpen, central::kLightUplinkMask); });
}

void LightFunction::ShowAcUplinkMask(Byte mask) {
    platform::RunOnGuiThread([&] { ShowRadioPair(mask, central::kAcUplinkOpen, central::kAcUplinkMask); });
}
