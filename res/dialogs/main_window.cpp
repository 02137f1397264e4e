/*
 * Builds the main window's template as a constant control table, with no code run at start-up. The
 * table runs top to bottom: the network and serial connection rows, the configuration-file and
 * transfer-speed groups to their right, then the progress and device-command row, and the tab
 * control below. kMainWindowTemplate points at the table, so its order is the order of the
 * dialog's controls.
 */
#include "res/dialogs/main_window.h"

namespace res {
using namespace main_window;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

// The tab control is sized for the largest page: 690 x 400 units are
// 1035 x 600 pixels, and each page sits at its own margins inside that.
namespace {
// The kGroup flags on the first area radio and on the load button bracket the four area radios as
// one set. kHighSpeed and kProgress bracket the speed pair the same way. Moving a control across
// these flags changes which radios belong together.
constexpr platform::ControlTemplate kMainWindowControls[] = {
    {kNoId, Kind::Static, "IP地址：", 7, 11, 40, 8},
    {kIpList, Kind::ComboList, "", 48, 9, 190, 120},
    {kNetConnect, Kind::PushButton, "连接", 242, 8, 40, 14},
    {kNoId, Kind::Static, "机型：", 288, 11, 24, 8},
    {kNetModelName, Kind::Static, "", 312, 11, 72, 8},

    {kNoId, Kind::Static, "串口：", 7, 29, 40, 8},
    // An edit field, so that a device path can be typed as well as chosen.
    {kSerialPortList, Kind::ComboEdit, "", 48, 27, 190, 120},
    {kSerialConnect, Kind::PushButton, "连接", 242, 26, 40, 14},
    {kNoId, Kind::Static, "机型：", 288, 29, 24, 8},
    {kSerialModelName, Kind::Static, "", 312, 29, 72, 8},

    {kNoId, Kind::GroupBox, "配置文件", 402, 2, 218, 44},
    {kAreaLights, Kind::RadioButton, "灯光", 410, 13, 36, 10, style::kGroup},
    {kAreaAircon, Kind::RadioButton, "空调", 450, 13, 36, 10},
    {kAreaCentral, Kind::RadioButton, "中控", 490, 13, 36, 10},
    {kAreaAll, Kind::RadioButton, "全部", 530, 13, 36, 10},
    {kLoadConfig, Kind::PushButton, "加载配置", 410, 27, 46, 14, style::kGroup},
    {kSaveConfig, Kind::PushButton, "保存配置", 460, 27, 46, 14},
    {kLoadEffectConfig, Kind::PushButton, "效果灯加载", 510, 27, 52, 14},
    {kSaveEffectConfig, Kind::PushButton, "效果灯保存", 566, 27, 50, 14},

    {kNoId, Kind::GroupBox, "传输速度", 626, 2, 56, 44},
    {kHighSpeed, Kind::RadioButton, "高速", 634, 14, 40, 10, style::kGroup},
    {kLowSpeed, Kind::RadioButton, "低速", 634, 28, 40, 10},

    {kProgress, Kind::Progress, "", 7, 52, 200, 10, style::kGroup},
    {kTransferStatus, Kind::Static, "", 212, 53, 120, 8, style::kHidden},
    {kBlockCounter, Kind::Static, "", 336, 53, 20, 8},
    {kRestartDevice, Kind::PushButton, "重启设备(&R)", 530, 50, 60, 14},
    {kAllOn, Kind::PushButton, "全开", 594, 50, 42, 14},
    {kAllOff, Kind::PushButton, "全关", 640, 50, 42, 14},

    {kTab, Kind::Tab, "", 7, 68, 690, 400},
};
}  // namespace

// The window is 704 x 475. The tab control ends at 7 + 690 = 697 across and 68 + 400 = 468 down,
// so it keeps the same 7-unit margin as the left edge.
constexpr platform::DialogTemplate kMainWindowTemplate{
    .id = kDialogId,
    .caption = "VantorV1.8.0",
    .cx = 704,
    .cy = 475,
    .style = dlgstyle::kCaption | dlgstyle::kSysMenu | dlgstyle::kMinimizeBox,
    .controls = kMainWindowControls,
};

}  // namespace res
