// Amplifier multi-code dialog template: one line per pitch step, the
// whole-table buttons below. No OK button: the close box or Esc ends it.
#include "res/dialogs/amplifier_codes_dialog.h"

namespace res {

using platform::Kind;
using platform::kNoId;
namespace ds = platform::dlgstyle;
using namespace amplifier_codes_dialog;

namespace {
// Each row is the same eight controls moved down 18 units. The label sits at y 11 + 18(r - 1), the
// four boxes 2 units higher and the buttons 3 higher; for example, row 6 (平 调) gives label 101,
// boxes 99 and buttons 98. The boxes sit at x 50, 74, 98 and 122 (24 apart, 20 wide), and the
// buttons at 150, 186 and 222 (36 apart, 32 wide). The rows run from +5 down to -5, the same order
// as the kRowBox, kLearn, kWrite and kErase tables. The two whole-table buttons at y 212 sit 10
// units below row 11's buttons (188 + 14).
constexpr platform::ControlTemplate kAmplifierCodesDialogControls[] = {
    // Row 1.
    {kNoId, Kind::Static, "升调+5：", 10, 11, 36, 8},
    {kUp5Box1, Kind::Edit, "", 50, 9, 20, 12},
    {kUp5Box2, Kind::Edit, "", 74, 9, 20, 12},
    {kUp5Box3, Kind::Edit, "", 98, 9, 20, 12},
    {kUp5Box4, Kind::Edit, "", 122, 9, 20, 12},
    {kLearnUp5, Kind::PushButton, "学习", 150, 8, 32, 14},
    {kWriteUp5, Kind::PushButton, "写入", 186, 8, 32, 14},
    {kEraseUp5, Kind::PushButton, "擦除", 222, 8, 32, 14},

    // Row 2.
    {kNoId, Kind::Static, "升调+4：", 10, 29, 36, 8},
    {kUp4Box1, Kind::Edit, "", 50, 27, 20, 12},
    {kUp4Box2, Kind::Edit, "", 74, 27, 20, 12},
    {kUp4Box3, Kind::Edit, "", 98, 27, 20, 12},
    {kUp4Box4, Kind::Edit, "", 122, 27, 20, 12},
    {kLearnUp4, Kind::PushButton, "学习", 150, 26, 32, 14},
    {kWriteUp4, Kind::PushButton, "写入", 186, 26, 32, 14},
    {kEraseUp4, Kind::PushButton, "擦除", 222, 26, 32, 14},

    // Row 3.
    {kNoId, Kind::Static, "升调+3：", 10, 47, 36, 8},
    {kUp3Box1, Kind::Edit, "", 50, 45, 20, 12},
    {kUp3Box2, Kind::Edit, "", 74, 45, 20, 12},
    {kUp3Box3, Kind::Edit, "", 98, 45, 20, 12},
    {kUp3Box4, Kind::Edit, "", 122, 45, 20, 12},
    {kLearnUp3, Kind::PushButton, "学习", 150, 44, 32, 14},
    {kWriteUp3, Kind::PushButton, "写入", 186, 44, 32, 14},
    {kEraseUp3, Kind::PushButton, "擦除", 222, 44, 32, 14},

    // Row 4.
    {kNoId, Kind::Static, "升调+2：", 10, 65, 36, 8},
    {kUp2Box1, Kind::Edit, "", 50, 63, 20, 12},
    {kUp2Box2, Kind::Edit, "", 74, 63, 20, 12},
    {kUp2Box3, Kind::Edit, "", 98, 63, 20, 12},
    {kUp2Box4, Kind::Edit, "", 122, 63, 20, 12},
    {kLearnUp2, Kind::PushButton, "学习", 150, 62, 32, 14},
    {kWriteUp2, Kind::PushButton, "写入", 186, 62, 32, 14},
    {kEraseUp2, Kind::PushButton, "擦除", 222, 62, 32, 14},

    // Row 5.
    {kNoId, Kind::Static, "升调+1：", 10, 83, 36, 8},
    {kUp1Box1, Kind::Edit, "", 50, 81, 20, 12},
    {kUp1Box2, Kind::Edit, "", 74, 81, 20, 12},
    {kUp1Box3, Kind::Edit, "", 98, 81, 20, 12},
    {kUp1Box4, Kind::Edit, "", 122, 81, 20, 12},
    {kLearnUp1, Kind::PushButton, "学习", 150, 80, 32, 14},
    {kWriteUp1, Kind::PushButton, "写入", 186, 80, 32, 14},
    {kEraseUp1, Kind::PushButton, "擦除", 222, 80, 32, 14},

    // Row 6.
    {kNoId, Kind::Static, "平  调：", 10, 101, 36, 8},
    {kStandardBox1, Kind::Edit, "", 50, 99, 20, 12},
    {kStandardBox2, Kind::Edit, "", 74, 99, 20, 12},
    {kStandardBox3, Kind::Edit, "", 98, 99, 20, 12},
    {kStandardBox4, Kind::Edit, "", 122, 99, 20, 12},
    {kLearnStandard, Kind::PushButton, "学习", 150, 98, 32, 14},
    {kWriteStandard, Kind::PushButton, "写入", 186, 98, 32, 14},
    {kEraseStandard, Kind::PushButton, "擦除", 222, 98, 32, 14},

    // Row 7.
    {kNoId, Kind::Static, "降调-1:", 10, 119, 36, 8},
    {kDown1Box1, Kind::Edit, "", 50, 117, 20, 12},
    {kDown1Box2, Kind::Edit, "", 74, 117, 20, 12},
    {kDown1Box3, Kind::Edit, "", 98, 117, 20, 12},
    {kDown1Box4, Kind::Edit, "", 122, 117, 20, 12},
    {kLearnDown1, Kind::PushButton, "学习", 150, 116, 32, 14},
    {kWriteDown1, Kind::PushButton, "写入", 186, 116, 32, 14},
    {kEraseDown1, Kind::PushButton, "擦除", 222, 116, 32, 14},

    // Row 8.
    {kNoId, Kind::Static, "降调-2：", 10, 137, 36, 8},
    {kDown2Box1, Kind::Edit, "", 50, 135, 20, 12},
    {kDown2Box2, Kind::Edit, "", 74, 135, 20, 12},
    {kDown2Box3, Kind::Edit, "", 98, 135, 20, 12},
    {kDown2Box4, Kind::Edit, "", 122, 135, 20, 12},
    {kLearnDown2, Kind::PushButton, "学习", 150, 134, 32, 14},
    {kWriteDown2, Kind::PushButton, "写入", 186, 134, 32, 14},
    {kEraseDown2, Kind::PushButton, "擦除", 222, 134, 32, 14},

    // Row 9.
    {kNoId, Kind::Static, "降调-3：", 10, 155, 36, 8},
    {kDown3Box1, Kind::Edit, "", 50, 153, 20, 12},
    {kDown3Box2, Kind::Edit, "", 74, 153, 20, 12},
    {kDown3Box3, Kind::Edit, "", 98, 153, 20, 12},
    {kDown3Box4, Kind::Edit, "", 122, 153, 20, 12},
    {kLearnDown3, Kind::PushButton, "学习", 150, 152, 32, 14},
    {kWriteDown3, Kind::PushButton, "写入", 186, 152, 32, 14},
    {kEraseDown3, Kind::PushButton, "擦除", 222, 152, 32, 14},

    // Row 10.
    {kNoId, Kind::Static, "降调-4：", 10, 173, 36, 8},
    {kDown4Box1, Kind::Edit, "", 50, 171, 20, 12},
    {kDown4Box2, Kind::Edit, "", 74, 171, 20, 12},
    {kDown4Box3, Kind::Edit, "", 98, 171, 20, 12},
    {kDown4Box4, Kind::Edit, "", 122, 171, 20, 12},
    {kLearnDown4, Kind::PushButton, "学习", 150, 170, 32, 14},
    {kWriteDown4, Kind::PushButton, "写入", 186, 170, 32, 14},
    {kEraseDown4, Kind::PushButton, "擦除", 222, 170, 32, 14},

    // Row 11.
    {kNoId, Kind::Static, "降调-5：", 10, 191, 36, 8},
    {kDown5Box1, Kind::Edit, "", 50, 189, 20, 12},
    {kDown5Box2, Kind::Edit, "", 74, 189, 20, 12},
    {kDown5Box3, Kind::Edit, "", 98, 189, 20, 12},
    {kDown5Box4, Kind::Edit, "", 122, 189, 20, 12},
    {kLearnDown5, Kind::PushButton, "学习", 150, 188, 32, 14},
    {kWriteDown5, Kind::PushButton, "写入", 186, 188, 32, 14},
    {kEraseDown5, Kind::PushButton, "擦除", 222, 188, 32, 14},

    // The whole table.
    {kWriteAll, Kind::PushButton, "全部写入", 74, 212, 48, 14},
    {kEraseAll, Kind::PushButton, "全部擦除", 142, 212, 48, 14},
};
}  // namespace

// The 264 by 236 size leaves 10 units past the last button column (222 + 32 = 254) and past the
// whole-table buttons (212 + 14 = 226). The members not named here, including the two that the
// aircon page fills with 宋体 and 9, take whatever DialogTemplate gives omitted members.
constexpr platform::DialogTemplate kAmplifierCodesDialogTemplate{
    .id = kDialogId,
    .caption = "功放红外多码模式",
    .cx = 264,
    .cy = 236,
    .style = ds::kCaption | ds::kSysMenu,
    .controls = kAmplifierCodesDialogControls,
};

}  // namespace res
