// Template of the usage-instructions viewer (dialog 193).
#include "res/dialogs/instructions_viewer.h"

namespace res {

using platform::Kind;
using platform::kNoId;
using namespace instructions_viewer;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {
// The 30-unit buttons stand symmetric about the picture's middle. The picture runs from 7 to 246,
// so its middle is 126.5; previous spans 88..118 and next spans 135..165, and the middle of their
// gap is (118 + 135) / 2 = 126.5.
constexpr platform::ControlTemplate kInstructionsViewerControls[] = {
    {kNextButton, Kind::IconButton, "", 135, 152, 30, 24, 0, kNextIcon},
    {kPrevButton, Kind::IconButton, "", 88, 152, 30, 24, 0, kPrevIcon},
    {kPicture, Kind::Picture, "", 7, 7, 239, 140, 0, 0, "使用说明图片"},
};
}  // namespace

// The size leaves 7 units of margin on each side: 7 + 239 + 7 = 253 across, and the buttons end at
// 152 + 24 = 176, so 176 + 7 = 183 down.
constexpr platform::DialogTemplate kInstructionsViewerTemplate = {
    kDialogId, "", 253, 183, "宋体", 9,
    dlgstyle::kCaption | dlgstyle::kSysMenu,
    kInstructionsViewerControls,
};

}  // namespace res
