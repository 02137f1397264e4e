/*
 * Defines the three link worker threads that link/workers.h declares.
 */
#include "link/workers.h"

platform::WorkerThread g_SerialReceiveThread;
platform::WorkerThread g_DiscoveryThread;
platform::WorkerThread g_NetReceiveThread;
