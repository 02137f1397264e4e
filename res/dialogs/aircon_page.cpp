// Template of the air-conditioner page (dialog 130), a tab page of the main window.
#include "res/dialogs/aircon_page.h"

namespace res {

using platform::Kind;
using platform::kNoId;
using namespace aircon_page;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
// kGroup marks where a new group begins. Each radio set therefore starts with a flagged button,
// and the control after it (a group box, a label or a button) is flagged too, which closes the
// set; for example, the 运行模式 box closes 独立/同步. The fan-speed radios take their ids from
// kAc1FanSpeed and kAc2FanSpeed in index order. Both exhaust pictures start on
// kExhaustStoppedImage. Air conditioner 2's group box and labels carry ids where air conditioner
// 1's use kNoId, and so do the central air-conditioner labels, so all of them can be reached by
// id.
constexpr platform::ControlTemplate kAirconPageControls[] = {
    {kNoId, Kind::GroupBox, "参数", 7, 7, 406, 32, 0},
    {kReadParametersButton, Kind::PushButton, "读取参数", 16, 19, 56, 14, 0},
    {kSetPowerOnDefaultButton, Kind::PushButton, "设为开机默认值", 78, 19, 70, 14, 0},
    {kCancelPowerOnDefaultButton, Kind::PushButton, "取消开机默认值", 154, 19, 70, 14, 0},
    {kFactoryResetButton, Kind::PushButton, "恢复出厂设置", 230, 19, 62, 14, 0},
    {kNoId, Kind::GroupBox, "全局控制", 7, 43, 406, 136, 0},
    {kNoId, Kind::GroupBox, "控制方式", 14, 55, 192, 32, 0},
    {kControlModeIndependent, Kind::RadioButton, "独立", 22, 69, 34, 10, style::kGroup},
    {kControlModeSynchronised, Kind::RadioButton, "同步（空调1与空调2参数同步）", 60, 69, 140, 10, 0},
    {kNoId, Kind::GroupBox, "运行模式", 212, 55, 194, 32, style::kGroup},
    {kRunModeCooling, Kind::RadioButton, "制冷", 222, 69, 36, 10, style::kGroup},
    {kRunModeHeating, Kind::RadioButton, "制热", 268, 69, 36, 10, 0},
    {kRunModeFanOnly, Kind::RadioButton, "送风", 314, 69, 36, 10, 0},
    {kNoId, Kind::GroupBox, "空调类型", 14, 91, 300, 82, style::kGroup},
    {kNoId, Kind::Static, "风机类型:", 22, 105, 40, 8, 0},
    {kAcTypeList, Kind::ComboList, "", 64, 103, 96, 80, 0},
    {kSplitAcTestButton, Kind::PushButton, "分体空调测试", 166, 102, 60, 14, 0},
    {kPanelTempLabel, Kind::Static, "墙板温度显示:", 22, 125, 58, 8, 0},
    {kPanelTempFromPanel, Kind::RadioButton, "取墙板", 82, 124, 40, 10, style::kGroup},
    {kPanelTempFromAc, Kind::RadioButton, "取空调", 126, 124, 40, 10, 0},
    {kFunctionIntroButton, Kind::PushButton, "功能介绍", 172, 122, 50, 14, style::kGroup},
    {kCentralAcModeLabel, Kind::Static, "中央空调模式：", 22, 145, 58, 8, 0},
    {kCentralAcModeList, Kind::ComboList, "", 82, 143, 104, 150, style::kVScroll},
    {kRs485AddressLabel, Kind::Static, "空调RS485地址:", 192, 145, 60, 8, 0},
    {kRs485AddressList, Kind::ComboEdit, "", 254, 143, 48, 150, style::kVScroll},
    {kNoId, Kind::GroupBox, "排风控制", 320, 91, 86, 82, 0},
    {kExhaustButton1, Kind::PushButton, "排风1", 328, 105, 40, 14, 0},
    {kExhaustPicture1, Kind::Picture, "", 374, 102, 20, 20, 0, kExhaustStoppedImage, "排风1状态"},
    {kExhaustButton2, Kind::PushButton, "排风2", 328, 135, 40, 14, 0},
    {kExhaustPicture2, Kind::Picture, "", 374, 132, 20, 20, 0, kExhaustStoppedImage, "排风2状态"},
    {kNoId, Kind::GroupBox, "空调1", 7, 183, 200, 52, 0},
    {kAc1FanSpeed[0], Kind::RadioButton, "1档", 14, 196, 28, 10, style::kGroup},
    {kAc1FanSpeed[1], Kind::RadioButton, "2档", 44, 196, 28, 10, 0},
    {kAc1FanSpeed[2], Kind::RadioButton, "3档", 74, 196, 28, 10, 0},
    {kAc1FanSpeed[3], Kind::RadioButton, "自动", 104, 196, 32, 10, 0},
    {kAc1FanSpeed[4], Kind::RadioButton, "关机", 140, 196, 32, 10, 0},
    {kNoId, Kind::Static, "设定温度：", 14, 216, 40, 8, style::kGroup},
    {kAc1SetTempList, Kind::ComboList, "", 56, 214, 36, 120, style::kVScroll},
    {kNoId, Kind::Static, "当前温度：", 100, 216, 40, 8, 0},
    {kAc1RoomTemp, Kind::Static, "", 142, 216, 24, 8, 0},
    {kAc2Group, Kind::GroupBox, "空调2", 213, 183, 200, 52, 0},
    {kAc2FanSpeed[0], Kind::RadioButton, "1档", 220, 196, 28, 10, style::kGroup},
    {kAc2FanSpeed[1], Kind::RadioButton, "2档", 250, 196, 28, 10, 0},
    {kAc2FanSpeed[2], Kind::RadioButton, "3档", 280, 196, 28, 10, 0},
    {kAc2FanSpeed[3], Kind::RadioButton, "自动", 310, 196, 32, 10, 0},
    {kAc2FanSpeed[4], Kind::RadioButton, "关机", 346, 196, 32, 10, 0},
    {kAc2SetTempLabel, Kind::Static, "设定温度：", 220, 216, 40, 8, style::kGroup},
    {kAc2SetTempList, Kind::ComboList, "", 262, 214, 36, 120, style::kVScroll},
    {kAc2RoomTempLabel, Kind::Static, "当前温度：", 306, 216, 40, 8, 0},
    {kAc2RoomTemp, Kind::Static, "", 348, 216, 24, 8, 0},
};
}  // namespace

// This template is positional, unlike the designated initializers used by the other templates, so
// the values must follow DialogTemplate's member order: id 130, an empty caption, 420 by 241
// units, then a face name and size, the child style and the control table. The controls reach x
// 413 and y 235, which is inside the box.
constexpr platform::DialogTemplate kAirconPageTemplate = {
    kDialogId, "", 420, 241, "宋体", 9,
    dlgstyle::kChild,
    kAirconPageControls,
};

}  // namespace res
