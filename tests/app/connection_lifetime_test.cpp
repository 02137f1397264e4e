// What a connection's end does to the work still under way on it: a parse
// paused inside its reply, and a file job when the user presses Esc.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "res/dialogs/main_window.h"
#include "transfer/transfer_job.h"
#include "tests/support/asked.h"
#include "tests/support/connected_window.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace ids = res::main_window;
namespace pt = platform::testing;
using testsupport::Bytes;

class ConnectionLifetimeTest : public testsupport::ConnectedWindowTest {
protected:
    // The test's own connect leaves the port marked open.
    void RestoreState() override { g_PortOpen = 0; }
    static bool PortEmpty() {
        std::size_t in = 0, out = 0;
        return g_ComPort.QueueCounts(&in, &out) && in == 0;
    }
};

// A scene record whose parse is in its pause before the levels are shown
// when the user disconnects and connects again: the parse ends with the old
// connection and copies nothing into the scene record.
TEST_F(ConnectionLifetimeTest, ADisconnectEndsAParseInItsPause) {
    InWindow(
        [&](platform::Dialog& dlg) {
            emu_.Inject({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75});
            ASSERT_TRUE(Pump([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }))
                << "the identify answer was not shown";
            // Whatever answers the parameter read is through.
            ASSERT_TRUE(Pump([&] { return emu_.Model().ReceivedFrames().size() >= 1; })) << "no parameter read";
            WaitLineSettled();
            {
                std::lock_guard lock(FrameLock());
                std::fill(g_SceneRecord, g_SceneRecord + 64, BYTE{0x5A});
            }

            Bytes record(64, 0x28);
            for (std::size_t i = 5; i < 32; ++i) record[i] = 1;
            record[0] = 0xFD;
            record[1] = 0x40;
            record[2] = 0xC1;
            record[3] = 0xA7;
            record[4] = 3;
            testsupport::SealFrame(record);
            const int frames = g_RxFrameCount.load();
            const std::uint32_t sent = Driven().Now();
            testsupport::AskedFor(record);
            emu_.Inject(record);
            // Read by the worker a quiet step later: its parse has begun and
            // sits in its half-second pause.
            Driven().AdvanceTo(sent + 100);
            ASSERT_TRUE(PortEmpty()) << "the record was not read";
            ASSERT_EQ(g_RxFrameCount.load(), frames) << "the parse did not pause";

            // Disconnect and connect again inside the pause; the pauses of
            // the handlers pass on the clock by themselves meanwhile.
            pt::Click(dlg, ids::kSerialConnect);
            ASSERT_EQ(dlg.Item(ids::kSerialConnect).GetText(), "连接");
            pt::TypeText(dlg, ids::kSerialPortList, emu_.SlavePath());
            pt::Click(dlg, ids::kSerialConnect);
            ASSERT_LT(Driven().Now(), sent + 500) << "the reconnect came after the parse's pause";

            // The old parse's pause runs out; the new connection's answer is
            // handled.
            EXPECT_TRUE(Pump([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }))
                << "the new connection's identify answer was not shown";
            Driven().AdvanceTo(sent + 700);
            {
                std::lock_guard lock(FrameLock());
                // The connect forgot the record; the old parse wrote nothing after it.
                EXPECT_EQ(Bytes(g_SceneRecord, g_SceneRecord + 64), Bytes(64, 0x00))
                    << "the parse went on into the next connection";
            }
        },
        Clock::Driven);
}

class WindowJobTest : public testsupport::ConnectedWindowTest {
protected:
    void ResetState() override { ParameterAnswerArrived(); }
    testsupport::MemoryStore store_{emu_.Model()};
    testsupport::FileDialogAnswerer files_;
};

// Esc in the middle of a save asks what the close box asks; "No" keeps the
// window and the save goes on to its end.
TEST_F(WindowJobTest, EscDuringASaveAsksBeforeClosing) {
    store_.Fill(1, 2);
    store_.Fill(2, 1);
    store_.Fill(3, 1);
    const std::string path = ::testing::TempDir() + "esc_save_" + std::to_string(::getpid()) + ".qlt";
    files_.Answer(path);
    store_.StallAfter(2);  // the count and block 1; block 2 waits
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    InWindow(
        [&](platform::Dialog& dlg) {
            for (int id : {ids::kAreaAll, ids::kSaveConfig, ids::kHighSpeed, ids::kLowSpeed}) dlg.Item(id).Enable(true);
            pt::Click(dlg, ids::kSaveConfig);
            ASSERT_TRUE(Pump([&] { return store_.TransferFrames().size() >= 3; })) << "the save never reached block 2";
            ASSERT_TRUE(TransferJobRunning());

            pt::PressKey(dlg, 0, platform::VK_ESCAPE);
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Records()[0].text, "是否确定退出？");
            EXPECT_EQ(boxes.Records()[0].title, "警告！");
            EXPECT_FALSE(pt::EndRequested(dlg));

            store_.StallAfter(-1);
            ASSERT_TRUE(Pump([&] { return boxes.Count() >= 2; }, 20000)) << "the save never ended";
            EXPECT_EQ(boxes.Texts()[1], "保存完成!");
            EXPECT_TRUE(Pump([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }))
                << "the save did not return to the normal speed";
            WaitLineSettled();
        },
        Clock::Driven);
    std::remove(path.c_str());
}

}  // namespace

namespace {

// The controller's information line n: FD 5A DB model n length text.
Bytes InfoLine(std::uint8_t n, const std::string& text) {
    Bytes f(0x5A, 0x00);
    f[0] = 0xFD, f[1] = 0x5A, f[2] = 0xDB, f[3] = 0xA7, f[4] = n;
    f[5] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), f.begin() + 6);
    testsupport::SealFrame(f);
    return f;
}

}  // namespace

// The device-information query lost: once the record watchdog's time is up
// the user is told, the lines stay empty and the tests disabled; choosing
// the page again asks again.
TEST_F(ConnectionLifetimeTest, ALostInformationQueryIsToldAndTheNextChoiceOfThePageAsksAgain) {
    constexpr int kTabs = 1013, kSceneTab = 0, kInfoTab = 5, kAllOnTest = 1801;
    constexpr std::uint32_t kWatchdogMs = 5000;
    const Bytes kQuery{0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81};
    std::atomic<bool> answering{false};
    emu_.Model().SetHandler(0xDB, [&](const Bytes&) {
        return answering ? std::vector<Bytes>{InfoLine(1, "MT-310 V2.1")} : std::vector<Bytes>{};
    });
    testsupport::MessageBoxRecorder boxes;
    Run(
        [&] {
            platform::Dialog& p = g_Dialog11;
            pt::ChooseTab(g_MainDlg, kTabs, kInfoTab);
            ASSERT_TRUE(Pump([&] { return emu_.Model().ReceivedFrames().size() >= 1; })) << "no query";
            EXPECT_EQ(emu_.Model().ReceivedFrames().front(), kQuery);
            EXPECT_FALSE(Pump([&] { return boxes.Count() > 0; }, kWatchdogMs - 100)) << "told too early";
            ASSERT_TRUE(Pump([&] { return boxes.Count() > 0; }, 200)) << "never told";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            EXPECT_EQ(p.Item(1796).GetText(), "");
            EXPECT_FALSE(p.Item(kAllOnTest).IsEnabled());

            answering = true;
            emu_.Model().ClearReceived();
            pt::ChooseTab(g_MainDlg, kTabs, kSceneTab);
            pt::ChooseTab(g_MainDlg, kTabs, kInfoTab);
            EXPECT_TRUE(Pump([&] { return p.Item(1796).GetText() == "MT-310 V2.1"; })) << "not asked again";
            EXPECT_EQ(emu_.Model().ReceivedFrames().front(), kQuery);
            EXPECT_TRUE(p.Item(kAllOnTest).IsEnabled());
            Driven().RunFor(kWatchdogMs + 1000);
            EXPECT_EQ(boxes.Count(), 1u);
        },
        Clock::Driven);
}
