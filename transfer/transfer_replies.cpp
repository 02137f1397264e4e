#include "transfer/transfer_replies.h"

bool ParseSmallBlockCountReply() { return true; }
bool ParseSmallBlockReply() { return true; }
bool ParseSmallBlockAckReply() { return true; }
bool ParseBlockCountReply() { return true; }
bool ParseMemoryBlockReply() { return true; }
bool ParseBlockWriteAckReply() { return true; }
