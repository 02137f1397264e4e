// Usage-instructions viewer: one or two pictures of the central
// air-conditioner mode last reported, with paging buttons.
#pragma once
#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kInstructionsViewerTemplate;  // dialog 193

namespace instructions_viewer {
inline constexpr int kDialogId = 193;

inline constexpr int kNextButton = 1899;  // next picture
inline constexpr int kPrevButton = 1900;  // previous picture
inline constexpr int kPicture = 1901;     // 239 x 140 units; the pictures are drawn to that size
inline constexpr int kNextIcon = 200;     // 32 x 32
inline constexpr int kPrevIcon = 201;     // 32 x 32
}  // namespace instructions_viewer

}  // namespace res
