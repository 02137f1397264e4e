// Template of the moving-head sound-control dialog (dialog 149).
#include "res/dialogs/moving_head_sound_dialog.h"

namespace res {

using platform::ControlTemplate;
using platform::Kind;
using platform::kNoId;
using namespace moving_head_sound_dialog;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {

// Yields 135 controls in constant evaluation (90 + 9 + 11 + 25), with no glide row, well inside
// ControlList's 256 slots.
constexpr moving_head::ControlList SoundControls() {
    moving_head::ControlList c;
    // An empty span makes all ten page labels take kNoId.
    moving_head::AppendChannelPage(c, {});
    // Row 174 sits just under the value edits, which end at 170.
    moving_head::AppendStepRow(c, kIds, 174, "运行状态：");
    // kGroup on the single-step radio and on the zero button brackets the three step-mode radios
    // as one set.
    const ControlTemplate runTime[] = {
        {kNoId, Kind::Static, "执行时长", 7, 197, 36, 8, 0},
        {kRunTimeSlider, Kind::Slider, "", 45, 193, 150, 16, style::kTicks},
        {kRunTimeEdit, Kind::Edit, "", 199, 195, 40, 12, 0},
        {kStepModeLabel, Kind::Static, "执行方式：", 247, 197, 40, 8, 0},
        {kStepModeSingle, Kind::RadioButton, "单步", 289, 196, 32, 10, style::kGroup},
        {kStepModeAll, Kind::RadioButton, "全部", 323, 196, 32, 10, 0},
        {kStepModeDouble, Kind::RadioButton, "双步", 357, 196, 32, 10, 0},
        {kPageZeroButton, Kind::PushButton, "清零", 397, 194, 40, 14, style::kGroup},
        {kPageFullButton, Kind::PushButton, "满值", 441, 194, 40, 14, 0},
        {kStepZeroButton, Kind::PushButton, "全部清零", 485, 194, 48, 14, 0},
        {kStepFullButton, Kind::PushButton, "全部满值", 537, 194, 48, 14, 0},
    };
    c.Append(runTime);
    // The block runs from 214 to 284, leaving 7 units to the height of 291. The source-mode list
    // at width 40 spans 42..82.
    moving_head::AppendCopyLearnFiles(c, kIds, 214, {40, "复制上一步", "复制前一步", "复制前一步"});
    return c;
}

constexpr moving_head::ControlList kSoundControls = SoundControls();

}  // namespace

constexpr platform::DialogTemplate kMovingHeadSoundDialogTemplate = {
    kDialogId, "摇头灯声控设置", 592, 291, "宋体", 9,
    dlgstyle::kCaption | dlgstyle::kSysMenu | dlgstyle::kResizable, kSoundControls.Span(),
};

}  // namespace res
