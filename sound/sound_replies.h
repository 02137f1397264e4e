// Effect step replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

// The model's rule for the step editor, applied to every step answer
// before its sum is tested.
void ApplyStepModelRule();
bool ParseEffectStepReply();
