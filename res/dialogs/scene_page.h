// Scene page (dialog 129, tab "场景编程"): one button per light scene, the
// programming/test mode radios, the held brightness buttons with the
// controller's reports, and the dimming button.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kScenePageTemplate;  // dialog 129

namespace scene_page {
inline constexpr int kDialogId = 129;
inline constexpr int kSceneCount = 37;  // scenes 0..36

// Button of scene n; scene 25 (the dimming record) has none.
inline constexpr int kSceneButton[kSceneCount] = {
    1253, 1001, 1003, 1006, 1007, 1014, 1015, 1016, 1017, 1018,  // 0..9
    1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028,  // 10..19
    1031, 1032, 1033, 1034, 1035, platform::kNoId, 1036, 1037, 1038, 1039,  // 20..29
    1040, 1046, 1045, 1044, 1043, 1042, 1041,  // 30..36
};
// Name label inside the button of scene n; scenes 25 and 29..36 have none.
inline constexpr int kSceneLabel[kSceneCount] = {
    1824, 1825, 1826, 1827, 1828, 1829, 1833, 1836, 1847, 1849,  // 0..9
    1850, 1830, 1834, 1837, 1843, 1844, 1851, 1831, 1835, 1838,  // 10..19
    1842, 1848, 1846, 1832, 1839, platform::kNoId, 1840, 1841, 1845,  // 20..28
    platform::kNoId, platform::kNoId, platform::kNoId, platform::kNoId,  // 29..32
    platform::kNoId, platform::kNoId, platform::kNoId, platform::kNoId,  // 33..36
};
inline constexpr int kFirstSceneLabel = 1824;  // the labels are 1824..1851
inline constexpr int kLastSceneLabel = 1851;

inline constexpr int kSceneProgramMode = 1008;
inline constexpr int kSceneTestMode = 1009;
inline constexpr int kBrightnessDown = 1250;
inline constexpr int kBrightnessUp = 1251;
inline constexpr int kBrightnessLevel = 1256;  // level reported by the controller
inline constexpr int kCurrentScene = 1442;     // "当前场景：" and the number
inline constexpr int kDimmingSettings = 1254;
}  // namespace scene_page
}  // namespace res
