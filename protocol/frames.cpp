/*
 * Holds the fixed identify frame and writes the FA 08 head that each 8-byte request builder puts
 * first.
 */
#include "protocol/frames.h"

#include <cstring>

#include "protocol/commands.h"

const BYTE kIdentifyFrame[kCommandFrameSize] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};

void FillIdentify(BYTE* frame) { std::memcpy(frame, kIdentifyFrame, kCommandFrameSize); }

void PutRequestHead(BYTE* cmd) {
    cmd[0] = FRAME_START_TOOL;
    cmd[1] = kCommandFrameSize;
}
