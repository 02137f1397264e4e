// The whole program's run and exit, in a process of its own: the real
// application object, connected over a pty to a controller that keeps
// talking while the window closes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/link_state.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "tests/support/emulator.h"

namespace {

namespace ids = res::main_window;
namespace t = platform::testing;

TEST(AppExit, WorkersStopAndTheLineIsLetGoBeforeTheProgramEnds) {
    ::alarm(30);  // a deadlock fails the test instead of hanging it
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::SerialEmulator emu{0xA7};
    ASSERT_TRUE(emu.Start());

    // Frames keep arriving while the window closes.
    std::atomic<bool> talking{true};
    std::atomic<int> injected{0};
    std::thread chatter;
    bool connected = false;
    t::WhenModal([&](platform::Dialog& dlg) {
        t::TypeText(dlg, ids::kSerialPortList, emu.SlavePath());
        t::Click(dlg, ids::kSerialConnect);
        connected = t::WaitUntil([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }, 5000);
        chatter = std::thread([&] {
            const testsupport::Bytes identify{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75};
            while (talking) {
                emu.Inject(identify);
                ++injected;
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
        // Closed while the chatter runs: it keeps the worker's wait for a
        // quiet line going, so no more frames are parsed meanwhile.
        EXPECT_TRUE(t::WaitUntil([&] { return injected.load() > 5; }, 5000)) << "the chatter never started";
        dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    static char name[] = "vantor";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(platform::RunApplication(1, argv, theApp), 0);
    ::alarm(0);

    EXPECT_TRUE(connected);
    EXPECT_FALSE(g_ComPort.IsOpen());
    EXPECT_FALSE(g_DataSocket.IsOpen());
    // No worker reads the line any more.
    const int frames = g_RxFrameCount.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_RxFrameCount.load(), frames);
    talking = false;
    chatter.join();
    emu.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
