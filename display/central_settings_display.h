// The central-control page's settings from the global-settings answer: the
// parameter radios and the amplifier infrared frequency, and the groups a
// model lacks. A stateless part of LightFunction.
#pragma once
#include "platform/types.h"

class CentralSettingsDisplay {
public:
    void ShowServiceCallMode(platform::Byte mode);
    void ShowAmpIrFrequency(platform::Byte frequency);
    void ShowLightUplinkMask(platform::Byte mask);
    void ShowAcUplinkMask(platform::Byte mask);

protected:
    CentralSettingsDisplay() = default;
    ~CentralSettingsDisplay() = default;

    // For the models without them, on the GUI thread: the cheer and boo
    // lists, their labels and their settings button; the whole page.
    static void DisableCheerBoo();
    // The cheer and boo group back as the page starts, on the GUI thread.
    static void EnableCheerBoo();
    static void HideCentralPage();
};
