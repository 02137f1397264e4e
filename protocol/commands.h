// The command codes (byte 2 of an FA or FD frame), the first bytes that tell
// the frame families apart, and the transfer-speed codes of the parameter
// record. Lengths are whole-frame lengths in bytes.
#pragma once
#include "platform/types.h"

using BYTE = platform::Byte;

// First byte of a frame.
constexpr BYTE FRAME_START_TOOL = 0xFA;          // tool to ctrl, length at byte 1, sum last
constexpr BYTE FRAME_START_DEVICE = 0xFD;        // ctrl to tool, same layout as the FA frame
constexpr BYTE FRAME_START_SCENE_TEST = 0xFB;    // tool: FB scene action; ctrl: scene echo; no sum
constexpr BYTE FRAME_START_SCENE_REPORT = 0xFC;  // ctrl to tool, current scene, no sum
constexpr BYTE FRAME_START_AC = 0xCF;            // tool to ctrl, 9 bytes CF .. B0, no sum
constexpr BYTE FRAME_START_AC_STATUS = 0xCA;     // ctrl to tool, 9 bytes CA .. B9, no sum
constexpr BYTE FRAME_START_MEMORY_BLOCK = 0xAA;  // both, 527 bytes, sum at byte 523

// Transfer-speed code, byte 5 of the parameter record.
constexpr BYTE LINK_SPEED_4800 = 0x48;  // normal operation at 4800 baud
constexpr BYTE LINK_SPEED_9600 = 0x96;  // normal operation at 9600 baud
// Block transfer over the 72-byte protocol.
constexpr BYTE LINK_SPEED_SMALL_14400 = 0xA1;
constexpr BYTE LINK_SPEED_SMALL_19200 = 0xA2;
constexpr BYTE LINK_SPEED_SMALL_38400 = 0xA3;
constexpr BYTE LINK_SPEED_SMALL_56000 = 0xA4;  // the last of them
constexpr BYTE LINK_SPEED_LOW = 0xA5;   // block transfer at 38400 baud
constexpr BYTE LINK_SPEED_HIGH = 0xA6;  // block transfer at 115200 baud

// Block transfer.
constexpr BYTE CMD_BLOCK_WRITE_ACK = 0x80;         // ctrl->tool, 10: kind, block number (bytes 5, 6)
constexpr BYTE CMD_READ_BLOCK = 0x81;              // tool->ctrl, 8: kind, block high, low
constexpr BYTE CMD_READ_BLOCK_COUNT = 0x82;        // both, 8 / 10: kind; count at bytes 5, 6
// Moving-head copy, fill and learning.
constexpr BYTE CMD_COPY_STEP_DATA = 0x90;          // ctrl->tool, 64: step data of a copy
constexpr BYTE CMD_COPY_STEP_WRITE = 0x92;         // tool->ctrl, 64: step page written in a copy
constexpr BYTE CMD_COPY_STEP_ACK = 0x93;           // ctrl->tool, 64: answer to 0x92
constexpr BYTE CMD_COPY = 0x9B;                    // both, 20 / 8 / 10 / 64: copy request and progress
constexpr BYTE CMD_FILL_STEP = 0x9C;               // tool->ctrl, 10: mode, step, page, kind, 00 or FF
constexpr BYTE CMD_LEARN_PROGRESS = 0x9D;          // ctrl->tool, 10: steps learned, editor
constexpr BYTE CMD_LEARN = 0x9E;                   // tool->ctrl, 10: mode, step, page, kind
constexpr BYTE CMD_LEARN_EXIT = 0x9F;              // tool->ctrl, 10: mode, step, page, kind
// Scenes.
constexpr BYTE CMD_READ_SCENE = 0xC1;              // tool->ctrl, 8: scene 0..36
constexpr BYTE CMD_WRITE_SCENE = 0xC2;             // both, 64: scene record, echoed
constexpr BYTE CMD_DISCONNECT = 0xC3;              // tool->ctrl, 8: FF FF FF, no answer
constexpr BYTE CMD_COPY_SCENE = 0xC4;              // tool->ctrl, 8: source scene
// 72-byte block transfer.
constexpr BYTE CMD_READ_SMALL_BLOCK = 0xC6;        // both, 8 / 72: kind, block high, low
constexpr BYTE CMD_WRITE_SMALL_BLOCK = 0xC7;       // both, 72 / 8 / 10: small block record, ack
constexpr BYTE CMD_WRITE_SCENE_EFFECTS = 0xC8;     // both, 20: effects record, echoed
constexpr BYTE CMD_IDENTIFY = 0xC9;                // tool->ctrl, 8: always FA 08 C9 00 00 00 00 CB
constexpr BYTE CMD_READ_SCENE_EFFECTS = 0xCA;      // tool->ctrl, 8: scene, 00, 00
constexpr BYTE CMD_READ_SMALL_BLOCK_COUNT = 0xCB;  // both, 8 / 10: kind; count at bytes 5, 6
// Parameters and central control.
constexpr BYTE CMD_WRITE_PARAMETERS = 0xD0;        // both, 20: parameter record, echoed
constexpr BYTE CMD_WRITE_CODE = 0xD2;              // tool->ctrl, 20: code row write or erase
constexpr BYTE CMD_READ_CODE_GROUP = 0xD3;         // tool->ctrl, 8: code group
constexpr BYTE CMD_LEARN_CODE = 0xD4;              // both, 8 / 20: group, mode; learned code
constexpr BYTE CMD_READ_PARAMETERS = 0xD5;         // tool->ctrl, 8; answer FD 14 D5
constexpr BYTE CMD_READ_CODE_TABLE = 0xD6;         // both, 8 / 64
constexpr BYTE CMD_WRITE_CODE_TABLE = 0xD7;        // both, 64: code table, echoed
// Device.
constexpr BYTE CMD_RESTART = 0xD9;                 // tool->ctrl, 8 serial / 10 network, no answer
constexpr BYTE CMD_READ_DEVICE_INFO = 0xDB;        // both, 8 serial / 10 network: FF FF FF
constexpr BYTE CMD_TEST_ALL_ON = 0xDC;             // tool->ctrl, 8, no answer
constexpr BYTE CMD_TEST_ALL_OFF = 0xDD;            // tool->ctrl, 8, no answer
// Sound-control steps.
constexpr BYTE CMD_EFFECT_TEST = 0xE0;             // tool->ctrl, 8: step-record byte 4
constexpr BYTE CMD_WRITE_EFFECT_STEP = 0xE1;       // tool->ctrl, 48: step record
constexpr BYTE CMD_READ_EFFECT_STEP = 0xE2;        // both, 8 / 48: mode, step
constexpr BYTE CMD_GRADIENT_TEST = 0xED;           // tool->ctrl, 8: scene number
// Moving heads: scene programmes (MH) and sound-control programmes (SC).
constexpr BYTE CMD_MH_TEST = 0xF0;                 // tool->ctrl, 8: mode
constexpr BYTE CMD_MH_WRITE_STEP_PAGE = 0xF1;      // both, 64: step page, echoed
constexpr BYTE CMD_MH_READ_STEP_PAGE = 0xF2;       // both, 8 / 64: mode, step, page
constexpr BYTE CMD_MH_READ_MODE = 0xF3;            // both, 8: mode; total steps, console channels
constexpr BYTE CMD_MH_WRITE_MODE = 0xF4;           // both, 8: total steps (5), channels (6), echoed
constexpr BYTE CMD_SC_READ_STEP_PAGE = 0xF5;       // both, 8 / 64: mode, step, page
constexpr BYTE CMD_SC_TEST = 0xF6;                 // tool->ctrl, 8: mode
constexpr BYTE CMD_SC_WRITE_STEP_PAGE = 0xF7;      // both, 64: step page, echoed
constexpr BYTE CMD_SC_READ_MODE = 0xF8;            // both, 8: mode
constexpr BYTE CMD_SC_WRITE_MODE = 0xF9;           // both, 8: total steps, channels, echoed
// Global settings.
constexpr BYTE CMD_GLOBAL_SETTINGS = 0xFE;         // both, 10: read 00 FF 00 FF 00, write 01 ..
