/*
 * Lays out the scene page as one constant control table and binds it into the child-style template
 * declared in scene_page.h. Every id comes from that header's tables, so a scene is identified by
 * its index in kSceneButton and kSceneLabel, not by its position in this table. Thirty-two scenes
 * sit in the "灯光场景" grid and four (22, 26, 27, 28) in the "功能场景" box; scene 25 has no control at
 * all.
 */
#include "res/dialogs/scene_page.h"

namespace res {
using namespace scene_page;
using platform::Kind;
using platform::kNoId;
namespace style = platform::style;
namespace dlgstyle = platform::dlgstyle;

// Scene buttons stand in a grid of 84 x 24 units (function scenes 106 x 24),
// each name label right-aligned in the right part of its button, clear of
// the centred caption.
namespace {
// Grid columns start at x = 12 and step by 86 (12, 98, ... 442); rows start at y = 16 and step by
// 27. Each label sits 56 right and 7 down from its button's corner and is 26 wide, so scene 0's
// label spans 68..94 inside a button spanning 12..96. Function buttons step by 108 from x = 12,
// with labels at x + 78. Row four jumps from scene 21 to 23, and scenes 29..36 get no label. The
// mode radios and the brightness controls each begin with style::kGroup, and the brightness
// controls and current-scene text start hidden.
constexpr platform::ControlTemplate kScenePageControls[] = {
    {kNoId, Kind::GroupBox, "灯光场景", 6, 4, 526, 177},
    {kSceneButton[0], Kind::PushButton, "场景0", 12, 16, 84, 24, style::kGroup},
    {kSceneLabel[0], Kind::Static, "开机", 68, 23, 26, 10, style::kRight},
    {kSceneButton[1], Kind::PushButton, "场景1", 98, 16, 84, 24},
    {kSceneLabel[1], Kind::Static, "选秀", 154, 23, 26, 10, style::kRight},
    {kSceneButton[2], Kind::PushButton, "场景2", 184, 16, 84, 24},
    {kSceneLabel[2], Kind::Static, "抒情", 240, 23, 26, 10, style::kRight},
    {kSceneButton[3], Kind::PushButton, "场景3", 270, 16, 84, 24},
    {kSceneLabel[3], Kind::Static, "K歌", 326, 23, 26, 10, style::kRight},
    {kSceneButton[4], Kind::PushButton, "场景4", 356, 16, 84, 24},
    {kSceneLabel[4], Kind::Static, "动感", 412, 23, 26, 10, style::kRight},
    {kSceneButton[5], Kind::PushButton, "场景5", 442, 16, 84, 24},
    {kSceneLabel[5], Kind::Static, "商务", 498, 23, 26, 10, style::kRight},
    {kSceneButton[6], Kind::PushButton, "场景6", 12, 43, 84, 24},
    {kSceneLabel[6], Kind::Static, "明亮", 68, 50, 26, 10, style::kRight},
    {kSceneButton[7], Kind::PushButton, "场景7", 98, 43, 84, 24},
    {kSceneLabel[7], Kind::Static, "慢摇", 154, 50, 26, 10, style::kRight},
    {kSceneButton[8], Kind::PushButton, "场景8", 184, 43, 84, 24},
    {kSceneLabel[8], Kind::Static, "柔和", 240, 50, 26, 10, style::kRight},
    {kSceneButton[9], Kind::PushButton, "场景9", 270, 43, 84, 24},
    {kSceneLabel[9], Kind::Static, "清洁", 326, 50, 26, 10, style::kRight},
    {kSceneButton[10], Kind::PushButton, "场景10", 356, 43, 84, 24},
    {kSceneLabel[10], Kind::Static, "浪漫", 412, 50, 26, 10, style::kRight},
    {kSceneButton[11], Kind::PushButton, "场景11", 442, 43, 84, 24},
    {kSceneLabel[11], Kind::Static, "全关", 498, 50, 26, 10, style::kRight},
    {kSceneButton[12], Kind::PushButton, "场景12", 12, 70, 84, 24},
    {kSceneLabel[12], Kind::Static, "全开", 68, 77, 26, 10, style::kRight},
    {kSceneButton[13], Kind::PushButton, "场景13", 98, 70, 84, 24},
    {kSceneLabel[13], Kind::Static, "开/关", 154, 77, 26, 10, style::kRight},
    {kSceneButton[14], Kind::PushButton, "场景14", 184, 70, 84, 24},
    {kSceneLabel[14], Kind::Static, "吊灯", 240, 77, 26, 10, style::kRight},
    {kSceneButton[15], Kind::PushButton, "场景15", 270, 70, 84, 24},
    {kSceneLabel[15], Kind::Static, "射灯", 326, 77, 26, 10, style::kRight},
    {kSceneButton[16], Kind::PushButton, "场景16", 356, 70, 84, 24},
    {kSceneLabel[16], Kind::Static, "灯带", 412, 77, 26, 10, style::kRight},
    {kSceneButton[17], Kind::PushButton, "场景17", 442, 70, 84, 24},
    {kSceneLabel[17], Kind::Static, "筒灯", 498, 77, 26, 10, style::kRight},
    {kSceneButton[18], Kind::PushButton, "场景18", 12, 97, 84, 24},
    {kSceneLabel[18], Kind::Static, "背景灯", 68, 104, 26, 10, style::kRight},
    {kSceneButton[19], Kind::PushButton, "场景19", 98, 97, 84, 24},
    {kSceneLabel[19], Kind::Static, "茶几灯", 154, 104, 26, 10, style::kRight},
    {kSceneButton[20], Kind::PushButton, "场景20", 184, 97, 84, 24},
    {kSceneLabel[20], Kind::Static, "激光灯", 240, 104, 26, 10, style::kRight},
    {kSceneButton[21], Kind::PushButton, "场景21", 270, 97, 84, 24},
    {kSceneLabel[21], Kind::Static, "迎宾", 326, 104, 26, 10, style::kRight},
    {kSceneButton[23], Kind::PushButton, "场景23", 356, 97, 84, 24},
    {kSceneLabel[23], Kind::Static, "K", 412, 104, 26, 10, style::kRight},
    {kSceneButton[24], Kind::PushButton, "场景24", 442, 97, 84, 24},
    {kSceneLabel[24], Kind::Static, "G", 498, 104, 26, 10, style::kRight},
    {kSceneButton[29], Kind::PushButton, "场景29", 12, 124, 84, 24},
    {kSceneButton[30], Kind::PushButton, "场景30", 98, 124, 84, 24},
    {kSceneButton[31], Kind::PushButton, "场景31", 184, 124, 84, 24},
    {kSceneButton[32], Kind::PushButton, "场景32", 270, 124, 84, 24},
    {kSceneButton[33], Kind::PushButton, "场景33", 356, 124, 84, 24},
    {kSceneButton[34], Kind::PushButton, " 场景34", 442, 124, 84, 24},
    {kSceneButton[35], Kind::PushButton, "场景35", 12, 151, 84, 24},
    {kSceneButton[36], Kind::PushButton, "场景36", 98, 151, 84, 24},
    {kNoId, Kind::GroupBox, "功能场景", 6, 185, 442, 42},
    {kSceneButton[22], Kind::PushButton, "声控开关", 12, 197, 106, 24},
    {kSceneLabel[22], Kind::Static, "场景22", 90, 204, 26, 10, style::kRight},
    {kSceneButton[26], Kind::PushButton, "渐变开关", 120, 197, 106, 24},
    {kSceneLabel[26], Kind::Static, "场景26", 198, 204, 26, 10, style::kRight},
    {kSceneButton[27], Kind::PushButton, "摇麦场景1", 228, 197, 106, 24},
    {kSceneLabel[27], Kind::Static, "场景27", 306, 204, 26, 10, style::kRight},
    {kSceneButton[28], Kind::PushButton, "摇麦场景2", 336, 197, 106, 24},
    {kSceneLabel[28], Kind::Static, "场景28", 414, 204, 26, 10, style::kRight},

    {kSceneProgramMode, Kind::RadioButton, "场景编程", 12, 238, 56, 12, style::kGroup},
    {kSceneTestMode, Kind::RadioButton, "场景测试", 74, 238, 56, 12},
    {kBrightnessDown, Kind::PushButton, "亮度-", 160, 235, 44, 18, style::kGroup | style::kHidden},
    {kBrightnessUp, Kind::PushButton, "亮度+", 232, 235, 44, 18, style::kHidden},
    {kBrightnessLevel, Kind::Static, "00", 208, 239, 20, 10, style::kHidden | style::kCenter},
    {kCurrentScene, Kind::Static, "", 290, 239, 100, 10, style::kHidden},

    {kNoId, Kind::GroupBox, "调光设置", 454, 185, 78, 42},
    {kDimmingSettings, Kind::PushButton, "调光设置", 462, 197, 62, 24},
};
}  // namespace

// The 538 x 262 size holds the widest parts: the scene box ends at 6 + 526 = 532, the dimming box
// at 454 + 78 = 532, and the mode row at 238 + 12 = 250. The empty caption and child style make it
// a page set into its parent, and unlike the settings and sound pages here it names its own font.
constexpr platform::DialogTemplate kScenePageTemplate{
    .id = kDialogId,
    .caption = "",
    .cx = 538,
    .cy = 262,
    .fontName = "Times New Roman",
    .fontPoints = 11,
    .style = dlgstyle::kChild,
    .controls = kScenePageControls,
};

}  // namespace res
