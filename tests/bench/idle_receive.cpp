// Processor time of an idle, connected link, in phases of three seconds of
// wall time each:
//   1. the receive worker alone, nothing arriving: on the emulator's pty,
//      then on a loopback data socket; each beside a worker that only
//      sleeps the pass pause, the least a pass at this rate can cost on
//      this machine;
//   2. the real main window connected to a controller that has gone silent
//      after a code-group query, so the page query has timed out.
// Prints the share of one core each used (the workers by their own thread
// clocks, the window as the whole process but the emulator's threads); the
// target is under 0.3% for the workers and the window on a quiet machine.
#include <dirent.h>
#include <pthread.h>
#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/net_workers.h"
#include "link/receive_pass.h"
#include "link/serial_receive.h"
#include "link/workers.h"
#include "platform/dialog.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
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

// A worker whose processor time its own thread clock tells.
class TimedWorker {
public:
    explicit TimedWorker(std::function<void()> proc) {
        worker_.Create([this, proc = std::move(proc)] {
            clockid_t id;
            pthread_getcpuclockid(pthread_self(), &id);
            clock_ = id;
            started_ = true;
            proc();
        });
    }
    void Start() {
        worker_.Resume();
        while (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cpu0_ = Seconds();
    }
    // Share of one core since Start over `wall` seconds.
    double Percent(double wall) const { return 100.0 * (Seconds() - cpu0_) / wall; }
    void Stop() { worker_.Stop(); }

private:
    double Seconds() const {
        timespec t{};
        clock_gettime(clock_.load(), &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    platform::WorkerThread worker_;
    std::atomic<clockid_t> clock_{};
    std::atomic<bool> started_{false};
    double cpu0_ = 0;
};

struct Shares {
    double worker;
    double floor;
};

// The worker beside one that only sleeps the pass pause, both for 3 s.
Shares BesideTheFloor(const std::function<void()>& proc) {
    TimedWorker floor([] {
        while (platform::WorkerCheckpoint()) platform::Sleep(5);
    });
    TimedWorker worker(proc);
    floor.Start();
    worker.Start();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const Shares shares{worker.Percent(wall), floor.Percent(wall)};
    worker.Stop();
    floor.Stop();
    return shares;
}

testsupport::QuietLinkEvents g_events;

Shares SerialWorkerAlone(testsupport::SerialEmulator& emu) {
    if (g_ComLink.OpenSerial(emu.SlavePath()) != 1) return {100.0, 0};
    g_RxFrameCount = 1;  // answered: nothing is asked again
    const Shares shares = BesideTheFloor([] { SerialReceiveThreadProc(g_events); });
    g_ComLink.CloseSerial();
    return shares;
}

Shares UdpWorkerAlone() {
    g_LinkKind = kLinkNet;
    if (!g_DataSocket.Open() || !g_DataSocket.Bind(0, 0x7F000001)) return {100.0, 0};
    g_RxFrameCount = 1;  // answered: nothing is asked again
    const Shares shares = BesideTheFloor([] { NetReceiveThreadProc(g_events); });
    g_DataSocket.Close();
    g_LinkKind = kLinkSerial;
    return shares;
}

// The threads of this process.
std::set<pid_t> Threads() {
    std::set<pid_t> tids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') tids.insert(static_cast<pid_t>(std::stoi(e->d_name)));
        closedir(d);
    }
    return tids;
}

// Processor seconds of one thread of this process, by its kernel clock.
double ThreadSeconds(pid_t tid) {
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The emulator's threads, which the window's figure leaves out.
std::set<pid_t> g_emulatorThreads;

double EmulatorSeconds() {
    double s = 0;
    for (pid_t tid : g_emulatorThreads) s += ThreadSeconds(tid);
    return s;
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
        MarkPageQuery();
        // Let the time-out trip, then measure the quiet that follows.
        platform::testing::WaitUntil([] { return g_RxLoopCount.load() - g_QueryLoopCount.load() > 40; }, 3000);
        ender = std::thread([&] {
            const double emu0 = EmulatorSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            percent = Measure([] { std::this_thread::sleep_for(std::chrono::seconds(3)); });
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            percent -= 100.0 * (EmulatorSeconds() - emu0) / wall;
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
    const std::set<pid_t> before = Threads();
    const bool started = emu.Start();
    for (pid_t tid : Threads())
        if (!before.count(tid)) g_emulatorThreads.insert(tid);
    if (!started) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 2;
    }
    constexpr double kTarget = 0.3;
    const Shares serial = SerialWorkerAlone(emu);
    std::printf("idle serial receive: %.2f%% of one core (a bare pass pause beside it: %.2f%%; target < %.1f%%)\n",
                serial.worker, serial.floor, kTarget);
    const Shares udp = UdpWorkerAlone();
    std::printf("idle UDP receive: %.2f%% of one core (a bare pass pause beside it: %.2f%%; target < %.1f%%)\n",
                udp.worker, udp.floor, kTarget);
    const double timedOut = TimedOutWindow(emu);
    std::printf("connected window, page query timed out: %.2f%% of one core, the emulator's threads left out "
                "(target < %.1f%%)\n",
                timedOut, kTarget);
    emu.Stop();
    return serial.worker < kTarget && udp.worker < kTarget && timedOut < kTarget ? 0 : 1;
}
