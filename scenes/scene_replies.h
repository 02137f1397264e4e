// Scene, effects and scene-report replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

bool ParseSceneRecordReply();
bool ParseSceneCopySourceReply();
bool ParseSceneEffectsReply();
bool ParseSceneReport();
bool ParseSceneEchoReport();
