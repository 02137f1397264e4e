// The controller's central-control memory for the emulator: code groups, the
// amplifier multi-code table and the parameter record. It answers group
// reads, row writes and erases, table reads and writes, and plays learning:
// a learning request is answered, after a delay on the emulator's clock
// (virtual ms when a DrivenClock drives it), with the code set by
// SetLearnedCode.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class CentralStore {
public:
    // Installs the handlers for D0, D2, D3, D4, D5, D6 and D7 on the
    // emulator's model.
    explicit CentralStore(SerialEmulator& emu);

    // Row contents as the controller keeps them. Serial rows: count byte
    // followed by the code; the infrared row: four bytes, FF FF FF FF none.
    struct Group {
        std::array<std::uint8_t, 4> ir{0xFF, 0xFF, 0xFF, 0xFF};
        std::array<std::array<std::uint8_t, 6>, 4> wallPanel{};
        std::array<std::uint8_t, 13> uplink{};
        std::array<std::uint8_t, 13> downlink{};
        std::uint8_t cheer = 0;
        std::uint8_t boo = 0;
    };
    void SetGroup(int group, const Group& g);
    Group GetGroup(int group) const;
    void SetTableRow(int row, std::array<std::uint8_t, 4> code);  // row 1..11
    std::array<std::uint8_t, 4> TableRow(int row) const;
    // What a learning request of mode 5 (infrared) or 1 (wall panel) learns:
    // count byte and up to twelve code bytes.
    void SetLearnedCode(std::vector<std::uint8_t> countAndCode);
    void SetLearnDelayMs(int ms) { learnDelayMs_ = ms; }
    // Parameter record bytes 4..18 of the answer to a parameter read.
    void SetParameter(int index, std::uint8_t value);
    std::uint8_t Parameter(int index) const;
    // While set, a table read (D6) goes unanswered.
    void SetTableSilent(bool silent) { tableSilent_ = silent; }
    // Number of learning answers sent so far.
    int LearnedAnswers() const { return learned_.load(); }

    // The 64-byte answer to a read of `group`.
    Bytes GroupRecord(int group) const;

private:
    std::vector<Bytes> OnWriteCode(const Bytes& f);
    std::vector<Bytes> OnLearn(const Bytes& f);
    Bytes TableFrame(std::uint8_t command) const;

    SerialEmulator& emu_;
    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<int, Group> groups_;
    std::array<std::array<std::uint8_t, 4>, 11> table_{};
    std::vector<std::uint8_t> learnedCode_{4, 0x11, 0x22, 0x33, 0x44};
    std::array<std::uint8_t, 20> parameters_{};
    std::atomic<int> learnDelayMs_{50};
    std::atomic<int> learned_{0};
    std::atomic<bool> tableSilent_{false};
};

}  // namespace testsupport
