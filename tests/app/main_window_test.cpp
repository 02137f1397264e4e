// The main window run modally as the program runs it: start-up state, the
// tab queries, speed, restart, all-on/all-off, closing and the about box.
// Bytes are recorded by the serial emulator (or a loopback listener for the
// network forms).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "aircon/aircon_page.h"
#include "app/company_page.h"
#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/timers.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "res/dialogs/about_box.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/device_info_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_page.h"
#include "res/dialogs/sound_page.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"
#include "tests/support/loopback_controller.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace ids = res::main_window;
namespace pt = platform::testing;
using testsupport::Bytes;

// The marker the test sends after an action: once it has arrived, whatever
// the action sent has arrived before it.
const Bytes kMarker = {0xEE, 0xEE, 0xEE};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu_.Start());
        emu_.Model().SetSilent(true);  // nothing comes back, so the parser stays out of it
        // Whatever earlier tests left: start-up leaves the record alone.
        std::fill(std::begin(g_ParameterRecord), std::end(g_ParameterRecord), BYTE{0});
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
        g_DeviceType = 0xA7;
        // As after the identify answer: keeps the receive worker from falling
        // back to the slow line with an identify of its own.
        g_RxFrameCount = 1;
        // What the buffers hold after connecting to a model A7 controller;
        // byte 6 shows which bytes a query leaves alone.
        const BYTE cmd[8] = {0xFA, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x55, 0x00};
        std::copy(cmd, cmd + 8, g_CommandFrame);
        const BYTE cmd10[10] = {0xFA, 0x0A, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x33, 0x44, 0x00};
        std::copy(cmd10, cmd10 + 10, g_CommandFrame10);
    }
    void TearDown() override {
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
    }

    // Runs the main window with the serial link open on the emulator and
    // calls fn inside its modal loop; the window is ended afterwards unless
    // fn ended it. Returns DoModal's result. The virtual clock is driven
    // from before the window opens (its start-up pause passes on it too).
    int Run(const std::function<void(CVantorDlg&)>& fn) {
        clock_ = std::make_unique<testsupport::DrivenClock>(emu_);
        pt::WhenModal([&](platform::Dialog&) {
            EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
            fn(g_MainDlg);
            g_ComLink.CloseSerial();
            if (!pt::EndRequested(g_MainDlg)) g_MainDlg.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        const int result = g_MainDlg.DoModal();
        clock_.reset();
        return result;
    }

    // Runs fn on the GUI thread once the clock reaches virtual time t, also
    // inside a handler's pause: the clock stops there until fn is done.
    static void At(std::uint32_t t, std::function<void()> fn) {
        auto handle = std::make_shared<int>(0);
        *handle = platform::detail::StartTimer(t - platform::virtual_clock::Now(), [handle, fn = std::move(fn)] {
            platform::detail::StopTimer(*handle);
            fn();
        });
    }

    // Everything the action sent, up to the marker (which is not included).
    Bytes SentBefore() {
        g_ComLink.Send(kMarker.data(), static_cast<int>(kMarker.size()));
        Bytes got;
        const bool arrived = clock_->RunUntil(
            [&] {
                got = emu_.Model().ReceivedBytes();
                return got.size() >= kMarker.size() && std::equal(kMarker.begin(), kMarker.end(), got.end() - 3);
            },
            3000, nullptr);
        EXPECT_TRUE(arrived) << "the marker never arrived";
        if (got.size() >= kMarker.size()) got.resize(got.size() - kMarker.size());
        emu_.Model().ClearReceived();
        return got;
    }

    testsupport::SerialEmulator emu_;
    std::unique_ptr<testsupport::DrivenClock> clock_;
};

TEST_F(MainWindowTest, StartUpState) {
    Run([&](CVantorDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "VantorV1.8.0");

        const std::vector<std::string> captions = {"场景编程", "声控编程", "空调编程", "中控编程",
                                                   "全局设置", "设备信息", "关  于"};
        ASSERT_EQ(dlg.Item(ids::kTab).GetItemCount(), 7);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(dlg.Item(ids::kTab).GetItemText(i), captions[i]) << i;
        EXPECT_EQ(dlg.Item(ids::kTab).GetCurSel(), 0);

        // High speed chosen before anyone touches the radios.
        EXPECT_EQ(dlg.Item(ids::kHighSpeed).GetCheck(), 1);
        EXPECT_EQ(g_HighSpeedTransfer.load(), 1);
        // The transfer puts its speed code in; the record itself is the
        // controller's.
        EXPECT_EQ(g_ParameterRecord[5], 0x00);
        EXPECT_EQ(dlg.Item(ids::kAreaAll).GetCheck(), 1);

        EXPECT_FALSE(dlg.Item(ids::kProgress).IsVisible());
        EXPECT_EQ(dlg.Item(ids::kProgress).GetRangeMin(), 0);
        EXPECT_EQ(dlg.Item(ids::kProgress).GetRangeMax(), 100);

        for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll, ids::kHighSpeed,
                       ids::kLowSpeed, ids::kLoadConfig, ids::kSaveConfig, ids::kLoadEffectConfig,
                       ids::kSaveEffectConfig, ids::kAllOn, ids::kAllOff, ids::kRestartDevice})
            EXPECT_FALSE(dlg.Item(id).IsEnabled()) << id;
        EXPECT_TRUE(dlg.Item(ids::kSerialConnect).IsEnabled());
        EXPECT_TRUE(dlg.Item(ids::kNetConnect).IsEnabled());

        // Start-up itself sends nothing.
        EXPECT_EQ(SentBefore(), Bytes{});
    });
}

TEST_F(MainWindowTest, PagesSitInsideTheTabControlAndOnlyTheScenePageShows) {
    Run([&](CVantorDlg& dlg) {
        struct Page { platform::Dialog* page; int left, top, right, bottom; bool shown; };
        const Page pages[] = {
            {&g_Dialog1, 13, 25, -8, -8, true},       {&g_Dialog3, 8, 25, -8, -8, false},
            {&g_Dialog2, 13, 45, -8, -16, false},     {&g_Dialog4, 8, 35, -13, -16, false},
            {&g_StaticSetDialog, 8, 35, -13, -16, false}, {&g_Dialog11, -2, 65, -21, -24, false},
            {&g_QeltoDialog, -2, 35, -29, -32, false},
        };
        const platform::Rect tab = dlg.Item(ids::kTab).GetWindowRect();
        for (std::size_t i = 0; i < std::size(pages); ++i) {
            const Page& p = pages[i];
            ASSERT_TRUE(p.page->IsOpen()) << i;
            EXPECT_EQ(p.page->IsWindowVisible(), p.shown) << i;
            const platform::Rect r = p.page->GetWindowRect();
            EXPECT_EQ(r.left - tab.left, p.left) << i;
            EXPECT_EQ(r.top - tab.top, p.top) << i;
            EXPECT_EQ(r.right - tab.right, p.right) << i;
            EXPECT_EQ(r.bottom - tab.bottom, p.bottom) << i;
        }
    });
}

TEST_F(MainWindowTest, EachTabShowsItsPageAndSendsItsQuery) {
    struct Case { int tab; platform::Dialog* page; Bytes sent; };
    const Case cases[] = {
        {1, &g_Dialog3, {0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x55, 0xE2}},
        {2, &g_Dialog2, {0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}},
        {4, &g_StaticSetDialog, {0xFA, 0x0A, 0xFE, 0xA7, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xA7}},
        {5, &g_Dialog11, {0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81}},
        {6, &g_QeltoDialog, {}},
        {0, &g_Dialog1, {}},
    };
    Run([&](CVantorDlg& dlg) {
        for (const Case& c : cases) {
            pt::ChooseTab(dlg, ids::kTab, c.tab);
            EXPECT_EQ(SentBefore(), c.sent) << "tab " << c.tab;
            EXPECT_TRUE(c.page->IsWindowVisible()) << "tab " << c.tab;
            for (platform::Dialog* other : {static_cast<platform::Dialog*>(&g_Dialog1), static_cast<platform::Dialog*>(&g_Dialog2),
                                            static_cast<platform::Dialog*>(&g_Dialog3), static_cast<platform::Dialog*>(&g_Dialog4),
                                            static_cast<platform::Dialog*>(&g_StaticSetDialog),
                                            static_cast<platform::Dialog*>(&g_Dialog11),
                                            static_cast<platform::Dialog*>(&g_QeltoDialog)})
                if (other != c.page) {
                    EXPECT_FALSE(other->IsWindowVisible()) << "tab " << c.tab;
                }
        }
    });
}

TEST_F(MainWindowTest, CentralTabAsksForTheSelectedGroupAndRemembersIt) {
    Run([&](CVantorDlg& dlg) {
        platform::Control groups = g_Dialog4.Item(res::central_page::kCodeGroupList);
        for (int i = groups.GetCount(); i < 8; ++i) groups.InsertString(i, std::to_string(i));
        groups.SetCurSel(6);
        g_CurrentCodeGroup = 0;
        pt::ChooseTab(dlg, ids::kTab, 3);
        EXPECT_EQ(SentBefore(), (Bytes{0xFA, 0x08, 0xD3, 0xA7, 0x06, 0x00, 0x55, 0xD7}));
        EXPECT_EQ(g_CurrentCodeGroup.load(), 6);
        EXPECT_TRUE(g_Dialog4.IsWindowVisible());
    });
}

TEST_F(MainWindowTest, DeviceInfoTabEmptiesTheInfoLines) {
    Run([&](CVantorDlg& dlg) {
        for (int id : res::device_info_page::kInfoLine) g_Dialog11.Item(id).SetText("old");
        pt::ChooseTab(dlg, ids::kTab, 5);
        SentBefore();
        for (int id : res::device_info_page::kInfoLine) EXPECT_EQ(g_Dialog11.Item(id).GetText(), "") << id;
    });
}

TEST_F(MainWindowTest, SoundTabOnModelsWithoutStepsSendsNothingAndDisablesTheEditor) {
    for (BYTE model : {BYTE{0xAC}, BYTE{0xAD}}) {
        g_DeviceType = model;
        Run([&](CVantorDlg& dlg) {
            g_Dialog3.Item(res::sound_page::kModeList).Enable(true);
            pt::ChooseTab(dlg, ids::kTab, 1);
            EXPECT_EQ(SentBefore(), Bytes{}) << int(model);
            EXPECT_TRUE(g_Dialog3.IsWindowVisible());
            EXPECT_FALSE(g_Dialog3.Item(res::sound_page::kModeList).IsEnabled()) << int(model);
        });
    }
}

TEST_F(MainWindowTest, AirconTabOnModelsWithoutAirconStillAsks) {
    g_DeviceType = 0xAB;
    Run([&](CVantorDlg& dlg) {
        pt::ChooseTab(dlg, ids::kTab, 2);
        EXPECT_EQ(SentBefore(), (Bytes{0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}));
    });
}

TEST_F(MainWindowTest, CentralOnlyModeFreezesTheTabs) {
    Run([&](CVantorDlg& dlg) {
        g_CentralOnlyMode = 1;
        for (int tab : {1, 2, 3, 4, 5}) {
            pt::ChooseTab(dlg, ids::kTab, tab);
            EXPECT_EQ(SentBefore(), Bytes{}) << tab;
            EXPECT_TRUE(g_Dialog1.IsWindowVisible()) << tab;
            EXPECT_FALSE(g_Dialog3.IsWindowVisible()) << tab;
        }
        g_CentralOnlyMode = 0;
    });
}

TEST_F(MainWindowTest, NetworkFormsOfDeviceInfoAndRestart) {
    Run([&](CVantorDlg& dlg) {
        {
            testsupport::LoopbackController controller;
            ASSERT_TRUE(controller.Ok());
            g_LinkKind = kLinkNet;
            pt::ChooseTab(dlg, ids::kTab, 5);
            // Bytes 7 and 8 as the buffer held them.
            EXPECT_EQ(controller.Next(), (Bytes{0xFA, 0x0A, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x33, 0x44, 0xFA}));

            dlg.Item(ids::kRestartDevice).Enable(true);
            pt::Click(dlg, ids::kRestartDevice);
            // Bytes 4..6 and 8 as last held (the device-info query left FF FF FF and 44).
            EXPECT_EQ(controller.Next(), (Bytes{0xFA, 0x0A, 0xD9, 0xA7, 0xFF, 0xFF, 0xFF, 0x82, 0x44, 0x47}));
            g_LinkKind = kLinkSerial;
        }
        EXPECT_EQ(SentBefore(), Bytes{}) << "the network form reached the serial port";
    });
}

// Only the transfer speed is chosen: a later parameter write must not move
// the controller to a transfer speed with no transfer running.
TEST_F(MainWindowTest, SpeedRadiosChooseTheTransferSpeedOnly) {
    Run([&](CVantorDlg& dlg) {
        dlg.Item(ids::kHighSpeed).Enable(true);
        dlg.Item(ids::kLowSpeed).Enable(true);
        g_ParameterRecord[5] = 0x96;
        pt::Click(dlg, ids::kLowSpeed);
        EXPECT_EQ(g_ParameterRecord[5], 0x96);
        EXPECT_EQ(g_HighSpeedTransfer.load(), 0);
        pt::Click(dlg, ids::kHighSpeed);
        EXPECT_EQ(g_ParameterRecord[5], 0x96);
        EXPECT_EQ(g_HighSpeedTransfer.load(), 1);
        EXPECT_EQ(SentBefore(), Bytes{});
    });
}

TEST_F(MainWindowTest, AllOnAndAllOffSendThreeBytesWithoutSum) {
    Run([&](CVantorDlg& dlg) {
        dlg.Item(ids::kAllOn).Enable(true);
        dlg.Item(ids::kAllOff).Enable(true);
        pt::Click(dlg, ids::kAllOn);
        EXPECT_EQ(SentBefore(), (Bytes{0xFB, 0x0C, 0xC0}));
        pt::Click(dlg, ids::kAllOff);
        EXPECT_EQ(SentBefore(), (Bytes{0xFB, 0x0B, 0xC0}));
    });
}

TEST_F(MainWindowTest, RestartSendsAndHoldsTheSceneButtonsForThreeSeconds) {
    namespace sp = res::scene_page;
    auto sceneControls = [] {
        std::vector<int> v;
        for (int id : sp::kSceneButton)
            if (id != platform::kNoId) v.push_back(id);
        v.push_back(sp::kDimmingSettings);
        for (int id = sp::kFirstSceneLabel; id <= sp::kLastSceneLabel; ++id) v.push_back(id);
        return v;
    };
    auto allEnabled = [&](bool enabled) {
        for (int id : sceneControls())
            if (g_Dialog1.Item(id).IsEnabled() != enabled) return false;
        return true;
    };
    Run([&](CVantorDlg& dlg) {
        for (int id : sceneControls()) g_Dialog1.Item(id).Enable(true);
        dlg.Item(ids::kRestartDevice).Enable(true);

        // The page is looked at on the GUI thread as the hold begins and
        // just before it ends; the clock stops there meanwhile.
        const std::uint32_t start = clock_->Now();
        bool heldDuringPause = false, heldJustBeforeEnd = false;
        At(start + 1, [&] { heldDuringPause = allEnabled(false); });
        At(start + 2999, [&] { heldJustBeforeEnd = allEnabled(false); });
        pt::Click(dlg, ids::kRestartDevice);
        EXPECT_TRUE(heldDuringPause);
        EXPECT_TRUE(heldJustBeforeEnd);
        EXPECT_EQ(clock_->Now() - start, 3000u);
        EXPECT_TRUE(allEnabled(true));
        // Bytes 4..6 as the buffer held them.
        EXPECT_EQ(SentBefore(), (Bytes{0xFA, 0x08, 0xD9, 0xA7, 0x00, 0x00, 0x55, 0xD7}));
    });
}

// A person's clicks and keys during the restart hold, queued as the window
// system hands them in, are dropped: the controller restarts once, and the
// window looks as deaf as it is meanwhile. After the hold it listens again.
TEST_F(MainWindowTest, InputDuringTheRestartHoldIsDroppedNotReplayed) {
    const Bytes kRestart = {0xFA, 0x08, 0xD9, 0xA7, 0x00, 0x00, 0x55, 0xD7};
    Run([&](CVantorDlg& dlg) {
        dlg.Item(ids::kRestartDevice).Enable(true);
        dlg.Item(ids::kAllOn).Enable(true);
        // Input queued as the hold begins; the window's event loop inside
        // the hold takes it at once, thousands of the worker's steps before
        // the hold ends.
        bool greyedDuringHold = false;
        At(clock_->Now() + 1, [&] {
            greyedDuringHold = !dlg.IsWindowEnabled();
            pt::QueueClick(dlg, ids::kRestartDevice);
            pt::QueueAltKey(dlg, 'R');
            pt::QueueClick(dlg, ids::kAllOn);
        });
        emu_.Model().ClearReceived();
        pt::Click(dlg, ids::kRestartDevice);
        // What is replayed reaches the controller within a moment (a
        // mnemonic clicks its button a tenth of a second after the key, on
        // the window's own real-time timer; a replayed restart's pause
        // passes on the driven clock).
        EXPECT_FALSE(pt::WaitUntil([&] { return emu_.Model().ReceivedFrames().size() > 1; }, 300));
        EXPECT_TRUE(greyedDuringHold);
        EXPECT_TRUE(dlg.IsWindowEnabled());
        EXPECT_TRUE(dlg.Item(ids::kRestartDevice).IsEnabled());
        EXPECT_EQ(SentBefore(), kRestart);

        // The same input once the hold is over acts as usual.
        pt::QueueClick(dlg, ids::kRestartDevice);
        platform::ProcessEvents();
        EXPECT_EQ(SentBefore(), kRestart);
        pt::QueueAltKey(dlg, 'R');
        EXPECT_TRUE(pt::WaitUntil([&] { return !emu_.Model().ReceivedFrames().empty(); }, 3000));
        EXPECT_EQ(SentBefore(), kRestart);
    });
}

// A held brightness button let go while the GUI thread pauses in a handler
// stops there: the steps go out every 200 ms up to the release, its click
// adds one, and none follow.
TEST_F(MainWindowTest, AHeldBrightnessButtonLetGoInAPauseStops) {
    namespace sp = res::scene_page;
    Run([&](CVantorDlg&) {
        pt::Click(g_Dialog1, sp::kSceneTestMode);
        emu_.Model().ClearReceived();
        pt::QueueMouseDown(g_Dialog1, sp::kBrightnessUp);
        platform::ProcessEvents();
        clock_->RunFor(300);  // one step, at 200 ms
        // The pause runs from 300 to 500 ms; the button is let go at 350.
        At(clock_->Now() + 50, [] { pt::QueueMouseUp(g_Dialog1, sp::kBrightnessUp); });
        platform::Sleep(200);
        clock_->RunFor(1000);
        EXPECT_EQ(SentBefore(), (Bytes{0xFB, 0x19, 0xB1, 0xFB, 0x19, 0xB1}));
        pt::Click(g_Dialog1, sp::kSceneProgramMode);
    });
}

// A modal window (a message box, the about box) that opens while a
// brightness button is held takes the mouse, and the release never comes to
// the page: the steps end as the window opens, without the click's step.
TEST_F(MainWindowTest, AHeldBrightnessButtonStopsWhenAModalWindowOpensOverIt) {
    namespace sp = res::scene_page;
    Run([&](CVantorDlg& dlg) {
        pt::Click(g_Dialog1, sp::kSceneTestMode);
        emu_.Model().ClearReceived();
        pt::QueueMouseDown(g_Dialog1, sp::kBrightnessUp);
        platform::ProcessEvents();
        clock_->RunFor(300);  // one step, at 200 ms
        pt::WhenModal([&](platform::Dialog& about) {
            clock_->RunFor(500);
            about.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        pt::ChooseMenuItem(dlg, 0x10);
        pt::QueueMouseUp(g_Dialog1, sp::kBrightnessUp);
        platform::ProcessEvents();
        clock_->RunFor(1000);
        EXPECT_EQ(SentBefore(), (Bytes{0xFB, 0x19, 0xB1}));
        pt::Click(g_Dialog1, sp::kSceneProgramMode);
    });
}

// An identify answer that the receive worker parses during the hold is shown
// once the hold is over: the scene buttons stay held for the three seconds.
TEST_F(MainWindowTest, AnIdentifyAnswerDuringTheRestartHoldWaitsForItsEnd) {
    namespace sp = res::scene_page;
    auto sceneButtonsEnabled = [](bool enabled) {
        for (int id : sp::kSceneButton)
            if (id != platform::kNoId && g_Dialog1.Item(id).IsEnabled() != enabled) return false;
        return g_Dialog1.Item(sp::kDimmingSettings).IsEnabled() == enabled;
    };
    Run([&](CVantorDlg& dlg) {
        dlg.Item(ids::kRestartDevice).Enable(true);
        dlg.Item(ids::kSerialConnect).SetText("连接");
        emu_.Model().TakeFrames();
        // The restart sent (and the port purged after it) and the GUI thread
        // in its hold: the answer comes, and the worker's passes read and
        // parse it until its parse hands the answer over, held by the hold.
        // Each look is a call handed to the GUI thread itself.
        const std::uint32_t start = clock_->Now();
        std::uint64_t handOvers = 0;
        bool handedOver = false, heldJustBeforeEnd = false;
        At(start + 1, [&] {
            handOvers = platform::HandOverCount();
            emu_.Inject({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75});
        });
        At(start + 2999, [&] {
            handedOver = platform::HandOverCount() > handOvers + 1;
            heldJustBeforeEnd = sceneButtonsEnabled(false) && dlg.Item(ids::kSerialConnect).GetText() == "连接";
        });
        pt::Click(dlg, ids::kRestartDevice);
        EXPECT_TRUE(handedOver) << "the answer was not parsed during the hold";
        EXPECT_TRUE(heldJustBeforeEnd);
        // Then the answer is shown.
        EXPECT_TRUE(clock_->RunUntil([&] { return dlg.Item(ids::kSerialConnect).GetText() == "断开"; }, 3000,
                                     "the answer shown after the hold"));
        EXPECT_TRUE(sceneButtonsEnabled(true));
    });
}

TEST_F(MainWindowTest, EnterDoesNothingEvenOnAFocusedButton) {
    Run([&](CVantorDlg& dlg) {
        dlg.Item(ids::kAllOn).Enable(true);
        pt::PressKey(dlg, ids::kAllOn, platform::VK_RETURN);
        pt::PressKey(dlg, 0, platform::VK_RETURN);
        EXPECT_FALSE(pt::EndRequested(dlg));
        EXPECT_EQ(SentBefore(), Bytes{});
    });
}

TEST_F(MainWindowTest, EscClosesAtOnceWithoutAsking) {
    // The common main fails the test on any message box.
    bool closed = false;
    const int result = Run([&](CVantorDlg& dlg) {
        g_ComLink.CloseSerial();
        pt::PressKey(dlg, 0, platform::VK_ESCAPE);
        closed = pt::EndRequested(dlg);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, platform::Dialog::IDCANCEL_RESULT);
}

TEST_F(MainWindowTest, CloseBoxAsksAndOnlyNoKeepsTheWindow) {
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    Run([&](CVantorDlg& dlg) {
        pt::CloseBox(dlg);
        ASSERT_EQ(boxes.Count(), 1u);
        const auto box = boxes.Records()[0];
        EXPECT_EQ(box.text, "是否确定退出？");
        EXPECT_EQ(box.title, "警告！");
        EXPECT_EQ(box.type & 0xF, platform::MB_YESNO);
        EXPECT_FALSE(pt::EndRequested(dlg));

        boxes.SetReply(platform::IDYES);
        g_ComLink.CloseSerial();
        pt::CloseBox(dlg);
        EXPECT_EQ(boxes.Count(), 2u);
        EXPECT_TRUE(pt::EndRequested(dlg));
    });
}

// Tab goes round the main window and its shown page as a connection leaves
// them, each radio group one stop, at its checked radio; the arrows move
// inside a group.
TEST_F(MainWindowTest, TheTabCycleStopsOnceAtEachRadioGroupAndTheArrowsMoveInside) {
    namespace sp = res::scene_page;
    const std::vector<std::vector<int>> groups = {
        {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll},
        {ids::kHighSpeed, ids::kLowSpeed},
        {sp::kSceneProgramMode, sp::kSceneTestMode}};
    Run([&](CVantorDlg& dlg) {
        for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll, ids::kHighSpeed,
                       ids::kLowSpeed, ids::kLoadConfig, ids::kSaveConfig, ids::kLoadEffectConfig,
                       ids::kSaveEffectConfig, ids::kRestartDevice, ids::kAllOn, ids::kAllOff})
            dlg.Item(id).Enable(true);
        for (int id : sp::kSceneButton)
            if (id != platform::kNoId) g_Dialog1.Item(id).Enable(true);
        // Where the focus is: a control of the page, else of the window.
        const auto focused = [&] {
            const int onPage = pt::FocusedControl(g_Dialog1);
            return onPage != 0 ? onPage : pt::FocusedControl(dlg);
        };
        const auto cycleFrom = [&](int start, unsigned flags) {
            pt::PressKey(dlg, start, 0x24);  // Home on a button: only the focus goes there
            std::vector<int> stops;
            do {
                pt::QueueKey(dlg, 0x09, flags);
                platform::ProcessEvents();
                stops.push_back(focused());
            } while (stops.back() != start && stops.size() < 200);
            return stops;
        };
        const std::vector<int> forward = cycleFrom(ids::kNetConnect, 0);
        for (const std::vector<int>& group : groups) {
            std::vector<int> seen;
            for (int id : forward)
                if (std::find(group.begin(), group.end(), id) != group.end()) seen.push_back(id);
            // At the checked radio: "全部", "高速" and "场景编程" as the window starts.
            EXPECT_EQ(seen, std::vector<int>{group == groups[0] ? ids::kAreaAll : group.front()});
        }
        // Shift+Tab: the same stops the other way round.
        std::vector<int> backward(forward.rbegin() + 1, forward.rend());
        backward.push_back(ids::kNetConnect);
        EXPECT_EQ(cycleFrom(ids::kNetConnect, platform::MK_SHIFT), backward);

        // The arrows go round inside a group and choose as a click does.
        pt::PressKey(dlg, ids::kHighSpeed, 0x24);
        for (int to : {ids::kLowSpeed, ids::kHighSpeed}) {
            pt::QueueKey(dlg, 0x28);
            platform::ProcessEvents();
            EXPECT_EQ(focused(), to);
            EXPECT_EQ(g_HighSpeedTransfer.load(), to == ids::kHighSpeed ? 1 : 0);
        }
    });
}

TEST_F(MainWindowTest, AboutEntryOpensTheAboutBox) {
    Run([&](CVantorDlg& dlg) {
        int openedId = 0;
        std::string caption;
        pt::WhenModal([&](platform::Dialog& about) {
            openedId = about.Template().id;
            caption = about.GetWindowText();
            EXPECT_EQ(about.Item(res::about_box::kOk).GetText(), "确定");
            about.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        pt::ChooseMenuItem(dlg, 0x10);
        EXPECT_EQ(openedId, 100);
        EXPECT_EQ(caption, "Vantor");
        EXPECT_FALSE(pt::EndRequested(dlg));
    });
}

// The about entry without a mouse: the context-menu key and Shift+F10 open
// the menu that a right click opens, on a control of the window or of its
// page; the keys then choose the entry.
TEST_F(MainWindowTest, TheMenuKeysOpenTheRightClickMenuWithTheAboutEntry) {
    struct Case {
        const char* name;
        int vk;  // 0: a right click
        unsigned flags;
    };
    Run([&](CVantorDlg& dlg) {
        for (const Case& c : {Case{"right click", 0, 0}, Case{"menu key", 0x5D, 0},
                              Case{"Shift+F10", 0x79, platform::MK_SHIFT}}) {
            for (const auto& [on, id] : {std::pair<platform::Dialog*, int>{&dlg, ids::kNetConnect},
                                         {&g_Dialog1, res::scene_page::kSceneProgramMode}}) {
                SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(id));
                int opened = 0;
                pt::WhenModal([&](platform::Dialog& about) {
                    opened = about.Template().id;
                    about.EndDialog(platform::Dialog::IDOK_RESULT);
                });
                pt::PressKey(*on, id, 0x24);  // Home: only the focus goes there
                if (c.vk == 0) pt::QueueRightClick(*on, id);
                else pt::QueueKey(dlg, c.vk, c.flags);
                pt::QueueKey(dlg, 0x28);  // down to the entry
                pt::QueueKey(dlg, platform::VK_RETURN);
                platform::ProcessEvents();
                EXPECT_EQ(opened, 100);
                EXPECT_FALSE(pt::EndRequested(dlg));
            }
        }
    });
}

}  // namespace
