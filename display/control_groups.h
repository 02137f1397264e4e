// Groups of controls enabled together, and a page hidden, by id. Every call
// goes through the page registry, so a closed page (or a closed modal dialog)
// takes the call as a no-op.
#pragma once
#include <initializer_list>
#include <span>

#include "display/pages.h"
#include "platform/dialog.h"

inline void SetEnabled(int dialogId, std::span<const int> ids, bool enable) {
    for (int id : ids)
        if (id != platform::kNoId) PageItem(dialogId, id).Enable(enable);
}
inline void SetEnabled(int dialogId, std::initializer_list<int> ids, bool enable) {
    SetEnabled(dialogId, std::span<const int>(ids.begin(), ids.size()), enable);
}

inline void HidePage(int dialogId) {
    if (platform::Dialog* page = FindPage(dialogId)) page->ShowWindow(false);
}
