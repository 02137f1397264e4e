// The two moving-head dialogs' controls: the 20 channel values of a step, the
// page markers, and the editing controls held while the controller copies.
// A stateless part of LightFunction.
#pragma once
#include "platform/types.h"

class MovingHeadDisplay {
public:
    void EnableMovingHeadSceneEditor();
    void DisableMovingHeadSceneEditor();
    void EnableMovingHeadSoundEditor();
    void DisableMovingHeadSoundEditor();

    // 20 channel values (step-page bytes 10..29), and the marker of page 1..10.
    void ShowSceneChannelValues(const platform::Byte* values);
    void ShowSoundChannelValues(const platform::Byte* values);
    void ShowSceneChannelPage(int page);
    void ShowSoundChannelPage(int page);

protected:
    MovingHeadDisplay() = default;
    ~MovingHeadDisplay() = default;
};
