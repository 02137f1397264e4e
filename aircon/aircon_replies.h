// Air-conditioner status and split-test traffic replies of the parser. Each reads the reply in g_RxBuffer, on
// the receive worker, and returns whether the common end (queues purged)
// follows.
#pragma once

bool ParseAcStatusReply();
bool ParseAcBaudReport();
bool ParseAcTrafficDump();
// The configuration controls as the controller last reported them (nothing
// before its first report); on the GUI thread.
void ShowHeldAcConfiguration();
