// Placeholder bodies until the model rules are written.
#include "protocol/light_function.h"

// Defines the global g_LightFunction object at namespace scope, so it is constructed before main
// runs.
LightFunction g_LightFunction;

// Returns nullptr for every model byte, so a caller gets no name for any model.
const char* ModelName(platform::Byte) { return nullptr; }
// Both model-code methods leave the string they are passed unchanged and touch no controls.
void LightFunction::ApplyModelCode(platform::Byte, std::string*) {}
void LightFunction::ApplyModelCodeNetwork(platform::Byte, std::string*) {}
// Each enable and disable method below returns at once and has no effect.
void LightFunction::EnableLightControls() {}
void LightFunction::DisableLightControls() {}
void LightFunction::EnableSceneButtons() {}
void LightFunction::DisableSceneButtons() {}
// Ignores the bytes it is passed.
void LightFunction::ApplySixLampLayout(const platform::Byte*) {}
void LightFunction::DisableBrightnessControls() {}
void LightFunction::DisableDimmingControlsSmallModel() {}
void LightFunction::DisableDimmingControlsFourLamp() {}
void LightFunction::DisableDimmingControlsModel330() {}
void LightFunction::EnableMovingHeadSceneEditor() {}
void LightFunction::DisableMovingHeadSceneEditor() {}
void LightFunction::EnableMovingHeadSoundEditor() {}
void LightFunction::DisableMovingHeadSoundEditor() {}
