// The effect step record (48 bytes: answered FD 30 E2, written FA 30 E1),
// the encodings of its level, full-colour and duration bytes, and the
// frames that read, write and test a step.
#pragma once
#include <algorithm>

#include "protocol/big_endian.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

using EffectStepFrame = BYTE[kEffectStepSize];

namespace effect_step {

// Byte offsets.
constexpr int kStart = 0;
constexpr int kCommand = 2;
constexpr int kModel = 3;
constexpr int kMode = 4;
constexpr int kStep = 5;
constexpr int kFirstLevel = 6;  // lamps 1..12, then LED1 red, green, blue .. LED5 blue
constexpr int kLevelCount = 27;
constexpr int kFullColourOn = 33;
constexpr int kFullColourMode = 35;
constexpr int kFullColourSpeed = 36;
constexpr int kFullColourBrightness = 37;
constexpr int kExecutionMode = 38;
constexpr int kDuration = 39;  // high byte; 40 low
constexpr int kTotalSteps = 43;
constexpr int kLoopCount = 44;
constexpr int kSum = kEffectStepSize - 1;

// Modes 1..6 are the sound-control modes, 7 cheer and 8 boo.
constexpr BYTE kFirstCheerBooMode = 7;
constexpr int kMaxSteps = 20;
constexpr int kMaxDuration = 5000;

constexpr BYTE kNotControlled = 0xAC;
constexpr BYTE kFullColourControlled = 1;
constexpr BYTE kNoTotal = 0xFF;
// Execution modes: "单步", "全部", "双步".
constexpr BYTE kExecutionSingleStep = 1;
constexpr BYTE kExecutionAll = 0;
constexpr BYTE kExecutionDoubleStep = 2;

// Level sliders are inverted (top = 100) and levels go out even; the value
// lists hold "0", "2", .., "100".
constexpr int kLevelSliderMax = 100;
inline BYTE LevelFromSlider(int pos) { return static_cast<BYTE>(g_StringControl.RoundDownToEven(kLevelSliderMax - pos)); }
inline int SliderForLevel(int level) { return kLevelSliderMax - level; }
inline int ValueEntryForSlider(int pos) { return (kLevelSliderMax - pos) / 2; }
inline int SliderForValueEntry(int entry) { return kLevelSliderMax - 2 * entry; }

// Full-colour mode slider 0..256: 0 not controlled, p > 0 mode p - 1.
constexpr int kFullColourModeMax = 256;
inline void PutFullColourMode(BYTE* rec, int pos) {
    rec[kFullColourMode] = static_cast<BYTE>(pos - 1);
    rec[kFullColourOn] = pos != 0 ? kFullColourControlled : kNotControlled;
}
// The slider position an answer shows; -1 leaves the controls as they are.
inline int FullColourModePosition(const BYTE* rec) {
    if (rec[kFullColourOn] == kFullColourControlled) return rec[kFullColourMode] + 1;
    if (rec[kFullColourOn] == kNotControlled) return 0;
    return -1;
}

inline void PutDuration(BYTE* rec, int ms) { PutBE16(rec + kDuration, static_cast<unsigned>(ms)); }
inline int ShownDuration(const BYTE* rec) { return std::min<int>(static_cast<int>(GetBE16(rec + kDuration)), kMaxDuration); }

// The 8-byte read of one step; bytes 3 and 6 as the buffer holds them.
inline void FillRead(BYTE* cmd, BYTE mode, BYTE step) {
    PutRequestHead(cmd);
    cmd[2] = CMD_READ_EFFECT_STEP;
    cmd[4] = mode;
    cmd[5] = step;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

// The record itself sent as a read of another step of its mode.
inline void FillReadInRecord(BYTE* rec, BYTE step) {
    rec[kStart] = FRAME_START_TOOL;
    rec[kCommand] = CMD_READ_EFFECT_STEP;
    rec[kStep] = step;
    g_StringControl.Checksum(rec, kSum);
}

// After an edit: the write command, the total (0xFF unless the edit is the
// total itself) and the sum.
inline void SealWrite(BYTE* rec, BYTE total = kNoTotal) {
    rec[kStart] = FRAME_START_TOOL;
    rec[kCommand] = CMD_WRITE_EFFECT_STEP;
    rec[kTotalSteps] = total;
    g_StringControl.Checksum(rec, kSum);
}

// The test of a mode; bytes 3, 5 and 6 as the buffer holds them.
inline void FillTest(BYTE* cmd, BYTE mode) {
    PutRequestHead(cmd);
    cmd[2] = CMD_EFFECT_TEST;
    cmd[4] = mode;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

}  // namespace effect_step
