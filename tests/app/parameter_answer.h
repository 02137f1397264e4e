// The controller's answer to the parameter read (FD 14 D5, at 9600), for the
// tests that connect one controller after another.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

inline void AnswersParameterReads(ControllerModel& controller, std::uint8_t model) {
    controller.SetHandler(0xD5, [model](const Bytes&) {
        Bytes r{0xFD, 0x14, 0xD5, model, 0x00, 0x96, 0x00, 0x01, 0x01, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        SealFrame(r);
        return std::vector<Bytes>{r};
    });
}

}  // namespace testsupport
