/*
 * Defines the frame lock and the link's frame buffers declared in the header, each zero at start.
 * The lock is a function-local static, built on its first call, so code in any file that runs
 * during static start-up still finds it ready.
 */
#include "link/frame_buffers.h"

// Recursive, so a thread that holds it may call code that takes it again.
std::recursive_mutex& FrameLock() {
    static std::recursive_mutex lock;
    return lock;
}

BYTE g_CommandFrame[kCommandFrameSize] = {};
BYTE g_CommandFrame10[kCommandFrame10Size] = {};
BYTE g_ParameterRecord[kRecord20Size] = {};
BYTE g_SceneEffectsRecord[kRecord20Size] = {};
BYTE g_CopyFrame[kRecord20Size] = {};
BYTE g_CodeFrame[kRecord20Size] = {};
BYTE g_EffectStepFrame[kEffectStepSize] = {};
BYTE g_SceneRecord[kRecord64Size] = {};
BYTE g_GlideFrame[kRecord64Size] = {};
BYTE g_DimmingUpperRecord[kRecord64Size] = {};
BYTE g_SceneCopyRecord[kRecord64Size] = {};
BYTE g_StepPageRecord[kRecord64Size] = {};
BYTE g_StepCopyRecord[kRecord64Size] = {};
BYTE g_CodeTableFrame[kRecord64Size] = {};
BYTE g_SmallBlockRecord[kSmallBlockSize] = {};
BYTE g_MemoryBlockRecord[kMemoryBlockSize] = {};
BYTE g_SceneTestFrame[kSceneTestFrameSize] = {};
BYTE g_AcFrame[kAcFrameSize] = {};
BYTE g_AcParameterReply[kCommandFrameSize] = {};
std::atomic<bool> g_ParameterRecordArrived{false};
BYTE g_RxBuffer[kRxBufferSize] = {};
