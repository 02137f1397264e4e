// Code-group, learned-code and code-table replies of the parser. Each reads the reply it is handed, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "platform/types.h"

// The page-query time-out after a code-group request: the code boxes are
// disabled and emptied, and the user is told.
void CodeGroupQueryTimedOut();
// Every code-group record, before its sum is tested: the query is answered.
void CodeGroupReplyArrived();
bool ParseCodeGroupReply(const platform::Byte* reply);
bool ParseLearnedCodeReply(const platform::Byte* reply);
bool ParseCodeTableReply(const platform::Byte* reply);
