// The serial receive worker: the receive pass over the serial port.
#pragma once
#include "link/link_events.h"
#include "link/receive_pass.h"

// The procedure of g_SerialReceiveThread.
void SerialReceiveThreadProc(LinkEvents& events);
