// Moving-head step-page, mode, copy, fill and learning replies of the parser. Each reads the reply it is handed, on
// the receive worker, and returns whether the common end (queues purged)
// follows. An answer is taken only by the open dialog that asked for it.
#pragma once
#include "platform/types.h"

bool ParseStepPageReply(const platform::Byte* reply);
bool ParseModeReply(const platform::Byte* reply);
bool ParseCopyFinishedReply(const platform::Byte* reply);
bool ParseCopyStepDataReply(const platform::Byte* reply);
bool ParseCopyStepWriteReply(const platform::Byte* reply);
bool ParseFillLearnProgressReply(const platform::Byte* reply);
bool ParseConsoleLearnReply(const platform::Byte* reply);
