/*
 * Builds central-control frames in buffers the caller owns. The requests reuse the common request
 * head, then set the command byte and its fields. Code-row writes and erases share one head
 * holding model, group and row. The amplifier table write copies its 44 code bytes in one block.
 * Every builder ends with Seal, which hands all bytes but the last, the sum's place, to the shared
 * checksum.
 */
#include "protocol/central_records.h"

#include <algorithm>
#include <cstring>

#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

namespace {

void CodeFrameHead(BYTE* f, BYTE model, BYTE group, BYTE row) {
    f[0] = FRAME_START_TOOL;
    f[1] = kRecord20Size;
    f[2] = CMD_WRITE_CODE;
    f[3] = model;
    f[code_frame::kGroup] = group;
    f[code_frame::kRow] = row;
}

void Seal(BYTE* f, int n) { g_StringControl.Checksum(f, n - 1); }

}  // namespace

bool IsNoIrCode(const BYTE* code) {
    return std::all_of(code, code + kIrCodeLength, [](BYTE v) { return v == 0xFF; });
}

void FillCodeGroupRequest(BYTE* cmd, BYTE group) {
    PutRequestHead(cmd);
    cmd[2] = CMD_READ_CODE_GROUP;
    cmd[4] = group;
    Seal(cmd, kCommandFrameSize);
}

void FillLearnRequest(BYTE* cmd, BYTE group, BYTE mode) {
    PutRequestHead(cmd);
    cmd[2] = CMD_LEARN_CODE;
    cmd[4] = group;
    cmd[5] = mode;
    Seal(cmd, kCommandFrameSize);
}

void FillCodeTableRequest(BYTE* cmd) {
    PutRequestHead(cmd);
    cmd[2] = CMD_READ_CODE_TABLE;
    Seal(cmd, kCommandFrameSize);
}

void FillCodeWrite(BYTE* f, BYTE model, BYTE group, BYTE row, const BYTE* code, int count) {
    // Count is clamped to 0..12. Count 15 writes 12 bytes, and a negative count writes none with
    // count byte 0.
    count = std::clamp(count, 0, code_frame::kCodeMax);
    CodeFrameHead(f, model, group, row);
    f[code_frame::kCount] = static_cast<BYTE>(count);
    if (count > 0) std::memcpy(f + code_frame::kCode, code, static_cast<std::size_t>(count));
    Seal(f, kRecord20Size);
}

void FillCodeErase(BYTE* f, BYTE model, BYTE group, BYTE row) {
    CodeFrameHead(f, model, group, row);
    // The count byte carries 0xC0 plus the row id. Uplink row 6 gives 0xC6.
    f[code_frame::kCount] = static_cast<BYTE>(code_frame::kEraseMark + row);
    std::memset(f + code_frame::kCode, 0, code_frame::kCodeMax);
    Seal(f, kRecord20Size);
}

void FillCheerBooWrite(BYTE* f, BYTE model, BYTE group, BYTE cheer, BYTE boo) {
    const BYTE settings[2] = {cheer, boo};
    // Cheer and boo go out as a two-byte write on row 8.
    FillCodeWrite(f, model, group, CODE_ROW_CHEER_BOO, settings, 2);
}

void FillCodeTableWrite(BYTE* f, BYTE model, const BYTE* codes) {
    f[0] = FRAME_START_TOOL;
    f[1] = kRecord64Size;
    f[2] = CMD_WRITE_CODE_TABLE;
    f[3] = model;
    f[4] = 0x00;
    f[5] = CODE_ROW_IR;
    std::memcpy(f + code_table::kCodes, codes, code_table::kCodeBytes);
    // This zeroes bytes 50..62, which is 64 - 1 - 6 - 44 = 13 bytes. Byte 63 is left for the sum.
    std::memset(f + code_table::kCodes + code_table::kCodeBytes, 0,
                kRecord64Size - 1 - code_table::kCodes - code_table::kCodeBytes);
    Seal(f, kRecord64Size);
}
