#include "scenes/scene_replies.h"

bool ParseSceneRecordReply() { return true; }
bool ParseSceneCopySourceReply() { return true; }
bool ParseSceneEffectsReply() { return true; }
bool ParseSceneReport() { return true; }
bool ParseSceneEchoReport() { return true; }
