#include "central/central_replies.h"

bool ParseCodeGroupReply() { return true; }
bool ParseLearnedCodeReply() { return true; }
bool ParseCodeTableReply() { return true; }
