// The requests of the main window and the general pages, each built in one
// place. Every builder writes the bytes it names and stores the sum; the
// other bytes keep what the buffer holds (read, edit, write back).
#pragma once
#include "protocol/frames.h"

// Bytes 0 to 3 of a request: FA, its length (8, or 10 for the 10-byte
// form), command, model. No sum.
void FillCommandHead(BYTE* cmd, BYTE command, BYTE model, BYTE length = kCommandFrameSize);
// FA 08, the command byte and byte 4 with the sum; bytes 3, 5 and 6 as the
// buffer holds them.
void FillHeldCommand(BYTE* cmd, BYTE command, BYTE p1);

// FA 08 D5 model: the parameter record.
void FillParameterRead(BYTE* cmd, BYTE model);
// FA 08 and the command byte of the parameter read: the model stays as the
// connection left it.
void FillParameterRead(BYTE* cmd);

// FA 08 D9 model (serial); FA 0A D9 model .. 82 at byte 7 (network).
void FillRestart(BYTE* cmd, BYTE model);
void FillRestart10(BYTE* cmd10, BYTE model);

// The 20-byte parameter record written back: FA, the write command D0 and
// the sum; the length, the model and the settings as the record holds them.
void SealParameterWrite(BYTE* record);
// The same with the length (0x14) and the model set first.
void SealParameterWrite(BYTE* record, BYTE model);

// FA 08 C3 model FF FF FF.
void FillDisconnect(BYTE* cmd, BYTE model);

// FA 08 DB model FF FF FF (serial); FA 0A DB model FF FF FF, bytes 7 and 8
// as held (network).
void FillDeviceInfoRead(BYTE* cmd, BYTE model);
void FillDeviceInfoRead10(BYTE* cmd10, BYTE model);

// FA 0A FE model 00 FF 00 FF 00: the global settings read.
void FillGlobalSettingsRead(BYTE* cmd10, BYTE model);
// FA 0A FE model 01 byteInterval 01 frameInterval 00: the DMX intervals written.
void FillDmxIntervalWrite(BYTE* cmd10, BYTE model, BYTE byteInterval, BYTE frameInterval);
