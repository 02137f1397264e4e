/*
 * Builds, seals and checks the records of the block transfer: 527-byte memory block records and
 * 72-byte small block records. Each sum is the low byte of the plain byte sum of the bytes before
 * it. The seal functions store that sum, plus the FF 88 89 trailer for memory blocks. The ToStored
 * functions rewrite a received record's head bytes into the form the IsStored checks expect.
 * CheckBlockFile runs those checks over every record of a file, and the request builders write the
 * block-read and transfer-speed frames.
 */
#include "protocol/memory_block.h"

#include "protocol/commands.h"

namespace {

constexpr BYTE kStoredHead[] = {0xAA, 0xFF, 0xFF, 0xAA, 0x02, 0x0F, CMD_BLOCK_WRITE_ACK};
constexpr BYTE kSmallHead[] = {0xFA, 0x48, CMD_WRITE_SMALL_BLOCK};
constexpr BYTE kTrailer[] = {0xFF, 0x88, 0x89};
constexpr BYTE kReceivedHead[] = {0xAA, 0xFF, 0x55, 0xAA, 0x02, 0x0F, CMD_READ_BLOCK};

// Adds in an unsigned and keeps the low byte. For FA 08 C9 the total is 0x1CB, which gives 0xCB,
// the last byte of the identify frame.
BYTE SumOf(const BYTE* p, int n) {
    unsigned sum = 0;
    for (int i = 0; i < n; ++i) sum += p[i];
    return static_cast<BYTE>(sum);
}

// Compares the first N bytes, so p must have at least N readable bytes.
template <std::size_t N>
bool StartsWith(const BYTE* p, const BYTE (&head)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (p[i] != head[i]) return false;
    return true;
}

}  // namespace

// The sum covers bytes 0..522 only, so writing the trailer after it does not change it.
void SealMemoryBlock(BYTE* record) {
    record[memory_block::kSum] = SumOf(record, memory_block::kSum);
    for (int i = 0; i < 3; ++i) record[memory_block::kTrailer + i] = kTrailer[i];
}

void SealSmallBlock(BYTE* record) { record[small_block::kSum] = SumOf(record, small_block::kSum); }

// The model byte is written before the seal so that the sum covers the new model.
void SealMemoryBlockFor(BYTE* record, BYTE model) {
    record[memory_block::kModel] = model;
    SealMemoryBlock(record);
}

void SealSmallBlockFor(BYTE* record, BYTE model) {
    record[small_block::kModel] = model;
    SealSmallBlock(record);
}

// Bytes 2 and 6 turn the received head AA FF 55 AA 02 0F into kStoredHead. They are changed before
// sealing so the sum matches them.
void ToStoredMemoryBlock(BYTE* record, BYTE model) {
    record[memory_block::kModel] = model;
    record[2] = 0xFF;
    record[6] = CMD_BLOCK_WRITE_ACK;
    SealMemoryBlock(record);
}

// Bytes 0 and 2 are rewritten. Byte 1 must already be 0x48, because IsStoredSmallBlock also checks
// it.
void ToStoredSmallBlock(BYTE* record) {
    record[0] = FRAME_START_TOOL;
    record[2] = CMD_WRITE_SMALL_BLOCK;
    SealSmallBlock(record);
}

// Big-endian: bytes 01 02 give 258.
int BlockNumber(const BYTE* highLow) { return highLow[0] * 256 + highLow[1]; }

// Keeps only the low 16 bits: 258 becomes 01 02, and 65536 becomes 00 00.
void SetBlockNumber(BYTE* highLow, int block) {
    highLow[0] = static_cast<BYTE>((block >> 8) & 0xFF);
    highLow[1] = static_cast<BYTE>(block & 0xFF);
}

bool HasMemoryBlockTrailer(const BYTE* record) { return StartsWith(record + memory_block::kTrailer, kTrailer); }

// Only the first min(n, 7) bytes are compared. A partial receipt of AA FF 55 already counts as a
// head, and n of 0 gives false.
bool IsMemoryBlockHead(const BYTE* bytes, int n) {
    if (bytes == nullptr || n <= 0) return false;
    const int known = n < kMemoryBlockHeadSize ? n : kMemoryBlockHeadSize;
    for (int i = 0; i < known; ++i)
        if (bytes[i] != kReceivedHead[i]) return false;
    return true;
}

bool IsStoredMemoryBlock(const BYTE* record) {
    return StartsWith(record, kStoredHead) && record[memory_block::kSum] == SumOf(record, memory_block::kSum);
}

bool IsStoredSmallBlock(const BYTE* record) {
    return StartsWith(record, kSmallHead) && record[small_block::kSum] == SumOf(record, small_block::kSum);
}

// The record form comes from the first byte alone: FA means 72-byte records, anything else 527.
// For example, 16864 bytes starting AA give 32 memory records. Null, empty or a wrong length
// returns ok false with badRecord -1.
BlockFileCheck CheckBlockFile(const BYTE* data, std::size_t size) {
    BlockFileCheck check;
    if (data == nullptr || size == 0) return check;
    const int recordSize = data[0] == FRAME_START_TOOL ? kSmallBlockSize : kMemoryBlockSize;
    if (size % static_cast<std::size_t>(recordSize) != 0) return check;
    const int records = static_cast<int>(size / static_cast<std::size_t>(recordSize));
    for (int i = 0; i < records; ++i) {
        const BYTE* r = data + static_cast<std::size_t>(i) * static_cast<std::size_t>(recordSize);
        // The trailer and the block number are sent as the file holds them:
        // a record without either is damaged, whatever its sum says.
        const bool memory = recordSize == kMemoryBlockSize;
        // A block number of zero counts as damage even when the head and sum match.
        const bool whole = memory ? IsStoredMemoryBlock(r) && HasMemoryBlockTrailer(r) &&
                                        BlockNumber(r + memory_block::kBlockHigh) != 0
                                  : IsStoredSmallBlock(r) && BlockNumber(r + small_block::kBlockHigh) != 0;
        // Stops at the first damaged record, so later records go unchecked.
        if (!whole) {
            check.badRecord = i;
            return check;
        }
    }
    check.ok = true;
    check.recordSize = recordSize;
    check.records = records;
    return check;
}

void FillBlockRequest(BYTE* cmd, BYTE command, BYTE model, BYTE kind, int block) {
    cmd[0] = FRAME_START_TOOL;
    cmd[1] = kCommandFrameSize;
    cmd[2] = command;
    cmd[3] = model;
    cmd[4] = kind;
    // Other commands leave bytes 5 and 6 as the buffer holds them.
    if (command == CMD_READ_BLOCK || command == CMD_READ_SMALL_BLOCK) SetBlockNumber(cmd + 5, block);
    cmd[kCommandFrameSize - 1] = SumOf(cmd, kCommandFrameSize - 1);
}

// Bytes 1, 3 and 6..18 keep what the record held, and the sum over bytes 0..18 goes into byte 19.
void FillSpeedRequest(BYTE* rec, BYTE code) {
    rec[0] = FRAME_START_TOOL;
    rec[2] = CMD_WRITE_PARAMETERS;
    rec[5] = code;
    rec[kRecord20Size - 1] = SumOf(rec, kRecord20Size - 1);
}

// The model is written before the sum so that the sum covers it.
void FillSpeedRequest(BYTE* rec, BYTE code, BYTE model) {
    rec[3] = model;
    FillSpeedRequest(rec, code);
}
