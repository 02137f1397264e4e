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
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "tests/support/emulator.h"
#include "tests/support/scene_store.h"

namespace scenetest {

namespace pt = platform::testing;
namespace vc = platform::virtual_clock;
using testsupport::Bytes;

class SceneLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu_.Start());
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
        g_DeviceType = 0xA7;
        g_RxFrameCount = 1;  // as after the identify answer: no fall-back to the slow line
        g_PendingCommand = PENDING_IDLE;
        g_CopyState = COPY_IDLE;
        g_SceneTestMode = 0;
        // As the parameter read of the connection left it.
        const BYTE cmd[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x76};
        std::copy(cmd, cmd + 8, g_CommandFrame);
        std::fill(std::begin(g_SceneRecord), std::end(g_SceneRecord), 0);
        g_SceneTestFrame[0] = 0xFB, g_SceneTestFrame[1] = 7, g_SceneTestFrame[2] = 0xC0;
        std::fill(std::begin(g_SceneEffectsRecord), std::end(g_SceneEffectsRecord), 0);
        std::fill(std::begin(g_DimmingLowerRecord), std::end(g_DimmingLowerRecord), 0);
        std::fill(std::begin(g_DimmingUpperRecord), std::end(g_DimmingUpperRecord), 0);
        g_ParameterRecordArrived = false;
    }
    void TearDown() override {
        emu_.Stop();  // its thread answers through the store, which goes first
        if (vc::Installed()) vc::Uninstall();
        g_SceneTestMode = 0;
        g_PendingCommand = PENDING_IDLE;
        g_LinkKind = kLinkSerial;
        g_ParameterRecordArrived = false;
    }

    // The main window with the serial link open on the emulator, scenes
    // enabled as after the identify answer; the virtual clock runs by hand.
    void Run(const std::function<void()>& fn) {
        pt::WhenModal([&](platform::Dialog& dlg) {
            vc::Install(false);  // after the window's own start-up pause
            EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
            g_LightFunction.EnableSceneButtons();
            fn();
            vc::Uninstall();
            g_ComLink.CloseSerial();
            if (!pt::EndRequested(dlg)) dlg.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        g_MainDlg.DoModal();
    }

    // Lets virtual time run while waiting on a condition.
    static bool Pump(const std::function<bool()>& pred) {
        return pt::WaitUntil([&] {
            vc::Advance(5);
            return pred();
        });
    }

    std::vector<Bytes> FramesStartingWith(std::initializer_list<std::uint8_t> head) {
        std::vector<Bytes> out;
        for (const Bytes& f : emu_.Model().ReceivedFrames())
            if (f.size() >= head.size() && std::equal(head.begin(), head.end(), f.begin())) out.push_back(f);
        return out;
    }

    // The frames that reached the emulator since the last call, once a
    // marker sent after them is in; the record of frames is cleared.
    std::vector<Bytes> Sent() {
        const BYTE marker[1] = {0xEE};
        g_ComLink.Send(marker, 1);
        EXPECT_TRUE(Pump([&] {
            const auto f = emu_.Model().ReceivedFrames();
            return !f.empty() && f.back() == Bytes{0xEE};
        }));
        auto frames = emu_.Model().ReceivedFrames();
        if (!frames.empty()) frames.pop_back();
        emu_.Model().ClearReceived();
        return frames;
    }

    testsupport::SerialEmulator emu_{0xA7};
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
