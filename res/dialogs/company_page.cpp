#include "res/dialogs/company_page.h"

namespace res {
using namespace company_page;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
constexpr platform::ControlTemplate kCompanyPageControls[] = {
    {kNoId, Kind::Picture, "", 20, 20, 21, 21, 0, kAppIcon, "程序图标"},
    {kNoId, Kind::Static, VANTOR_COMPANY_NAME_LINE1, 52, 20, 290, 10},
    {kNoId, Kind::Static, VANTOR_COMPANY_NAME_LINE2, 52, 34, 290, 10},
    {kNoId, Kind::Static, "公司主页: ", 52, 60, 42, 10},
    // The page follows the mouse over the link itself, so the static
    // passes its mouse events on; Tab reaches it, Enter opens it.
    {kWebLink, Kind::Static, kWebAddress, 96, 58, 246, 14, style::kNotify | style::kLink},
};
}  // namespace

constexpr platform::DialogTemplate kCompanyPageTemplate{
    .id = kDialogId,
    .caption = "",
    .cx = 360,
    .cy = 110,
    .style = dlgstyle::kChild,
    .controls = kCompanyPageControls,
};

}  // namespace res
