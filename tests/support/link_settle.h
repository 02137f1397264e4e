// Waiting for the serial receive worker to be idle: a reply still being
// parsed ends with a receive purge that would swallow whatever the test
// injects or asks for next.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "link/link_state.h"
#include "platform/testing.h"

namespace testsupport {

// True once the worker has made two whole passes with no frame received;
// for a wait that also moves a clock run by hand.
inline std::function<bool()> LineSettled() {
    return [frames = g_RxFrameCount.load(), loops = g_RxLoopCount.load()]() mutable {
        const int f = g_RxFrameCount.load(), l = g_RxLoopCount.load();
        if (f != frames) {
            frames = f;
            loops = l;
            return false;
        }
        return l - loops >= 2;
    };
}

// Two whole worker passes with no frame received.
inline void WaitLineSettled(int ms = 5000) {
    EXPECT_TRUE(platform::testing::WaitUntil(LineSettled(), ms)) << "the receive worker never went quiet";
}

}  // namespace testsupport
