// Placeholder until the network workers are written.
#include "link/net_workers.h"

#include "platform/clock.h"
#include "platform/thread.h"
#include "res/build_settings.h"

std::string g_IdentificationTag = VANTOR_IDENTIFICATION_TAG;
const char* const g_MakerDeviceName = VANTOR_MAKER_DEVICE_NAME;
std::string g_DiscoverySenderIp;
platform::Byte g_DiscoveredDevices[kDiscoveredRows][kDiscoveredRowSize] = {};

void DiscoveryThreadProc() {
    while (platform::WorkerCheckpoint()) platform::Sleep(20);
}
void NetReceiveThreadProc(const std::function<void()>&) {
    while (platform::WorkerCheckpoint()) platform::Sleep(20);
}
