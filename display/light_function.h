// Model table and per-model rules, and the light-settings display: a
// stateless object that acts on the pages' controls by id.
#pragma once
#include <string>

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

    // Central-control parameter radios and the amplifier infrared frequency.
    void ShowServiceCallMode(platform::Byte mode);
    void ShowAmpIrFrequency(platform::Byte frequency);
    void ShowLightUplinkMask(platform::Byte mask);
    void ShowAcUplinkMask(platform::Byte mask);
};

extern LightFunction g_LightFunction;

// The model name of a code, or nullptr where the table gives none.
const char* ModelName(platform::Byte code);
