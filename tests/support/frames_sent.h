// What the emulated controller has received over the serial line, once
// everything written so far is in: a marker frame is written and awaited.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "link/com_link.h"
#include "tests/support/emulator.h"

namespace testsupport {

inline std::vector<Bytes> FramesSentOverSerial(SerialEmulator& emu) {
    const Bytes marker{0xFA, 0x08, 0xDD, 0x00, 0x00, 0x00, 0x00, 0xDF};
    g_ComLink.Send(marker.data(), static_cast<int>(marker.size()));
    EXPECT_TRUE(WaitFor(
        [&] {
            auto f = emu.Model().ReceivedFrames();
            return !f.empty() && f.back() == marker;
        },
        3000))
        << "the marker frame never arrived";
    auto frames = emu.Model().ReceivedFrames();
    if (!frames.empty() && frames.back() == marker) frames.pop_back();
    return frames;
}

}  // namespace testsupport
