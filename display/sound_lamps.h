// How many lamp channels the step records of a model drive.
#pragma once
#include "platform/types.h"

// 6, 4 or 2; -1 for the models whose lamp channels are left as they are.
int SoundLampCount(platform::Byte code);
