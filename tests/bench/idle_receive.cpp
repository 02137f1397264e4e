// Processor time of an idle, connected serial link: the real receive worker
// on the emulator's pty for three seconds of wall time. Prints the share of
// one core the process used; the target is under 1%.
#include <chrono>
#include <cstdio>
#include <thread>

#include "link/com_link.h"
#include "link/serial_receive.h"
#include "link/workers.h"
#include "protocol/frames.h"
#include "tests/support/quiet_link_events.h"
#include "tests/support/cpu_time.h"
#include "tests/support/emulator.h"

namespace {
using testsupport::CpuSeconds;
}  // namespace

int main() {
    testsupport::SerialEmulator emu;
    if (!emu.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 2;
    }
    // Takes what came and handles nothing.
    static testsupport::QuietLinkEvents events;
    g_SerialReceiveThread.Create([] { SerialReceiveThreadProc(events); });
    if (g_ComLink.OpenSerial(emu.SlavePath()) != 1) return 2;

    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = CpuSeconds() - cpu0;

    g_ComLink.CloseSerial();
    g_SerialReceiveThread.Stop();
    emu.Stop();
    const double percent = 100.0 * cpu / wall;
    std::printf("idle serial receive: %.2f%% of one core over %.1f s (target < 1%%)\n", percent, wall);
    return percent < 1.0 ? 0 : 1;
}
