// Central-control page template: the code group "编码" above the settings
// "设置".
#include "res/dialogs/central_page.h"

namespace res {

using platform::Kind;
using platform::kNoId;
namespace st = platform::style;
namespace ds = platform::dlgstyle;
using namespace central_page;

namespace {
// Each code row sits 18 units below the one before: the label at y 35 + 18(r - 1), the boxes 2
// higher and the buttons 3 higher, so row 7 gives 143, 141 and 140. The twelve boxes step 22 from
// x 62 (box 12 is at 62 + 11 × 22 = 304). 学习, 写入, 擦除 and 退出学习 stand at x 332, 366, 400 and 434.
// Rows 6 and 7 drop 学习 and 退出学习 but keep 写入 and 擦除 at 366 and 400, so the columns still line up.
// In 设置, each radio pair opens with kGroup, and the next flagged control (a label or the 多码设置
// button) closes it.
constexpr platform::ControlTemplate kCentralPageControls[] = {
    // Codes of the chosen group.
    {kNoId, Kind::GroupBox, "编码", 4, 2, 486, 180},
    {kNoId, Kind::Static, "组号：", 12, 16, 24, 8},
    {kCodeGroupList, Kind::ComboList, "", 38, 14, 150, 200},

    // Row 1; rows 6 and 7 have no learning.
    {kNoId, Kind::Static, "红外码：", 12, 35, 48, 8},
    {kIrBox1, Kind::Edit, "", 62, 33, 20, 12},
    {kIrBox2, Kind::Edit, "", 84, 33, 20, 12},
    {kIrBox3, Kind::Edit, "", 106, 33, 20, 12},
    {kIrBox4, Kind::Edit, "", 128, 33, 20, 12},
    {kIrBox5, Kind::Edit, "", 150, 33, 20, 12},
    {kIrBox6, Kind::Edit, "", 172, 33, 20, 12},
    {kIrBox7, Kind::Edit, "", 194, 33, 20, 12},
    {kIrBox8, Kind::Edit, "", 216, 33, 20, 12},
    {kIrBox9, Kind::Edit, "", 238, 33, 20, 12},
    {kIrBox10, Kind::Edit, "", 260, 33, 20, 12},
    {kIrBox11, Kind::Edit, "", 282, 33, 20, 12},
    {kIrBox12, Kind::Edit, "", 304, 33, 20, 12},
    {kLearnIr, Kind::PushButton, "学习", 332, 32, 32, 14},
    {kWriteIr, Kind::PushButton, "写入", 366, 32, 32, 14},
    {kEraseIr, Kind::PushButton, "擦除", 400, 32, 32, 14},
    {kExitLearnIr, Kind::PushButton, "退出学习", 434, 32, 44, 14},

    // Row 2.
    {kNoId, Kind::Static, "串口墙板1：", 12, 53, 48, 8},
    {kWallPanel1Box1, Kind::Edit, "", 62, 51, 20, 12},
    {kWallPanel1Box2, Kind::Edit, "", 84, 51, 20, 12},
    {kWallPanel1Box3, Kind::Edit, "", 106, 51, 20, 12},
    {kWallPanel1Box4, Kind::Edit, "", 128, 51, 20, 12},
    {kWallPanel1Box5, Kind::Edit, "", 150, 51, 20, 12},
    {kWallPanel1Box6, Kind::Edit, "", 172, 51, 20, 12},
    {kWallPanel1Box7, Kind::Edit, "", 194, 51, 20, 12},
    {kWallPanel1Box8, Kind::Edit, "", 216, 51, 20, 12},
    {kWallPanel1Box9, Kind::Edit, "", 238, 51, 20, 12},
    {kWallPanel1Box10, Kind::Edit, "", 260, 51, 20, 12},
    {kWallPanel1Box11, Kind::Edit, "", 282, 51, 20, 12},
    {kWallPanel1Box12, Kind::Edit, "", 304, 51, 20, 12},
    {kLearnWallPanel1, Kind::PushButton, "学习", 332, 50, 32, 14},
    {kWriteWallPanel1, Kind::PushButton, "写入", 366, 50, 32, 14},
    {kEraseWallPanel1, Kind::PushButton, "擦除", 400, 50, 32, 14},
    {kExitLearnWallPanel1, Kind::PushButton, "退出学习", 434, 50, 44, 14},

    // Row 3.
    {kNoId, Kind::Static, "串口墙板2：", 12, 71, 48, 8},
    {kWallPanel2Box1, Kind::Edit, "", 62, 69, 20, 12},
    {kWallPanel2Box2, Kind::Edit, "", 84, 69, 20, 12},
    {kWallPanel2Box3, Kind::Edit, "", 106, 69, 20, 12},
    {kWallPanel2Box4, Kind::Edit, "", 128, 69, 20, 12},
    {kWallPanel2Box5, Kind::Edit, "", 150, 69, 20, 12},
    {kWallPanel2Box6, Kind::Edit, "", 172, 69, 20, 12},
    {kWallPanel2Box7, Kind::Edit, "", 194, 69, 20, 12},
    {kWallPanel2Box8, Kind::Edit, "", 216, 69, 20, 12},
    {kWallPanel2Box9, Kind::Edit, "", 238, 69, 20, 12},
    {kWallPanel2Box10, Kind::Edit, "", 260, 69, 20, 12},
    {kWallPanel2Box11, Kind::Edit, "", 282, 69, 20, 12},
    {kWallPanel2Box12, Kind::Edit, "", 304, 69, 20, 12},
    {kLearnWallPanel2, Kind::PushButton, "学习", 332, 68, 32, 14},
    {kWriteWallPanel2, Kind::PushButton, "写入", 366, 68, 32, 14},
    {kEraseWallPanel2, Kind::PushButton, "擦除", 400, 68, 32, 14},
    {kExitLearnWallPanel2, Kind::PushButton, "退出学习", 434, 68, 44, 14},

    // Row 4.
    {kNoId, Kind::Static, "串口墙板3：", 12, 89, 48, 8},
    {kWallPanel3Box1, Kind::Edit, "", 62, 87, 20, 12},
    {kWallPanel3Box2, Kind::Edit, "", 84, 87, 20, 12},
    {kWallPanel3Box3, Kind::Edit, "", 106, 87, 20, 12},
    {kWallPanel3Box4, Kind::Edit, "", 128, 87, 20, 12},
    {kWallPanel3Box5, Kind::Edit, "", 150, 87, 20, 12},
    {kWallPanel3Box6, Kind::Edit, "", 172, 87, 20, 12},
    {kWallPanel3Box7, Kind::Edit, "", 194, 87, 20, 12},
    {kWallPanel3Box8, Kind::Edit, "", 216, 87, 20, 12},
    {kWallPanel3Box9, Kind::Edit, "", 238, 87, 20, 12},
    {kWallPanel3Box10, Kind::Edit, "", 260, 87, 20, 12},
    {kWallPanel3Box11, Kind::Edit, "", 282, 87, 20, 12},
    {kWallPanel3Box12, Kind::Edit, "", 304, 87, 20, 12},
    {kLearnWallPanel3, Kind::PushButton, "学习", 332, 86, 32, 14},
    {kWriteWallPanel3, Kind::PushButton, "写入", 366, 86, 32, 14},
    {kEraseWallPanel3, Kind::PushButton, "擦除", 400, 86, 32, 14},
    {kExitLearnWallPanel3, Kind::PushButton, "退出学习", 434, 86, 44, 14},

    // Row 5.
    {kNoId, Kind::Static, "串口墙板4：", 12, 107, 48, 8},
    {kWallPanel4Box1, Kind::Edit, "", 62, 105, 20, 12},
    {kWallPanel4Box2, Kind::Edit, "", 84, 105, 20, 12},
    {kWallPanel4Box3, Kind::Edit, "", 106, 105, 20, 12},
    {kWallPanel4Box4, Kind::Edit, "", 128, 105, 20, 12},
    {kWallPanel4Box5, Kind::Edit, "", 150, 105, 20, 12},
    {kWallPanel4Box6, Kind::Edit, "", 172, 105, 20, 12},
    {kWallPanel4Box7, Kind::Edit, "", 194, 105, 20, 12},
    {kWallPanel4Box8, Kind::Edit, "", 216, 105, 20, 12},
    {kWallPanel4Box9, Kind::Edit, "", 238, 105, 20, 12},
    {kWallPanel4Box10, Kind::Edit, "", 260, 105, 20, 12},
    {kWallPanel4Box11, Kind::Edit, "", 282, 105, 20, 12},
    {kWallPanel4Box12, Kind::Edit, "", 304, 105, 20, 12},
    {kLearnWallPanel4, Kind::PushButton, "学习", 332, 104, 32, 14},
    {kWriteWallPanel4, Kind::PushButton, "写入", 366, 104, 32, 14},
    {kEraseWallPanel4, Kind::PushButton, "擦除", 400, 104, 32, 14},
    {kExitLearnWallPanel4, Kind::PushButton, "退出学习", 434, 104, 44, 14},

    // Row 6.
    {kNoId, Kind::Static, "串口上行：", 12, 125, 48, 8},
    {kUplinkBox1, Kind::Edit, "", 62, 123, 20, 12},
    {kUplinkBox2, Kind::Edit, "", 84, 123, 20, 12},
    {kUplinkBox3, Kind::Edit, "", 106, 123, 20, 12},
    {kUplinkBox4, Kind::Edit, "", 128, 123, 20, 12},
    {kUplinkBox5, Kind::Edit, "", 150, 123, 20, 12},
    {kUplinkBox6, Kind::Edit, "", 172, 123, 20, 12},
    {kUplinkBox7, Kind::Edit, "", 194, 123, 20, 12},
    {kUplinkBox8, Kind::Edit, "", 216, 123, 20, 12},
    {kUplinkBox9, Kind::Edit, "", 238, 123, 20, 12},
    {kUplinkBox10, Kind::Edit, "", 260, 123, 20, 12},
    {kUplinkBox11, Kind::Edit, "", 282, 123, 20, 12},
    {kUplinkBox12, Kind::Edit, "", 304, 123, 20, 12},
    {kWriteUplink, Kind::PushButton, "写入", 366, 122, 32, 14},
    {kEraseUplink, Kind::PushButton, "擦除", 400, 122, 32, 14},

    // Row 7.
    {kNoId, Kind::Static, "串口下行：", 12, 143, 48, 8},
    {kDownlinkBox1, Kind::Edit, "", 62, 141, 20, 12},
    {kDownlinkBox2, Kind::Edit, "", 84, 141, 20, 12},
    {kDownlinkBox3, Kind::Edit, "", 106, 141, 20, 12},
    {kDownlinkBox4, Kind::Edit, "", 128, 141, 20, 12},
    {kDownlinkBox5, Kind::Edit, "", 150, 141, 20, 12},
    {kDownlinkBox6, Kind::Edit, "", 172, 141, 20, 12},
    {kDownlinkBox7, Kind::Edit, "", 194, 141, 20, 12},
    {kDownlinkBox8, Kind::Edit, "", 216, 141, 20, 12},
    {kDownlinkBox9, Kind::Edit, "", 238, 141, 20, 12},
    {kDownlinkBox10, Kind::Edit, "", 260, 141, 20, 12},
    {kDownlinkBox11, Kind::Edit, "", 282, 141, 20, 12},
    {kDownlinkBox12, Kind::Edit, "", 304, 141, 20, 12},
    {kWriteDownlink, Kind::PushButton, "写入", 366, 140, 32, 14},
    {kEraseDownlink, Kind::PushButton, "擦除", 400, 140, 32, 14},

    // Cheer and boo.
    {kCheerLabel, Kind::Static, "喝彩：", 12, 163, 24, 8},
    {kCheerList, Kind::ComboList, "", 38, 160, 48, 60},
    {kBooLabel, Kind::Static, "倒彩：", 96, 163, 24, 8},
    {kBooList, Kind::ComboList, "", 122, 160, 48, 60},
    {kCheerBooSettings, Kind::PushButton, "喝彩倒彩设置", 180, 159, 64, 14},

    // Settings, each radio pair a group of its own.
    {kNoId, Kind::GroupBox, "设置", 4, 188, 486, 104},
    {kNoId, Kind::Static, "服务灯发起呼叫：", 12, 204, 64, 8},
    {kCallResetOnly, Kind::RadioButton, "仅复位", 80, 203, 40, 10, st::kGroup},
    {kCallResetAndCall, Kind::RadioButton, "复位/呼叫", 124, 203, 52, 10},
    {kNoId, Kind::Static, "屏蔽灯光上行码：", 12, 220, 64, 8, st::kGroup},
    {kLightUplinkMask, Kind::RadioButton, "屏蔽", 80, 219, 32, 10, st::kGroup},
    {kLightUplinkOpen, Kind::RadioButton, "开启", 124, 219, 32, 10},
    {kNoId, Kind::Static, "屏蔽空调上行码：", 12, 236, 64, 8, st::kGroup},
    {kAcUplinkMask, Kind::RadioButton, "屏蔽", 80, 235, 32, 10, st::kGroup},
    {kAcUplinkOpen, Kind::RadioButton, "开启", 124, 235, 32, 10},
    {kNoId, Kind::Static, "升/降调红外码：", 12, 252, 64, 8, st::kGroup},
    {kPitchSingleCode, Kind::RadioButton, "单码", 80, 251, 32, 10, st::kGroup},
    {kPitchMultiCode, Kind::RadioButton, "多码", 124, 251, 32, 10},
    {kMultiCodeSettings, Kind::PushButton, "多码设置", 176, 248, 48, 14, st::kGroup},
    {kNoId, Kind::Static, "功放红外码频率：", 12, 272, 64, 8},
    {kIrFreqSlider, Kind::Slider, "", 80, 267, 120, 20, st::kTicks},
    {kIrFreqList, Kind::ComboList, "", 204, 270, 36, 150},
    {kNoId, Kind::Static, "(出厂默认为01)", 246, 272, 60, 8},
};
}  // namespace

// The 494 by 298 size holds the 编码 box (x 4..490, y 2..182) and the 设置 box (y 188..292) with a few
// units to spare. .caption and the two members the aircon page fills with 宋体 and 9 are not named,
// so they take whatever DialogTemplate gives omitted members.
constexpr platform::DialogTemplate kCentralPageTemplate{
    .id = kDialogId,
    .cx = 494,
    .cy = 298,
    .style = ds::kChild,
    .controls = kCentralPageControls,
};

}  // namespace res
