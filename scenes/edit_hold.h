// Keeps an editor's editing controls disabled while the records they edit
// are awaited, and gives each back the enabled state it had when held.
#pragma once
#include <map>
#include <vector>

#include "platform/dialog.h"

class EditHold {
public:
    bool IsHeld() const { return m_Held; }
    // Forget a hold of an earlier opening.
    void Reset() { m_Held = false; }

    void Hold(platform::Dialog& dlg, const std::vector<int>& ids) {
        if (m_Held) return;
        for (int id : ids) {
            m_WantedEnabled[id] = dlg.Item(id).IsEnabled();
            dlg.Item(id).Enable(false);
        }
        m_Held = true;
    }

    void Release(platform::Dialog& dlg, const std::vector<int>& ids) {
        if (!m_Held) return;
        for (int id : ids) dlg.Item(id).Enable(m_WantedEnabled[id]);
        m_Held = false;
    }

private:
    bool m_Held = false;
    std::map<int, bool> m_WantedEnabled;
};
