// Block-transfer replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "link/frame_buffers.h"
#include "platform/types.h"

bool ParseSmallBlockCountReply(const platform::Byte* reply);
bool ParseSmallBlockReply(const platform::Byte* reply);
bool ParseSmallBlockAckReply(const platform::Byte* reply);
bool ParseBlockCountReply(const platform::Byte* reply);
bool ParseMemoryBlockReply(const platform::Byte* reply);
bool ParseBlockWriteAckReply(const platform::Byte* reply);
// A load's first record goes out: no acknowledgement is counted yet.
void StartLoadAckLedger();

// Shared with the other branches: the received sum of the reply's n bytes
// against the sum recomputed into its last byte; and a re-send that ends the
// parse early, leaving the queues as they are.
bool ReplySumMatches(int n);
void ResendEndingParse(const platform::Byte* frame, int n);
