// Workers: created suspended, parked by Suspend, ended by Stop, and the
// hand-over of calls to the GUI thread that keeps Suspend and Stop from
// deadlocking.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/thread.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A count the worker raises and the test waits on.
class Progress {
public:
    void Add() {
        {
            std::lock_guard lk(mu_);
            ++n_;
        }
        cv_.notify_all();
    }
    int Get() {
        std::lock_guard lk(mu_);
        return n_;
    }
    bool WaitAtLeast(int n, std::chrono::milliseconds bound) {
        std::unique_lock lk(mu_);
        return cv_.wait_for(lk, bound, [&] { return n_ >= n; });
    }

private:
    std::mutex mu_;
    std::condition_variable cv_;
    int n_ = 0;
};

// Waits for pred with a bound, running GUI events meanwhile.
bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds bound = 2000ms) {
    const auto end = Clock::now() + bound;
    while (!pred()) {
        if (Clock::now() > end) return false;
        platform::ProcessEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class VirtualClockGuard {
public:
    explicit VirtualClockGuard(bool autoAdvance) { platform::virtual_clock::Install(autoAdvance); }
    ~VirtualClockGuard() { platform::virtual_clock::Uninstall(); }
};

TEST(WorkerThread, CreatedSuspendedRunsNothingUntilResume) {
    Progress started;
    platform::WorkerThread w;
    w.Create([&] {
        started.Add();
        while (platform::WorkerCheckpoint()) platform::Sleep(60000);
    });
    EXPECT_TRUE(w.IsCreated());
    EXPECT_TRUE(w.IsSuspended());
    w.Suspend();  // already parked before the procedure
    EXPECT_FALSE(started.WaitAtLeast(1, 30ms));
    w.Resume();
    EXPECT_FALSE(w.IsSuspended());
    EXPECT_TRUE(started.WaitAtLeast(1, 2000ms));
}

TEST(WorkerThread, StopBeforeResumeNeverRunsTheProcedure) {
    std::atomic<bool> ran{false};
    platform::WorkerThread w;
    w.Create([&] { ran = true; });
    w.Stop();
    EXPECT_FALSE(ran);
}

TEST(WorkerThread, SuspendAndStopDoNotWaitOutALongSleep) {
    Progress passes;
    std::atomic<bool> returned{false};
    platform::WorkerThread w;
    w.Create([&] {
        while (platform::WorkerCheckpoint()) {
            passes.Add();
            platform::Sleep(60000);
        }
        returned = true;
    });
    w.Resume();
    ASSERT_TRUE(passes.WaitAtLeast(1, 2000ms));

    auto t = Clock::now();
    w.Suspend();
    EXPECT_LT(MsSince(t), 500);
    EXPECT_TRUE(w.IsSuspended());

    t = Clock::now();
    w.Stop();
    EXPECT_LT(MsSince(t), 500);
    EXPECT_TRUE(returned);
    EXPECT_EQ(passes.Get(), 1);
}

// A worker suspended inside a sleep stays parked past its deadline and
// finishes the pass only after Resume.
TEST(WorkerThread, SuspendedWorkerMakesNoProgressUntilResume) {
    VirtualClockGuard vc(false);
    Progress passes;
    platform::WorkerThread w;
    w.Create([&] {
        while (platform::WorkerCheckpoint()) {
            passes.Add();
            platform::Sleep(5);
        }
    });
    w.Resume();
    ASSERT_TRUE(WaitFor([] { return platform::virtual_clock::Sleepers() == 1; }));
    ASSERT_EQ(passes.Get(), 1);

    w.Suspend();
    platform::virtual_clock::Advance(50);
    EXPECT_FALSE(passes.WaitAtLeast(2, 50ms));
    // Held in its sleep past the wake, it is no busy worker for a clock
    // driver.
    EXPECT_TRUE(platform::virtual_clock::Quiet());

    w.Resume();
    EXPECT_TRUE(passes.WaitAtLeast(2, 2000ms));
    w.Stop();
}

// The worker is inside RunOnGuiThread when the GUI thread starts to wait for
// it: the wait itself must run the handed-over call.
TEST(WorkerThread, GuiWaitForWorkerBlockedOnGuiCallRunsTheCall) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "Suspend");
        Progress entering;
        std::atomic<bool> waiting{false};
        std::atomic<int> ranInWait{0};
        std::atomic<bool> ranOnGui{false};
        platform::WorkerThread w;
        w.Create([&] {
            while (platform::WorkerCheckpoint()) {
                entering.Add();
                platform::RunOnGuiThread([&] {
                    ranOnGui = platform::IsGuiThread();
                    if (waiting) ++ranInWait;
                });
                platform::Sleep(60000);
            }
        });
        w.Resume();
        ASSERT_TRUE(entering.WaitAtLeast(1, 2000ms));
        waiting = true;
        if (stop)
            w.Stop();
        else
            w.Suspend();
        waiting = false;
        EXPECT_EQ(ranInWait, 1);
        EXPECT_TRUE(ranOnGui);
    }
}

TEST(RunOnGuiThread, RunsInlineOnTheGuiThread) {
    ASSERT_TRUE(platform::IsGuiThread());
    int depth = 0;
    platform::RunOnGuiThread([&] {
        ++depth;
        platform::RunOnGuiThread([&] { ++depth; });
    });
    EXPECT_EQ(depth, 2);
}

TEST(RunOnGuiThread, CallFromPlainThreadRunsOnGuiAndWaits) {
    std::atomic<bool> onGui{false};
    std::atomic<bool> returned{false};
    std::thread t([&] {
        platform::RunOnGuiThread([&] { onGui = platform::IsGuiThread(); });
        returned = true;
    });
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
    t.join();
    EXPECT_TRUE(onGui);
}

// While the GUI thread sleeps on the wall clock, calls handed over from a
// worker still run.
TEST(GuiSleep, HandedOverCallRunsDuringRealSleep) {
    std::atomic<bool> inSleep{false};
    std::atomic<bool> ranInSleep{false};
    std::atomic<bool> done{false};
    platform::WorkerThread w;
    w.Create([&] {
        platform::RunOnGuiThread([&] { ranInSleep = inSleep.load(); });
        done = true;
        while (platform::WorkerCheckpoint()) platform::Sleep(60000);
    });
    w.Resume();
    const auto end = Clock::now() + 2000ms;
    while (!done && Clock::now() < end) {
        inSleep = true;
        const auto t = Clock::now();
        platform::Sleep(20);
        inSleep = false;
        EXPECT_GE(MsSince(t), 19);
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(ranInSleep);
    w.Stop();
}

}  // namespace
