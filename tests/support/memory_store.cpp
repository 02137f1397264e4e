/*
 * Installs handlers on a ControllerModel that act as the controller's memory: parameter writes
 * (D0) that change the line speed, block counts (82/CB), 512-byte reads (81) and 64-byte reads
 * (C6), and record writes (C7, AA) stored into blocks_. Each transfer handler returns through
 * Take, which records the frame and its tick, applies the armed losses, stall, corruption and
 * delays, and passes the total delay to the model with DelayAnswer. The D0 handler keeps its own
 * lost, slow and corrupt counters. All state sits under mu_, and the setters arm faults that these
 * handlers consume.
 */
#include "tests/support/memory_store.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace testsupport {

namespace {
// Speed codes that RateOfSpeedCode does not know fall back to 9600, so neither the line rate nor
// the pacing divisor is ever zero.
int BaudOf(std::uint8_t code) {
    const int rate = RateOfSpeedCode(code);
    return rate != 0 ? rate : 9600;
}

Bytes Sealed(Bytes f) {
    SealFrame(f);
    return f;
}
// A ten-byte FD acknowledgement naming command, model, area and block number, followed by two zero
// bytes and the sum.
Bytes Ack(std::uint8_t command, std::uint8_t model, std::uint8_t kind, std::uint8_t hi, std::uint8_t lo) {
    return Sealed({0xFD, 0x0A, command, model, kind, hi, lo, 0, 0, 0});
}
}  // namespace

MemoryStore::MemoryStore(ControllerModel& model) : model_(model) {
    model.SetHandler(0xD0, [this](const Bytes& f) {
        Bytes r = f;
        r[0] = 0xFD;
        long waitUs = 0;
        {
            std::lock_guard lock(mu_);
            const bool transfer = f[5] >= 0xA1 && f[5] <= 0xA6;
            // A lost request without answersOnly changes nothing; with it, the speed switches and
            // the model's line moves, but no answer goes out.
            if (transfer && speedRequestsLost_ > 0) {
                --speedRequestsLost_;
                if (!speedAnswersOnlyLost_) return std::vector<Bytes>{};
                // Heard and obeyed; only the answer does not come back.
                speed_ = transferAnswer_ != 0 && (f[5] == 0xA5 || f[5] == 0xA6) ? transferAnswer_ : f[5];
                model_.SetLineRate(BaudOf(speed_));
                return std::vector<Bytes>{};
            }
            // The one-shot SlowSpeedAnswer delay is spent only by a transfer-speed write; a
            // normal-speed write leaves it armed.
            if (transfer) waitUs += std::exchange(speedAnswerDelayUs_, 0);
            if (everySpeedToo_) waitUs += everyMs_ * 1000L;
            if (transferAnswer_ != 0 && (f[5] == 0xA5 || f[5] == 0xA6)) r[5] = transferAnswer_;
            // Asked and answered at the speed agreed before; the new one
            // holds from the next frame on.
            if (paced_) waitUs += static_cast<long>((f.size() + r.size()) * 10'000'000 / static_cast<std::size_t>(BaudOf(speed_)));
            speed_ = r[5];
            // Only 0x48 and 0x96 count as normal speeds; a stall in Take returns the line to the
            // last of these.
            if (speed_ == 0x48 || speed_ == 0x96) normalSpeed_ = speed_;
        }
        model_.DelayAnswer(waitUs);
        Bytes answer = Sealed(r);
        {
            std::lock_guard lock(mu_);
            // The sum byte is flipped with 0x5A after sealing. Transfer and normal speed writes
            // draw on separate counters.
            int& corrupt = f[5] >= 0xA1 && f[5] <= 0xA6 ? corruptTransferSpeed_ : corruptNormalSpeed_;
            if (corrupt > 0) {
                --corrupt;
                answer.back() ^= 0x5A;
            }
        }
        return std::vector<Bytes>{answer};
    });
    // Answers the count of area f[4] (0 when unfilled) as a big-endian pair; in the 72-byte
    // protocol an 82 request is answered as CB.
    auto count = [this](const Bytes& f) {
        int n;
        {
            std::lock_guard lock(mu_);
            n = counts_.count(f[4]) ? counts_[f[4]] : 0;
        }
        const std::uint8_t command = f[2] == 0x82 && SmallProtocol() ? 0xCB : f[2];
        return Take(f, {Sealed({0xFD, 0x0A, command, model_.Model(), f[4], static_cast<std::uint8_t>(n >> 8),
                                static_cast<std::uint8_t>(n), 0, 0, 0})});
    };
    model.SetHandler(0x82, count);
    model.SetHandler(0xCB, count);
    // A 527-byte record: an 11-byte header, 512 data bytes, a one-byte sum of everything before
    // it, and three trailer bytes. A missing or wrong-sized block still passes through Take, but
    // with no answer.
    model.SetHandler(0x81, [this](const Bytes& f) {
        Bytes r = {0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, 0x81, model_.Model(), f[4], f[5], f[6]};
        const Bytes data = Block(f[4], f[5] * 256 + f[6]);
        if (data.size() != 512) return Take(f, {});
        r.insert(r.end(), data.begin(), data.end());
        unsigned sum = 0;
        for (auto x : r) sum += x;
        r.push_back(static_cast<std::uint8_t>(sum));
        r.insert(r.end(), {0xFF, 0x88, 0x89});
        return Take(f, {r});
    });
    // A 72-byte answer: a 7-byte header, 64 data bytes and the sum. Only 64-byte blocks are
    // answered.
    model.SetHandler(0xC6, [this](const Bytes& f) {
        Bytes r = {0xFD, 0x48, 0xC6, model_.Model(), f[4], f[5], f[6]};
        const Bytes data = Block(f[4], f[5] * 256 + f[6]);
        if (data.size() != 64) return Take(f, {});
        r.insert(r.end(), data.begin(), data.end());
        r.push_back(0);
        return Take(f, {Sealed(r)});
    });
    model.SetHandler(0xC7, [this](const Bytes& f) {
        bool answered, shortAck;
        {
            std::lock_guard lock(mu_);
            // The block is stored even when its acknowledgement is withheld.
            blocks_[{f[4], f[5] * 256 + f[6]}] = Bytes(f.begin() + 7, f.begin() + 71);
            answered = unacknowledged_ != std::pair<int, int>{f[4], f[5] * 256 + f[6]};
            shortAck = shortAcks_;
        }
        if (!answered) return Take(f, {});
        // The short form has eight bytes and names the area but not the block.
        if (shortAck) return Take(f, {Sealed({0xFD, 0x08, 0xC7, model_.Model(), f[4], 0, 0, 0})});
        return Take(f, {Ack(0xC7, model_.Model(), f[4], f[5], f[6])});
    });
    model.SetFamilyHandler(0xAA, [this](const Bytes& f) {
        bool answered;
        {
            std::lock_guard lock(mu_);
            // Large records carry area and block in bytes 8..10 and 512 data bytes from byte 11,
            // and are acknowledged as command 0x80.
            blocks_[{f[8], f[9] * 256 + f[10]}] = Bytes(f.begin() + 11, f.begin() + 523);
            answered = unacknowledged_ != std::pair<int, int>{f[8], f[9] * 256 + f[10]};
        }
        if (!answered) return Take(f, {});
        return Take(f, {Ack(0x80, model_.Model(), f[8], f[9], f[10])});
    });
}

// Losses come first, so a lost frame is not even recorded. Delays add up, except that a slow
// answer replaces whatever was added before it.
std::vector<Bytes> MemoryStore::Take(const Bytes& frame, std::vector<Bytes> answer) {
    long waitUs = 0;
    {
        std::lock_guard lock(mu_);
        bool lost = false;
        // The decrement is written first so that every counter still counts down once lost is
        // true. For example, LoseTransferFrame(2) followed by LoseTransferFrame(1) loses the next
        // two frames.
        for (int& n : loseIn_) lost = --n == 0 || lost;
        std::erase_if(loseIn_, [](int n) { return n <= 0; });
        if (lost) return {};
        frames_.push_back(frame);
        ticks_.push_back(platform::GetTickCount());
        // Stalled: the frame is recorded but not answered. Because stallAfter_ stays 0, every
        // later frame stalls as well; a negative value means no stall.
        if (stallAfter_ == 0) {
            model_.SetLineRate(BaudOf(normalSpeed_));
            return {};
        }
        if (stallAfter_ > 0) --stallAfter_;
        // corruptIn_ counts down to 1 and then corrupts one answer per frame until corruptCount_
        // runs out. For example, CorruptSumOfAnswer(2, 2) corrupts the 2nd and 3rd frames from
        // now; an empty answer still uses up one.
        if (corruptIn_ > 1) {
            --corruptIn_;
        } else if (corruptIn_ == 1 && corruptCount_ > 0) {
            if (--corruptCount_ == 0) corruptIn_ = 0;
            if (!answer.empty()) {
                Bytes& a = answer.front();
                // AA records keep their sum at byte 523, ahead of the trailer; other answers end
                // with it.
                a[a[0] == 0xAA ? 523 : a.size() - 1] ^= 0x5A;
            }
            waitUs += corruptMs_ * 1000L;
        }
        if (slowIn_ > 0 && --slowIn_ == 0) waitUs = slowMs_ * 1000L;
        // Area and block sit at bytes 4..6 of FA frames and 8..10 of AA frames; the first matching
        // slow record is used and then removed.
        if (frame.size() > 10 && (frame[0] == 0xAA || frame[0] == 0xFA)) {
            const bool small = frame[0] == 0xFA;
            const std::uint8_t kind = frame[small ? 4 : 8];
            const int block = frame[small ? 5 : 9] * 256 + frame[small ? 6 : 10];
            const auto slow = std::find_if(slowRecords_.begin(), slowRecords_.end(),
                                           [&](const SlowRecord& r) { return r.kind == kind && r.block == block; });
            if (slow != slowRecords_.end()) {
                waitUs = slow->ms * 1000L;
                slowRecords_.erase(slow);
            }
        }
        waitUs += everyMs_ * 1000L;
        if (paced_) {
            std::size_t bytes = frame.size();
            for (const auto& a : answer) bytes += a.size();
            // For example, 537 bytes in all at 9600 take 5,370,000,000/9600 = 559375 us.
            waitUs += static_cast<long>(bytes * 10'000'000 / static_cast<std::size_t>(BaudOf(speed_)));
        }
    }
    model_.DelayAnswer(waitUs);
    return answer;
}

bool MemoryStore::SmallProtocol() const {
    std::lock_guard lock(mu_);
    return speed_ >= 0xA1 && speed_ <= 0xA4;
}

void MemoryStore::SetTransferSpeedAnswer(std::uint8_t code) {
    std::lock_guard lock(mu_);
    transferAnswer_ = code;
}

void MemoryStore::CorruptSumOfAnswer(int n, int count, int ms) {
    std::lock_guard lock(mu_);
    corruptIn_ = n;
    corruptCount_ = count;
    corruptMs_ = ms;
}

void MemoryStore::LeaveUnacknowledged(std::uint8_t kind, int block) {
    std::lock_guard lock(mu_);
    unacknowledged_ = {kind, block};
}

void MemoryStore::ShortSmallAcks(bool on) {
    std::lock_guard lock(mu_);
    shortAcks_ = on;
}

void MemoryStore::SlowAnswer(int n, int ms) {
    std::lock_guard lock(mu_);
    slowIn_ = n;
    slowMs_ = ms;
}

void MemoryStore::SlowAnswerTo(std::uint8_t kind, int block, int ms) {
    std::lock_guard lock(mu_);
    slowRecords_.push_back({kind, block, ms});
}

void MemoryStore::SlowSpeedAnswer(long us) {
    std::lock_guard lock(mu_);
    speedAnswerDelayUs_ = us;
}

void MemoryStore::LoseSpeedRequests(int count, bool answersOnly) {
    std::lock_guard lock(mu_);
    speedRequestsLost_ = count;
    speedAnswersOnlyLost_ = answersOnly;
}

void MemoryStore::CorruptSpeedAnswers(bool normal, int count) {
    std::lock_guard lock(mu_);
    (normal ? corruptNormalSpeed_ : corruptTransferSpeed_) = count;
}

void MemoryStore::LoseTransferFrame(int n) {
    std::lock_guard lock(mu_);
    loseIn_.push_back(n);
}

void MemoryStore::AnswerEvery(int ms, bool speedToo) {
    std::lock_guard lock(mu_);
    everyMs_ = ms;
    everySpeedToo_ = speedToo;
}

void MemoryStore::Pace(bool on) {
    std::lock_guard lock(mu_);
    paced_ = on;
}

std::vector<std::uint32_t> MemoryStore::TransferTicks() const {
    std::lock_guard lock(mu_);
    return ticks_;
}

// Wraps modulo 256; kind 1, block 2, byte 3 gives 37+22+3 = 62.
std::uint8_t MemoryStore::BlockByte(int kind, int block, int i) {
    return static_cast<std::uint8_t>(kind * 37 + block * 11 + i);
}

// The area's count is set to blocks whatever first is. Only the filled blocks are overwritten;
// other blocks of the area remain.
void MemoryStore::Fill(std::uint8_t kind, int blocks, int first, int blockSize) {
    std::lock_guard lock(mu_);
    counts_[kind] = blocks;
    for (int b = first; b < first + blocks; ++b) {
        Bytes d(static_cast<std::size_t>(blockSize));
        for (int i = 0; i < blockSize; ++i) d[static_cast<std::size_t>(i)] = BlockByte(kind, b, i);
        blocks_[{kind, b}] = d;
    }
}

Bytes MemoryStore::Block(std::uint8_t kind, int block) const {
    std::lock_guard lock(mu_);
    auto it = blocks_.find({kind, block});
    return it == blocks_.end() ? Bytes{} : it->second;
}

std::uint8_t MemoryStore::Speed() const {
    std::lock_guard lock(mu_);
    return speed_;
}

void MemoryStore::StallAfter(int n) {
    std::lock_guard lock(mu_);
    stallAfter_ = n;
}

// Lost frames are absent from this record; stalled frames are included.
std::vector<Bytes> MemoryStore::TransferFrames() const {
    std::lock_guard lock(mu_);
    return frames_;
}

}  // namespace testsupport
