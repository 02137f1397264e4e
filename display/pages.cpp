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

platform::Control PageItem(int dialogId, int controlId) {
    platform::Dialog* page = FindPage(dialogId);
    if (page == nullptr) {
        platform::ReportProgrammingError("no page registered for dialog " + std::to_string(dialogId));
        return {};
    }
    return page->Item(controlId);
}
