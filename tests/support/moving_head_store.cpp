/*
 * Stands in for the controller's moving-head storage behind the emulator. The constructor
 * registers Take as the model's handler for every command in kCommands. Handle then records the
 * frame, applies it to pages_ and modes_ under mu_, and builds the answers. Take adds the injected
 * damage and hands delayed or repeated answers to the Later callback outside the lock. Tests fill
 * the store with PutValues and PutMode and inject faults with Lose and Damage.
 */
#include "tests/support/moving_head_store.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {
constexpr std::uint8_t kCommands[] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9,
                                      0x92, 0x9B, 0x9C, 0x9E, 0x9F};
// Commands 0xF5 and above and 0x92 are sound commands, 0xF0 to 0xF4 are scene commands. The rest
// are decided by the editor byte: for example 0x9B with editor 0x04 is a scene copy and with 0x01
// a sound copy.
MovingHeadStore::Family FamilyOf(std::uint8_t command, std::uint8_t editor) {
    if (command >= 0xF5 || command == 0x92) return MovingHeadStore::kSound;
    if (command >= 0xF0) return MovingHeadStore::kScene;
    return editor == 0x02 || editor == 0x04 ? MovingHeadStore::kScene : MovingHeadStore::kSound;
}
}  // namespace

MovingHeadStore::MovingHeadStore(ControllerModel& model) : model_(model) {
    for (std::uint8_t c : kCommands) model_.SetHandler(c, [this](const Bytes& f) { return Take(f); });
}

void MovingHeadStore::SetLater(Later later) {
    std::lock_guard lock(mu_);
    later_ = std::move(later);
}

void MovingHeadStore::Lose(std::uint8_t command, int count) {
    std::lock_guard lock(mu_);
    toLose_[command] += count;
}

void MovingHeadStore::Damage(std::uint8_t command, int count) {
    std::lock_guard lock(mu_);
    toDamage_[command] += count;
}

// The answers of one frame: those at once, and those that go later (each
// repeated when asked), handed to the emulator outside the lock.
std::vector<Bytes> MovingHeadStore::Take(const Bytes& frame) {
    // Handle takes mu_ itself, so it runs before this lock is taken.
    std::vector<Bytes> now = Handle(frame);
    std::vector<std::pair<std::uint32_t, Bytes>> later;
    Later send;
    {
        std::lock_guard lock(mu_);
        // Swapping empties delayed_, so answers Handle queued for this frame are sent exactly
        // once.
        later.swap(delayed_);
        send = later_;
        // The damage counter is keyed by the command byte of the request, not of the answer.
        auto damaged = toDamage_.find(frame.size() > 2 ? frame[2] : 0);
        if (!now.empty() && damaged != toDamage_.end() && damaged->second > 0) {
            --damaged->second;
            // Only the first immediate answer is damaged; the last byte is changed so its sum no
            // longer matches.
            now.front().back() ^= 0x5A;
        }
    }
    // With no Later set, the delayed answers join the immediate ones. A 0x92 write-back then
    // returns the copy's end and the 0x93 acknowledgement together.
    if (!send) {
        for (auto& [ms, f] : later) now.push_back(f);
        return now;
    }
    const std::uint32_t repeat = repeatMs_.load();
    if (repeat > 0)
        for (const Bytes& f : now) send(repeat, f);
    for (const auto& [ms, f] : later) {
        send(ms, f);
        // With a repeat of 50 ms, a 136 ms answer goes out at 136 and again at 186. Immediate
        // answers are repeated only, at 50.
        if (repeat > 0) send(ms + repeat, f);
    }
    return now;
}

void MovingHeadStore::PutValues(Family f, int mode, int step, int page, const Bytes& values20) {
    std::lock_guard lock(mu_);
    // values20 must hold at least 20 bytes. At creates the page with defaults if it did not exist.
    std::copy_n(values20.begin(), 20, At(f, mode, step, page).values);
}

Bytes MovingHeadStore::Values(Family f, int mode, int step, int page) const {
    std::lock_guard lock(mu_);
    auto it = pages_.find({f, mode, step, page});
    // Uses find rather than At, so reading an unknown page adds no entry and gives 20 zeros.
    if (it == pages_.end()) return Bytes(20, 0);
    return Bytes(it->second.values, it->second.values + 20);
}

void MovingHeadStore::PutMode(Family f, int mode, int total, std::uint8_t console) {
    std::lock_guard lock(mu_);
    modes_[{f, mode}] = {total, console};
}

std::vector<Bytes> MovingHeadStore::Frames() const {
    std::lock_guard lock(mu_);
    return frames_;
}

std::vector<Bytes> MovingHeadStore::BatchProgress(std::uint8_t editor) const {
    std::vector<Bytes> out;
    // One sealed frame per step 1 to 64: the step number goes in byte 5 and the editor in byte 7.
    for (int n = 1; n <= 64; ++n) {
        Bytes f = {0xFD, 0x0A, 0x9D, model_.Model(), 0x00, static_cast<std::uint8_t>(n), 0x00, editor, 0x00, 0x00};
        SealFrame(f);
        out.push_back(f);
    }
    return out;
}

// Under the lock.
Bytes MovingHeadStore::PageFrame(std::uint8_t command, Family f, int mode, int step, int page) {
    // The 64-byte layout: mode, step and page in bytes 4 to 6, and runMode in 7. runTime is
    // big-endian in 8 and 9, so the default 1000 gives 0x03 0xE8. Values fill 10 to 29, glides
    // fill 30 to 49 for scenes only, and runState is byte 60. A page not stored yet is created
    // with defaults.
    const Page& p = At(f, mode, step, page);
    Bytes r(64, 0);
    r[0] = 0xFD;
    r[1] = 0x40;
    r[2] = command;
    r[3] = model_.Model();
    r[4] = static_cast<std::uint8_t>(mode);
    r[5] = static_cast<std::uint8_t>(step);
    r[6] = static_cast<std::uint8_t>(page);
    r[7] = p.runMode;
    r[8] = static_cast<std::uint8_t>(p.runTime >> 8);
    r[9] = static_cast<std::uint8_t>(p.runTime & 0xFF);
    std::memcpy(&r[10], p.values, 20);
    if (f == kScene) std::memcpy(&r[30], p.glides, 20);
    r[60] = p.runState;
    SealFrame(r);
    return r;
}

std::vector<Bytes> MovingHeadStore::Handle(const Bytes& frame) {
    std::lock_guard lock(mu_);
    // Recorded before any check, so frames that are short, lost or unanswered still show in
    // Frames.
    frames_.push_back(frame);
    if (!answering_ || frame.size() < 8) return {};
    // A lost frame costs one count and changes no state.
    if (auto lost = toLose_.find(frame[2]); lost != toLose_.end() && lost->second > 0) {
        --lost->second;
        return {};
    }
    const std::uint8_t c = frame[2];
    const Family f = FamilyOf(c, frame.size() > 7 ? frame[7] : 0);
    const int mode = frame[4], step = frame[5], page = frame[6];
    switch (c) {
        case 0xF2:
        case 0xF5:
            return {PageFrame(c, f, mode, step, page)};
        case 0xF1:
        case 0xF7: {
            if (frame.size() != 64) return {};
            // Byte 30 is a 1-based glide index and byte 31 its value. Only that glide changes and
            // the page's values stay as they were.
            if (c == 0xF1 && frame[30] != 0xFF) {  // a glide flag
                At(f, mode, step, page).glides[frame[30] - 1] = frame[31];
                return {PageFrame(c, f, mode, step, page)};
            }
            Page& p = At(f, mode, step, page);
            std::memcpy(p.values, &frame[10], 20);
            p.runMode = frame[7];
            p.runTime = frame[8] << 8 | frame[9];
            // runState is taken from writes only for sound programmes; scene writes leave it
            // alone.
            if (f == kSound) p.runState = frame[60];
            return {PageFrame(c, f, mode, step, page)};
        }
        case 0xF3:
        case 0xF8:
        case 0xF4:
        case 0xF9: {
            // Writes 0xF4 and 0xF9 store total steps from byte 5 and console channels from byte 6.
            // Reads 0xF3 and 0xF8 answer the stored pair, or zeros for a mode never set.
            if (c == 0xF4 || c == 0xF9) modes_[{f, mode}] = {frame[5], frame[6]};
            const auto m = modes_[{f, mode}];
            Bytes r = {0xFD, 0x08, c, model_.Model(), static_cast<std::uint8_t>(mode),
                       static_cast<std::uint8_t>(m.first), m.second, 0};
            SealFrame(r);
            return {r};
        }
        case 0x9B: {  // copy: scene copies finish at once; a sound step copy sends its data first
            if (frame.size() != 20) return {};
            const int srcMode = frame[4], srcStep = frame[5], srcPage = frame[6];
            for (int pg = 1; pg <= 10; ++pg) {
                if (srcPage != 0xFF && pg != srcPage) continue;
                // Page 0xFF copies all ten pages to the same page numbers. Otherwise the one
                // source page goes to the destination page in byte 11. The destination mode and
                // step are bytes 9 and 10, and a source step of 0xFF copies nothing.
                const int to = srcPage == 0xFF ? pg : frame[11];
                if (srcStep != 0xFF) At(f, frame[9], frame[10], to) = At(f, srcMode, srcStep, pg);
            }
            // A sound step copy within one mode with editor 0x01 answers with the source page as a
            // 0x92 data frame (page 1 when all pages were copied). The copy ends only when the
            // tool writes that frame back.
            if (f == kSound && frame[7] == 0x01 && srcMode == frame[9] && srcStep != 0xFF) {
                Bytes data = PageFrame(0x92, f, srcMode, srcStep, srcPage == 0xFF ? 1 : srcPage);
                return {data};
            }
            Bytes r = {0xFD, 0x08, 0x9B, model_.Model(), 100, 0, 0, 0};
            SealFrame(r);
            return {r};
        }
        case 0x92: {  // the written-back step data: the copy's end, then the acknowledgement
            if (frame.size() != 64) return {};
            std::memcpy(At(f, mode, step, page).values, &frame[10], 20);
            Bytes end = {0xFD, 0x08, 0x9B, model_.Model(), 100, 0, 0, 0};
            SealFrame(end);
            // The 0x93 acknowledgement goes out 136 ms after the end frame through Take, or at
            // once without Later.
            delayed_.emplace_back(136, PageFrame(0x93, kSound, mode, step, page));
            return {end};
        }
        case 0x9C: {
            // Fills the values of all ten pages of that mode and step with byte 8, then echoes the
            // request's fields.
            for (int pg = 1; pg <= 10; ++pg) std::memset(At(f, mode, step, pg).values, frame[8], 20);
            Bytes r = {0xFD, 0x0A, 0x9C, model_.Model(), frame[4], frame[5], frame[6], frame[7], frame[8], 0};
            SealFrame(r);
            return {r};
        }
        case 0x9E:
            // For editors 4 and 3 the store stays silent, so the test can feed BatchProgress
            // frames itself.
            if (frame[7] == 0x04 || frame[7] == 0x03) return {};  // the test plays the batch
            return {PageFrame(0x9E, f, mode, step, page)};
        case 0x9F:
            return {PageFrame(0x9F, f, mode, step, page)};
        default:
            return {};
    }
}

}  // namespace testsupport
