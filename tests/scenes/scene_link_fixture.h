// The scene page and its modal editors end to end: the real main window,
// the real serial receive worker and the emulator's scene memory behind a
// pty.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

#include "app/vantor_dlg.h"
#include "display/light_function.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/scene_store.h"

namespace scenetest {

namespace pt = platform::testing;
using testsupport::Bytes;

// The editors' record watchdog: virtual ms from an opening to its message.
constexpr std::uint32_t kWatchdogPeriodMs = 5000;

class SceneLinkTest : public testsupport::ConnectedWindowTest {
protected:
    Bytes CommandFrame() const override { return {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x76}; }
    void ResetState() override {
        g_SceneTestMode = 0;
        std::fill(std::begin(g_SceneRecord), std::end(g_SceneRecord), 0);
        g_SceneTestFrame[0] = 0xFB, g_SceneTestFrame[1] = 7, g_SceneTestFrame[2] = 0xC0;
        std::fill(std::begin(g_SceneEffectsRecord), std::end(g_SceneEffectsRecord), 0);
        std::fill(std::begin(g_DimmingLowerRecord), std::end(g_DimmingLowerRecord), 0);
        std::fill(std::begin(g_DimmingUpperRecord), std::end(g_DimmingUpperRecord), 0);
        // A moving-head page an earlier test's dialog got is no answer of this one's.
        std::fill(std::begin(g_StepPageRecord), std::end(g_StepPageRecord), 0);
        g_MicShakeInterval = 0;
        g_MicShakeContinue = 0;
    }
    void RestoreState() override { g_SceneTestMode = 0; }

    // The main window with the serial link open on the emulator, scenes
    // enabled as after the identify answer; the clock is driven: time moves
    // only in Pump, SentFrames and Driven().
    void Run(const std::function<void()>& fn) {
        InWindow(
            [&](platform::Dialog&) {
                g_LightFunction.EnableSceneButtons();
                fn();
            },
            Clock::Driven);
    }

    std::vector<Bytes> FramesStartingWith(std::initializer_list<std::uint8_t> head) {
        std::vector<Bytes> out;
        for (const Bytes& f : emu_.Model().ReceivedFrames())
            if (f.size() >= head.size() && std::equal(head.begin(), head.end(), f.begin())) out.push_back(f);
        return out;
    }

    testsupport::SceneStore store_{emu_.Model()};
};

inline Bytes Sealed(Bytes f) {
    testsupport::SealFrame(f);
    return f;
}

// A shared buffer's bytes, read under the frame lock.
inline Bytes Buffer(const BYTE* buffer, int n) {
    std::lock_guard lock(FrameLock());
    return Bytes(buffer, buffer + n);
}

}  // namespace scenetest
