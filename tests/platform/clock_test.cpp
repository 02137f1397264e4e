// The tick, the virtual clock and the GUI-thread timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/thread.h"
#include "platform/timers.h"

namespace {

using namespace std::chrono_literals;
namespace vc = platform::virtual_clock;
using platform::detail::StartTimer;
using platform::detail::StopTimer;

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds bound = 2000ms) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::ProcessEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class VirtualClock : public ::testing::Test {
protected:
    void TearDown() override { vc::Uninstall(); }
};

TEST_F(VirtualClock, TickFollowsAdvanceAndWraps) {
    vc::Install(false);
    ASSERT_TRUE(vc::Installed());
    const std::uint32_t t0 = platform::GetTickCount();
    EXPECT_EQ(t0, vc::Now());
    vc::Advance(1234);
    EXPECT_EQ(platform::GetTickCount(), t0 + 1234);
    vc::Advance(UINT32_MAX - (t0 + 1234));
    EXPECT_EQ(platform::GetTickCount(), UINT32_MAX);
    vc::Advance(2);
    EXPECT_EQ(platform::GetTickCount(), 1u);
}

TEST_F(VirtualClock, TimerFiresOncePerPeriodPassed) {
    vc::Install(false);
    std::vector<std::uint32_t> firedAt;
    const int h = StartTimer(200, [&] { firedAt.push_back(platform::GetTickCount()); });
    EXPECT_GT(h, 0);
    const std::uint32_t t0 = vc::Now();
    vc::Advance(199);
    EXPECT_TRUE(firedAt.empty());
    vc::Advance(801);
    EXPECT_EQ(firedAt, (std::vector<std::uint32_t>{t0 + 200, t0 + 400, t0 + 600, t0 + 800, t0 + 1000}));
    StopTimer(h);
    vc::Advance(1000);
    EXPECT_EQ(firedAt.size(), 5u);
}

TEST_F(VirtualClock, TimersFireInTimeOrderAndMayStopThemselves) {
    vc::Install(false);
    std::vector<int> order;
    int slow = 0;
    int fastFired = 0;
    const int fast = StartTimer(100, [&] {
        order.push_back(1);
        if (++fastFired == 3) StopTimer(fast);
    });
    slow = StartTimer(150, [&] { order.push_back(2); });
    vc::Advance(450);
    // 100 150 200 300(fast, stops) 300(slow) 450
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 1, 2, 2}));
    StopTimer(slow);
}

// Advance from another thread hands the firings to the GUI thread, which is
// meanwhile blocked in a manual-mode sleep that the same Advance ends.
TEST_F(VirtualClock, AdvanceOffGuiThreadFiresTimersOnGuiAndWakesGuiSleep) {
    vc::Install(false);
    int fired = 0;
    bool allOnGui = true;
    const int h = StartTimer(200, [&] {
        ++fired;
        allOnGui = allOnGui && platform::IsGuiThread();
    });
    const std::uint32_t t0 = vc::Now();
    std::atomic<bool> sawSleeper{false};
    std::thread advancer([&] {
        // Bounded: past it the advance still comes, so the sleep below ends.
        const auto end = std::chrono::steady_clock::now() + 2000ms;
        while (vc::Sleepers() != 1 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        sawSleeper = vc::Sleepers() == 1;
        vc::Advance(1000);
        vc::Advance(1);
    });
    platform::Sleep(1001);
    advancer.join();
    EXPECT_TRUE(sawSleeper) << "the GUI thread never slept on the virtual clock";
    EXPECT_EQ(vc::Now(), t0 + 1001);
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(allOnGui);
    StopTimer(h);
}

TEST_F(VirtualClock, SleeperWakesExactlyAtItsDeadline) {
    vc::Install(false);
    std::atomic<bool> woke{false};
    std::atomic<std::uint32_t> wokeAt{0};
    const std::uint32_t t0 = vc::Now();
    platform::WorkerThread w;
    w.Create([&] {
        platform::Sleep(50);
        wokeAt = platform::GetTickCount();
        woke = true;
        while (platform::WorkerCheckpoint()) platform::Sleep(60000);
    });
    w.Resume();
    ASSERT_TRUE(WaitFor([] { return vc::Sleepers() == 1; }));
    vc::Advance(49);
    EXPECT_FALSE(WaitFor([&] { return woke.load(); }, 30ms));
    vc::Advance(1);
    EXPECT_TRUE(WaitFor([&] { return woke.load(); }));
    EXPECT_EQ(wokeAt, t0 + 50);
    w.Stop();
}

// A clock put back at its start by a new installation: a sleep begun on the
// old one ends with it, for its deadline lies far in the new clock's future.
TEST_F(VirtualClock, ASleepEndsWithItsClockEvenIfAnotherFollowsAtOnce) {
    vc::Install(false);
    vc::Advance(60000);
    std::atomic<bool> woke{false};
    platform::WorkerThread w;
    w.Create([&] {
        platform::Sleep(10);
        woke = true;
        while (platform::WorkerCheckpoint()) platform::Sleep(60000);
    });
    w.Resume();
    ASSERT_TRUE(WaitFor([] { return vc::Sleepers() == 1; }));
    vc::Uninstall();
    vc::Install(false);
    EXPECT_TRUE(WaitFor([&] { return woke.load(); }));
    w.Stop();
}

// A worker let go of its suspension counts as running until it sleeps again,
// whether it was parked or held in a sleep begun on an earlier clock: a
// driver that saw it quiet meanwhile would move the clock past its next wake.
TEST_F(VirtualClock, AResumedWorkerIsNotQuietUntilItSleepsAgain) {
    vc::Install(false);
    platform::WorkerThread w;
    w.Create([] {
        while (platform::WorkerCheckpoint()) platform::Sleep(5);
    });
    ASSERT_TRUE(WaitFor([] { return vc::Quiet(); })) << "created suspended: parked";
    std::uint32_t at = 0;
    w.Resume();
    EXPECT_TRUE(!vc::Quiet() || vc::NextWake(&at)) << "parked";
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(WaitFor([] { return vc::Sleepers() == 1; })) << round;
        w.Suspend();
        vc::Uninstall();
        vc::Install(false);
        EXPECT_TRUE(vc::Quiet()) << "held in its old sleep, " << round;
        w.Resume();
        EXPECT_TRUE(!vc::Quiet() || vc::NextWake(&at)) << "asleep on the old clock, " << round;
    }
    w.Stop();
}

TEST_F(VirtualClock, AutoAdvanceSleepReturnsAtOnceAndFiresTimers) {
    vc::Install(true);
    int fired = 0;
    const int h = StartTimer(200, [&] { ++fired; });
    const std::uint32_t t0 = vc::Now();
    const auto start = std::chrono::steady_clock::now();
    platform::Sleep(10000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(vc::Now(), t0 + 10000);
    EXPECT_EQ(fired, 50);
    StopTimer(h);
}

TEST(RealTimer, FiresOnGuiThreadAndStopsFromItsOwnCallback) {
    ASSERT_FALSE(vc::Installed());
    int fired = 0;
    int h = 0;
    h = StartTimer(5, [&] {
        if (++fired == 3) StopTimer(h);
    });
    EXPECT_GT(h, 0);
    EXPECT_TRUE(WaitFor([&] { return fired >= 3; }));
    EXPECT_FALSE(WaitFor([&] { return fired > 3; }, 50ms));
}

}  // namespace
