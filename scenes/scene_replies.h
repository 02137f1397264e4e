// Scene, effects and scene-report replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

bool ParseSceneRecordReply();
bool ParseSceneCopySourceReply();
bool ParseSceneEffectsReply();
bool ParseSceneReport();
bool ParseSceneEchoReport();

// The editor's copy of scene `source` onto its opened scene `target`: the
// copy request is to follow. False while another editor's copy runs.
bool StartSceneCopy(int source, int target);
// Whatever step the scene copy is at, it ends (its editor closed or gave up).
void EndSceneCopy();
bool SceneCopyRunning();
