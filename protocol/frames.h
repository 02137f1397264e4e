// Frame sizes, and the frames that are the same for every page.
#pragma once

#include "platform/types.h"

using BYTE = platform::Byte;

// Sizes of the frames and records.
constexpr int kCommandFrameSize = 8;
constexpr int kCommandFrame10Size = 10;
constexpr int kRecord20Size = 20;
constexpr int kEffectStepSize = 48;
constexpr int kRecord64Size = 64;
constexpr int kSmallBlockSize = 72;
constexpr int kMemoryBlockSize = 527;
constexpr int kSceneTestFrameSize = 3;
constexpr int kAcFrameSize = 9;
constexpr int kRxBufferSize = 2048;

// The identify command, the same on both links: FA 08 C9 00 00 00 00 CB.
extern const BYTE kIdentifyFrame[kCommandFrameSize];
// Puts the identify command into an 8-byte frame buffer.
void FillIdentify(BYTE* frame);
// Bytes 0 and 1 of an 8-byte request, FA 08. Every request writes them
// itself: a buffer that no answer has filled yet never goes out headless.
void PutRequestHead(BYTE* cmd);

