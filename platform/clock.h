// Milliseconds and sleeping. Every wait of the program goes through here, so
// tests can replace wall time with a virtual clock.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick count.
std::uint32_t GetTickCount();

// Sleeps ms milliseconds. On a worker thread it is also a suspension point
// (a suspended worker parks here and finishes its sleep after Resume) and it
// returns early when the worker is asked to end. On the GUI thread the window
// keeps painting while user input to it is dropped.
void Sleep(std::uint32_t ms);

// Virtual clock for tests. While installed, GetTickCount reads the virtual
// time and Sleep waits for it: with auto-advance on, a sleep moves the
// virtual time forward by its length and returns at once; with it off, the
// sleeper blocks until Advance has moved time past its deadline.
namespace virtual_clock {
void Install(bool autoAdvance);
void Uninstall();
bool Installed();
void Advance(std::uint32_t ms);   // wakes sleepers and fires due timers
std::uint32_t Now();
// Number of threads in a Sleep whose deadline is still ahead (manual mode),
// so a test can wait until a worker has reached its pause before advancing;
// a sleeper that Advance has woken no longer counts, even before it runs.
int Sleepers();
// For a test's clock driver (manual mode): true when every worker thread is
// parked or asleep on this clock with its wake ahead (or held in or past it
// by a suspension), or waits in a call to the GUI thread that a hold keeps
// waiting or that the GUI thread runs asleep on this clock, and no other
// call waits for the GUI thread. *guiWake (when given)
// is the GUI thread's wake time while it sleeps on this clock, else 0.
bool Quiet(std::uint32_t* guiWake = nullptr);
// The earliest wake ahead of a sleeper or a timer; false when none.
bool NextWake(std::uint32_t* at);
}  // namespace virtual_clock

}  // namespace platform
