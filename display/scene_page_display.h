// The scene page's controls: its scene buttons, the dimming button and the
// scene-name statics. A stateless part of LightFunction.
#pragma once

class ScenePageDisplay {
public:
    void EnableSceneButtons();
    void DisableSceneButtons();

protected:
    ScenePageDisplay() = default;
    ~ScenePageDisplay() = default;

    // The dimming button alone, for the models without dimming; on the GUI thread.
    static void DisableDimmingButton();
};
