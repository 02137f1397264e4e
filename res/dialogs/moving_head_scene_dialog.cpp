// Template of the moving-head scene dialog (dialog 145).
#include "res/dialogs/moving_head_scene_dialog.h"

namespace res {

using platform::ControlTemplate;
using platform::Kind;
using platform::kNoId;
using namespace moving_head_scene_dialog;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

namespace {

// Entry k names the box of channel k + 1 on the page; the loop below reads entries 1..19.
constexpr const char* kGlideNames[20] = {"滑步",    "滑步 2",  "滑步 3",  "滑步 4",  "滑步 5",  "滑步 6",  "滑步 7",
                                         "滑步 8",  "滑步 9",  "滑步 10", "滑步 11", "滑步 12", "滑步 13", "滑步 14",
                                         "滑步 15", "滑步 16", "滑步 17", "滑步 18", "滑步 19", "滑步 20"};

// Runs during constant evaluation and yields 151 controls: the 90-control grid, 20 glide boxes, 9
// in the step row, 7 run-time controls and 25 in the copy block. Going past ControlList's 256
// slots would make the constant evaluation of kSceneControls fail to compile.
constexpr moving_head::ControlList SceneControls() {
    moving_head::ControlList c;
    // Gives the ten page labels their own ids, which the sound dialog does not have.
    moving_head::AppendChannelPage(c, kPageLabel);
    // The loop puts box k at 15 + 29k, which centres the 12-wide box under channel column 7 + 29k.
    // For k = 1 the box spans 44..56 inside the column 36..63.
    c.PushBack({kGlideCheck[0], Kind::CheckBox, "滑步", 7, 173, 28, 10, 0});
    // The boxes after the first show no caption: the reader names each by
    // its channel of the page.
    for (int k = 1; k < 20; ++k)
        c.PushBack({kGlideCheck[k], Kind::CheckBox, "", 15 + 29 * k, 173, 12, 10, 0, 0, kGlideNames[k]});
    // Row 190 clears the glide boxes, which span 173..183.
    moving_head::AppendStepRow(c, kIds, 190, "运行方式：");
    const ControlTemplate runTime[] = {
        {kNoId, Kind::Static, "执行时长(毫秒)", 7, 213, 60, 8, 0},
        {kRunTimeSlider, Kind::Slider, "", 69, 209, 220, 16, style::kTicks},
        {kRunTimeEdit, Kind::Edit, "", 293, 211, 40, 12, 0},
        {kPageZeroButton, Kind::PushButton, "清零", 345, 210, 40, 14, 0},
        {kPageFullButton, Kind::PushButton, "满值", 389, 210, 40, 14, 0},
        {kStepZeroButton, Kind::PushButton, "全部清零", 433, 210, 52, 14, 0},
        {kStepFullButton, Kind::PushButton, "全部满值", 489, 210, 52, 14, 0},
    };
    c.Append(runTime);
    // The copy block runs from 230 to 300, leaving 7 units to the dialog's height of 307.
    moving_head::AppendCopyLearnFiles(c, kIds, 230, {36, "复制上一步 ", "复制前一步 ", "复制前一步 "});
    return c;
}

constexpr moving_head::ControlList kSceneControls = SceneControls();

}  // namespace

constexpr platform::DialogTemplate kMovingHeadSceneDialogTemplate = {
    kDialogId, "摇头灯场景设置", 592, 307, "宋体", 9,
    dlgstyle::kCaption | dlgstyle::kSysMenu | dlgstyle::kResizable, kSceneControls.Span(),
};

}  // namespace res
