// Moving-head step-page, mode, copy, fill and learning replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows. An answer is taken only by the open dialog that asked for it.
#pragma once

bool ParseStepPageReply();
bool ParseModeReply();
bool ParseCopyFinishedReply();
bool ParseCopyStepDataReply();
bool ParseCopyStepWriteReply();
bool ParseFillLearnProgressReply();
bool ParseConsoleLearnReply();
