#include "sound/sound_replies.h"

bool ParseEffectStepReply() { return true; }
