/*
 * Keeps the controller's 48-byte step records keyed by mode and step, answering E2 reads and
 * taking E1 writes through handlers on the model. Writes are logged in order as well as stored,
 * and a test reads them back with NextWrite. NextWrite remembers in seen_ how many writes it has
 * already handed out. Records and the log share mu_, while seen_ is touched only by the test's
 * thread.
 */
#include "tests/support/step_store.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
constexpr std::size_t kStepSize = 48;
}

StepStore::StepStore(ControllerModel& model) : model_(model) {
    model_.SetHandler(0xE2, [this](const Bytes& f) { return AnswerRead(f); });
    model_.SetHandler(0xE1, [this](const Bytes& f) { return TakeWrite(f); });
}

void StepStore::Put(std::uint8_t mode, std::uint8_t step, const Bytes& record) {
    std::lock_guard lock(mu_);
    Bytes r = record;
    // resize pads a short record with zeros and cuts a long one to 48 bytes.
    r.resize(kStepSize, 0);
    records_[{mode, step}] = r;
}

Bytes StepStore::Get(std::uint8_t mode, std::uint8_t step) const {
    std::lock_guard lock(mu_);
    auto it = records_.find({mode, step});
    if (it != records_.end()) return it->second;
    // A record never stored answers all zero except byte 33 (0xAC) and byte 43 (0xFF).
    Bytes r(kStepSize, 0);
    r[33] = 0xAC;
    r[43] = 0xFF;
    return r;
}

std::vector<Bytes> StepStore::Writes() const {
    std::lock_guard lock(mu_);
    return writes_;
}

Bytes StepStore::NextWrite(const Wait& wait) {
    // Waits until the log grows past seen_ and returns only the newest write, skipping any
    // between; with seen_ = 2 and two new writes, the fourth is returned and seen_ becomes 4.
    const bool came = wait([&] { return Writes().size() > seen_; });
    if (!came) {
        ADD_FAILURE() << "no step write";
        return {};
    }
    const auto w = Writes();
    seen_ = w.size();
    return w.back();
}

void StepStore::SkipWrites() { seen_ = Writes().size(); }

Bytes Changed(Bytes record, const std::vector<std::pair<int, int>>& changes) {
    // Each pair is an offset and a value; at() throws on a bad offset, and the value is cut to a
    // byte.
    for (auto [at, v] : changes) record.at(static_cast<std::size_t>(at)) = static_cast<std::uint8_t>(v);
    SealFrame(record);
    return record;
}

Bytes StepWrite(Bytes before, const std::vector<std::pair<int, int>>& changes, int total) {
    before.at(0) = 0xFA;
    before.at(2) = 0xE1;
    before.at(43) = static_cast<std::uint8_t>(total);
    return Changed(std::move(before), changes);
}

std::vector<Bytes> StepStore::AnswerRead(const Bytes& frame) {
    // Only the 8-byte and 48-byte read forms are answered; the mode and step are copied from the
    // request.
    if (frame.size() != 8 && frame.size() != kStepSize) return {};
    Bytes r = Get(frame[4], frame[5]);
    r[0] = 0xFD;
    r[1] = 0x30;
    r[2] = 0xE2;
    r[3] = model_.Model();
    r[4] = frame[4];
    r[5] = frame[5];
    SealFrame(r);
    return {r};
}

std::vector<Bytes> StepStore::TakeWrite(const Bytes& frame) {
    if (frame.size() != kStepSize) return {};
    {
        std::lock_guard lock(mu_);
        writes_.push_back(frame);
        // The frame is stored with its header; a later read rewrites bytes 0..5 before answering.
        records_[{frame[4], frame[5]}] = frame;
    }
    Bytes echo = frame;
    echo[0] = 0xFD;
    SealFrame(echo);
    return {echo};
}

}  // namespace testsupport
