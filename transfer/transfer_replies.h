// Block-transfer replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "link/frame_buffers.h"
#include "platform/types.h"

bool ParseSmallBlockCountReply();
bool ParseSmallBlockReply();
bool ParseSmallBlockAckReply();
bool ParseBlockCountReply();
bool ParseMemoryBlockReply();
bool ParseBlockWriteAckReply();
// A load's first record goes out: no acknowledgement is counted yet.
void StartLoadAckLedger();

// Shared with the other branches: the received sum of the reply's n bytes
// against the sum recomputed into its last byte; and a re-send that ends the
// parse early, leaving the queues as they are.
bool ReplySumMatches(int n);
void ResendEndingParse(const platform::Byte* frame, int n);
