// The air-conditioner frame family: 9-byte CF .. B0 commands (no length,
// model byte or sum), the module's CA .. B9 status frames, and the line
// speed and traffic frames forwarded during the split air-conditioner test.
#pragma once
#include "platform/types.h"
#include "protocol/frames.h"

namespace acframe {

using Byte = platform::Byte;

// AcFrame, tool to controller: CF target b2..b7 B0.
constexpr Byte kStart = 0xCF;
constexpr Byte kEnd = 0xB0;
constexpr Byte kTargetConfig = 0x0A;
constexpr Byte kTargetUnit1 = 0x01;
constexpr Byte kTargetUnit2 = 0x02;
constexpr Byte kTargetSplitTest = 0x60;

// Configuration frames: byte 4 of the power-on commands.
constexpr Byte kStorePowerOnDefault = 0x01;
constexpr Byte kCancelPowerOnDefault = 0x02;
constexpr Byte kFactoryReset = 0x03;
// Byte 3 of the panel-temperature and address frames.
constexpr Byte kExtendedField = 0x04;
constexpr Byte kAddressZero = 0xFF;  // address 0 goes out as FF

// Unit fields.
constexpr Byte kRunCooling = 0x6A;  // 'j'
constexpr Byte kRunHeating = 0x6B;  // 'k'
constexpr Byte kRunFanOnly = 0x6C;  // 'l'
constexpr Byte kFanSpeed1 = 0x8A;   // .. 0x8D automatic, 0x8E off
constexpr int kFanCodes = 5;
constexpr Byte kExhaustOn = 0x50;   // 'P'
constexpr Byte kExhaustOff = 0x51;  // 'Q'
constexpr int kMinSetTemp = 18;
constexpr int kMaxSetTemp = 30;

// Split test commands: b2, then 0xFF - b2, then the four-byte key.
constexpr Byte kTestStart = 0x01;
constexpr Byte kTestStop = 0x00;

// Field offsets of the tool's frames, where the status frames carry the
// same values.
constexpr int kFieldControlMode = 2;
constexpr int kFieldAcType = 3;
constexpr int kFieldPowerOnDefault = 4;
constexpr int kFieldBrandCode = 6;
constexpr int kFieldRunMode = 3;
constexpr int kFieldFanCode = 4;
constexpr int kFieldSetTemp = 6;
constexpr int kFieldExhaust = 7;

// CF target 00 00 00 00 00 00 B0: every builder starts from it.
inline void FillEmpty(Byte* f, Byte target) {
    f[0] = kStart;
    f[1] = target;
    for (int i = 2; i < kAcFrameSize - 1; ++i) f[i] = 0x00;
    f[kAcFrameSize - 1] = kEnd;
}

// CF 0A 00 00 00 00 00 00 B0: the configuration read.
inline void FillConfigQuery(Byte* f) { FillEmpty(f, kTargetConfig); }

// A configuration setting: one field, the others zero.
inline void FillConfigField(Byte* f, int field, Byte value) {
    FillEmpty(f, kTargetConfig);
    f[field] = value;
}

// A unit's setting: CF unit, one field, the others zero.
inline void FillUnitField(Byte* f, Byte unit, int field, Byte value) {
    FillEmpty(f, unit);
    f[field] = value;
}

// CF 0A 00 04 00 source 00 00 B0.
inline void FillPanelTempSource(Byte* f, Byte source) {
    FillEmpty(f, kTargetConfig);
    f[3] = kExtendedField;
    f[5] = source;
}

// The address frame carries bytes 2 and 4..6 of the last configuration
// status back as the controller sent them: CF 0A s2 04 s4 s5 s6 address B0.
inline void FillAddress(Byte* f, const Byte* status, Byte address) {
    const Byte s2 = status[2], s4 = status[4], s5 = status[5], s6 = status[6];
    FillEmpty(f, kTargetConfig);
    f[2] = s2;
    f[3] = kExtendedField;
    f[4] = s4;
    f[5] = s5;
    f[6] = s6;
    f[7] = address;
}

// CF 60 command (FF - command) key0..key3 B0.
inline void FillSplitTest(Byte* f, Byte command, const Byte (&key)[4]) {
    FillEmpty(f, kTargetSplitTest);
    f[2] = command;
    f[3] = static_cast<Byte>(0xFF - command);
    for (int i = 0; i < 4; ++i) f[4 + i] = key[i];
}

// AcStatusFrame, controller to tool: CA unit b2..b7 B9.
constexpr Byte kStatusStart = 0xCA;
constexpr Byte kStatusEnd = 0xB9;
constexpr int kStatusUnit = 1;
// Configuration status (unit 0x0A).
constexpr int kStatusControlMode = 2;
constexpr int kStatusAcType = 3;
constexpr int kStatusPowerOnDefault = 4;  // 1: a default is stored
constexpr int kStatusPanelSource = 5;     // 1: wall panel
constexpr int kStatusBrandCode = 6;       // 1..255
constexpr int kStatusAddress = 7;
// Unit status (unit 1 or 2).
constexpr int kStatusRunMode = 3;
constexpr int kStatusFanCode = 4;
constexpr int kStatusRoomTemp = 5;
constexpr int kStatusSetTemp = 6;
constexpr int kStatusExhaust = 7;
constexpr int kStatusEndOffset = 8;

// AcBaudReport: BB x x x rate-high rate-low CC.
constexpr Byte kBaudStart = 0xBB;
constexpr int kBaudRateOffset = 4;
constexpr int kBaudMarkerOffset = 6;
constexpr Byte kBaudMarker = 0xCC;

// AcTrafficDump: 30 and one of three shapes.
constexpr Byte kDumpStart = 0x30;
struct DumpShape {
    int length;      // bytes logged from byte 0
    int blanksAfter; // run of blanks after the end-marker byte (its last byte)
};
constexpr DumpShape kShapeA{21, 42};  // ends EE EE at 19, 20
constexpr DumpShape kShapeB{22, 38};  // ends EE EE FF at 19..21
constexpr DumpShape kShapeC{23, 40};  // ends FF DD DD at 20..22

// b is a received 0x30 frame.
inline bool IsShapeA(const Byte* b) { return (b[2] == 0xA0 || b[2] == 0xB0) && b[20] == 0xEE; }
inline bool IsShapeB(const Byte* b) { return b[21] == 0xFF; }
inline bool IsShapeC(const Byte* b) {
    return b[1] == 0x53 && b[2] == 0xB0 && b[20] == 0xFF && b[21] == 0xDD && b[22] == 0xDD;
}

}  // namespace acframe
