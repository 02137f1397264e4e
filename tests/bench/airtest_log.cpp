// The split test's log at its cap: 9,999 traffic lines through the parser
// into the open test window. Prints the processor time the process used and
// the longest wait of the GUI thread meanwhile; the targets are under one
// second in total and under 100 ms.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "res/resources.h"
#include "tests/support/aircon_module.h"
#include "tests/support/cpu_time.h"

namespace {
using testsupport::CpuSeconds;
constexpr int kLines = 9999;
}  // namespace

int main(int argc, char** argv) {
    platform::InitGuiForTests(argc, argv);
    res::InitResources();
    platform::SetMessageBoxHandler([](const platform::MessageBoxRecord&) { return platform::IDYES; });

    const testsupport::Bytes frame = testsupport::AirconModule::ShapeB(0x11, 7);  // one line each
    std::atomic<bool> done{false};
    std::atomic<long long> worstWaitUs{0};
    double cpu = 0;
    double wall = 0;
    bool whole = false;

    platform::testing::WhenModal([&](platform::Dialog& d) {
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        // The receive worker's side: frames at a line's pace would take
        // minutes; these come as fast as the parser takes them, with a pause
        // every hundred so the window keeps redrawing a growing log.
        std::thread parser([&] {
            for (int i = 0; i < kLines - 1; ++i) {
                g_MainDlg.ParseDeviceReply(frame.data(), static_cast<int>(frame.size()));
                if (i % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            done = true;
        });
        // A person's side: how long the GUI thread takes to answer.
        std::thread probe([&] {
            while (!done) {
                const auto asked = std::chrono::steady_clock::now();
                platform::RunOnGuiThread([] {});
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - asked).count();
                worstWaitUs = std::max<long long>(worstWaitUs.load(), us);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        platform::testing::WaitUntil([&] { return done.load(); }, 120000);
        parser.join();
        probe.join();
        // 9,998 lines of 136 characters and a line end (CR LF) between them.
        constexpr std::size_t kFull = (kLines - 1) * 136 + (kLines - 2) * 2;
        whole = platform::testing::WaitUntil([&] { return d.Item(1816).GetText().size() == kFull; }, 10000);
        // Line 9997 is the last: the 9,999th line empties the log and starts
        // it again as line 0000.
        g_MainDlg.ParseDeviceReply(frame.data(), static_cast<int>(frame.size()));
        whole = whole && platform::testing::WaitUntil(
                             [&] {
                                 const std::string text = d.Item(1816).GetText();
                                 return text.size() == 136 && text.rfind("EE0000", 0) == 0;
                             },
                             10000);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu = CpuSeconds() - cpu0;
        d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_AirtestLineCount = 0;
    g_AirtestDialog.DoModal();

    const double worstMs = static_cast<double>(worstWaitUs.load()) / 1000.0;
    std::printf("split test log, %d lines: %.2f s of processor time over %.1f s, longest GUI wait %.1f ms "
                "(targets < 1 s, < 100 ms)%s\n",
                kLines, cpu, wall, worstMs, whole ? "" : "; the view never caught up");
    return whole && cpu < 1.0 && worstMs < 100.0 ? 0 : 1;
}
