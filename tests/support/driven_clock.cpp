#include "tests/support/driven_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/support/settled_run.h"
#include "platform/thread.h"

namespace testsupport {

namespace vc = platform::virtual_clock;

namespace {

// Real time a settle may take: a sanitized build on a loaded machine is
// many times slower than a plain one; a miss fails the test.
constexpr int kSettleMs = 30000;

// Waits for pred; on the GUI thread its hand-overs keep running.
bool WaitReal(const std::function<bool()>& pred, int ms) {
    if (platform::IsGuiThread()) return platform::testing::WaitUntil(pred, ms);
    return WaitFor(pred, ms);
}

}  // namespace

DrivenClock::DrivenClock(SerialEmulator& emu) : emu_(emu) {
    vc::Install(false);
    emu_.SetDriven(true);
    background_ = std::thread([this] { Background(); });
}

DrivenClock::~DrivenClock() {
    stop_ = true;
    background_.join();
    emu_.SetDriven(false);
    vc::Uninstall();
}

std::uint32_t DrivenClock::Now() const { return vc::Now(); }

bool DrivenClock::Quiet() const { return vc::Quiet() && emu_.ToolBytesInFlight() <= 0; }

bool DrivenClock::Settle() {
    if (WaitReal([this] { return Quiet(); }, kSettleMs)) return true;
    ADD_FAILURE() << "the tool never settled on the virtual clock at " << Now() << ": workers "
                  << (vc::Quiet() ? "asleep" : "busy") << ", " << emu_.ToolBytesInFlight()
                  << " byte(s) on their way to the emulator";
    return false;
}

bool DrivenClock::Step(std::uint32_t limit) {
    std::uint32_t next = limit;
    {
        std::lock_guard lock(stepMu_);
        const std::uint32_t now = Now();
        if (!Quiet()) return false;
        std::uint32_t at = 0;
        if (vc::NextWake(&at)) next = std::min(next, at);
        if (emu_.NextDue(&at)) next = std::min(next, std::max(at, now));
        next = std::max(next, now);
        // What is due by then goes out while the tool sleeps, and is on the
        // tool's side before anything wakes.
        const int queued = emu_.ToolSideQueued();
        const std::size_t sent = emu_.DeliverUntil(next);
        if (sent > 0 && queued >= 0) {
            const int want = queued + static_cast<int>(sent);
            if (!WaitFor([&] { return emu_.ToolSideQueued() >= want; }, kSettleMs))
                ADD_FAILURE() << sent << " byte(s) of the emulator never reached the tool's side of the pty";
        }
        if (next == now) {
            if (sent > 0) return true;
            // Due but not taken yet (the tool's side is full): the tool's
            // next wake comes first.
            next = limit;
            if (vc::NextWake(&at)) next = std::min(next, at);
            if (next == now) return false;
        }
    }
    // Unlocked: a timer that fires may sleep on the GUI thread, which the
    // background then moves on.
    vc::Advance(next - vc::Now());
    return true;
}

void DrivenClock::AdvanceTo(std::uint32_t t) {
    while (Now() < t) {
        if (!Settle()) {
            vc::Advance(t - Now());
            return;
        }
        Step(t);
    }
    // Whatever is due at t itself goes out too.
    if (Settle()) Step(t);
}

void DrivenClock::RunFor(std::uint32_t ms) { AdvanceTo(Now() + ms); }

bool DrivenClock::RunUntil(const std::function<bool()>& pred, std::uint32_t virtualMs, const char* what) {
    return RunSettledUntil([this] { return Settle(); }, [this](std::uint32_t limit) { Step(limit); }, pred, virtualMs,
                           what);
}

void DrivenClock::Background() {
    // Only while the GUI thread sleeps on the clock, and only up to the end
    // of that sleep: a handler's pause takes its own time, nothing more.
    while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::uint32_t guiWake = 0;
        if (!vc::Quiet(&guiWake) || guiWake == 0 || emu_.ToolBytesInFlight() > 0) continue;
        Step(guiWake);
    }
}

}  // namespace testsupport
