// The step editors' tests start from a serial link to a controller of model
// 0xA7 that has answered the identify command: nothing pending, no step
// record and no step query waiting for its answer; the emulator keeps the
// step records. Their windows run on a driven clock.
#pragma once
#include <cstring>
#include <functional>

#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "protocol/frames.h"
#include "tests/support/connected_window.h"
#include "tests/support/step_store.h"

class StepLinkTest : public testsupport::ConnectedWindowTest {
protected:
    testsupport::Bytes CommandFrame() const override { return {0xFA, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x55, 0x00}; }
    void ResetState() override {
        std::memset(g_EffectStepFrame, 0, sizeof g_EffectStepFrame);
        g_QueryLoopCount = 0;
        g_QueryFrameCount = 0;
    }

    // The next step write, waited for on the window's clock.
    testsupport::Bytes NextWrite() {
        return store_.NextWrite([this](const std::function<bool()>& pred) { return Pump(pred); });
    }

    testsupport::StepStore store_{emu_.Model()};
};
