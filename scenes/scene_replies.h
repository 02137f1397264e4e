// Scene, effects and scene-report replies of the parser. Each reads the reply it is handed, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "platform/types.h"

bool ParseSceneRecordReply(const platform::Byte* reply);
bool ParseSceneCopySourceReply(const platform::Byte* reply);
bool ParseSceneEffectsReply(const platform::Byte* reply);
bool ParseSceneReport(const platform::Byte* reply);
bool ParseSceneEchoReport(const platform::Byte* reply);

// The editor's copy of scene `source` onto its opened scene `target`: the
// copy request is to follow. False while another editor's copy runs.
bool StartSceneCopy(int source, int target);
// Whatever step the scene copy is at, it ends (its editor closed or gave up).
void EndSceneCopy();
bool SceneCopyRunning();
