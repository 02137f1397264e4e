// Central-control frames: the code row write or erase (CodeFrame, also the
// layout of a learning answer), the controller's code-group record, the
// amplifier multi-code table and the three 8-byte requests. Offsets are byte
// indexes within each frame.
#pragma once
#include "platform/types.h"

using BYTE = platform::Byte;

// Code groups: 0..201 named on the page (0..209 on central-only
// controllers); 0xF0 + r is row r (1..11) of the amplifier table.
constexpr int kNamedCodeGroups = 202;
constexpr int kCentralOnlyCodeGroups = 210;
constexpr BYTE kAmpGroupBase = 0xF0;
constexpr int kAmpRows = 11;
constexpr BYTE kFirstAmpGroup = kAmpGroupBase + 1;               // 241
constexpr BYTE kLastAmpGroup = kAmpGroupBase + kAmpRows;         // 251

// Row ids (byte 5 of a CodeFrame; mode byte of the learning request).
constexpr BYTE CODE_ROW_IR = 5;            // infrared code, 4 bytes; every amplifier row
constexpr BYTE CODE_ROW_WALL_PANEL1 = 1;   // 1..5 bytes
constexpr BYTE CODE_ROW_UPLINK = 6;        // 1..12 bytes
constexpr BYTE CODE_ROW_DOWNLINK = 7;      // 1..12 bytes
constexpr BYTE CODE_ROW_CHEER_BOO = 8;     // 2 bytes: cheer, boo (0 off, 1 on)
constexpr BYTE LEARN_MODE_EXIT = 0;        // learning request only

constexpr int kIrCodeLength = 4;
constexpr int kWallPanelCodeLength = 5;
constexpr int kSerialCodeLength = 12;

// CodeFrame (20 bytes, CMD_WRITE_CODE; FD 14 D4 learning answer alike).
namespace code_frame {
inline constexpr int kGroup = 4;
inline constexpr int kRow = 5;
inline constexpr int kCount = 6;   // write: bytes that follow; erase: 0xC0 + row id
inline constexpr int kCode = 7;    // up to 12 bytes, 7..18
inline constexpr int kCodeMax = 12;
inline constexpr BYTE kEraseMark = 0xC0;
}  // namespace code_frame

// CodeGroupRecord (64 bytes, FD 40 D3). Each count byte is followed by its code.
namespace code_group_record {
inline constexpr int kGroup = 4;
inline constexpr int kIrCode = 6;
inline constexpr int kWallPanel[4] = {10, 16, 22, 28};
inline constexpr int kUplink = 34;
inline constexpr int kDownlink = 47;
inline constexpr int kCheer = 60;
inline constexpr int kBoo = 61;
inline constexpr int kAmpCode = 6;  // groups 241..251: that amplifier row's code
}  // namespace code_group_record

// CodeTableFrame (64 bytes, D6 answer, D7 write and echo).
namespace code_table {
inline constexpr int kCodes = 6;    // row r at 6 + 4(r-1)
inline constexpr int kCodeBytes = kAmpRows * kIrCodeLength;  // 44
}  // namespace code_table

// A code that is four FF bytes is no code.
bool IsNoIrCode(const BYTE* code);

// The requests, built in a CommandFrame: the head FA 08 and the named bytes
// change, the others stay as the buffer holds them; the sum is stored.
void FillCodeGroupRequest(BYTE* cmd, BYTE group);
void FillLearnRequest(BYTE* cmd, BYTE group, BYTE mode);
void FillCodeTableRequest(BYTE* cmd);

// CodeFrames: bytes 0..5, the count and the code; the bytes after the code
// keep what the buffer holds (a write) or are zeroed (an erase).
void FillCodeWrite(BYTE* frame, BYTE model, BYTE group, BYTE row, const BYTE* code, int count);
void FillCodeErase(BYTE* frame, BYTE model, BYTE group, BYTE row);
void FillCheerBooWrite(BYTE* frame, BYTE model, BYTE group, BYTE cheer, BYTE boo);

// The whole amplifier table with its 44 code bytes; bytes 4 and 50..62 zero.
void FillCodeTableWrite(BYTE* frame, BYTE model, const BYTE* codes);
