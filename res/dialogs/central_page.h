// The central-control page: code groups with their learned and written
// codes, and the central-control settings (a page of the main window's tab
// control).
#pragma once
#include "platform/dialog_template.h"

namespace res {

// The template these ids belong to. The 132 in its trailing comment is kDialogId's value, so
// change the two together.
extern const platform::DialogTemplate kCentralPageTemplate;  // dialog 132

namespace central_page {

inline constexpr int kDialogId = 132;

// Code group and its seven rows of twelve hexadecimal boxes (one byte each).
inline constexpr int kCodeGroupList = 1387;
// Box ids follow no single step. Box 1 of the seven rows runs 1174 to 1180 down the page and box 2
// runs 1181 to 1187, yet IR box 3 is 1156 and IR box 10 is 1222. So box n of a row must be reached
// through its array, kIrBox[n - 1], and never by adding n - 1 to kIrBox1.
inline constexpr int kIrBox1 = 1174;
inline constexpr int kIrBox2 = 1181;
inline constexpr int kIrBox3 = 1156;
inline constexpr int kIrBox4 = 1166;
inline constexpr int kIrBox5 = 1173;
inline constexpr int kIrBox6 = 1194;
inline constexpr int kIrBox7 = 1201;
inline constexpr int kIrBox8 = 1208;
inline constexpr int kIrBox9 = 1215;
inline constexpr int kIrBox10 = 1222;
inline constexpr int kIrBox11 = 1223;
inline constexpr int kIrBox12 = 1224;
inline constexpr int kWallPanel1Box1 = 1175;
inline constexpr int kWallPanel1Box2 = 1182;
// 1005 lies far outside the 1156..1242 span of the other code boxes. It breaks the box-3 column
// (1156, 1005, 1161..1165), so a range test over that span would not find this box.
inline constexpr int kWallPanel1Box3 = 1005;
inline constexpr int kWallPanel1Box4 = 1167;
inline constexpr int kWallPanel1Box5 = 1188;
inline constexpr int kWallPanel1Box6 = 1195;
inline constexpr int kWallPanel1Box7 = 1202;
inline constexpr int kWallPanel1Box8 = 1209;
inline constexpr int kWallPanel1Box9 = 1216;
// Boxes 10 to 12 run the other way. Each row takes a run of three ids, and the runs fall as the
// rows go down: 1240..1242 here, then 1237..1239, down to 1225..1227 for the downlink row. The IR
// row, first on the page, breaks that order with the lowest run, 1222..1224.
inline constexpr int kWallPanel1Box10 = 1240;
inline constexpr int kWallPanel1Box11 = 1241;
inline constexpr int kWallPanel1Box12 = 1242;
inline constexpr int kWallPanel2Box1 = 1176;
inline constexpr int kWallPanel2Box2 = 1183;
inline constexpr int kWallPanel2Box3 = 1161;
inline constexpr int kWallPanel2Box4 = 1168;
inline constexpr int kWallPanel2Box5 = 1189;
inline constexpr int kWallPanel2Box6 = 1196;
inline constexpr int kWallPanel2Box7 = 1203;
inline constexpr int kWallPanel2Box8 = 1210;
inline constexpr int kWallPanel2Box9 = 1217;
inline constexpr int kWallPanel2Box10 = 1237;
inline constexpr int kWallPanel2Box11 = 1238;
inline constexpr int kWallPanel2Box12 = 1239;
inline constexpr int kWallPanel3Box1 = 1177;
inline constexpr int kWallPanel3Box2 = 1184;
inline constexpr int kWallPanel3Box3 = 1162;
inline constexpr int kWallPanel3Box4 = 1169;
inline constexpr int kWallPanel3Box5 = 1190;
inline constexpr int kWallPanel3Box6 = 1197;
inline constexpr int kWallPanel3Box7 = 1204;
inline constexpr int kWallPanel3Box8 = 1211;
inline constexpr int kWallPanel3Box9 = 1218;
inline constexpr int kWallPanel3Box10 = 1234;
inline constexpr int kWallPanel3Box11 = 1235;
inline constexpr int kWallPanel3Box12 = 1236;
inline constexpr int kWallPanel4Box1 = 1178;
inline constexpr int kWallPanel4Box2 = 1185;
inline constexpr int kWallPanel4Box3 = 1163;
inline constexpr int kWallPanel4Box4 = 1170;
inline constexpr int kWallPanel4Box5 = 1191;
inline constexpr int kWallPanel4Box6 = 1198;
inline constexpr int kWallPanel4Box7 = 1205;
inline constexpr int kWallPanel4Box8 = 1212;
inline constexpr int kWallPanel4Box9 = 1219;
inline constexpr int kWallPanel4Box10 = 1231;
inline constexpr int kWallPanel4Box11 = 1232;
inline constexpr int kWallPanel4Box12 = 1233;
inline constexpr int kUplinkBox1 = 1179;
inline constexpr int kUplinkBox2 = 1186;
inline constexpr int kUplinkBox3 = 1164;
inline constexpr int kUplinkBox4 = 1171;
inline constexpr int kUplinkBox5 = 1192;
inline constexpr int kUplinkBox6 = 1199;
inline constexpr int kUplinkBox7 = 1206;
inline constexpr int kUplinkBox8 = 1213;
inline constexpr int kUplinkBox9 = 1220;
inline constexpr int kUplinkBox10 = 1228;
inline constexpr int kUplinkBox11 = 1229;
inline constexpr int kUplinkBox12 = 1230;
inline constexpr int kDownlinkBox1 = 1180;
inline constexpr int kDownlinkBox2 = 1187;
inline constexpr int kDownlinkBox3 = 1165;
inline constexpr int kDownlinkBox4 = 1172;
inline constexpr int kDownlinkBox5 = 1193;
inline constexpr int kDownlinkBox6 = 1200;
inline constexpr int kDownlinkBox7 = 1207;
inline constexpr int kDownlinkBox8 = 1214;
inline constexpr int kDownlinkBox9 = 1221;
inline constexpr int kDownlinkBox10 = 1225;
inline constexpr int kDownlinkBox11 = 1226;
inline constexpr int kDownlinkBox12 = 1227;
// Each row array is indexed from 0 for box 1, so kIrBox[11] is box 12 (1224). Only the first four
// IR boxes appear in kCodeBoxesInUse; boxes 5 to 12 of this row are outside that set.
inline constexpr int kIrBox[12] = {
    kIrBox1, kIrBox2, kIrBox3, kIrBox4, kIrBox5, kIrBox6, kIrBox7, kIrBox8, kIrBox9, kIrBox10, kIrBox11,
    kIrBox12
};
// Only boxes 1 to 5 of this row are in kCodeBoxesInUse.
inline constexpr int kWallPanel1Box[12] = {
    kWallPanel1Box1, kWallPanel1Box2, kWallPanel1Box3, kWallPanel1Box4, kWallPanel1Box5, kWallPanel1Box6,
    kWallPanel1Box7, kWallPanel1Box8, kWallPanel1Box9, kWallPanel1Box10, kWallPanel1Box11, kWallPanel1Box12
};
// No box of wall panels 2, 3 or 4 is in kCodeBoxesInUse, though each of those rows has its own
// learn, write, erase and exit-learn ids below.
inline constexpr int kWallPanel2Box[12] = {
    kWallPanel2Box1, kWallPanel2Box2, kWallPanel2Box3, kWallPanel2Box4, kWallPanel2Box5, kWallPanel2Box6,
    kWallPanel2Box7, kWallPanel2Box8, kWallPanel2Box9, kWallPanel2Box10, kWallPanel2Box11, kWallPanel2Box12
};
inline constexpr int kWallPanel3Box[12] = {
    kWallPanel3Box1, kWallPanel3Box2, kWallPanel3Box3, kWallPanel3Box4, kWallPanel3Box5, kWallPanel3Box6,
    kWallPanel3Box7, kWallPanel3Box8, kWallPanel3Box9, kWallPanel3Box10, kWallPanel3Box11, kWallPanel3Box12
};
inline constexpr int kWallPanel4Box[12] = {
    kWallPanel4Box1, kWallPanel4Box2, kWallPanel4Box3, kWallPanel4Box4, kWallPanel4Box5, kWallPanel4Box6,
    kWallPanel4Box7, kWallPanel4Box8, kWallPanel4Box9, kWallPanel4Box10, kWallPanel4Box11, kWallPanel4Box12
};
// All twelve uplink and all twelve downlink boxes are in kCodeBoxesInUse. With the 4 IR and 5
// wall-panel-1 boxes, that gives its 33 entries.
inline constexpr int kUplinkBox[12] = {
    kUplinkBox1, kUplinkBox2, kUplinkBox3, kUplinkBox4, kUplinkBox5, kUplinkBox6, kUplinkBox7, kUplinkBox8,
    kUplinkBox9, kUplinkBox10, kUplinkBox11, kUplinkBox12
};
inline constexpr int kDownlinkBox[12] = {
    kDownlinkBox1, kDownlinkBox2, kDownlinkBox3, kDownlinkBox4, kDownlinkBox5, kDownlinkBox6, kDownlinkBox7,
    kDownlinkBox8, kDownlinkBox9, kDownlinkBox10, kDownlinkBox11, kDownlinkBox12
};
// the boxes the user edits, enabled and disabled as a set
inline constexpr int kCodeBoxesInUse[33] = {
    kIrBox1, kIrBox2, kIrBox3, kIrBox4, kWallPanel1Box1, kWallPanel1Box2, kWallPanel1Box3, kWallPanel1Box4,
    kWallPanel1Box5, kUplinkBox1, kUplinkBox2, kUplinkBox3, kUplinkBox4, kUplinkBox5, kUplinkBox6,
    kUplinkBox7, kUplinkBox8, kUplinkBox9, kUplinkBox10, kUplinkBox11, kUplinkBox12, kDownlinkBox1,
    kDownlinkBox2, kDownlinkBox3, kDownlinkBox4, kDownlinkBox5, kDownlinkBox6, kDownlinkBox7, kDownlinkBox8,
    kDownlinkBox9, kDownlinkBox10, kDownlinkBox11, kDownlinkBox12
};

// Learn, write, erase and leave learning, per row.
inline constexpr int kLearnIr = 1388;
// Of the per-row ids, only the exit-learn ids are consecutive in row order: 1674 for IR through
// 1678 for wall panel 4. The learn ids run 1388, then 1391..1394, and the write ids run 1389, then
// 1396..1399, so each must be named rather than computed from kLearnIr or kWriteIr.
inline constexpr int kWriteIr = 1389;
inline constexpr int kEraseIr = 1390;
inline constexpr int kExitLearnIr = 1674;
inline constexpr int kLearnWallPanel1 = 1391;
inline constexpr int kWriteWallPanel1 = 1396;
inline constexpr int kEraseWallPanel1 = 1401;
inline constexpr int kExitLearnWallPanel1 = 1675;
inline constexpr int kLearnWallPanel2 = 1392;
inline constexpr int kWriteWallPanel2 = 1397;
inline constexpr int kEraseWallPanel2 = 1402;
inline constexpr int kExitLearnWallPanel2 = 1676;
inline constexpr int kLearnWallPanel3 = 1393;
inline constexpr int kWriteWallPanel3 = 1398;
inline constexpr int kEraseWallPanel3 = 1403;
inline constexpr int kExitLearnWallPanel3 = 1677;
inline constexpr int kLearnWallPanel4 = 1394;
inline constexpr int kWriteWallPanel4 = 1399;
inline constexpr int kEraseWallPanel4 = 1404;
inline constexpr int kExitLearnWallPanel4 = 1678;
// The uplink and downlink rows have write and erase ids but no learn or exit-learn ids.
// kWriteUplink's 1395 sits between kLearnWallPanel4 (1394) and kWriteWallPanel1 (1396).
inline constexpr int kWriteUplink = 1395;
inline constexpr int kEraseUplink = 1405;
inline constexpr int kWriteDownlink = 1400;
inline constexpr int kEraseDownlink = 1406;

// Cheer and boo.
inline constexpr int kCheerLabel = 1681;
// The cheer pair (label 1681, list 1672) and the boo pair (label 1682, list 1673) differ by one in
// each id. kCheerBooSettings, at 1679, follows kExitLearnWallPanel4's 1678.
inline constexpr int kCheerList = 1672;
inline constexpr int kBooLabel = 1682;
inline constexpr int kBooList = 1673;
inline constexpr int kCheerBooSettings = 1679;

// Central-control settings.
inline constexpr int kCallResetOnly = 1407;
// These settings come in pairs of adjacent ids: 1407 and 1408, 1409 and 1410, 1411 and 1412, and
// further on 1470 and 1471 for the pitch pair.
inline constexpr int kCallResetAndCall = 1408;
inline constexpr int kLightUplinkMask = 1409;
inline constexpr int kLightUplinkOpen = 1410;
inline constexpr int kAcUplinkMask = 1411;
inline constexpr int kAcUplinkOpen = 1412;
inline constexpr int kPitchSingleCode = 1470;
inline constexpr int kPitchMultiCode = 1471;
// 1469 sits just below the pitch pair 1470 and 1471.
inline constexpr int kMultiCodeSettings = 1469;
inline constexpr int kIrFreqSlider = 1061;  // 1..16
// The list's 1530 is not next to the slider's 1061, so neither id can be derived from the other.
inline constexpr int kIrFreqList = 1530;

}  // namespace central_page
}  // namespace res
