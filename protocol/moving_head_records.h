// Moving-head programmes on the wire: the 64-byte step page (one page of 20
// channels of one step), the glide frame built from it, the copy request,
// and the 8- and 10-byte read, mode, test, fill and learning commands.
#pragma once
#include <cstring>

#include "protocol/big_endian.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "protocol/string_control.h"

namespace moving_head {

// Step page offsets.
constexpr int kStart = 0;
constexpr int kLength = 1;
constexpr int kCommand = 2;
constexpr int kModel = 3;
constexpr int kMode = 4;
constexpr int kStep = 5;
constexpr int kPage = 6;
constexpr int kRunMode = 7;     // scene: run once / loop; sound: step mode
constexpr int kRunTime = 8;     // high byte; 9 low
constexpr int kFirstValue = 10;
constexpr int kFirstGlide = 30;  // scene replies; a write puts FF FF here
constexpr int kRunState = 60;    // sound only
constexpr int kTrailer = 61;     // 55 FF in every write
constexpr int kSum = kRecord64Size - 1;

constexpr int kChannels = 20;
constexpr int kPages = 10;
constexpr int kMaxSteps = 64;
constexpr int kMaxRunTime = 10000;
constexpr int kMaxValue = 255;
constexpr BYTE kAll = 0xFF;  // all steps or all pages of a copy source

// Mode answers: byte 5 total steps, byte 6 console channels.
constexpr int kTotalSteps = 5;
constexpr int kConsoleChannels = 6;
constexpr BYTE kConsole192 = 0xC0;
constexpr BYTE kConsole200 = 0xC8;

// Which editor a copy, fill or learn command is for.
constexpr BYTE kEditorScene = 0x02;
constexpr BYTE kEditorSound = 0x01;
constexpr BYTE kBatchScene = 0x04;
constexpr BYTE kBatchSound = 0x03;

// What the two editors' frames differ in: their command codes, and byte 7
// of their copies, fills and learning.
struct EditorCodes {
    BYTE readPage, writePage, writeMode, test;
    BYTE editor, batch;
};
constexpr EditorCodes kSceneEditorCodes{CMD_MH_READ_STEP_PAGE, CMD_MH_WRITE_STEP_PAGE, CMD_MH_WRITE_MODE, CMD_MH_TEST,
                                        kEditorScene, kBatchScene};
constexpr EditorCodes kSoundEditorCodes{CMD_SC_READ_STEP_PAGE, CMD_SC_WRITE_STEP_PAGE, CMD_SC_WRITE_MODE, CMD_SC_TEST,
                                        kEditorSound, kBatchSound};

constexpr BYTE kFillZero = 0x00;
constexpr BYTE kFillFull = 0xFF;
constexpr int kAllLearned = 64;

inline int RunTime(const BYTE* rec) { return static_cast<int>(GetBE16(rec + kRunTime)); }
inline void PutRunTime(BYTE* rec, int ms) { PutBE16(rec + kRunTime, static_cast<unsigned>(ms)); }

// A page record edited in place goes back with the write command, the
// trailer and the sum; the scene form leaves every glide flag as it is.
inline void SealPageWrite(BYTE* rec, BYTE command, bool scene) {
    rec[kStart] = FRAME_START_TOOL;
    rec[kCommand] = command;
    if (scene) {
        rec[kFirstGlide] = 0xFF;
        rec[kFirstGlide + 1] = 0xFF;
    }
    rec[kTrailer] = 0x55;
    rec[kTrailer + 1] = 0xFF;
    g_StringControl.Checksum(rec, kSum);
}

// The glide flag of channel k (1..20) of the page held in rec.
inline void FillGlide(BYTE* frame, const BYTE* rec, BYTE model, int k, BYTE flag) {
    std::memset(frame, 0, kRecord64Size);
    frame[kStart] = FRAME_START_TOOL;
    frame[kLength] = kRecord64Size;
    frame[kCommand] = CMD_MH_WRITE_STEP_PAGE;
    frame[kModel] = model;
    std::memcpy(frame + kMode, rec + kMode, kFirstGlide - kMode);
    frame[kFirstGlide] = static_cast<BYTE>(k);
    frame[kFirstGlide + 1] = flag;
    if (k == kChannels && flag == 1) frame[kFirstGlide + kChannels - 1] = 1;
    frame[kTrailer] = 0x55;
    frame[kTrailer + 1] = 0xFF;
    g_StringControl.Checksum(frame, kSum);
}

// FA 08 command model p1 p2 p3 sum; bytes 1 and 3 as given.
inline void FillCommand(BYTE* cmd, BYTE command, BYTE model, BYTE p1, BYTE p2, BYTE p3) {
    FillCommandHead(cmd, command, model);
    cmd[4] = p1;
    cmd[5] = p2;
    cmd[6] = p3;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

// The read of one step page; command CMD_MH_READ_STEP_PAGE (scene
// programmes) or CMD_SC_READ_STEP_PAGE (sound-control programmes).
inline void FillReadStepPage(BYTE* cmd, BYTE command, BYTE model, BYTE mode, BYTE step, BYTE page) {
    FillCommand(cmd, command, model, mode, step, page);
}
// The same read with the model byte as the buffer holds it.
inline void FillReadStepPageHeld(BYTE* cmd, BYTE command, BYTE mode, BYTE step, BYTE page) {
    PutRequestHead(cmd);
    cmd[2] = command;
    cmd[4] = mode;
    cmd[5] = step;
    cmd[6] = page;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

// A mode's total steps and console channels (kConsole192 or kConsole200);
// command CMD_MH_WRITE_MODE or CMD_SC_WRITE_MODE.
inline void FillWriteMode(BYTE* cmd, BYTE command, BYTE model, BYTE mode, BYTE total, BYTE console) {
    FillCommand(cmd, command, model, mode, total, console);
}

// The test of a mode: bytes 3, 5 and 6 as the buffer holds them.
inline void FillTest(BYTE* cmd, BYTE command, BYTE mode) { FillHeldCommand(cmd, command, mode); }

// The mode read a first page brings with it: the head and the command only.
inline void FillModeRead(BYTE* cmd, BYTE command) {
    PutRequestHead(cmd);
    cmd[2] = command;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

// FA 0A command model p1..p4, byte 8 as given, sum at byte 9.
inline void FillCommand10(BYTE* cmd, BYTE command, BYTE model, BYTE p1, BYTE p2, BYTE p3, BYTE p4) {
    FillCommandHead(cmd, command, model, kCommandFrame10Size);
    cmd[4] = p1;
    cmd[5] = p2;
    cmd[6] = p3;
    cmd[7] = p4;
    g_StringControl.Checksum(cmd, kCommandFrame10Size - 1);
}

// Learning of one step (CMD_LEARN), of a batch, or its exit (CMD_LEARN_EXIT);
// kind is the editor or the batch code.
inline void FillLearn(BYTE* cmd, BYTE command, BYTE model, BYTE mode, BYTE step, BYTE page, BYTE kind) {
    FillCommand10(cmd, command, model, mode, step, page, kind);
}

// Every channel of one step to value (kFillZero or kFillFull).
inline void FillFillStep(BYTE* cmd, BYTE model, BYTE mode, BYTE step, BYTE page, BYTE editor, BYTE value) {
    FillCommand10(cmd, CMD_FILL_STEP, model, mode, step, page, editor);
    cmd[8] = value;
    g_StringControl.Checksum(cmd, kCommandFrame10Size - 1);
}

// The copy of a source (mode, step, page) to the target (mode, step, page).
inline void FillCopy(BYTE* frame, BYTE model, BYTE srcMode, BYTE srcStep, BYTE srcPage, BYTE editor, BYTE mode,
                     BYTE step, BYTE page) {
    const BYTE f[kRecord20Size - 1] = {FRAME_START_TOOL, kRecord20Size, CMD_COPY, model, srcMode, srcStep, srcPage,
                                       editor, 0xFF, mode, step, page, 0xFF, mode, step, page, 0xFF, 0xFF, 0xFF};
    std::memcpy(frame, f, sizeof f);
    g_StringControl.Checksum(frame, kRecord20Size - 1);
}

// The controller's step data of a copy, written to the page shown.
inline void FillCopyStepWrite(BYTE* frame, const BYTE* data, const BYTE* shown) {
    std::memcpy(frame, data, kRecord64Size);
    frame[kMode] = shown[kMode];
    frame[kStep] = shown[kStep];
    frame[kPage] = shown[kPage];
    frame[kStart] = FRAME_START_TOOL;
    frame[kCommand] = CMD_COPY_STEP_WRITE;
    frame[kTrailer] = 0x55;
    frame[kTrailer + 1] = 0xFF;
    g_StringControl.Checksum(frame, kSum);
}

}  // namespace moving_head
