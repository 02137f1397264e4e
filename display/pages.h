// The page and dialog objects by dialog number, so that the display and
// model-rule objects can reach a page's controls by id without knowing the
// page classes. Each page object registers itself when it is constructed.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

void RegisterPage(int dialogId, platform::Dialog* page);
// The page object registered for dialogId, or nullptr.
platform::Dialog* FindPage(int dialogId);
// Control `controlId` of that page; an empty handle (every operation a no-op)
// when the page is not registered or not open.
platform::Control PageItem(int dialogId, int controlId);

// One feature opens another's dialog by number, without its class: runs the
// registered dialog modally (a programming error, and nothing shown, when
// none is registered).
void OpenModalPage(int dialogId);
// Whether the dialog registered for dialogId is open.
bool PageIsOpen(int dialogId);

// What a page's controls show with no controller behind it: their text,
// check, selection, position, picture, enabled state and visibility, taken
// once the window is up and put back for every new controller, so that each
// model's rules and each record apply to the page as a fresh start has it.
class FreshPageState {
public:
    void Remember(platform::Dialog& page);
    void Restore(platform::Dialog& page) const;

private:
    struct ControlState {
        int id;
        platform::Kind kind;
        bool enabled, visible;
        std::string text;
        int check, selection, position, image;
    };
    std::vector<ControlState> controls_;
};

// Registers a page with the controller reset: remembered as the window
// starts, put back at every new controller.
void RegisterFreshPage(const char* name, platform::Dialog& page);
