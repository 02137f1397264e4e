// The link state the step editors' tests start from: serial, a controller
// of model 0xA7 that has answered the identify command, nothing pending, no
// step record and no step query waiting for its answer.
#pragma once
#include <algorithm>
#include <cstring>

#include "link/com_link.h"
#include "link/link_state.h"
#include "protocol/frames.h"

inline void ResetLinkForSteps() {
    g_LinkKind = kLinkSerial;
    g_CentralOnlyMode = 0;
    g_DeviceType = 0xA7;
    // As after the identify answer: no fall-back to the slow line.
    g_RxFrameCount = 1;
    const BYTE cmd[8] = {0xFA, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x55, 0x00};
    std::copy(cmd, cmd + 8, g_CommandFrame);
    std::memset(g_EffectStepFrame, 0, sizeof g_EffectStepFrame);
    g_PendingCommand = 0;
    g_QueryLoopCount = 0;
    g_QueryFrameCount = 0;
}
