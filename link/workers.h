// The three worker threads of the link, created suspended by the main window
// at start-up and resumed and stopped by the link and the connect handlers.
#pragma once
#include "platform/thread.h"

extern platform::WorkerThread g_SerialReceiveThread;
extern platform::WorkerThread g_DiscoveryThread;
extern platform::WorkerThread g_NetReceiveThread;
