// The whole program's run and exit, in a process of its own: the real
// application object, connected over a pty to a controller that keeps
// talking while the window closes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/link_state.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"

namespace {

namespace ids = res::main_window;
namespace t = platform::testing;

TEST(AppExit, WorkersStopAndTheLineIsLetGoBeforeTheProgramEnds) {
    ::alarm(30);  // a deadlock fails the test instead of hanging it
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::SerialEmulator emu{0xA7};
    ASSERT_TRUE(emu.Start());
    testsupport::DrivenClock clock(emu);

    const testsupport::Bytes identify{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75};
    bool connected = false;
    t::WhenModal([&](platform::Dialog& dlg) {
        t::TypeText(dlg, ids::kSerialPortList, emu.SlavePath());
        t::Click(dlg, ids::kSerialConnect);
        connected = clock.RunUntil([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }, 5000,
                                   "the connect's answer");
        // Frames keep arriving while the window closes, one every 3 ms for
        // longer than the test runs: they keep the worker's wait for a
        // quiet line going, so no more frames are parsed meanwhile.
        for (std::uint32_t i = 1; i <= 300; ++i) emu.InjectAfter(3 * i, identify);
        const int frames = g_RxFrameCount.load();
        clock.RunFor(30);
        EXPECT_EQ(g_RxFrameCount.load(), frames) << "the chatter left the line quiet";
        dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    static char name[] = "vantor";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(platform::RunApplication(1, argv, theApp), 0);
    ::alarm(0);

    EXPECT_TRUE(connected);
    EXPECT_FALSE(g_ComPort.IsOpen());
    EXPECT_FALSE(g_DataSocket.IsOpen());
    // No worker reads the line any more: the rest of the chatter, and the
    // quiet after it, pass unparsed.
    const int frames = g_RxFrameCount.load();
    clock.RunFor(1000);
    EXPECT_EQ(g_RxFrameCount.load(), frames);
    emu.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
