// The controller's memory areas for the emulator: block counts, block reads
// and writes in the 527-byte and the 72-byte protocols, and the line speed
// the parameter write asks for.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tests/support/emulator.h"

namespace testsupport {

class MemoryStore {
public:
    // Installs the D0, 82, 81, CB, C6, C7 and AA handlers on the model.
    explicit MemoryStore(ControllerModel& model);

    // Area `kind` holds `blocks` blocks of `blockSize` bytes (512 or 64),
    // numbered from `first`; their bytes are BlockByte(kind, block, i).
    void Fill(std::uint8_t kind, int blocks, int first = 1, int blockSize = 512);
    static std::uint8_t BlockByte(int kind, int block, int i);
    // Block data as last written or filled; empty when absent.
    Bytes Block(std::uint8_t kind, int block) const;

    // The speed code of the last parameter write.
    std::uint8_t Speed() const;
    // After n more transfer frames nothing more is answered.
    void StallAfter(int n);
    // Transfer frames received (reads, counts, records), in order.
    std::vector<Bytes> TransferFrames() const;

private:
    std::vector<Bytes> Take(const Bytes& frame, std::vector<Bytes> answer);

    ControllerModel& model_;
    mutable std::mutex mu_;
    std::map<std::pair<int, int>, Bytes> blocks_;
    std::map<int, int> counts_;
    std::uint8_t speed_ = 0x96;
    int stallAfter_ = -1;
    std::vector<Bytes> frames_;
};

}  // namespace testsupport
