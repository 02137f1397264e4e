#include "protocol/frames.h"

#include <cstring>

const BYTE kIdentifyFrame[kCommandFrameSize] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};

void FillIdentify(BYTE* frame) { std::memcpy(frame, kIdentifyFrame, kCommandFrameSize); }
