#include "movinghead/moving_head_replies.h"

bool ParseMhStepPageReadReply() { return true; }
bool ParseMhStepPageWriteReply() { return true; }
bool ParseMhModeReply() { return true; }
bool ParseCopyFinishedShortReply() { return true; }
bool ParseCopyFinishedReply() { return true; }
bool ParseCopyStepDataReply() { return true; }
bool ParseCopyStepWriteReply() { return true; }
bool ParseFillLearnProgressReply() { return true; }
bool ParseConsoleLearnReply() { return true; }
bool ParseScStepPageReply() { return true; }
bool ParseScModeReply() { return true; }
