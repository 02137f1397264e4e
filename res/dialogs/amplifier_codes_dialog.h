// The amplifier infrared multi-code dialog: the eleven pitch-key codes
// sent to the amplifier in multi-code mode.
#pragma once
#include "platform/dialog_template.h"

namespace res {

// Its .id is kDialogId, so the template and this constant cannot drift apart.
extern const platform::DialogTemplate kAmplifierCodesDialogTemplate;  // dialog 143

namespace amplifier_codes_dialog {

inline constexpr int kDialogId = 143;

// Rows 1..11 (code groups 0xF1..0xFB): five steps up, standard pitch, five
// steps down; four hexadecimal boxes and learn, write, erase each.
inline constexpr int kUp5Box1 = 1468;
inline constexpr int kUp5Box2 = 1469;
inline constexpr int kUp5Box3 = 1470;
inline constexpr int kUp5Box4 = 1471;
// Button ids follow no per-row step. Learn mixes 1512..1514 with 1004..1013, erase mixes
// 1515..1523 with 1029 and 1030, and write starts at 1002 before running 1014..1023. Map a row to
// its buttons through kLearn, kWrite and kErase, not by adding to a base id.
inline constexpr int kLearnUp5 = 1512;
inline constexpr int kWriteUp5 = 1002;
inline constexpr int kEraseUp5 = 1515;
inline constexpr int kUp4Box1 = 1472;
inline constexpr int kUp4Box2 = 1473;
inline constexpr int kUp4Box3 = 1474;
inline constexpr int kUp4Box4 = 1475;
inline constexpr int kLearnUp4 = 1004;
inline constexpr int kWriteUp4 = 1014;
inline constexpr int kEraseUp4 = 1516;
inline constexpr int kUp3Box1 = 1476;
inline constexpr int kUp3Box2 = 1477;
inline constexpr int kUp3Box3 = 1478;
inline constexpr int kUp3Box4 = 1479;
inline constexpr int kLearnUp3 = 1005;
inline constexpr int kWriteUp3 = 1015;
inline constexpr int kEraseUp3 = 1517;
inline constexpr int kUp2Box1 = 1480;
inline constexpr int kUp2Box2 = 1481;
inline constexpr int kUp2Box3 = 1482;
inline constexpr int kUp2Box4 = 1483;
inline constexpr int kLearnUp2 = 1513;
inline constexpr int kWriteUp2 = 1016;
inline constexpr int kEraseUp2 = 1518;
inline constexpr int kUp1Box1 = 1484;
inline constexpr int kUp1Box2 = 1485;
inline constexpr int kUp1Box3 = 1486;
inline constexpr int kUp1Box4 = 1487;
inline constexpr int kLearnUp1 = 1514;
inline constexpr int kWriteUp1 = 1017;
inline constexpr int kEraseUp1 = 1519;
inline constexpr int kStandardBox1 = 1488;
inline constexpr int kStandardBox2 = 1489;
inline constexpr int kStandardBox3 = 1490;
inline constexpr int kStandardBox4 = 1491;
inline constexpr int kLearnStandard = 1008;
inline constexpr int kWriteStandard = 1018;
inline constexpr int kEraseStandard = 1520;
inline constexpr int kDown1Box1 = 1492;
inline constexpr int kDown1Box2 = 1493;
inline constexpr int kDown1Box3 = 1494;
inline constexpr int kDown1Box4 = 1495;
inline constexpr int kLearnDown1 = 1009;
inline constexpr int kWriteDown1 = 1019;
inline constexpr int kEraseDown1 = 1029;
inline constexpr int kDown2Box1 = 1496;
inline constexpr int kDown2Box2 = 1497;
inline constexpr int kDown2Box3 = 1498;
inline constexpr int kDown2Box4 = 1499;
inline constexpr int kLearnDown2 = 1010;
inline constexpr int kWriteDown2 = 1020;
inline constexpr int kEraseDown2 = 1030;
inline constexpr int kDown3Box1 = 1500;
inline constexpr int kDown3Box2 = 1501;
inline constexpr int kDown3Box3 = 1502;
inline constexpr int kDown3Box4 = 1503;
inline constexpr int kLearnDown3 = 1011;
inline constexpr int kWriteDown3 = 1021;
inline constexpr int kEraseDown3 = 1521;
inline constexpr int kDown4Box1 = 1504;
inline constexpr int kDown4Box2 = 1505;
inline constexpr int kDown4Box3 = 1506;
inline constexpr int kDown4Box4 = 1507;
inline constexpr int kLearnDown4 = 1012;
inline constexpr int kWriteDown4 = 1022;
inline constexpr int kEraseDown4 = 1522;
inline constexpr int kDown5Box1 = 1508;
inline constexpr int kDown5Box2 = 1509;
inline constexpr int kDown5Box3 = 1510;
inline constexpr int kDown5Box4 = 1511;
inline constexpr int kLearnDown5 = 1013;
inline constexpr int kWriteDown5 = 1023;
inline constexpr int kEraseDown5 = 1523;
// Indexed as [row][box]: row 0 is the top +5 line and row 10 the bottom -5 line. These ids are
// consecutive, with box b of row r equal to 1468 + 4r + b; for example, row 10, box 3 gives 1468 +
// 40 + 3 = 1511.
inline constexpr int kRowBox[11][4] = {
    {kUp5Box1, kUp5Box2, kUp5Box3, kUp5Box4},
    {kUp4Box1, kUp4Box2, kUp4Box3, kUp4Box4},
    {kUp3Box1, kUp3Box2, kUp3Box3, kUp3Box4},
    {kUp2Box1, kUp2Box2, kUp2Box3, kUp2Box4},
    {kUp1Box1, kUp1Box2, kUp1Box3, kUp1Box4},
    {kStandardBox1, kStandardBox2, kStandardBox3, kStandardBox4},
    {kDown1Box1, kDown1Box2, kDown1Box3, kDown1Box4},
    {kDown2Box1, kDown2Box2, kDown2Box3, kDown2Box4},
    {kDown3Box1, kDown3Box2, kDown3Box3, kDown3Box4},
    {kDown4Box1, kDown4Box2, kDown4Box3, kDown4Box4},
    {kDown5Box1, kDown5Box2, kDown5Box3, kDown5Box4},
};
// Uses the same row index as kRowBox. The three button tables and kRowBox must share one row
// order, so a row moved in one has to move in all four.
inline constexpr int kLearn[11] = {
    kLearnUp5, kLearnUp4, kLearnUp3, kLearnUp2, kLearnUp1, kLearnStandard, kLearnDown1, kLearnDown2,
    kLearnDown3, kLearnDown4, kLearnDown5
};
// Row 0 holds 1002, the only write id outside 1014..1023.
inline constexpr int kWrite[11] = {
    kWriteUp5, kWriteUp4, kWriteUp3, kWriteUp2, kWriteUp1, kWriteStandard, kWriteDown1, kWriteDown2,
    kWriteDown3, kWriteDown4, kWriteDown5
};
// Rows 6 and 7 (降调-1 and 降调-2) hold 1029 and 1030; the other rows hold 1515..1523 in order.
inline constexpr int kErase[11] = {
    kEraseUp5, kEraseUp4, kEraseUp3, kEraseUp2, kEraseUp1, kEraseStandard, kEraseDown1, kEraseDown2,
    kEraseDown3, kEraseDown4, kEraseDown5
};

// The whole table.
inline constexpr int kWriteAll = 1526;
// Note that 1525 is erase and 1526 is write, the reverse of their order on screen and here.
inline constexpr int kEraseAll = 1525;

}  // namespace amplifier_codes_dialog
}  // namespace res
