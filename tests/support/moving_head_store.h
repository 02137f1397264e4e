// The controller's moving-head programmes for the emulator: per family
// (scene programmes, sound-control programmes) and mode, the total steps,
// the console channel count and 64 steps of 10 pages of 20 channel values.
// Answers page reads and mode reads, takes page and mode writes (echoed),
// performs copies and fills, and makes the frames of a batch learning.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class MovingHeadStore {
public:
    enum Family { kScene = 0, kSound = 1 };
    explicit MovingHeadStore(ControllerModel& model);

    void PutValues(Family f, int mode, int step, int page, const Bytes& values20);
    Bytes Values(Family f, int mode, int step, int page) const;
    void PutMode(Family f, int mode, int total, std::uint8_t console);
    // Every frame of the moving-head commands received, as it came.
    std::vector<Bytes> Frames() const;
    // While not answering, frames are still recorded but get no answer.
    void SetAnswering(bool answering) { answering_ = answering; }
    // The progress frames of a batch learning of all 64 steps (editor 4 or 3).
    std::vector<Bytes> BatchProgress(std::uint8_t editor) const;

private:
    struct Page {
        std::uint8_t values[20] = {};
        std::uint8_t glides[20] = {};
        std::uint8_t runMode = 0;
        int runTime = 1000;
        std::uint8_t runState = 0;
    };
    using Key = std::tuple<int, int, int, int>;
    std::vector<Bytes> Handle(const Bytes& frame);
    Bytes PageFrame(std::uint8_t command, Family f, int mode, int step, int page);
    Page& At(Family f, int mode, int step, int page) { return pages_[{f, mode, step, page}]; }

    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<Key, Page> pages_;
    std::map<std::pair<int, int>, std::pair<int, std::uint8_t>> modes_;
    std::vector<Bytes> frames_;
    std::atomic<bool> answering_{true};
};

}  // namespace testsupport
