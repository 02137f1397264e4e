// The end-to-end tests' common fixture: the real main window with its link
// open on the controller emulator behind a pty, the link state a connection
// leaves, what reached the controller, and the wait for the receive worker
// to go idle.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"
#include "tests/support/link_settle.h"

namespace testsupport {

class ConnectedWindowTest : public ::testing::Test {
protected:
    // How the virtual clock runs while a test's body does.
    enum class Clock {
        Real,    // as it is (a fixture may have installed its own before the run)
        Driven,  // a DrivenClock from before the window opens: the test decides when time passes
    };

    void SetUp() final {
        ASSERT_TRUE(emu_.Start());
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
        g_DeviceType = 0xA7;
        g_RxFrameCount = 1;  // as after the identify answer: no fall-back to the slow line
        link_test::SetPending(PENDING_IDLE);
        g_ParameterRecordArrived = false;
        const Bytes cmd = CommandFrame();
        if (!cmd.empty()) std::copy(cmd.begin(), cmd.end(), g_CommandFrame);
        ResetState();
    }
    void TearDown() final {
        // The emulator's thread answers through the stores of the fixtures
        // that derive from this one: it ends before they are destroyed.
        emu_.Stop();
        if (platform::virtual_clock::Installed()) platform::virtual_clock::Uninstall();
        RestoreState();
        g_LinkKind = kLinkSerial;
        link_test::SetPending(PENDING_IDLE);
        g_ParameterRecordArrived = false;
    }

    // The command buffer as the connection's parameter read left it; empty
    // leaves the buffer alone.
    virtual Bytes CommandFrame() const { return {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E}; }
    // The folder's own state, after the common link state is set.
    virtual void ResetState() {}
    // As the controller's parameter answer of this connection left things:
    // at 9600 baud, so a file job may start.
    static void ParameterAnswerArrived() {
        const BYTE param[20] = {0xFD, 0x14, 0xD5, 0xA7, 0, 0x96, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        std::copy(param, param + 20, g_ParameterRecord);
        g_ParameterRecordArrived = true;
        g_StaticSetDialog.m_BaudIndex = 1;
    }
    // Called once the emulator has stopped.
    virtual void RestoreState() {}
    // The link the window runs on; a fatal failure in OpenLink skips the body.
    virtual void OpenLink() { EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1); }
    virtual void CloseLink() { g_ComLink.CloseSerial(); }

    // fn runs inside the main window's modal loop with the link open; the
    // window is ended afterwards unless fn did.
    void InWindow(const std::function<void(platform::Dialog&)>& fn, Clock clock = Clock::Real) {
        if (clock == Clock::Driven) driven_ = std::make_unique<DrivenClock>(emu_);
        platform::testing::WhenModal([&](platform::Dialog& dlg) {
            const bool failedBefore = HasFatalFailure();
            OpenLink();
            if (failedBefore || !HasFatalFailure()) fn(dlg);
            // What the body's last step asked for is answered and parsed
            // here, not in the next test's window.
            if (driven_) driven_->RunUntil(LineSettled(), 5000, "the receive worker going quiet after the test");
            CloseLink();
            if (!platform::testing::EndRequested(dlg)) dlg.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        g_MainDlg.DoModal();
        driven_.reset();
    }
    // InWindow for a body that needs no dialog.
    void Run(const std::function<void()>& fn, Clock clock = Clock::Real) {
        InWindow([&](platform::Dialog&) { fn(); }, clock);
    }

    // Waits on a condition; a driven clock runs on meanwhile (ms then counts
    // virtual time).
    bool Pump(const std::function<bool()>& pred, int ms = 5000) {
        if (driven_) return driven_->RunUntil(pred, static_cast<std::uint32_t>(ms), nullptr);
        return platform::testing::WaitUntil(pred, ms);
    }

    // How SentFrames waits for its marker.
    virtual bool AwaitSent(const std::function<bool()>& pred) { return Pump(pred); }

    // The frames that reached the controller since the last call, once a
    // marker sent after them is in. A frame the worker sends after the
    // marker is kept for the next call.
    std::vector<Bytes> SentFrames() {
        const BYTE marker[1] = {kMarker};
        g_ComLink.Send(marker, 1);
        const auto isMarker = [](const Bytes& f) { return f == Bytes{kMarker}; };
        EXPECT_TRUE(AwaitSent([&] {
            const auto f = emu_.Model().ReceivedFrames();
            return std::any_of(f.begin(), f.end(), isMarker);
        })) << "the marker never arrived";
        const auto got = emu_.Model().TakeFrames();
        const auto at = std::find_if(got.begin(), got.end(), isMarker);
        std::vector<Bytes> before = std::move(rest_);
        before.insert(before.end(), got.begin(), at);
        rest_.assign(at == got.end() ? at : at + 1, got.end());
        return before;
    }

    // Two passes of the receive worker with no frame: no parse is ending
    // whose purge would swallow what comes next.
    void WaitLineSettled() {
        if (driven_) {
            EXPECT_TRUE(Pump(LineSettled())) << "the receive worker never went quiet";
        } else {
            testsupport::WaitLineSettled();
        }
    }

    // An answer out of the blue, parsed to its end.
    void InjectParsed(const Bytes& frame) {
        WaitLineSettled();
        const int before = g_RxFrameCount.load();
        emu_.Inject(frame);
        EXPECT_TRUE(Pump([&] { return g_RxFrameCount.load() > before; })) << "not parsed";
    }

    // The driven clock of a Clock::Driven window, while it is open.
    DrivenClock& Driven() { return *driven_; }
    bool IsDriven() const { return driven_ != nullptr; }

    static constexpr BYTE kMarker = 0xEE;
    SerialEmulator emu_{0xA7};

private:
    std::vector<Bytes> rest_;
    std::unique_ptr<DrivenClock> driven_;
};

}  // namespace testsupport
