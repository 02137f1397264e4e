#include "display/pages.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/message_box.h"

namespace {
struct Registry {
    std::mutex mu;
    std::map<int, platform::Dialog*> pages;
};
Registry& Pages() {
    static Registry* r = new Registry;  // pages are globals: outlive static destruction order
    return *r;
}
}  // namespace

void RegisterPage(int dialogId, platform::Dialog* page) {
    auto& r = Pages();
    std::lock_guard lock(r.mu);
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
    return page == nullptr ? platform::Control{} : page->Item(controlId);
}

void OpenModalPage(int dialogId) {
    if (platform::Dialog* page = RequiredPage(dialogId)) page->DoModal();
}

bool PageIsOpen(int dialogId) {
    const platform::Dialog* page = FindPage(dialogId);
    return page != nullptr && page->IsOpen();
}
