// Everything the tool learnt of one controller is forgotten in one place.
// Each feature registers what it keeps (records, shown values, its own
// state) with a reset; every connection and every choice of a listed
// controller runs them all, so nothing read from one controller stays on a
// page, in a button or in a buffer that a frame for another is built from.
#pragma once
#include <functional>
#include <utility>

// reset runs on the GUI thread at each new controller; atStart, if given,
// once the window and its pages are up (a page remembers its fresh state
// there). Registering under the same name again replaces the entry.
void RegisterControllerReset(const char* name, std::function<void()> reset, std::function<void()> atStart = {});

// Runs every atStart, in the order of the names; the window calls it once
// its start-up is done.
void NoteFreshStart();

// A new controller: nothing asked of the one before is pending, no copy
// runs, its model, records and the receive counters are gone, and then
// every registered reset runs. GUI thread, with no receive worker parsing.
void ResetForNewController();

// A registration at static initialisation: placed in the file that defines
// what it resets, so it is linked wherever that is.
struct ControllerResetRegistrar {
    ControllerResetRegistrar(const char* name, std::function<void()> reset, std::function<void()> atStart = {}) {
        RegisterControllerReset(name, std::move(reset), std::move(atStart));
    }
};
