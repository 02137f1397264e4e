// Byte layouts of the scene record (64 bytes) and the scene effects record
// (20 bytes). Offsets count from the start byte.
#pragma once
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "protocol/string_control.h"

namespace scene_record {

constexpr int kSize = kRecord64Size;
constexpr int kStart = 0;
constexpr int kLength = 1;  // 0x40, goes back as received
constexpr int kCommand = 2;
constexpr int kModel = 3;   // goes back as received
constexpr int kScene = 4;   // 0..36; 25 and 26 are also the dimming records
constexpr int kLampSwitch = 5;    // lamps 1..12
constexpr int kLedSwitch = 17;    // LED1 red, green, blue .. LED5 blue
constexpr int kLampLevel = 32;    // lamps 1..12, percent
constexpr int kLedLevel = 44;     // same order as kLedSwitch
constexpr int kSwitchMode = 59;   // 1 fixed, 0 switch
constexpr int kBrightnessMode = 60;  // 1 fixed, 0 inherit
constexpr int kGlobalBrightness = 61;
constexpr int kUnowned = 62;      // carried as received
constexpr int kSum = 63;

constexpr int kLampCount = 12;
constexpr int kLedChannelCount = 15;
constexpr int kSwitchCount = kLampCount + kLedChannelCount;  // bytes 5..31
constexpr int kLevelCount = kLampCount + kLedChannelCount;   // bytes 32..58
// Lamps 7..12 are switched outputs: their level bytes go back as received.
constexpr int kDimmableLamps = 6;

// Switch bytes; a switch list's index + kSwitchOn is the byte.
constexpr BYTE kSwitchOn = 10;
constexpr BYTE kSwitchOff = 11;
constexpr BYTE kSwitchNotControlled = 12;

constexpr int kLevelMax = 100;
// In records 25 and 26 the switch bytes of the lamps are dimming modes and
// their level bytes the lower (25) and upper (26) limits.
constexpr BYTE kDimmingLowerRecord = 25;
constexpr BYTE kDimmingUpperRecord = 26;

// The 8-byte command frames keep bytes 0, 1 and 3 (and those not named) as
// the buffer holds them: the read, edit, write-back of the shared frame.

// The read of one scene record: byte 4 the scene.
inline void FillRead(BYTE* cmd, BYTE scene) { FillHeldCommand(cmd, CMD_READ_SCENE, scene); }

// The copy of a source scene's records onto the scene edited.
inline void FillCopy(BYTE* cmd, BYTE source) { FillHeldCommand(cmd, CMD_COPY_SCENE, source); }

inline void FillGradientTest(BYTE* cmd, BYTE scene) { FillHeldCommand(cmd, CMD_GRADIENT_TEST, scene); }

// An edited record goes back with the start byte, the write command and the sum.
inline void SealWrite(BYTE* rec) {
    rec[kStart] = FRAME_START_TOOL;
    rec[kCommand] = CMD_WRITE_SCENE;
    g_StringControl.Checksum(rec, kSum);
}

// FB scene action: plays or steps a scene; no sum.
inline void FillTest(BYTE* frame, BYTE scene, BYTE action) {
    frame[0] = FRAME_START_SCENE_TEST;
    frame[1] = scene;
    frame[2] = action;
}

// FB 19 B1 (up) or FB 19 B0 (down): one step of the global brightness.
constexpr BYTE kBrightnessScene = 0x19;
constexpr BYTE kBrightnessStepUp = 0xB1;
constexpr BYTE kBrightnessStepDown = 0xB0;
inline void FillBrightnessStep(BYTE* frame, bool up) {
    FillTest(frame, kBrightnessScene, up ? kBrightnessStepUp : kBrightnessStepDown);
}

}  // namespace scene_record

namespace scene_effects {

constexpr int kSize = kRecord20Size;
constexpr int kStart = 0;
constexpr int kLength = 1;
constexpr int kCommand = 2;
constexpr int kModel = 3;
constexpr int kScene = 4;
constexpr int kEffectLightMode = 5;  // 0 off, 1..16, kNotControlled
constexpr int kUnowned = 6;
constexpr int kGradientMask = 7;     // two bytes, big-endian; bit 0 of byte 8 unused
constexpr int kGradientSpeed = 9;    // 0..10
constexpr int kGradientMode = 10;    // 0 off, 1..10, kNotControlled
constexpr int kGradientUpper = 11;   // 0..100, unrounded
constexpr int kGradientLower = 12;
constexpr int kBassMode = 13;        // 0 off, 1..6, kNotControlled
constexpr int kMicShakeMode = 14;    // 0 off, 1, 2, kNotControlled
constexpr int kFullColourMode = 15;  // 0..255 while controlled
constexpr int kFullColourSpeed = 16;
constexpr int kFullColourBrightness = 17;
constexpr int kFullColourControl = 18;  // 1 controlled, kNotControlled
constexpr int kSum = 19;

constexpr BYTE kNotControlled = 0xAC;
constexpr BYTE kFullColourControlled = 1;

// The read of the effects record of the scene byte 4 names as the buffer
// holds it (the scene just read, or a copy's source); the model as held.
inline void FillRead(BYTE* cmd) {
    PutRequestHead(cmd);
    cmd[2] = CMD_READ_SCENE_EFFECTS;
    cmd[5] = 0;
    cmd[6] = 0;
    g_StringControl.Checksum(cmd, kCommandFrameSize - 1);
}

inline void SealWrite(BYTE* rec) {
    rec[kStart] = FRAME_START_TOOL;
    rec[kCommand] = CMD_WRITE_SCENE_EFFECTS;
    g_StringControl.Checksum(rec, kSum);
}

}  // namespace scene_effects
