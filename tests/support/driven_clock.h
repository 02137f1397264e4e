// The virtual clock decided by the test, against the serial emulator.
//
// While a DrivenClock lives, the manual virtual clock is installed and
// stands still; it moves only inside AdvanceTo, RunFor and RunUntil, or on
// its own while the GUI thread sleeps on it (a handler's pause, the main
// window's start-up pause) and then only up to that sleep's end. Before
// every step the clock settles: it waits (bounded, real time, failing with a
// message) until every worker thread of the tool sleeps on the clock with
// its wake ahead, or is parked, no call waits for the GUI thread, and the
// emulator has read and answered every byte the tool wrote. Then the
// emulator's answers due by the next wake go out, and once the tool's side
// of the pty shows them the clock moves to that wake. So each answer and
// each watchdog comes at the same virtual time however busy the machine is,
// and no test races a thread.
//
//     testsupport::DrivenClock clock(emu_);       // before the window opens
//     ... click ...
//     ASSERT_TRUE(clock.RunUntil([&] { return boxes.Count() >= 1; }, 20000, "the save's message"));
//     const std::uint32_t sent = clock.Now();
//     clock.AdvanceTo(sent + 250);                // just before a bound
//     EXPECT_EQ(emu_.Model().TakeFrames(), ...);
//     clock.AdvanceTo(sent + 252);                // and just past it
//
// Steps are taken from the GUI thread, which keeps serving the workers'
// hand-overs while it waits.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/support/emulator.h"

namespace testsupport {

class DrivenClock {
public:
    explicit DrivenClock(SerialEmulator& emu);
    ~DrivenClock();
    DrivenClock(const DrivenClock&) = delete;
    DrivenClock& operator=(const DrivenClock&) = delete;

    std::uint32_t Now() const;
    // Moves the clock to virtual time t (to ms from now), stopping at every
    // wake and every answer due on the way.
    void AdvanceTo(std::uint32_t t);
    void RunFor(std::uint32_t ms);
    // Lets the clock run on until pred holds (looked at whenever all is
    // settled) or virtualMs pass. On a miss the test fails with `what`, unless
    // `what` is null (a wait that is expected to run out).
    bool RunUntil(const std::function<bool()>& pred, std::uint32_t virtualMs, const char* what);
    // Until the tool and the line are quiet, without moving the clock; false
    // (and the test failed) past the bound.
    bool Settle();

private:
    bool Quiet() const;
    // One step towards `limit` (virtual ms): what is due goes out, then the
    // clock moves to the next wake. False when nothing can move.
    bool Step(std::uint32_t limit);
    void Background();

    SerialEmulator& emu_;
    std::mutex stepMu_;
    std::atomic<bool> stop_{false};
    std::thread background_;
};

}  // namespace testsupport
