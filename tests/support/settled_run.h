// The run-until loop of the virtual-clock drivers: settle, look at pred,
// step towards the limit, until pred holds or virtualMs pass.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace testsupport {

// On a miss the test fails with `what`, unless `what` is null (a wait that
// is expected to run out). A settle that fails ends the run at once.
inline bool RunSettledUntil(const std::function<bool()>& settle, const std::function<void(std::uint32_t)>& step,
                            const std::function<bool()>& pred, std::uint32_t virtualMs, const char* what) {
    namespace vc = platform::virtual_clock;
    const std::uint32_t limit = vc::Now() + virtualMs;
    for (;;) {
        if (!settle()) return pred();
        if (pred()) return true;
        if (vc::Now() >= limit) break;
        step(limit);
    }
    if (what != nullptr) ADD_FAILURE() << "not within " << virtualMs << " virtual ms: " << what;
    return false;
}

}  // namespace testsupport
