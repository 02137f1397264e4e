// The serial receive worker: detects a quiet line and hands each burst to
// the parser, and between frames sends pending requests, watches transfers,
// falls back to 4800 baud and times out page queries.
#pragma once
#include "link/link_events.h"

// The procedure of g_SerialReceiveThread.
void SerialReceiveThreadProc(LinkEvents& events);
