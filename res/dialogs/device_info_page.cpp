/*
 * Lays out the device-information page as a child template 414 by 156 units. A frame holds five
 * empty statics, one every 14 units from y 22 to 78, which take the controller's lines by id. A
 * second frame below holds the two test buttons.
 */
#include "res/dialogs/device_info_page.h"

namespace res {
using namespace device_info_page;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
// kGroup on the all-on button starts a new control group after the statics.
constexpr platform::ControlTemplate kDeviceInfoPageControls[] = {
    {kNoId, Kind::GroupBox, "设备信息", 7, 7, 400, 90},
    {kInfoLine[0], Kind::Static, "", 17, 22, 380, 10},
    {kInfoLine[1], Kind::Static, "", 17, 36, 380, 10},
    {kInfoLine[2], Kind::Static, "", 17, 50, 380, 10},
    {kInfoLine[3], Kind::Static, "", 17, 64, 380, 10},
    {kInfoLine[4], Kind::Static, "", 17, 78, 380, 10},
    {kNoId, Kind::GroupBox, "设备测试", 7, 105, 400, 42},
    {kAllOnTest, Kind::PushButton, "全开测试", 17, 122, 60, 14, style::kGroup},
    {kAllOffTest, Kind::PushButton, "全关测试", 87, 122, 60, 14},
};
}  // namespace

constexpr platform::DialogTemplate kDeviceInfoPageTemplate{
    .id = kDialogId,
    .caption = "",
    .cx = 414,
    .cy = 156,
    .style = dlgstyle::kChild,
    .controls = kDeviceInfoPageControls,
};

}  // namespace res
