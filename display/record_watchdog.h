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

// An editor's read watchdog: started when the editor opens, it fires once;
// records still missing then are given up on, their controls blanked, and
// the user told. GUI thread only.
class RecordWatchdog {
public:
    static constexpr int kTimer = 1;

    // Before any control of the opening is set: the lists follow their
    // sliders from the start.
    void Reset() { gaveUp_ = false; }
    void Arm(platform::Dialog& dlg) const { dlg.SetTimer(kTimer, kRecordWatchdogMs); }
    void Stop(platform::Dialog& dlg) const { dlg.KillTimer(kTimer); }
    // A read asked anew: the watch starts over.
    void Restart(platform::Dialog& dlg) {
        Reset();
        Arm(dlg);
    }
    // A dialog's timer call: true (once, the timer stopped) when it is this
    // watchdog's.
    bool Fired(platform::Dialog& dlg, int timerId) const {
        if (timerId != kTimer) return false;
        Stop(dlg);
        return true;
    }
    // The watchdog gave up on this opening's records.
    bool GaveUp() const { return gaveUp_; }

    // The records were not all in when the timer fired.
    void GiveUp(platform::Dialog& dlg, const std::vector<int>& unread) {
        gaveUp_ = true;
        BlankUnreadControls(dlg, unread);
        platform::MessageBox(kRecordNotReadText);
    }

private:
    bool gaveUp_ = false;
};
