// Moving-head step-page, mode, copy, fill and learning replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

bool ParseMhStepPageReadReply();
bool ParseMhStepPageWriteReply();
bool ParseMhModeReply();
bool ParseCopyFinishedShortReply();
bool ParseCopyFinishedReply();
bool ParseCopyStepDataReply();
bool ParseCopyStepWriteReply();
bool ParseFillLearnProgressReply();
bool ParseConsoleLearnReply();
bool ParseScStepPageReply();
bool ParseScModeReply();
