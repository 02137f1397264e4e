// The controller's scene memory for the emulator: 37 scene records (25 and
// 26 the dimming records) and 37 effects records, read, written (and
// echoed), copied and played; the gradient test is taken without answer.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "tests/support/emulator.h"

namespace testsupport {

class SceneStore {
public:
    static constexpr int kScenes = 37;

    // Installs the handlers of C1, C2, C4, CA, C8, ED and the scene-test frames.
    explicit SceneStore(ControllerModel& model);

    // Stored records: bytes 0..3 and the sum are made when answering.
    Bytes Scene(int n) const;
    Bytes Effects(int n) const;
    void SetScene(int n, const Bytes& record);    // 64 bytes as the controller keeps them
    void SetEffects(int n, const Bytes& record);  // 20 bytes
    int Brightness() const;
    int CurrentScene() const;

private:
    std::vector<Bytes> Reply(std::uint8_t length, std::uint8_t command, const Bytes& stored) const;
    ControllerModel& model_;
    mutable std::mutex mu_;
    std::array<Bytes, kScenes> scenes_;
    std::array<Bytes, kScenes> effects_;
    int brightness_ = 50;
    int current_ = 0;
};

// A scene record with recognisable bytes: every byte that no control owns
// carries a value of its own so a write can be checked byte by byte.
Bytes PatternScene(int n);
Bytes PatternEffects(int n);
// Dimming record 25 (modes and lower limits) or 26 (upper limits): modes 10
// and 11 by turns, even limits with each lamp's lower one under its upper
// one, and the bytes the dialog does not own patterned.
Bytes PatternDimming(int n);

}  // namespace testsupport
