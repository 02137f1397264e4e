#include "transfer/transfer_host.h"

#include "platform/thread.h"

namespace {
// Set once, while the program's objects are built, before any worker runs.
TransferHost* g_host = nullptr;
}  // namespace

void SetTransferHost(TransferHost* host) { g_host = host; }

TransferHost& TheTransferHost() { return *g_host; }

void RefreshHostWindow() {
    platform::RunOnGuiThread([] { g_host->RefreshWindow(); });
}
