// Processor time of an idle, connected serial link, in two phases of three
// seconds of wall time each:
//   1. the receive worker alone on the emulator's pty, nothing arriving;
//   2. the real main window connected to a controller that has gone silent
//      after a code-group query, so the page query has timed out.
// Prints the share of one core the process used in each; the target is
// under 1% for both.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/serial_receive.h"
#include "link/workers.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "protocol/frames.h"
#include "res/dialogs/main_window.h"
#include "tests/support/cpu_time.h"
#include "tests/support/emulator.h"
#include "tests/support/quiet_link_events.h"

namespace {
namespace ids = res::main_window;

using testsupport::CpuSeconds;

// Share of one core over `seconds` of wall time while `wait` runs.
template <class Wait>
double Measure(Wait wait) {
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    wait();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return 100.0 * (CpuSeconds() - cpu0) / wall;
}

double WorkerAlone(testsupport::SerialEmulator& emu) {
    static testsupport::QuietLinkEvents events;
    platform::WorkerThread worker;
    worker.Create([] { SerialReceiveThreadProc(events); });
    if (g_ComLink.OpenSerial(emu.SlavePath()) != 1) return 100.0;
    worker.Resume();
    const double percent = Measure([] { std::this_thread::sleep_for(std::chrono::seconds(3)); });
    worker.Stop();
    g_ComLink.CloseSerial();
    return percent;
}

// The window's own loop runs while the timed-out query sits unanswered.
double TimedOutWindow(testsupport::SerialEmulator& emu) {
    double percent = 100.0;
    std::thread ender;
    platform::testing::WhenModal([&](platform::Dialog& dlg) {
        platform::testing::TypeText(dlg, ids::kSerialPortList, emu.SlavePath());
        platform::testing::Click(dlg, ids::kSerialConnect);
        if (!platform::testing::WaitUntil([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }, 3000)) {
            dlg.EndDialog(0);
            return;
        }
        emu.Model().SetSilent(true);
        platform::testing::WaitUntil([] { return false; }, 300);  // the parameter read's echo passes
        {
            std::lock_guard lock(FrameLock());
            g_CommandFrame[2] = 0xD3;
        }
        g_QueryFrameCount = g_RxFrameCount.load();
        g_QueryLoopCount = g_RxLoopCount.load();
        // Let the time-out trip, then measure the quiet that follows.
        platform::testing::WaitUntil([] { return g_RxLoopCount.load() - g_QueryLoopCount.load() > 40; }, 3000);
        ender = std::thread([&] {
            percent = Measure([] { std::this_thread::sleep_for(std::chrono::seconds(3)); });
            platform::RunOnGuiThread([&] { dlg.EndDialog(0); });
        });
    });
    g_MainDlg.DoModal();
    ender.join();
    g_ComLink.CloseSerial();
    for (platform::WorkerThread* w : {&g_SerialReceiveThread, &g_DiscoveryThread, &g_NetReceiveThread}) w->Stop();
    return percent;
}
}  // namespace

int main(int argc, char** argv) {
    platform::InitGuiForTests(argc, argv);
    // The time-out tells the user; nobody is there to answer.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRecord&) { return platform::IDOK; });
    testsupport::SerialEmulator emu;
    if (!emu.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 2;
    }
    const double alone = WorkerAlone(emu);
    std::printf("idle serial receive: %.2f%% of one core (target < 1%%)\n", alone);
    const double timedOut = TimedOutWindow(emu);
    std::printf("connected window, page query timed out: %.2f%% of one core (target < 1%%)\n", timedOut);
    emu.Stop();
    return alone < 1.0 && timedOut < 1.0 ? 0 : 1;
}
