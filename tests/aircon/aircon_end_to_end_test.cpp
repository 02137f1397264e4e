// The air-conditioner page and the split test end to end: the real main
// window and receive worker, and the emulated air-conditioner adapter behind
// a pseudo-terminal, on the driven clock (the adapter's gaps are virtual ms).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "aircon/aircon_page.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "display/aircon_control.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "tests/support/aircon_module.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace pt = platform::testing;
using testsupport::AirconModule;
using testsupport::Bytes;

constexpr int kTab = 1013;
constexpr int kAirconTab = 2;

bool Sent(testsupport::SerialEmulator& emu, const Bytes& frame) {
    for (const auto& f : emu.Model().ReceivedFrames())
        if (f == frame) return true;
    return false;
}

class AirconEndToEndTest : public testsupport::ConnectedWindowTest {
protected:
    // Only the model byte: the page sends frames of its own family.
    Bytes CommandFrame() const override { return {}; }
    void ResetState() override {
        g_AcControlMode = 0;
        g_PowerOnDefaultCleared = 0;
        std::memset(g_AcParameterReply, 0, kCommandFrameSize);
        g_CommandFrame[3] = 0xA7;
        AirconModule::Config c;
        c.mode = 1;
        c.type = 4;
        c.powerOnDefault = 1;
        c.panel = 2;
        c.brand = 8;
        c.address = 17;
        module_.SetConfig(c);
        module_.SetUnit(1, {0x6B, 0x8C, 27, 22, 0x50});
        module_.SetUnit(2, {0x6A, 0x8D, 19, 30, 0x51});
    }
    void RestoreState() override { platform::SetFileDialogHandler(nullptr); }

    // Runs the main window connected to the emulator, on the air-conditioner
    // tab once its answers have been shown.
    void Run(const std::function<void(CVantorDlg&)>& fn) {
        InWindow(
            [&](platform::Dialog&) {
                pt::ChooseTab(g_MainDlg, kTab, kAirconTab);
                EXPECT_TRUE(Pump([&] { return g_Dialog2.Item(1450).GetText() == "19"; }))
                    << "the adapter's status never showed";
                fn(g_MainDlg);
            },
            Clock::Driven);
    }

    AirconModule module_{emu_};
};

const Bytes kStopTest = {0xCF, 0x60, 0x00, 0xFF, 0x5A, 0xA5, 0x3C, 0xC3, 0xB0};

// The log box's text without its own line ends.
std::string LogView(platform::Dialog& t) {
    std::string text = t.Item(1816).GetText();
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

TEST_F(AirconEndToEndTest, TheTabAsksAndThePageShowsWhatTheAdapterHolds) {
    Run([&](CVantorDlg&) {
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}));
        platform::Dialog& p = g_Dialog2;
        // Configuration: independent, split central air conditioner, brand 8, address 17.
        EXPECT_EQ(p.Item(1447).GetCheck(), 1);
        EXPECT_EQ(p.Item(1448).GetCheck(), 0);
        EXPECT_EQ(p.Item(1368).GetCurSel(), 3);
        EXPECT_EQ(p.Item(1459).GetCheck(), 1);
        EXPECT_EQ(p.Item(1458).GetCheck(), 0);
        EXPECT_EQ(p.Item(1457).GetCurSel(), 7);
        EXPECT_EQ(p.Item(1896).GetCurSel(), 17);
        for (int id : {1457, 1458, 1459, 1814, 1894, 1896}) EXPECT_TRUE(p.Item(id).IsVisible()) << id;
        // Unit 1 heating at speed 3, 27 degrees, set to 22, exhaust running;
        // unit 2 on its own row in independent mode.
        EXPECT_EQ(p.Item(1053).GetCheck(), 1);
        EXPECT_EQ(p.Item(1449).GetText(), "27");
        EXPECT_EQ(p.Item(1369).GetCurSel(), 4);
        EXPECT_EQ(p.Item(1059).GetCheck(), 1);
        EXPECT_EQ(p.Item(1450).GetText(), "19");
        EXPECT_EQ(p.Item(1370).GetCurSel(), 12);
        // One run mode and one exhaust picture: the last report (unit 2)
        // says cooling and the fan standing still.
        EXPECT_EQ(p.Item(1010).GetCheck(), 1);
        EXPECT_EQ(p.Item(1049).GetCheck(), 0);
        EXPECT_EQ(p.Item(1599).GetImage(), 148);
        EXPECT_TRUE(p.Item(1369).IsEnabled());
    });
}

// The page's query lost: once the record watchdog's time is up the user is
// told, what the status would show shows nothing and the page stays
// disabled; choosing the page again asks again.
TEST_F(AirconEndToEndTest, ALostQueryIsToldAndTheNextChoiceOfThePageAsksAgain) {
    constexpr std::uint32_t kWatchdogMs = 5000;
    constexpr int kSceneTab = 0;
    const Bytes kQuery{0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0};
    emu_.Model().SetFamilyHandler(0xCF, [](const Bytes&) { return std::vector<Bytes>{}; });
    testsupport::MessageBoxRecorder boxes;
    std::optional<AirconModule> answering;  // outlives the window's last frames
    InWindow(
        [&](platform::Dialog&) {
            platform::Dialog& p = g_Dialog2;
            pt::ChooseTab(g_MainDlg, kTab, kAirconTab);
            ASSERT_TRUE(Pump([&] { return Sent(emu_, kQuery); })) << "no query";
            EXPECT_FALSE(Pump([&] { return boxes.Count() > 0; }, kWatchdogMs - 100)) << "told too early";
            ASSERT_TRUE(Pump([&] { return boxes.Count() > 0; }, 200)) << "never told";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            for (int id : {1368, 1369, 1370, 1457, 1896}) EXPECT_EQ(p.Item(id).GetCurSel(), -1) << id;
            for (int id : {1447, 1448, 1010, 1049, 1050, 1051, 1056}) EXPECT_EQ(p.Item(id).GetCheck(), 0) << id;
            for (int id : {1368, 1369, 1010, 1051}) EXPECT_FALSE(p.Item(id).IsEnabled()) << id;

            // The adapter answers again: the next choice of the page shows it.
            answering.emplace(emu_);
            emu_.Model().ClearReceived();
            pt::ChooseTab(g_MainDlg, kTab, kSceneTab);
            pt::ChooseTab(g_MainDlg, kTab, kAirconTab);
            ASSERT_TRUE(Pump([&] { return Sent(emu_, kQuery); })) << "not asked again";
            EXPECT_TRUE(Pump([&] { return p.Item(1369).IsEnabled(); })) << "the status never came";
            Driven().RunFor(kWatchdogMs + 1000);
            EXPECT_EQ(boxes.Count(), 1u);
        },
        Clock::Driven);
}

TEST_F(AirconEndToEndTest, EditsWriteTheirFramesAndTheAdapterTakesThem) {
    Run([&](CVantorDlg&) {
        platform::Dialog& p = g_Dialog2;
        emu_.Model().ClearReceived();
        pt::Click(p, 1050);  // 送风
        ASSERT_TRUE(Pump([&] { return module_.GetUnit(1).run == 0x6C; }, 3000)) << "unit 1's run mode";
        EXPECT_TRUE(Sent(emu_, {0xCF, 0x01, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x00, 0xB0}));
        pt::ChooseItem(p, 1370, 3);  // 21 degrees for unit 2
        ASSERT_TRUE(Pump([&] { return module_.GetUnit(2).set == 21; }, 3000)) << "unit 2's temperature";
        EXPECT_TRUE(Sent(emu_, {0xCF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0xB0}));
        // Address 0 goes out as FF with the configuration's bytes 2, 4, 5, 6.
        pt::ChooseItem(p, 1896, 0);
        ASSERT_TRUE(Pump([&] { return module_.GetConfig().address == 0; }, 3000)) << "the address";
        EXPECT_TRUE(Sent(emu_, {0xCF, 0x0A, 0x01, 0x04, 0x01, 0x02, 0x08, 0xFF, 0xB0}));
        // The adapter's answer comes back onto the page.
        EXPECT_TRUE(Pump([&] { return p.Item(1370).GetCurSel() == 3 && p.Item(1050).GetCheck() == 1; }, 3000))
            << "the adapter's answers on the page";
    });
}

TEST_F(AirconEndToEndTest, StoringAPowerOnDefaultIsRefusedUntilTheStoredOneIsCancelled) {
    Run([&](CVantorDlg&) {
        platform::Dialog& p = g_Dialog2;
        const Bytes store{0xCF, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xB0};
        {
            testsupport::MessageBoxRecorder boxes;
            pt::Click(p, 1454);
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Records()[0].text, "请先取消开机默认!");
            EXPECT_EQ(boxes.Records()[0].title, "提示!");
        }
        pt::Click(p, 1455);
        ASSERT_TRUE(Pump([&] { return module_.GetConfig().powerOnDefault == 0; }, 3000)) << "not cancelled";
        EXPECT_TRUE(Sent(emu_, {0xCF, 0x0A, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xB0}));
        EXPECT_FALSE(Sent(emu_, store));
        pt::Click(p, 1454);
        ASSERT_TRUE(Pump([&] { return module_.GetConfig().powerOnDefault == 1; }, 3000)) << "not stored";
        EXPECT_TRUE(Sent(emu_, store));
    });
}

TEST_F(AirconEndToEndTest, SplitTestLogsTheLineAndSavesWhatItShows) {
    const std::string dir = ::testing::TempDir() + "vantor_airtest_e2e";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/log.qlt";
    std::filesystem::remove(file);
    platform::FileDialogRequest asked;
    platform::SetFileDialogHandler([&](const platform::FileDialogRequest& r) {
        asked = r;
        return std::optional<std::string>(file);
    });
    module_.SetTraffic({0xBB, 0x00, 0x00, 0x00, 0x25, 0x80, 0xCC},
                       {AirconModule::ShapeA(0xB0, 1), AirconModule::ShapeB(0xA0, 2), AirconModule::ShapeC(3)});
    std::string shown;
    Run([&](CVantorDlg&) {
        pt::WhenModal([&](platform::Dialog& t) {
            EXPECT_EQ(t.GetWindowText(), "分体空调测试");
            pt::Click(t, 1817);
            EXPECT_EQ(t.Item(1817).GetText(), "暂停");
            EXPECT_FALSE(t.Item(1).IsEnabled());
            EXPECT_TRUE(Pump([&] { return t.Item(1821).GetText() == "9600"; })) << "no line speed";
            // A, B (also of shape A), C: five entries, lines 0000..0004.
            EXPECT_TRUE(Pump([&] { return t.Item(1816).GetText().find("EE0004") != std::string::npos; }, 8000))
                << "five entries";
            pt::Click(t, 1820);  // pause and save
            // The adapter has what the tool wrote.
            Driven().Settle();
            EXPECT_FALSE(module_.TestRunning());
            EXPECT_EQ(t.Item(1817).GetText(), "测试");
            shown = t.Item(1816).GetText();
            // The box shows a line for each 136 characters; the file has none.
            EXPECT_EQ(shown.substr(136, 2), "\r\n");
            std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
            testsupport::MessageBoxRecorder boxes(platform::IDYES);
            emu_.Model().ClearReceived();
            pt::CloseBox(t);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"确定要退出分体空调测试吗?"});
        });
        pt::Click(g_Dialog2, 1814);
        EXPECT_TRUE(Pump([&] { return Sent(emu_, {0xCF, 0x60, 0x00, 0xFF, 0x5A, 0xA5, 0x3C, 0xC3, 0xB0}); }, 3000))
            << "no stop";
    });
    EXPECT_EQ(shown.rfind("EE0000     30  10  B0  ", 0), 0u) << shown.substr(0, 40);
    // The B frame with byte 2 A0: logged as shape A and again as shape B.
    EXPECT_NE(shown.find("EE0001     30  10  A0  "), std::string::npos);
    EXPECT_NE(shown.find("EE0002     30  10  A0  "), std::string::npos);
    EXPECT_EQ(shown.substr(136, 15), "EE0001     30  ");
    EXPECT_EQ(asked.defaultName.rfind("MT-310airtestconfig", 0), 0u) << asked.defaultName;
    std::ifstream in(file, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), shown.substr(0, saved.str().size()));
    EXPECT_GE(saved.str().size(), 5u * 136u);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

// The adapter forwards the line until it is told to stop: a window that
// ends while it forwards leaves the traffic arriving in later jobs.
TEST_F(AirconEndToEndTest, EveryWayOfClosingTheTestWindowMidTestStopsTheTestFirst) {
    struct Way {
        const char* name;
        std::function<void(platform::Dialog&)> act;
        bool mustClose;
    };
    const Way ways[] = {
        {"Esc", [](platform::Dialog& t) { pt::PressKey(t, 0, platform::VK_ESCAPE); }, true},
        {"close box", [](platform::Dialog& t) { pt::CloseBox(t); }, true},
        // The default button is disabled mid-test: Return either does not
        // close the window or stops the test as it closes it.
        {"Return", [](platform::Dialog& t) { pt::PressKey(t, 0, platform::VK_RETURN); }, false},
        {"退出", [](platform::Dialog& t) { pt::Click(t, 1); }, false},
    };
    Run([&](CVantorDlg&) {
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            pt::WhenModal([&](platform::Dialog& t) {
                pt::Click(t, 1817);
                ASSERT_TRUE(Pump([&] { return module_.TrafficSent() > 0; })) << "no traffic";
                emu_.Model().ClearReceived();
                testsupport::MessageBoxRecorder boxes(platform::IDYES);
                way.act(t);
                if (pt::EndRequested(t)) {
                    EXPECT_TRUE(Pump([&] { return Sent(emu_, kStopTest); }, 3000)) << "no stop";
                    EXPECT_TRUE(Pump([&] { return !module_.TestRunning(); }, 3000)) << "the adapter still tests";
                    return;
                }
                EXPECT_FALSE(way.mustClose) << "still open";
                // Whatever the key wrote has reached the adapter.
                Driven().Settle();
                // Still open: the window and the adapter both still test.
                EXPECT_EQ(t.Item(1817).GetText(), "暂停");
                EXPECT_TRUE(module_.TestRunning());
                EXPECT_FALSE(Sent(emu_, kStopTest));
                // Stopped, 退出 closes the window.
                pt::Click(t, 1818);
                pt::Click(t, 1);
                EXPECT_TRUE(pt::EndRequested(t)) << "退出 did not close the window";
                if (!pt::EndRequested(t)) t.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            pt::Click(g_Dialog2, 1814);
            EXPECT_FALSE(g_AirtestDialog.IsOpen());
            EXPECT_TRUE(Pump([&] { return !module_.TestRunning(); }, 3000)) << "the adapter still tests";
            EXPECT_EQ(g_AirtestIdle.load(), 1);
        }
    });
}

TEST_F(AirconEndToEndTest, AFullSplitTestLogStartsAgainAndKeepsShowingTheLine) {
    Run([&](CVantorDlg&) {
        pt::WhenModal([&](platform::Dialog& t) {
            g_AirtestLineCount = 9996;  // a test that has run for hours
            pt::Click(t, 1817);
            // Lines 9996 and 9997 fill the log; the next line starts it again.
            EXPECT_TRUE(Pump([&] { return LogView(t).find("EE0003") != std::string::npos; }, 10000))
                << LogView(t).substr(0, 40);
            pt::Click(t, 1818);
            const std::string view = LogView(t);
            EXPECT_EQ(view.rfind("EE0000     30  10  A0  ", 0), 0u) << view.substr(0, 40);
            EXPECT_EQ(view.find("EE9997"), std::string::npos);
            EXPECT_EQ(view, g_AirtestLogText.Text().substr(0, view.size()));
            testsupport::MessageBoxRecorder boxes(platform::IDYES);
            pt::CloseBox(t);
        });
        pt::Click(g_Dialog2, 1814);
    });
    g_AirtestLogText.Clear();
}
