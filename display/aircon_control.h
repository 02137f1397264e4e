// Air-conditioner display: turns the module's status into the page's
// controls and enables or disables the page's data controls.
#pragma once

class AirConditionerControl {
public:
    virtual ~AirConditionerControl() = default;
    void DisableAcControls();
    void EnableAcControls();
};

extern AirConditionerControl g_AirConditionerControl;
// First air-conditioner status shown since the page opened.
extern bool g_AcFirstStatusDone;
