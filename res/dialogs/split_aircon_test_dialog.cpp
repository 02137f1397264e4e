// Template of the split air-conditioner test window (dialog 189).
#include "res/dialogs/split_aircon_test_dialog.h"

namespace res {

using platform::Kind;
using platform::kNoId;
using namespace split_aircon_test_dialog;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
// Rows give id, kind, text, x, y, width, height and style; the log is multiline, read-only and
// vertically scrolled above the button row, and the kNoId label is never looked up.
constexpr platform::ControlTemplate kSplitAirconTestDialogControls[] = {
    {kLogEdit, Kind::Edit, "", 7, 7, 556, 200, style::kMultiline | style::kReadOnly | style::kVScroll, 0, "测试记录"},
    {kTestButton, Kind::PushButton, "测试", 300, 214, 48, 14, 0},
    {kExitTestButton, Kind::PushButton, "退出测试", 352, 214, 52, 14, 0},
    {kSaveButton, Kind::PushButton, "保存", 408, 214, 48, 14, 0},
    {kClearButton, Kind::PushButton, "清空", 460, 214, 48, 14, 0},
    {kCloseButton, Kind::PushButton, "退出", 515, 214, 48, 14, 0},
    {kNoId, Kind::Static, "波特率:", 7, 217, 30, 8, 0},
    {kBaudRate, Kind::Static, "", 39, 217, 40, 8, 0},
};
}  // namespace

// Dialog number, caption, a 570 by 235 size, font and point size 9, the caption and system-menu
// styles, then the control table.
constexpr platform::DialogTemplate kSplitAirconTestDialogTemplate = {
    kDialogId, "对话", 570, 235, "宋体", 9,
    dlgstyle::kCaption | dlgstyle::kSysMenu,
    kSplitAirconTestDialogControls,
};

}  // namespace res
