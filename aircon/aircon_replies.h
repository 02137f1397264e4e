// Air-conditioner status and split-test traffic replies of the parser. Each reads the reply it is handed, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once
#include "platform/types.h"

bool ParseAcStatusReply(const platform::Byte* reply);
bool ParseAcBaudReport(const platform::Byte* reply);
bool ParseAcTrafficDump(const platform::Byte* reply);
// The configuration controls as the controller last reported them (nothing
// before its first report); on the GUI thread.
void ShowHeldAcConfiguration();
