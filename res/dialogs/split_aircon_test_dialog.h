// Split air-conditioner test: the adapter's line traffic as a log.
#pragma once
#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kSplitAirconTestDialogTemplate;  // dialog 189

namespace split_aircon_test_dialog {
inline constexpr int kDialogId = 189;

// The log: 136 hexadecimal-text characters a line, so the box is that wide.
inline constexpr int kLogEdit = 1816;
inline constexpr int kTestButton = 1817;      // 测试 / 暂停
inline constexpr int kExitTestButton = 1818;
inline constexpr int kSaveButton = 1820;
inline constexpr int kClearButton = 1822;
inline constexpr int kCloseButton = 1;        // the platform's OK: closes the window
inline constexpr int kBaudRate = 1821;        // detected line speed
}  // namespace split_aircon_test_dialog

}  // namespace res
