// Code-group, learned-code and code-table replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

bool ParseCodeGroupReply();
bool ParseLearnedCodeReply();
bool ParseCodeTableReply();
