// The air-conditioner frame family: 9-byte CF .. B0 commands (no length,
// model byte or sum), the module's CA .. B9 status frames, and the line
// speed and traffic frames forwarded during the split air-conditioner test.
#pragma once
#include "platform/types.h"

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
