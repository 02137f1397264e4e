// The controller's effect step records for the emulator: one 48-byte record
// per mode and step, answered to step reads (8-byte and 48-byte forms) and
// replaced by step writes, which are echoed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class StepStore {
public:
    // Installs the E2 and E1 handlers on the model.
    explicit StepStore(ControllerModel& model);

    // A record as the controller keeps it; bytes 0..5 and the sum are set
    // when it is answered. A step never put answers all levels 0, full
    // colour not controlled and no total.
    void Put(std::uint8_t mode, std::uint8_t step, const Bytes& record);
    Bytes Get(std::uint8_t mode, std::uint8_t step) const;
    // Every step write received, as it came.
    std::vector<Bytes> Writes() const;
    // Waits for a write after the last one returned here or skipped, with
    // `wait` (the test's bounded wait on its clock, false past its bound),
    // and returns it; empty, with a test failure, when none comes.
    using Wait = std::function<bool(const std::function<bool()>&)>;
    Bytes NextWrite(const Wait& wait);
    void SkipWrites();

private:
    std::vector<Bytes> AnswerRead(const Bytes& frame);
    std::vector<Bytes> TakeWrite(const Bytes& frame);

    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<std::pair<int, int>, Bytes> records_;
    std::vector<Bytes> writes_;
    std::size_t seen_ = 0;  // the test's thread only
};

// A record with some bytes changed and its sum recomputed.
Bytes Changed(Bytes record, const std::vector<std::pair<int, int>>& changes);
// What a step edit of `before` writes: FA, E1, the changed bytes, byte 43 the
// total (0xFF for every edit but the total's own) and the sum.
Bytes StepWrite(Bytes before, const std::vector<std::pair<int, int>>& changes, int total = 0xFF);

}  // namespace testsupport
