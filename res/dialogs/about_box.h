// About box (dialog 100), opened from the main window's context menu.
#pragma once
#include "platform/dialog_template.h"

namespace res {
extern const platform::DialogTemplate kAboutBoxTemplate;  // dialog 100

namespace about_box {
inline constexpr int kDialogId = 100;
inline constexpr int kIcon = 128;
inline constexpr int kOk = 1;  // ends the box with the OK result
}  // namespace about_box
}  // namespace res
