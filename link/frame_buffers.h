// The shared frame buffers: each long-lived frame is one global byte array,
// zero at start, owned by the link. A sender fills the start byte, the
// command and the bytes it changes, computes the sum and sends the whole
// buffer (read, edit, write back).
#pragma once
#include <atomic>
#include <mutex>

#include "protocol/frames.h"

// Held while a buffer is filled and copied for its send, so a handler and
// the receive worker never interleave in one frame; the copy is written
// after it is let go. Never held across a write, a control call, a message
// box, a sleep or a thread join.
std::recursive_mutex& FrameLock();

extern BYTE g_CommandFrame[kCommandFrameSize];
extern BYTE g_CommandFrame10[kCommandFrame10Size];
extern BYTE g_ParameterRecord[kRecord20Size];
extern BYTE g_SceneEffectsRecord[kRecord20Size];
extern BYTE g_CopyFrame[kRecord20Size];
extern BYTE g_CodeFrame[kRecord20Size];
extern BYTE g_EffectStepFrame[kEffectStepSize];
extern BYTE g_SceneRecord[kRecord64Size];
extern BYTE g_GlideFrame[kRecord64Size];
extern BYTE g_DimmingUpperRecord[kRecord64Size];
extern BYTE g_SceneCopyRecord[kRecord64Size];
extern BYTE g_StepPageRecord[kRecord64Size];
extern BYTE g_StepCopyRecord[kRecord64Size];
extern BYTE g_CodeTableFrame[kRecord64Size];
extern BYTE g_SmallBlockRecord[kSmallBlockSize];
extern BYTE g_MemoryBlockRecord[kMemoryBlockSize];
extern BYTE g_SceneTestFrame[kSceneTestFrameSize];
extern BYTE g_AcFrame[kAcFrameSize];
extern BYTE g_AcParameterReply[kCommandFrameSize];
// The reply being parsed: the parser's own, written only by the one receive
// worker that runs it (and cleared by a disconnect once that worker stopped).
extern BYTE g_RxBuffer[kRxBufferSize];

// g_ParameterRecord holds a parameter answer of this connection; no write is
// built from it before.
extern std::atomic<bool> g_ParameterRecordArrived;
