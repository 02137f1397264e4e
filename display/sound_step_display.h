// The step editors of the sound-control page and of its cheer and boo twin:
// the step levels of a record, and the controls enabled for the connected
// model. A stateless part of LightFunction.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

class SoundStepDisplay {
public:
    // The sound-control page's step editor.
    void EnableLightControls();
    // False when the parse it runs in outlived its link.
    bool DisableLightControls();

    // One channel's level (0xAC: not controlled), and step bytes 6..32 on the
    // sound-control page or the cheer and boo dialog.
    void ShowLevelOrOff(platform::Byte level, platform::Control slider, platform::Control list);
    void ShowSoundLevels(const platform::Byte* levels);
    void ShowCheerLevels(const platform::Byte* levels);

protected:
    SoundStepDisplay() = default;
    ~SoundStepDisplay() = default;

    // The whole sound-control page, for the models without it; on the GUI thread.
    static void HideSoundPage();

private:
    void ShowStepLevels(int dialogId, const platform::Byte* levels);
};
