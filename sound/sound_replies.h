// Effect step replies of the parser. Each reads the reply it is handed, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "platform/types.h"

// The model's rule for the step editor, applied to every step answer
// before its sum is tested; false when the parse outlived its link.
bool ApplyStepModelRule();
bool ParseEffectStepReply(const platform::Byte* reply);
