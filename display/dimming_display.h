// The dimming dialog's controls: the modes and the two limits of the twelve
// lamps, and the lamps a model lacks. A stateless part of LightFunction.
#pragma once
#include "platform/types.h"

class DimmingDisplay {
public:
    void DisableDimmingControlsSmallModel();
    void DisableDimmingControlsFourLamp();
    void DisableDimmingControlsModel330();

    // 12 mode bytes, 12 lower limits, 12 upper limits.
    void ShowDimmingModes(const platform::Byte* modes);
    void ShowDimmingLevelsA(const platform::Byte* limits);
    void ShowDimmingLevelsB(const platform::Byte* limits);

protected:
    DimmingDisplay() = default;
    ~DimmingDisplay() = default;
};
