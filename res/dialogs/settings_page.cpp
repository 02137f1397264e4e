/*
 * Binds a fixed table of group boxes, labels and the four ComboList ids from settings_page.h into
 * the child-style template for dialog 214.
 */
#include "res/dialogs/settings_page.h"

namespace res {
using namespace settings_page;
using platform::Kind;
using platform::kNoId;
namespace dlgstyle = platform::dlgstyle;

namespace {
// Each unit label sits 4 units right of its DMX list, which ends at 60 + 60 = 120.
constexpr platform::ControlTemplate kSettingsPageControls[] = {
    {kNoId, Kind::GroupBox, "参数设置", 7, 7, 300, 120},
    {kNoId, Kind::GroupBox, "波特率", 17, 22, 280, 40},
    {kNoId, Kind::Static, "串口波特率:", 27, 39, 50, 8},
    {kBaudRateList, Kind::ComboList, "", 80, 37, 80, 60},
    {kNoId, Kind::GroupBox, "协议类型", 17, 72, 280, 44},
    {kNoId, Kind::Static, "灯光协议类型:", 27, 91, 58, 8},
    {kProtocolTypeList, Kind::ComboList, "", 88, 89, 80, 60},

    {kNoId, Kind::GroupBox, "DMX512频率设置", 7, 135, 300, 64},
    {kNoId, Kind::Static, "字节间隔：", 17, 153, 42, 8},
    {kDmxByteIntervalList, Kind::ComboList, "", 60, 151, 60, 150},
    {kNoId, Kind::Static, "（微秒）", 124, 153, 34, 8},
    {kNoId, Kind::Static, "帧包间隔：", 17, 175, 42, 8},
    {kDmxFrameIntervalList, Kind::ComboList, "", 60, 173, 60, 150},
    {kNoId, Kind::Static, "（毫秒）", 124, 175, 34, 8},
};
}  // namespace

// No font is named here; the boxes end at x 307 and y 199, inside the 320 x 210 size.
constexpr platform::DialogTemplate kSettingsPageTemplate{
    .id = kDialogId,
    .caption = "",
    .cx = 320,
    .cy = 210,
    .style = dlgstyle::kChild,
    .controls = kSettingsPageControls,
};

}  // namespace res
