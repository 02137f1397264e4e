// Air-conditioner display: turns the module's status into the page's
// controls and enables or disables the page's data controls. Called off the
// GUI thread, each operation is carried over to it in one hand-over.
#pragma once
#include <atomic>

#include "platform/types.h"

class AirConditionerControl {
public:
    virtual ~AirConditionerControl() = default;
    void ShowControlMode(platform::Byte mode);
    void ShowAcType(platform::Byte type);
    void ShowRunMode(platform::Byte mode);
    // The run mode the controller reported last again (none before any),
    // over a choice the line refused.
    void ShowHeldRunMode();
    void ShowFanSpeed(platform::Byte unit, platform::Byte code);
    void ShowExhaustState(platform::Byte unit, platform::Byte state);
    void DisableAcControls();
    void EnableAcControls();
};

extern AirConditionerControl g_AirConditionerControl;
// First air-conditioner status handled since the page was initialised; the
// parser sets it, the window clears it.
extern std::atomic<bool> g_AcFirstStatusDone;
// Control mode of the last configuration status: 1 independent, 2
// synchronised, 0 before any.
extern std::atomic<int> g_AcControlMode;
// Run mode of the last status: 1 to 3, 0 before any.
extern std::atomic<int> g_AcRunMode;
