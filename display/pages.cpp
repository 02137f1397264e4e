/*
 * Keeps a mutex-guarded map from dialog id to page object, through which other code reaches a
 * page's controls by number. It also snapshots and restores a page's control states for each new
 * controller. RegisterPage fills the map and FindPage reads it; PageItem and OpenModalPage go
 * through RequiredPage, which reports a missing page. FreshPageState::Remember records the
 * controls listed in the page template, and Restore writes those values back. RegisterFreshPage
 * ties both to the controller reset through one shared state object.
 */
#include "display/pages.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "link/controller_reset.h"
#include "platform/message_box.h"

namespace {
struct Registry {
    std::mutex mu;
    std::map<int, platform::Dialog*> pages;
};
Registry& Pages() {
    // The registry is never deleted, so lookups made during static destruction still reach a live
    // object.
    static Registry* r = new Registry;  // pages are globals: outlive static destruction order
    return *r;
}
}  // namespace

void RegisterPage(int dialogId, platform::Dialog* page) {
    auto& r = Pages();
    std::lock_guard lock(r.mu);
    // Registering the same id again replaces the earlier page.
    r.pages[dialogId] = page;
}

platform::Dialog* FindPage(int dialogId) {
    auto& r = Pages();
    std::lock_guard lock(r.mu);
    auto it = r.pages.find(dialogId);
    return it == r.pages.end() ? nullptr : it->second;
}

namespace {
// The page for dialogId; a missing one is reported.
platform::Dialog* RequiredPage(int dialogId) {
    platform::Dialog* page = FindPage(dialogId);
    if (page == nullptr)
        platform::ReportProgrammingError("no page registered for dialog " + std::to_string(dialogId));
    return page;
}
}  // namespace

platform::Control PageItem(int dialogId, int controlId) {
    platform::Dialog* page = RequiredPage(dialogId);
    // With no page, an empty handle is returned after the report, so callers can still chain calls
    // on the result.
    return page == nullptr ? platform::Control{} : page->Item(controlId);
}

void OpenModalPage(int dialogId) {
    if (platform::Dialog* page = RequiredPage(dialogId)) page->DoModal();
}

bool PageIsOpen(int dialogId) {
    // This uses FindPage, not RequiredPage: an unregistered page simply counts as not open and is
    // not reported.
    const platform::Dialog* page = FindPage(dialogId);
    return page != nullptr && page->IsOpen();
}

void FreshPageState::Remember(platform::Dialog& page) {
    // Cleared first, so calling Remember again replaces the snapshot instead of adding duplicates.
    controls_.clear();
    for (const platform::ControlTemplate& c : page.Template().controls) {
        if (c.id == platform::kNoId) continue;
        platform::Control item = page.Item(c.id);
        if (!item.IsValid()) continue;
        // Defaults are empty text, check 0, selection -1, position 0 and image 0; only the field
        // that matches the control's kind is filled in below.
        ControlState s{c.id, c.kind, item.IsEnabled(), item.IsVisible(), {}, 0, -1, 0, 0};
        switch (c.kind) {
        case platform::Kind::RadioButton:
        case platform::Kind::CheckBox: s.check = item.GetCheck(); break;
        case platform::Kind::ComboList:
        case platform::Kind::Tab: s.selection = item.GetCurSel(); break;
        case platform::Kind::ComboEdit:
            s.selection = item.GetCurSel();
            s.text = item.GetText();
            break;
        case platform::Kind::Slider:
        case platform::Kind::Progress: s.position = item.GetPos(); break;
        case platform::Kind::Picture:
        case platform::Kind::IconButton: s.image = item.GetImage(); break;
        default: s.text = item.GetText(); break;
        }
        controls_.push_back(std::move(s));
    }
}

void FreshPageState::Restore(platform::Dialog& page) const {
    for (const ControlState& s : controls_) {
        platform::Control item = page.Item(s.id);
        if (!item.IsValid()) continue;
        switch (s.kind) {
        case platform::Kind::RadioButton:
        case platform::Kind::CheckBox: item.SetCheck(s.check); break;
        // A saved selection past the list's current count falls back to -1, no selection; for
        // example, a saved 5 with 3 items gives -1.
        case platform::Kind::ComboList: item.SetCurSel(s.selection < item.GetCount() ? s.selection : -1); break;
        case platform::Kind::Tab: item.SetCurSel(s.selection < item.GetItemCount() ? s.selection : -1); break;
        case platform::Kind::ComboEdit:
            item.SetCurSel(s.selection < item.GetCount() ? s.selection : -1);
            // The typed text is put back only when no list item was selected.
            if (s.selection < 0) item.SetText(s.text);
            break;
        case platform::Kind::Slider:
        case platform::Kind::Progress: item.SetPos(s.position); break;
        case platform::Kind::Picture:
        case platform::Kind::IconButton:
            // Image 0 is never written, and an image equal to the current one is not set again.
            if (item.GetImage() != s.image && s.image != 0) item.SetImage(s.image);
            break;
        default: item.SetText(s.text); break;
        }
        // The enabled state and visibility are put back after the value, for every kind of
        // control.
        item.Enable(s.enabled);
        item.Show(s.visible);
    }
}

void RegisterFreshPage(const char* name, platform::Dialog& page) {
    // One shared state serves both lambdas: the first restores it and the second remembers it. The
    // page is captured by reference.
    auto state = std::make_shared<FreshPageState>();
    RegisterControllerReset(
        name, [state, &page] { state->Restore(page); }, [state, &page] { state->Remember(page); });
}
