// Placeholder until the serial receive worker is written.
#include "link/serial_receive.h"

#include "platform/clock.h"
#include "platform/thread.h"

void SerialReceiveThreadProc(const SerialReceiveHooks&) {
    while (platform::WorkerCheckpoint()) platform::Sleep(20);
}
