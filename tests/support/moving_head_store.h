// The controller's moving-head programmes for the emulator: per family
// (scene programmes, sound-control programmes) and mode, the total steps,
// the console channel count and 64 steps of 10 pages of 20 channel values.
// Answers page reads and mode reads, takes page and mode writes (echoed),
// performs copies and fills, and makes the frames of a batch learning.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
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
    // How an answer goes out some ms after the request's (the emulator's
    // InjectAfter). With it a written-back copy step is acknowledged 136 ms
    // after the copy's end, as the controller does; without it at once.
    using Later = std::function<void(std::uint32_t ms, const Bytes& frame)>;
    void SetLater(Later later);
    // Every answer goes out once more, ms after the first (needs SetLater).
    void RepeatAnswers(std::uint32_t ms) { repeatMs_ = ms; }
    // The next count frames of this command are lost on the way: recorded,
    // never acted on.
    void Lose(std::uint8_t command, int count = 1);
    // The first answer to each of the next count frames of this command
    // goes out with a wrong sum.
    void Damage(std::uint8_t command, int count = 1);

private:
    struct Page {
        std::uint8_t values[20] = {};
        std::uint8_t glides[20] = {};
        std::uint8_t runMode = 0;
        int runTime = 1000;
        std::uint8_t runState = 0;
    };
    using Key = std::tuple<int, int, int, int>;
    std::vector<Bytes> Take(const Bytes& frame);
    std::vector<Bytes> Handle(const Bytes& frame);
    Bytes PageFrame(std::uint8_t command, Family f, int mode, int step, int page);
    Page& At(Family f, int mode, int step, int page) { return pages_[{f, mode, step, page}]; }

    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<Key, Page> pages_;
    std::map<std::pair<int, int>, std::pair<int, std::uint8_t>> modes_;
    std::vector<Bytes> frames_;
    std::atomic<bool> answering_{true};
    std::atomic<std::uint32_t> repeatMs_{0};
    Later later_;                                        // guarded by mu_
    std::map<std::uint8_t, int> toLose_;                 // guarded by mu_
    std::map<std::uint8_t, int> toDamage_;               // guarded by mu_
    std::vector<std::pair<std::uint32_t, Bytes>> delayed_;  // guarded by mu_, the answers of one frame
};

}  // namespace testsupport
