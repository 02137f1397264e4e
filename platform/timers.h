// Periodic timers on the GUI thread, driven by the wall clock or, while one is
// installed, by the virtual clock. Used by Dialog::SetTimer; internal to
// platform/.
#pragma once
#include <functional>

namespace platform::detail {

// Calls onGui on the GUI thread every periodMs until stopped. Returns a
// positive timer handle.
int StartTimer(unsigned periodMs, std::function<void()> onGui);
void StopTimer(int handle);

}  // namespace platform::detail
