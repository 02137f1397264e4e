/*
 * Emulates the controller's scene memory by installing frame handlers on a ControllerModel that
 * read and change the records held here. Scene and effects records start out as recognisable
 * patterns. Reads and copies answer with the stored record, and writes replace it whole and are
 * echoed. The 0xFB family handler tracks the playing scene and a brightness level. Records,
 * brightness and the current scene are all reached under mu_, so handlers and the test's getters
 * can share them across threads.
 */
#include "tests/support/scene_store.h"

namespace testsupport {

namespace {
constexpr std::uint8_t kReadScene = 0xC1, kWriteScene = 0xC2, kCopyScene = 0xC4;
constexpr std::uint8_t kReadEffects = 0xCA, kWriteEffects = 0xC8, kGradientTest = 0xED;
constexpr int kSceneSize = 64, kEffectsSize = 20;
}  // namespace

// Byte 4 holds the scene number. Switches cycle through 10..12 and levels vary with both i and n,
// so records of different scenes differ byte by byte; for n = 0, byte 5 is 10 + 5 % 3 = 12 and
// byte 32 is 224 % 101 = 22.
Bytes PatternScene(int n) {
    Bytes r(kSceneSize, 0);
    r[4] = static_cast<std::uint8_t>(n);
    for (int i = 5; i < 32; ++i) r[i] = static_cast<std::uint8_t>(10 + (i + n) % 3);  // switches
    for (int i = 32; i < 59; ++i) r[i] = static_cast<std::uint8_t>((i * 7 + n) % 101);  // levels
    // Bytes 59..62 are the same for every scene; byte 63 stays 0.
    r[59] = 1;
    r[60] = 0;
    r[61] = 64;
    r[62] = 0x5C;
    return r;
}

// Only byte 4 depends on n; every other byte is fixed.
Bytes PatternEffects(int n) {
    Bytes r(kEffectsSize, 0);
    r[4] = static_cast<std::uint8_t>(n);
    r[5] = 3;
    r[6] = 0x66;
    r[7] = 0x81;
    r[8] = 0x03;
    r[9] = 4;
    r[10] = 0xAC;
    r[11] = 90;
    r[12] = 10;
    r[13] = 2;
    r[14] = 1;
    r[15] = 0x20;
    r[16] = 0x40;
    r[17] = 0x80;
    r[18] = 1;
    return r;
}

// Bytes 5..62 first get 0x20 plus their index, then the first 12 lamps' mode and limit bytes are
// overwritten. Modes alternate 10 and 11. Limits run 10, 12 … 32 for record 25 and 70, 72 … 92 for
// record 26, so each lamp's lower limit stays under its upper one.
Bytes PatternDimming(int n) {
    Bytes r(kSceneSize, 0);
    for (int i = 5; i < kSceneSize - 1; ++i) r[i] = static_cast<std::uint8_t>(0x20 + i);
    r[4] = static_cast<std::uint8_t>(n);
    for (int lamp = 0; lamp < 12; ++lamp) {
        r[5 + lamp] = static_cast<std::uint8_t>(10 + lamp % 2);
        r[32 + lamp] = static_cast<std::uint8_t>(n == 25 ? 10 + 2 * lamp : 70 + 2 * lamp);
    }
    return r;
}

SceneStore::SceneStore(ControllerModel& model) : model_(model) {
    for (int n = 0; n < kScenes; ++n) {
        // Scenes 25 and 26 hold dimming records instead of scene patterns.
        scenes_[n] = n == 25 || n == 26 ? PatternDimming(n) : PatternScene(n);
        effects_[n] = PatternEffects(n);
    }
    // The gradient test is accepted but gets no answer frame.
    model_.SetHandler(kGradientTest, [](const Bytes&) { return std::vector<Bytes>{}; });
    // The scene number comes from byte 4. It is -1 for frames of 4 bytes or fewer and for numbers
    // of 37 or more, and a handler then answers nothing; f[4] = 37 gives -1.
    auto sceneOf = [](const Bytes& f) { return f.size() > 4 && f[4] < kScenes ? int(f[4]) : -1; };
    model_.SetHandler(kReadScene, [this, sceneOf](const Bytes& f) {
        const int n = sceneOf(f);
        // 0x40 is the 64-byte scene size and 0x14 the 20-byte effects size, passed as the reply's
        // length byte.
        return n < 0 ? std::vector<Bytes>{} : Reply(0x40, kReadScene, Scene(n));
    });
    model_.SetHandler(kCopyScene, [this, sceneOf](const Bytes& f) {
        const int n = sceneOf(f);
        return n < 0 ? std::vector<Bytes>{} : Reply(0x40, kCopyScene, Scene(n));
    });
    model_.SetHandler(kReadEffects, [this, sceneOf](const Bytes& f) {
        const int n = sceneOf(f);
        return n < 0 ? std::vector<Bytes>{} : Reply(0x14, kReadEffects, Effects(n));
    });
    model_.SetHandler(kWriteScene, [this, sceneOf](const Bytes& f) {
        const int n = sceneOf(f);
        // A write is taken only as a full record. It is stored with its incoming header bytes,
        // which Reply overwrites on every later answer.
        if (n < 0 || f.size() != kSceneSize) return std::vector<Bytes>{};
        SetScene(n, f);
        return Reply(0x40, kWriteScene, Scene(n));
    });
    model_.SetHandler(kWriteEffects, [this, sceneOf](const Bytes& f) {
        const int n = sceneOf(f);
        if (n < 0 || f.size() != kEffectsSize) return std::vector<Bytes>{};
        SetEffects(n, f);
        return Reply(0x14, kWriteEffects, Effects(n));
    });
    // Play answers with the scene echo, a brightness step with a scene report.
    model_.SetFamilyHandler(0xFB, [this](const Bytes& f) {
        std::lock_guard lock(mu_);
        // Byte 2 0xC0 plays the scene in byte 1. The 34-byte echo carries the scene at byte 1 and
        // the current brightness at byte 32.
        if (f[2] == 0xC0 && f[1] < kScenes) {
            current_ = f[1];
            Bytes echo(34, 0);
            echo[0] = 0xFB;
            echo[1] = f[1];
            echo[2] = 0xC0;
            echo[27] = 0xFC;
            echo[32] = static_cast<std::uint8_t>(brightness_);
            return std::vector<Bytes>{echo};
        }
        if (f[1] == 0x19 && (f[2] == 0xB1 || f[2] == 0xB0)) {
            // Each step moves brightness by 2 within 0..100; from 50, 0xB1 gives 52, and at 0,
            // 0xB0 stays 0.
            brightness_ = std::clamp(brightness_ + (f[2] == 0xB1 ? 2 : -2), 0, 100);
            return std::vector<Bytes>{
                Bytes{0xFC, static_cast<std::uint8_t>(0xA0 + current_), 0, 0, 0xB9,
                      static_cast<std::uint8_t>(brightness_), 0, 0}};
        }
        return std::vector<Bytes>{};
    });
}

// Copies the stored record, rewrites bytes 0..3 as 0xFD, length, command and model number, then
// seals the frame.
std::vector<Bytes> SceneStore::Reply(std::uint8_t length, std::uint8_t command, const Bytes& stored) const {
    Bytes r = stored;
    r[0] = 0xFD;
    r[1] = length;
    r[2] = command;
    r[3] = model_.Model();
    SealFrame(r);
    return {r};
}

Bytes SceneStore::Scene(int n) const {
    std::lock_guard lock(mu_);
    // at() throws for a number outside 0..36 instead of reading past the array.
    return scenes_.at(n);
}
Bytes SceneStore::Effects(int n) const {
    std::lock_guard lock(mu_);
    return effects_.at(n);
}
void SceneStore::SetScene(int n, const Bytes& record) {
    std::lock_guard lock(mu_);
    scenes_.at(n) = record;
}
void SceneStore::SetEffects(int n, const Bytes& record) {
    std::lock_guard lock(mu_);
    effects_.at(n) = record;
}
int SceneStore::Brightness() const {
    std::lock_guard lock(mu_);
    return brightness_;
}
int SceneStore::CurrentScene() const {
    std::lock_guard lock(mu_);
    return current_;
}

}  // namespace testsupport
