// The scene editor's controls: the scene record's switches, levels and modes
// in the connected model's layout, the gradient channels, and the groups a
// model lacks. A stateless part of LightFunction.
#pragma once
#include "platform/types.h"

class SceneEditorDisplay {
public:
    // Layout of the six-lamp models; the scene record's level bytes are not used.
    void ApplySixLampLayout(const platform::Byte* levels);
    void DisableBrightnessControls();

    // 27 switch bytes (scene bytes 5..31), 27 level bytes (scene bytes
    // 32..58) in the model's layout, and the mode bytes.
    // False when the parse it runs in outlived its link.
    bool ShowLampSwitches(const platform::Byte* switches);
    void ShowLampLevels12(const platform::Byte* levels);
    void ShowLampLevels10(const platform::Byte* levels);
    void ShowLampLevels8(const platform::Byte* levels);
    void ShowLampLevels8Dim2(const platform::Byte* levels);
    void ShowBrightnessMode(platform::Byte mode);
    void ShowSwitchMode(platform::Byte mode);
    void ShowGlobalBrightness(platform::Byte level);
    // Effects bytes 7..8.
    void ShowGradientChannelMask(const platform::Byte* mask);

protected:
    SceneEditorDisplay() = default;
    ~SceneEditorDisplay() = default;
};
