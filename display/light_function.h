// Per-model rules and the light-settings display: a stateless object that
// acts on the pages' controls by id. Called off the GUI thread, each
// operation is carried over to it in one hand-over.
#pragma once
#include <string>

#include "display/models.h"
#include "platform/dialog.h"
#include "platform/types.h"

class LightFunction {
public:
    virtual ~LightFunction() = default;

    // Serial-link and network-link tables: store the model name into *name
    // where the table gives one, then apply the model's restrictions.
    void ApplyModelCode(platform::Byte code, std::string* name);
    void ApplyModelCodeNetwork(platform::Byte code, std::string* name);

    // Sound-control step editor.
    void EnableLightControls();
    void DisableLightControls();
    // Scene page: scene buttons, dimming button, scene-name statics.
    void EnableSceneButtons();
    void DisableSceneButtons();
    // Scene editor.
    void ApplySixLampLayout(const platform::Byte* levels);
    void DisableBrightnessControls();
    // Dimming dialog.
    void DisableDimmingControlsSmallModel();
    void DisableDimmingControlsFourLamp();
    void DisableDimmingControlsModel330();
    // Moving-head dialogs during a copy.
    void EnableMovingHeadSceneEditor();
    void DisableMovingHeadSceneEditor();
    void EnableMovingHeadSoundEditor();
    void DisableMovingHeadSoundEditor();

    // Scene editor: 27 switch bytes (scene bytes 5..31), 27 level bytes
    // (scene bytes 32..58) in the model's layout, and the mode bytes.
    void ShowLampSwitches(const platform::Byte* switches);
    void ShowLampLevels12(const platform::Byte* levels);
    void ShowLampLevels10(const platform::Byte* levels);
    void ShowLampLevels8(const platform::Byte* levels);
    void ShowLampLevels8Dim2(const platform::Byte* levels);
    void ShowBrightnessMode(platform::Byte mode);
    void ShowSwitchMode(platform::Byte mode);
    void ShowGlobalBrightness(platform::Byte level);
    // Effects bytes 7..8.
    void ShowGradientChannelMask(const platform::Byte* mask);
    // Dimming dialog: 12 mode bytes, 12 lower limits, 12 upper limits.
    void ShowDimmingModes(const platform::Byte* modes);
    void ShowDimmingLevelsA(const platform::Byte* limits);
    void ShowDimmingLevelsB(const platform::Byte* limits);

    // Sound-control steps: one channel's level (0xAC: not controlled), and
    // step bytes 6..32 on the sound-control page or the cheer and boo dialog.
    void ShowLevelOrOff(platform::Byte level, platform::Control slider, platform::Control list);
    void ShowSoundLevels(const platform::Byte* levels);
    void ShowCheerLevels(const platform::Byte* levels);
    // Moving-head dialogs: 20 channel values (step-page bytes 10..29), and
    // the marker of page 1..10.
    void ShowSceneChannelValues(const platform::Byte* values);
    void ShowSoundChannelValues(const platform::Byte* values);
    void ShowSceneChannelPage(int page);
    void ShowSoundChannelPage(int page);

    // Central-control parameter radios and the amplifier infrared frequency.
    void ShowServiceCallMode(platform::Byte mode);
    void ShowAmpIrFrequency(platform::Byte frequency);
    void ShowLightUplinkMask(platform::Byte mask);
    void ShowAcUplinkMask(platform::Byte mask);
};

extern LightFunction g_LightFunction;
