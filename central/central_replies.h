// Code-group, learned-code and code-table replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

// The page-query time-out after a code-group request: the code boxes are
// disabled and emptied, and the user is told.
void CodeGroupQueryTimedOut();
// Every code-group record, before its sum is tested: the query is answered.
void CodeGroupReplyArrived();
bool ParseCodeGroupReply();
bool ParseLearnedCodeReply();
bool ParseCodeTableReply();
