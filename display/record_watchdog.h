// What an editor does when the record it waits for never comes: it says so
// and shows nothing the controller did not send.
#pragma once
#include <vector>

#include "platform/dialog.h"
#include "platform/message_box.h"

// How long an editor waits for its records before it gives up on them.
inline constexpr unsigned kRecordWatchdogMs = 5000;

inline constexpr const char* kRecordNotReadText = "未能读取控制器数据，请重试！";

// Lists lose their selection, radio buttons and check boxes their check;
// other controls keep what they show.
inline void BlankUnreadControls(platform::Dialog& dlg, const std::vector<int>& ids) {
    for (int id : ids) {
        platform::Control c = dlg.Item(id);
        switch (c.GetKind()) {
            case platform::Kind::ComboList:
            case platform::Kind::ComboEdit: c.SetCurSel(-1); break;
            case platform::Kind::RadioButton:
            case platform::Kind::CheckBox: c.SetCheck(0); break;
            default: break;
        }
    }
}
