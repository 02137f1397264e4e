// For tests only: puts the pending-request slot and the copy state into a
// given state, as a test's starting point. Product code goes through the
// functions of link/link_state.h.
#pragma once

namespace link_test {
void SetPending(int code);
void SetCopy(int code);
}  // namespace link_test
