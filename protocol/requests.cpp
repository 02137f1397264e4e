/*
 * Builds the main-window requests: each writes its head, then its parameter bytes, then calls Seal
 * to store the checksum in the frame's last byte. Bytes no builder names keep what the buffer
 * held.
 */
#include "protocol/requests.h"

#include "protocol/commands.h"
#include "protocol/string_control.h"

namespace {

constexpr BYTE kRestartNetMark = 0x82;

// n is the whole frame length, so the checksum is taken over n - 1 bytes, for example 7 for an
// 8-byte frame.
void Seal(BYTE* f, int n) { g_StringControl.Checksum(f, n - 1); }

void FillAllParameters(BYTE* f) {
    f[4] = 0xFF;
    f[5] = 0xFF;
    f[6] = 0xFF;
}

constexpr BYTE kGlobalSettingKept = 0x00;
constexpr BYTE kGlobalSettingWritten = 0x01;
constexpr BYTE kGlobalSettingUnread = 0xFF;

// The flag goes into both byte 4 and byte 6, each ahead of its interval. For a read this gives 00
// FF 00 FF 00.
void FillGlobalSettings(BYTE* cmd10, BYTE model, BYTE flag, BYTE byteInterval, BYTE frameInterval) {
    FillCommandHead(cmd10, CMD_GLOBAL_SETTINGS, model, kCommandFrame10Size);
    cmd10[4] = flag;
    cmd10[5] = byteInterval;
    cmd10[6] = flag;
    cmd10[7] = frameInterval;
    cmd10[8] = 0x00;
    Seal(cmd10, kCommandFrame10Size);
}

}  // namespace

// Writes no sum, so each caller must seal after filling its parameters.
void FillCommandHead(BYTE* cmd, BYTE command, BYTE model, BYTE length) {
    cmd[0] = FRAME_START_TOOL;
    cmd[1] = length;
    cmd[2] = command;
    cmd[3] = model;
}

// Bytes 3, 5 and 6 stay as held.
void FillHeldCommand(BYTE* cmd, BYTE command, BYTE p1) {
    PutRequestHead(cmd);
    cmd[2] = command;
    cmd[4] = p1;
    Seal(cmd, kCommandFrameSize);
}

void FillParameterRead(BYTE* cmd, BYTE model) {
    FillCommandHead(cmd, CMD_READ_PARAMETERS, model);
    Seal(cmd, kCommandFrameSize);
}

void FillParameterRead(BYTE* cmd) {
    PutRequestHead(cmd);
    cmd[2] = CMD_READ_PARAMETERS;
    Seal(cmd, kCommandFrameSize);
}

void FillRestart(BYTE* cmd, BYTE model) {
    FillCommandHead(cmd, CMD_RESTART, model);
    Seal(cmd, kCommandFrameSize);
}

// Only byte 7 is set beyond the head. Bytes 4 to 6 and 8 stay as held.
void FillRestart10(BYTE* cmd10, BYTE model) {
    FillCommandHead(cmd10, CMD_RESTART, model, kCommandFrame10Size);
    cmd10[7] = kRestartNetMark;
    Seal(cmd10, kCommandFrame10Size);
}

void FillDisconnect(BYTE* cmd, BYTE model) {
    FillCommandHead(cmd, CMD_DISCONNECT, model);
    FillAllParameters(cmd);
    Seal(cmd, kCommandFrameSize);
}

void FillDeviceInfoRead(BYTE* cmd, BYTE model) {
    FillCommandHead(cmd, CMD_READ_DEVICE_INFO, model);
    FillAllParameters(cmd);
    Seal(cmd, kCommandFrameSize);
}

void FillDeviceInfoRead10(BYTE* cmd10, BYTE model) {
    FillCommandHead(cmd10, CMD_READ_DEVICE_INFO, model, kCommandFrame10Size);
    FillAllParameters(cmd10);
    Seal(cmd10, kCommandFrame10Size);
}

void SealParameterWrite(BYTE* record) {
    record[0] = FRAME_START_TOOL;
    record[2] = CMD_WRITE_PARAMETERS;
    Seal(record, kRecord20Size);
}

// The length and model are set before the seal so that the sum covers them.
void SealParameterWrite(BYTE* record, BYTE model) {
    record[1] = kRecord20Size;
    record[3] = model;
    SealParameterWrite(record);
}

void FillGlobalSettingsRead(BYTE* cmd10, BYTE model) {
    FillGlobalSettings(cmd10, model, kGlobalSettingKept, kGlobalSettingUnread, kGlobalSettingUnread);
}

void FillDmxIntervalWrite(BYTE* cmd10, BYTE model, BYTE byteInterval, BYTE frameInterval) {
    FillGlobalSettings(cmd10, model, kGlobalSettingWritten, byteInterval, frameInterval);
}
