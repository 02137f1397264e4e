// The records of the block transfer and of configuration and programme files:
// the 527-byte memory block record, the 72-byte small block record, and the
// check of a whole file before any of it is sent.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"
#include "protocol/commands.h"
#include "protocol/frames.h"

// Area kinds (byte 8 of a memory block record, byte 4 of a small one).
constexpr BYTE AREA_LIGHTS = 1;
constexpr BYTE AREA_AIRCON = 2;
constexpr BYTE AREA_CENTRAL = 3;
constexpr BYTE AREA_MOVING_HEADS = 4;
constexpr BYTE AREA_NO_RECORD = 5;  // the record buffer holds no record

// MemoryBlockRecord: AA FF 55|FF AA 02 0F 81|80 model kind block(2) data(512)
// sum trailer(FF 88 89).
namespace memory_block {
constexpr int kModel = 7;
constexpr int kKind = 8;
constexpr int kBlockHigh = 9;
constexpr int kBlockLow = 10;
constexpr int kSum = 523;
constexpr int kTrailer = 524;
}  // namespace memory_block

// SmallBlockRecord: FD|FA 48 C6|C7 model kind block(2) data(64) sum.
namespace small_block {
constexpr int kModel = 3;
constexpr int kKind = 4;
constexpr int kBlockHigh = 5;
constexpr int kBlockLow = 6;
constexpr int kSum = 71;
}  // namespace small_block

// A programme file: 32 memory block records of the moving-head area.
constexpr int kProgrammeBlocks = 32;
constexpr std::size_t kProgrammeFileSize = kProgrammeBlocks * kMemoryBlockSize;

// A received memory block record in the form files keep it: byte 2 FF,
// byte 6 the write command, the model byte as given, sum recomputed.
void ToStoredMemoryBlock(BYTE* record, BYTE model);
// A received small block record in the tool's form: FA .. C7, sum recomputed.
void ToStoredSmallBlock(BYTE* record);

// The sum of bytes 0..522 into byte 523 and the trailer FF 88 89.
void SealMemoryBlock(BYTE* record);
void SealSmallBlock(BYTE* record);
// A stored record sent to the controller of this model.
void SealMemoryBlockFor(BYTE* record, BYTE model);
void SealSmallBlockFor(BYTE* record, BYTE model);

int BlockNumber(const BYTE* highLow);
void SetBlockNumber(BYTE* highLow, int block);

// A save's request: FA 08 command model kind; the block reads (CMD_READ_BLOCK,
// CMD_READ_SMALL_BLOCK) put the block number in bytes 5 and 6, the count
// reads leave them as the buffer holds them.
void FillBlockRequest(BYTE* cmd, BYTE command, BYTE model, BYTE kind, int block);

// The parameter record written back with a transfer-speed code in byte 5;
// bytes 1, 3 and the rest as the record holds them.
void FillSpeedRequest(BYTE* rec, BYTE code);
// The same with the model byte rewritten.
void FillSpeedRequest(BYTE* rec, BYTE code, BYTE model);

// Whether what came starts as the controller's memory block record does
// (AA FF 55 AA 02 0F 81), as far as its n bytes tell; false for none.
// Whether a 527-byte record ends with the trailer FF 88 89.
bool HasMemoryBlockTrailer(const platform::Byte* record);
bool IsMemoryBlockHead(const BYTE* bytes, int n);
inline constexpr int kMemoryBlockHeadSize = 7;

// Whether a record is whole in the stored form: start bytes and sum.
bool IsStoredMemoryBlock(const BYTE* record);
bool IsStoredSmallBlock(const BYTE* record);

// The check of a whole configuration or programme file. A file is whole when
// its length is a whole number of records of one form (the form of its first
// record) and each record has that form's start bytes and its stored sum.
struct BlockFileCheck {
    bool ok = false;
    int recordSize = 0;  // 527 or 72 when ok
    int records = 0;
    int badRecord = -1;  // first damaged record, -1 when the length is wrong
};
BlockFileCheck CheckBlockFile(const BYTE* data, std::size_t size);
