/*
 * Emulates the controller's central-control memory through seven request handlers on the
 * emulator's model. Group reads build a 64-byte record from groups_ or from the table. Row writes
 * change groups_ or table_ without an answer, table and parameter writes store their data and echo
 * it, and learning schedules a delayed answer. All stored data is guarded by mu_, a non-recursive
 * std::mutex, so a helper that locks it is called only after the caller's own lock is released.
 * Groups F1..FB stand for the eleven table rows.
 */
#include "tests/support/central_store.h"

#include <algorithm>

namespace testsupport {

CentralStore::CentralStore(SerialEmulator& emu) : emu_(emu), model_(emu.Model()) {
    // Every table row starts as FF FF FF FF, meaning no code.
    for (auto& row : table_) row = {0xFF, 0xFF, 0xFF, 0xFF};
    // These are defaults for the record bytes that D5 reads back; bytes 0..3 are overwritten by
    // each answer's header.
    parameters_[5] = 0x96;
    parameters_[8] = 1;
    model_.SetHandler(0xD3, [this](const Bytes& f) { return std::vector<Bytes>{GroupRecord(f[4])}; });
    model_.SetHandler(0xD2, [this](const Bytes& f) { return OnWriteCode(f); });
    model_.SetHandler(0xD4, [this](const Bytes& f) { return OnLearn(f); });
    model_.SetHandler(0xD6, [this](const Bytes&) {
        return tableSilent_ ? std::vector<Bytes>{} : std::vector<Bytes>{TableFrame(0xD6)};
    });
    model_.SetHandler(0xD7, [this](const Bytes& f) {
        {
            std::lock_guard lock(mu_);
            // Eleven rows of four bytes come from bytes 6..49 of the write. The lock is dropped
            // before TableFrame, which takes mu_ itself.
            for (int r = 0; r < 11; ++r)
                std::copy(f.begin() + 6 + 4 * r, f.begin() + 10 + 4 * r, table_[static_cast<std::size_t>(r)].begin());
        }
        return std::vector<Bytes>{TableFrame(0xD7)};
    });
    auto parameterAnswer = [this](std::uint8_t command) {
        std::lock_guard lock(mu_);
        // The answer is the 20-byte record with its first four bytes replaced by FD, length 14,
        // the command and the model, then sealed.
        Bytes r(parameters_.begin(), parameters_.end());
        r[0] = 0xFD;
        r[1] = 0x14;
        r[2] = command;
        r[3] = model_.Model();
        SealFrame(r);
        return std::vector<Bytes>{r};
    };
    model_.SetHandler(0xD5, [parameterAnswer](const Bytes&) { return parameterAnswer(0xD5); });
    model_.SetHandler(0xD0, [this, parameterAnswer](const Bytes& f) {
        {
            std::lock_guard lock(mu_);
            // Bytes 4..18 of the write replace the record's bytes 4..18. The scope ends before
            // parameterAnswer locks mu_ again.
            std::copy(f.begin() + 4, f.begin() + 19, parameters_.begin() + 4);
        }
        return parameterAnswer(0xD0);
    });
}

void CentralStore::SetGroup(int group, const Group& g) {
    std::lock_guard lock(mu_);
    // A group is created on its first set; GetGroup returns a default Group for one never set.
    groups_[group] = g;
}

CentralStore::Group CentralStore::GetGroup(int group) const {
    std::lock_guard lock(mu_);
    auto it = groups_.find(group);
    return it == groups_.end() ? Group{} : it->second;
}

void CentralStore::SetTableRow(int row, std::array<std::uint8_t, 4> code) {
    std::lock_guard lock(mu_);
    // Rows are 1-based, so row 1 is table_[0].
    table_[static_cast<std::size_t>(row - 1)] = code;
}

std::array<std::uint8_t, 4> CentralStore::TableRow(int row) const {
    std::lock_guard lock(mu_);
    return table_[static_cast<std::size_t>(row - 1)];
}

void CentralStore::SetLearnedCode(std::vector<std::uint8_t> countAndCode) {
    std::lock_guard lock(mu_);
    learnedCode_ = std::move(countAndCode);
}

void CentralStore::SetParameter(int index, std::uint8_t value) {
    std::lock_guard lock(mu_);
    parameters_[static_cast<std::size_t>(index)] = value;
}

std::uint8_t CentralStore::Parameter(int index) const {
    std::lock_guard lock(mu_);
    return parameters_[static_cast<std::size_t>(index)];
}

Bytes CentralStore::GroupRecord(int group) const {
    // This does not lock mu_ itself; TableRow and GetGroup each lock for their own read.
    Bytes r(64, 0);
    r[0] = 0xFD;
    r[1] = 0x40;
    r[2] = 0xD3;
    r[3] = model_.Model();
    r[4] = static_cast<std::uint8_t>(group);
    // Groups F1..FB give table rows 1..11; for example, F3 reads row 3, which is placed at byte 6.
    if (group >= 0xF1 && group <= 0xFB) {
        const auto row = TableRow(group - 0xF0);
        std::copy(row.begin(), row.end(), r.begin() + 6);
    } else {
        const Group g = GetGroup(group);
        std::copy(g.ir.begin(), g.ir.end(), r.begin() + 6);
        // The layout is: ir at 6..9, the four wall panels at six bytes each from 10 to 33, uplink
        // at 34..46, downlink at 47..59, cheer at 60 and boo at 61.
        for (int p = 0; p < 4; ++p)
            std::copy(g.wallPanel[p].begin(), g.wallPanel[p].end(), r.begin() + 10 + 6 * p);
        std::copy(g.uplink.begin(), g.uplink.end(), r.begin() + 34);
        std::copy(g.downlink.begin(), g.downlink.end(), r.begin() + 47);
        r[60] = g.cheer;
        r[61] = g.boo;
    }
    SealFrame(r);
    return r;
}

std::vector<Bytes> CentralStore::OnWriteCode(const Bytes& f) {
    const int group = f[4];
    const std::uint8_t row = f[5];
    const std::uint8_t count = f[6];
    // A count of C0 plus the row number erases the row, so erasing row 6 sends C6.
    const bool erase = count == 0xC0 + row;
    std::lock_guard lock(mu_);
    if (group >= 0xF1 && group <= 0xFB) {
        // Here group F1 is table_[0]. The code is reset to FF and at most four bytes from byte 7
        // are copied, so a short count leaves the rest FF.
        auto& code = table_[static_cast<std::size_t>(group - 0xF1)];
        code = {0xFF, 0xFF, 0xFF, 0xFF};
        if (!erase) std::copy(f.begin() + 7, f.begin() + 7 + std::min<int>(count, 4), code.begin());
        // Writes get no answer frame.
        return {};
    }
    // operator[] creates the group with its defaults if it was never set.
    Group& g = groups_[group];
    // Zeroes the counted row, then stores the count byte and up to length code bytes after it. For
    // example, count 3 on row 6 gives uplink 03 f7 f8 f9 followed by zeros.
    auto store = [&](auto& counted, std::size_t length) {
        std::fill(counted.begin(), counted.end(), 0);
        if (erase) return;
        counted[0] = count;
        std::copy(f.begin() + 7, f.begin() + 7 + std::min<std::size_t>(count, length), counted.begin() + 1);
    };
    switch (row) {
    // Row 5 is the infrared code, stored like a table row.
    case 5:
        g.ir = {0xFF, 0xFF, 0xFF, 0xFF};
        if (!erase) std::copy(f.begin() + 7, f.begin() + 7 + std::min<int>(count, 4), g.ir.begin());
        break;
    // Row 1 writes only the first wall panel.
    case 1: store(g.wallPanel[0], 5); break;
    case 6: store(g.uplink, 12); break;
    case 7: store(g.downlink, 12); break;
    case 8:
        // Cheer and boo are taken as they stand, with no erase handling.
        g.cheer = f[7];
        g.boo = f[8];
        break;
    default: break;
    }
    return {};
}

std::vector<Bytes> CentralStore::OnLearn(const Bytes& f) {
    const std::uint8_t mode = f[5];
    // Any other mode is ignored and gets no answer.
    if (mode != 5 && mode != 1) return {};
    Bytes r(20, 0);
    r[0] = 0xFD;
    r[1] = 0x14;
    r[2] = 0xD4;
    r[3] = model_.Model();
    r[4] = f[4];
    r[5] = mode;
    {
        std::lock_guard lock(mu_);
        // Byte 6 is the count, or 0 if no code is set, and bytes 7..18 take up to twelve code
        // bytes; the default code gives 04 11 22 33 44.
        r[6] = learnedCode_.empty() ? 0 : learnedCode_[0];
        for (std::size_t i = 1; i < learnedCode_.size() && i <= 12; ++i) r[6 + i] = learnedCode_[i];
    }
    SealFrame(r);
    // Not an answer to the request: the code comes once it has been learnt,
    // while other requests are answered meanwhile.
    emu_.InjectAfter(static_cast<std::uint32_t>(learnDelayMs_.load()), r);
    // The answer is counted when it is scheduled, before the delayed frame has been injected.
    ++learned_;
    return {};
}

Bytes CentralStore::TableFrame(std::uint8_t command) const {
    Bytes r(64, 0);
    r[0] = 0xFD;
    r[1] = 0x40;
    r[2] = command;
    r[3] = model_.Model();
    // Bytes 6..49 carry the eleven rows in the same layout a D7 write is read from, so a write's
    // answer echoes what was just stored.
    r[5] = 0x05;
    {
        std::lock_guard lock(mu_);
        for (int row = 0; row < 11; ++row)
            std::copy(table_[static_cast<std::size_t>(row)].begin(), table_[static_cast<std::size_t>(row)].end(),
                      r.begin() + 6 + 4 * row);
    }
    SealFrame(r);
    return r;
}

}  // namespace testsupport
