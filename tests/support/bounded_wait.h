// Waits on other threads with a wall-clock bound that never hangs the run: a
// miss fails the test at once, with a message, and what the waiter holds is
// let go (the virtual clock moves on, or goes, so its sleepers wake).
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/clock.h"
#include "platform/testing.h"
#include "tests/support/emulator.h"

namespace testsupport {

// Until n threads sleep on the manual virtual clock; from any thread. On a
// miss the test fails here; the caller moves the clock on regardless, so the
// sleeper it waited for is not left asleep.
inline bool AwaitSleepers(int n, int ms = 10000) {
    const bool reached = WaitFor([n] { return platform::virtual_clock::Sleepers() >= n; }, ms);
    if (!reached) ADD_FAILURE() << "no " << n << " sleeper(s) on the virtual clock within " << ms << " ms";
    return reached;
}

// Runs fn on a thread of its own while this thread keeps serving the GUI's
// hand-overs, and joins it. Past ms the test fails; the virtual clock is
// taken away so a sleep inside fn ends; a thread still stuck after that
// ends the process with a message rather than hang it.
inline void RunOnThread(const std::function<void()>& fn, int ms = 10000) {
    std::atomic<bool> done{false};
    std::thread t([&] {
        fn();
        done = true;
    });
    if (!platform::testing::WaitUntil([&] { return done.load(); }, ms)) {
        ADD_FAILURE() << "the thread did not finish within " << ms << " ms";
        if (platform::virtual_clock::Installed()) platform::virtual_clock::Uninstall();
        if (!platform::testing::WaitUntil([&] { return done.load(); }, ms)) {
            std::fprintf(stderr, "a test thread is stuck; ending the run instead of hanging\n");
            std::_Exit(1);
        }
    }
    t.join();
}

}  // namespace testsupport
