/*
 * Builds the constant about box: the program icon, a static text and one default OK push button
 * that starts a group. They sit in a 200 by 56 unit box with a caption and a system menu.
 */
#include "res/dialogs/about_box.h"

namespace res {
using namespace about_box;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
constexpr platform::ControlTemplate kAboutBoxControls[] = {
    {kNoId, Kind::Picture, "", 14, 12, 21, 21, 0, kIcon, "程序图标"},
    {kNoId, Kind::Static, "VantorV1.8", 46, 18, 90, 8},
    {kOk, Kind::PushButton, "确定", 142, 35, 50, 14, style::kGroup | style::kDefault},
};
}  // namespace

constexpr platform::DialogTemplate kAboutBoxTemplate{
    .id = kDialogId,
    .caption = "Vantor",
    .cx = 200,
    .cy = 56,
    .style = dlgstyle::kCaption | dlgstyle::kSysMenu,
    .controls = kAboutBoxControls,
};

}  // namespace res
