// The cheer and boo dialog end to end: the real main window and serial
// receive worker, the dialog opened by the central-control page's button, the
// controller emulator with its step records behind a pty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "platform/udp_socket.h"
#include "protocol/frames.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"
#include "tests/support/asked.h"
#include "tests/support/central_store.h"
#include "tests/support/message_box_recorder.h"
#include "tests/sound/step_link.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;

// Drives the cheer and boo dialog through the real main window against a controller emulator,
// checking the frames it sends, how answers fill its controls and when its controls wait. Each
// test calls Run, which connects the window on a driven clock, shows the central-control tab,
// waits for that tab's read to be parsed, clears what the emulator received and opens the dialog
// with its button. The fixture seeds the emulator's store with cheer steps 1 and 5 and boo step 1
// before each test. Most tests first call WaitForCheerStep1, so later checks see only the frames
// and answers their own actions cause.
constexpr int kTab = 1013, kCentralTab = 3, kCheerBooSettings = 1679;
// Control ids of the dialog.
constexpr int kModeList = 1376, kStepList = 1375, kTotalSteps = 1385, kLoopCount = 1387;
constexpr int kTest = 1445, kEffectLight = 1601, kDurationSlider = 1098, kDurationEdit = 1807;
constexpr int kLamp1Slider = 1386, kLamp1Value = 1602, kLamp2Slider = 1062, kLamp4OnOff = 1381;
constexpr int kLed1RedSlider = 1073, kLed1RedValue = 1614, kLed4GreenSlider = 1127, kLed2GreenOnOff = 1143;
constexpr int kModeSlider = 1444, kModeListFc = 1629, kSpeedList = 1630;

// Lamps 1..6 of the dialog: slider, on/off list, value list.
constexpr int kLampControls[6][3] = {{1386, 1384, 1602}, {1062, 1383, 1603}, {1063, 1382, 1604},
                                     {1064, 1381, 1605}, {1065, 1380, 1606}, {1079, 1379, 1607}};

// Cheer step 1 as the emulator keeps it: lamp 4 and LED4 green not
// controlled, full colour mode 0x0F, 2000 ms, 5 steps, 3 rounds; bytes 34,
// 38, 41, 42, 45, 46 the controller's own.
const Bytes kCheerStep1 = {
    0xFD, 0x30, 0xE2, 0xA7, 0x07, 0x01, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
    0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0x05, 0x03, 0x33, 0x44, 0x26};
// Cheer step 5: lamp 1 at 64, LED1 red at 80.
const Bytes kCheerStep5 = {
    0xFD, 0x30, 0xE2, 0xA7, 0x07, 0x05, 0x40, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0x2A, 0x50, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
    0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0x05, 0x03, 0x33, 0x44, 0xA0};

using testsupport::Changed;
using testsupport::StepWrite;

// The cheer and boo dialog, which Run checks the modal is; captureless lambdas passed to Pump
// reach it through this function.
platform::Dialog& Dlg() { return g_Dialog10; }

class CheerBooDialogTest : public StepLinkTest {
protected:
    // The base reset runs first, then the steps are stored under sequence 7 (cheer) and 8 (boo)
    // with their step numbers.
    void ResetState() override {
        StepLinkTest::ResetState();
        store_.Put(7, 1, kCheerStep1);
        store_.Put(7, 5, kCheerStep5);
        // Boo step 1 is cheer step 1 with byte 4 set to 8, lamp 1 to 20, total 6 and loop count 4;
        // the mode tests read it back as total selection 5, loop selection 3 and lamp 1 position
        // 80 (100 - 20).
        store_.Put(8, 1, Changed(kCheerStep1, {{4, 8}, {6, 0x14}, {43, 6}, {44, 4}}));
    }

    // The main window connected to the emulator with the central-control tab
    // shown, on a driven clock; fn runs inside the cheer and boo dialog
    // opened by its button (beforeOpen just before the click).
    void Run(const std::function<void(platform::Dialog&)>& fn, const std::function<void()>& beforeOpen = {}) {
        // Everything runs inside the window's loop, so fn sees the dialog while it is modal and
        // the receive worker is live.
        InWindow(
            [&](platform::Dialog& main) {
                // Taken before the tab is chosen, so the Pump below waits for the answer to that
                // tab's own read.
                const int before = g_RxFrameCount.load();
                pt::ChooseTab(main, kTab, kCentralTab);
                // The group the tab reads has been answered.
                EXPECT_TRUE(Pump([&] { return g_RxFrameCount.load() > before; })) << "the tab's read not answered";
                // The tab's read is cleared only after its answer is in, so it never shows up in a
                // test's received frames.
                emu_.Model().ClearReceived();
                if (beforeOpen) beforeOpen();
                // Baseline for WaitForCheerStep1: only a frame parsed after this point counts as
                // the opening's answer.
                openFrames_ = g_RxFrameCount.load();
                pt::WhenModal([&](platform::Dialog& d) {
                    EXPECT_EQ(&d, &g_Dialog10);
                    fn(d);
                    // Closes the dialog if fn left it open, so the modal loop returns and Run can
                    // finish.
                    if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
                });
                pt::Click(g_Dialog4, kCheerBooSettings);
            },
            Clock::Driven);
    }

    // Waits until the opening's answer (cheer step 1) fills the dialog and its
    // parse has ended.
    void WaitForCheerStep1() {
        // An enabled LED slider alone could come from a parse still running; the frame count
        // rising past openFrames_ shows that the parse has ended.
        ASSERT_TRUE(Pump([&] { return Dlg().Item(kLed1RedSlider).IsEnabled() && g_RxFrameCount.load() > openFrames_; }))
            << "no answer shown";
        // The shared step buffer must hold cheer step 1 byte for byte before any test edits.
        ASSERT_TRUE(std::equal(kCheerStep1.begin(), kCheerStep1.end(), g_EffectStepFrame));
        store_.SkipWrites();
        // Clearing here lets FirstReceived and ExpectNothingSent see only frames the test's own
        // actions cause.
        emu_.Model().ClearReceived();
    }

    // An answer, and what it asked for, parsed to its end.
    void WaitParsed(int frames) {
        // Frame counts are cumulative, so callers pass a baseline plus the number of answers they
        // expect.
        EXPECT_TRUE(Pump([&] { return g_RxFrameCount.load() >= frames; })) << "not parsed";
    }

    Bytes FirstReceived() {
        EXPECT_TRUE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); })) << "nothing sent";
        const auto f = emu_.Model().ReceivedFrames();
        // An empty Bytes when nothing arrived makes the caller's comparison fail instead of
        // reading past an empty vector.
        return f.empty() ? Bytes{} : f.front();
    }
    // Nothing has reached the controller since its received frames were cleared.
    void ExpectNothingSent() {
        // Passes only if the short window given as Pump's second argument runs out with nothing
        // received.
        EXPECT_FALSE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); }, 200));
    }

    testsupport::CentralStore central_{emu_};
    // Parsed-frame count at the moment the dialog's button is clicked.
    int openFrames_ = 0;
};

// The controls that wait for the record, with the mode list that does not.
const int kWaiting[] = {kStepList, kTotalSteps, kLoopCount, kTest, kEffectLight, kDurationSlider, kDurationEdit,
                        kLamp1Slider, kLamp1Value, kLamp4OnOff, kLed1RedSlider, kLed2GreenOnOff, kLed1RedValue,
                        kModeSlider, kModeListFc, kSpeedList};

}  // namespace

TEST_F(CheerBooDialogTest, OpensWithItsIconReadsCheerStepOneAndWaitsForIt) {
    // A cheer record of an earlier opening is still in the buffer.
    std::copy(kCheerStep1.begin(), kCheerStep1.end(), g_EffectStepFrame);
    // beforeOpen silences the emulator, so the opening's read is received but never answered and
    // the stale buffer copy above must not enable anything.
    Run([&](platform::Dialog& d) {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), "喝彩倒彩设置");
        EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), QIcon(":/res/images/172.png").pixmap(32).toImage());
        EXPECT_EQ(d.Item(kModeList).GetLBText(0), "喝彩");
        EXPECT_EQ(d.Item(kModeList).GetLBText(1), "倒彩");
        EXPECT_EQ(d.Item(kLoopCount).GetCount(), 10);
        EXPECT_EQ(d.Item(kLoopCount).GetCurSel(), 0);
        EXPECT_EQ(d.Item(kDurationEdit).GetText(), "1000");

        // The receive worker asks for cheer step 1 once the line is quiet.
        EXPECT_EQ(FirstReceived(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x07, 0x01, 0x55, 0xE8}));
        // Every control in kWaiting stays disabled while step 1's answer is missing; only the mode
        // list accepts input.
        for (int id : kWaiting) EXPECT_FALSE(d.Item(id).IsEnabled()) << id;
        EXPECT_TRUE(d.Item(kModeList).IsEnabled());
        // Nothing is written into, or read from, a record these controls do not show.
        emu_.Model().ClearReceived();
        pt::ChooseItem(d, kLed1RedValue, 10);
        pt::ChooseItem(d, kLoopCount, 4);
        pt::ChooseItem(d, kStepList, 3);
        ExpectNothingSent();

        // A mode chosen asks again; its answer opens the editor.
        emu_.Model().SetSilent(false);
        pt::ChooseItem(d, kModeList, 1);
        ASSERT_TRUE(Pump([] { return Dlg().Item(kLed1RedSlider).IsEnabled(); })) << "the editor not opened";
        // Byte 4 of 8 is the boo sequence, the one mode index 1 asks for.
        EXPECT_EQ(g_EffectStepFrame[4], 8);
        for (int id : kWaiting) EXPECT_TRUE(d.Item(id).IsEnabled()) << id;
    }, [&] { emu_.Model().SetSilent(true); });
}

TEST_F(CheerBooDialogTest, TheAnswerFillsTheDialog) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        EXPECT_EQ(d.Item(kModeList).GetCurSel(), 0);
        // Selections are one below the record's values: total 5 gives index 4 and loop count 3
        // gives index 2.
        EXPECT_EQ(d.Item(kTotalSteps).GetCurSel(), 4);
        EXPECT_EQ(d.Item(kStepList).GetCount(), 5);
        EXPECT_EQ(d.Item(kStepList).GetCurSel(), 0);
        EXPECT_EQ(d.Item(kLoopCount).GetCurSel(), 2);
        // The slider runs inverted: lamp 1's value 16 shows as position 84 (100 - 16).
        EXPECT_EQ(d.Item(kLamp1Slider).GetPos(), 84);
        EXPECT_EQ(d.Item(kLamp4OnOff).GetCurSel(), 1);
        // 1064 is lamp 4's slider in kLampControls; the record marks lamp 4 as not controlled.
        EXPECT_FALSE(d.Item(1064).IsEnabled());  // lamp 4 not controlled
        EXPECT_FALSE(d.Item(kLed4GreenSlider).IsEnabled());
        EXPECT_TRUE(d.Item(kLamp2Slider).IsEnabled());
        EXPECT_FALSE(d.Item(1082).IsEnabled());  // lamp 7
        EXPECT_EQ(d.Item(kModeSlider).GetPos(), 16);
        EXPECT_EQ(d.Item(kDurationSlider).GetPos(), 2000);
        EXPECT_EQ(d.Item(kDurationEdit).GetText(), "2000");
    });
}

TEST_F(CheerBooDialogTest, ModeSelectionReadsStepOneOfTheChosenSequence) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        // Whatever step the list shows.
        int frames = g_RxFrameCount.load();
        // A step other than 1 is loaded first, to show that a mode change still reads step 1.
        pt::ChooseItem(d, kStepList, 2);
        WaitParsed(frames + 1);
        ASSERT_EQ(g_EffectStepFrame[5], 3);
        emu_.Model().ClearReceived();
        frames = g_RxFrameCount.load();
        pt::ChooseItem(d, kModeList, 1);
        EXPECT_EQ(FirstReceived(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x08, 0x01, 0x55, 0xE9}));
        WaitParsed(frames + 1);
        // Boo's total of 6 shows as index 5 once its answer is parsed.
        EXPECT_TRUE(Pump([&] { return d.Item(kTotalSteps).GetCurSel() == 5; })) << "boo not shown";
        EXPECT_EQ(d.Item(kModeList).GetCurSel(), 1);
        EXPECT_EQ(d.Item(kLoopCount).GetCurSel(), 3);
        EXPECT_EQ(d.Item(kLamp1Slider).GetPos(), 80);

        emu_.Model().ClearReceived();
        frames = g_RxFrameCount.load();
        pt::ChooseItem(d, kModeList, 0);
        EXPECT_EQ(FirstReceived(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x07, 0x01, 0x55, 0xE8}));
        WaitParsed(frames + 1);
    });
}

TEST_F(CheerBooDialogTest, StepSelectionSendsTheRecordAsTheReadAndTheNextEditWritesAgain) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        const int frames = g_RxFrameCount.load();
        const int watched = g_QueryFrameCount.load();
        pt::ChooseItem(d, kStepList, 4);
        // The step choice is sent as step 1's record with only its step byte set to 5, and the
        // last byte changes with it.
        EXPECT_EQ(FirstReceived(),
                  (Bytes{0xFA, 0x30, 0xE2, 0xA7, 0x07, 0x05, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
                         0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
                         0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0x05, 0x03, 0x33, 0x44, 0x27}));
        WaitParsed(frames + 1);
        ASSERT_TRUE(Pump([] { return g_EffectStepFrame[5] == 5 && g_EffectStepFrame[0] == 0xFD; })) << "step 5 not kept";
        EXPECT_EQ(d.Item(kStepList).GetCurSel(), 4);
        // Step 5's stored values 64 and 80 show as 36 and 20 on the inverted sliders.
        EXPECT_EQ(d.Item(kLamp1Slider).GetPos(), 36);
        EXPECT_EQ(d.Item(kLed1RedSlider).GetPos(), 20);
        // The watchdog was not armed by the step selection.
        EXPECT_EQ(g_QueryFrameCount.load(), watched);

        // Value-list index i sets value 2i, so index 10 writes 20 (0x14) into byte 6 of the step 5
        // record now held; byte 43 goes out as 0xFF.
        pt::ChooseItem(d, kLamp1Value, 10);
        EXPECT_EQ(NextWrite(),
                  (Bytes{0xFA, 0x30, 0xE1, 0xA7, 0x07, 0x05, 0x14, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
                         0x2A, 0x2A, 0x50, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
                         0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0xFF, 0x03, 0x33, 0x44, 0x6A}));
    });
}

TEST_F(CheerBooDialogTest, AnEditBeforeTheStepsAnswerStaysWithTheStepShown) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        // Step 5's read is sent but never answered, so the buffer still holds step 1 when the edit
        // comes.
        emu_.Model().SetSilent(true);
        pt::ChooseItem(d, kStepList, 4);
        ASSERT_EQ(FirstReceived()[5], 0x05);
        emu_.Model().ClearReceived();
        // Index 25 gives 50, written into byte 18.
        pt::ChooseItem(d, kLed1RedValue, 25);
        // Step 1's record with its LED1 red at 50, not written into step 5.
        EXPECT_EQ(FirstReceived(), StepWrite(kCheerStep1, {{18, 50}}));
    });
}

TEST_F(CheerBooDialogTest, LoopCountTotalStepsAndTheOtherEditsWrite) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        // Loop count 10, with no total.
        pt::ChooseItem(d, kLoopCount, 9);
        // Loop index 9 writes a count of 10 into byte 44 and 0xFF into byte 43, as no total is
        // chosen.
        Bytes last = NextWrite();
        EXPECT_EQ(last,
                  (Bytes{0xFA, 0x30, 0xE1, 0xA7, 0x07, 0x01, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
                         0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
                         0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0xFF, 0x0A, 0x33, 0x44, 0x23}));
        // Each write is checked against the previous one with only the listed bytes changed, so an
        // unexpected byte anywhere is caught; byte 43 is 0xFF unless a total is given.
        const auto expectWrite = [&](const std::vector<std::pair<int, int>>& changes, int total = 0xFF) {
            const Bytes got = NextWrite();
            EXPECT_EQ(got, StepWrite(last, changes, total));
            last = got;
        };
        pt::ChooseItem(d, kTotalSteps, 0);
        // Total-steps index 0 writes a total of 1.
        expectWrite({}, 1);
        pt::ChooseItem(d, kLoopCount, 0);
        expectWrite({{44, 1}});
        pt::ChooseItem(d, kLed2GreenOnOff, 1);
        // Switching LED2 green to index 1 writes 0xAC, the value the stored record holds for the
        // uncontrolled lamp 4.
        expectWrite({{22, 0xAC}});
        pt::ChooseItem(d, kModeListFc, 0);
        expectWrite({{33, 0xAC}, {35, 0xFF}});
        // Its own duration slider; byte 38 goes back as answered.
        pt::DragSlider(d, kDurationSlider, 3000);
        // The position is read back rather than assumed, since the drag may not land on exactly
        // 3000.
        const int ms = d.Item(kDurationSlider).GetPos();
        EXPECT_GT(ms, 2000);
        // The duration goes out high byte first: 3000 would give 11 and 184.
        expectWrite({{39, ms / 256}, {40, ms % 256}});
        // Byte 38 is one of the controller's own bytes and is sent back as answered.
        EXPECT_EQ(last[38], 0x02);
        EXPECT_EQ(d.Item(kDurationEdit).GetText(), std::to_string(ms));
    });
}

TEST_F(CheerBooDialogTest, EnterAppliesTheDurationInItsBoxOnly) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        testsupport::MessageBoxRecorder boxes;
        // 6000 is outside the range of 0 to 5000, so Enter warns and clamps it.
        pt::TypeText(d, kDurationEdit, "6000");
        pt::PressKey(d, kDurationEdit, platform::VK_RETURN);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"输入错误,输入范围为(0-5000)"});
        EXPECT_EQ(boxes.Records()[0].title, "警告");
        const Bytes w = NextWrite();
        ASSERT_EQ(w.size(), 48u);
        // 5000 split high and low is 0x13 and 0x88.
        EXPECT_EQ(w[39], 0x13);
        EXPECT_EQ(w[40], 0x88);
        EXPECT_EQ(w[43], 0xFF);
        EXPECT_EQ(g_CheerBooDuration, 5000);
        // The global text keeps what was typed while the box and slider show the clamped 5000.
        EXPECT_EQ(g_CheerBooDurationText, "6000");
        EXPECT_EQ(d.Item(kDurationSlider).GetPos(), 5000);
        EXPECT_EQ(d.Item(kDurationEdit).GetText(), "5000");
        // Anywhere else Enter neither closes the dialog nor sends.
        emu_.Model().ClearReceived();
        // Enter on the step list and on the dialog itself must neither close it nor send anything.
        pt::PressKey(d, kStepList, platform::VK_RETURN);
        pt::PressKey(d, 0, platform::VK_RETURN);
        EXPECT_FALSE(pt::EndRequested(d));
        ExpectNothingSent();
    });
}

TEST_F(CheerBooDialogTest, EscAndTheCloseBoxEndTheRunAndSendNothing) {
    const std::pair<const char*, std::function<void(platform::Dialog&)>> ways[] = {
        {"Esc", [](platform::Dialog& d) { pt::PressKey(d, kLed1RedValue, platform::VK_ESCAPE); }},
        {"close box", [](platform::Dialog& d) { pt::CloseBox(d); }},
    };
    // Both ways are run against a fresh Run, each one checked to end the dialog.
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        Run([&](platform::Dialog& d) {
            WaitForCheerStep1();
            end(d);
            EXPECT_TRUE(pt::EndRequested(d));
        });
        // Nothing was received after WaitForCheerStep1 cleared the emulator's frames.
        EXPECT_EQ(emu_.Model().ReceivedFrames(), std::vector<Bytes>{});
    }
}

TEST_F(CheerBooDialogTest, TestAndTheMovingHeadButtonOnTheSerialLink) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        pt::ChooseItem(d, kModeList, 1);
        // The test button is pressed only once the boo record is in, so its frame carries sequence
        // 8.
        ASSERT_TRUE(Pump([] { return g_EffectStepFrame[4] == 8 && Dlg().Item(kTotalSteps).GetCurSel() == 5; }))
            << "boo not shown";
        emu_.Model().ClearReceived();
        pt::Click(d, kTest);
        EXPECT_EQ(FirstReceived(), (Bytes{0xFA, 0x08, 0xE0, 0xA7, 0x08, 0x01, 0x55, 0xE7}));

        // The dialog opens at once; the receive worker asks for the boo
        // programme's first page.
        bool opened = false;
        // Silenced so the moving-head page read below stays pending instead of being answered.
        emu_.Model().SetSilent(true);
        emu_.Model().ClearReceived();
        pt::WhenModal([&](platform::Dialog& mh) {
            opened = &mh == &g_Dialog9;
            mh.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        // The moving-head dialog is modal; its handler closes it at once, so the read seen next
        // was queued when it opened.
        pt::Click(d, kEffectLight);
        EXPECT_TRUE(opened);
        EXPECT_EQ(FirstReceived(), (Bytes{0xFA, 0x08, 0xF5, 0xA7, 0x08, 0x01, 0x01, 0xA8}));
        // The cheer and boo dialog is still open after the moving-head dialog closes.
        EXPECT_TRUE(d.IsOpen());
    });
}

TEST_F(CheerBooDialogTest, WithoutAnAnswerToItsModeReadTheWatchdogDisablesTheSoundPageOnly) {
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        // The step answer enabled the sound-control page's editor.
        ASSERT_TRUE(g_Dialog3.Item(kModeList).IsEnabled());
        testsupport::MessageBoxRecorder boxes;
        emu_.Model().SetSilent(true);
        pt::ChooseItem(d, kModeList, 1);
        // A silenced mode read lets the watchdog run out, which disables the sound page's
        // controls.
        EXPECT_TRUE(Pump([] { return !g_Dialog3.Item(kModeList).IsEnabled() && !g_Dialog3.Item(1090).IsEnabled(); }))
            << "the sound page stayed enabled";
        ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "not told";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
        // The watchdog leaves this dialog's own controls enabled.
        for (int id : {kModeList, kStepList, kLed1RedSlider, kLamp1Slider, kTest, kEffectLight, kDurationEdit})
            EXPECT_TRUE(d.Item(id).IsEnabled()) << id;
    });
}

TEST_F(CheerBooDialogTest, AnswersBeyondTheTotalOrWithoutOne) {
    struct Case {
        const char* name;
        Bytes answer;
        int stepSel, stepCount, totalSel, loopSel;
    };
    const Case cases[] = {
        // Left without a selection, and nothing more asked for.
        {"step beyond the total", Changed(kCheerStep1, {{5, 7}, {43, 5}, {44, 2}}), -1, 5, 4, 1},
        // The loop count is not taken from an answer without a total.
        {"no total", Changed(kCheerStep1, {{5, 4}, {43, 0xFF}, {44, 9}}), 3, 5, 19, 1},
        {"loop count 0", Changed(kCheerStep1, {{44, 0}}), 0, 5, 4, -1},
    };
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            emu_.Model().ClearReceived();
            const int frames = g_RxFrameCount.load();
            testsupport::AskedFor(c.answer);
            // The answer is pushed unasked-for by the test; each case must be parsed into the
            // buffer and send nothing back.
            emu_.Inject(c.answer);
            WaitParsed(frames + 1);
            EXPECT_TRUE(std::equal(c.answer.begin(), c.answer.end(), g_EffectStepFrame));
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), c.stepSel);
            EXPECT_EQ(d.Item(kStepList).GetCount(), c.stepCount);
            EXPECT_EQ(d.Item(kTotalSteps).GetCurSel(), c.totalSel);
            EXPECT_EQ(d.Item(kLoopCount).GetCurSel(), c.loopSel);
            ExpectNothingSent();
        }
    });
}

TEST_F(CheerBooDialogTest, EachAnswerAppliesTheModelsLampsToTheDialog) {
    struct Case {
        std::uint8_t model;
        int lamps;  // lamps 1..n enabled after the answer
    };
    // Pairs of model byte and the number of lamps that model shows.
    const Case cases[] = {{0xA7, 6}, {0xA9, 2}, {0xAB, 4}, {0xA2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model));
        g_DeviceType = c.model;
        // The application and the emulator are both set to the model, so answers carry it.
        emu_.Model().SetModel(c.model);
        // No delay while Run's setup reads are answered; the 500 ms delay is set only just before
        // the dialog opens.
        emu_.SetReplyDelayMs(0);
        Run(
            [&](platform::Dialog& d) {
                for (const auto& lamp : kLampControls)
                    for (int id : lamp) EXPECT_FALSE(d.Item(id).IsEnabled()) << id;
                ASSERT_TRUE(Pump([] { return Dlg().Item(kLed1RedSlider).IsEnabled(); })) << "no answer shown";
                for (int lamp = 0; lamp < 6; ++lamp) {
                    // Lamp 4 is not controlled in the record: its slider stays off
                    // where the model shows it.
                    const bool shown = lamp < c.lamps;
                    EXPECT_EQ(d.Item(kLampControls[lamp][1]).IsEnabled(), shown) << lamp + 1;
                    EXPECT_EQ(d.Item(kLampControls[lamp][2]).IsEnabled(), shown) << lamp + 1;
                    // Lamp 4's slider stays disabled because the record leaves it uncontrolled,
                    // except on model 0xA2 where it is enabled.
                    const bool sliderOn = shown && !(lamp == 3 && c.model != 0xA2);
                    EXPECT_EQ(d.Item(kLampControls[lamp][0]).IsEnabled(), sliderOn) << lamp + 1;
                }
            },
            // The opening's answer comes late enough to see the dialog before it.
            [this] { emu_.SetReplyDelayMs(500); });
    }
}

// On the network too the opener leaves the boo read to the receive worker.
TEST_F(CheerBooDialogTest, OnTheNetworkTheMovingHeadButtonLeavesTheBooReadToTheLink) {
    platform::UdpSocket controller;
    ASSERT_TRUE(controller.Open());
    ASSERT_TRUE(controller.Bind(0, 0x7F000001));
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ASSERT_EQ(getsockname(controller.Fd(), reinterpret_cast<sockaddr*>(&a), &len), 0);
    // The device address is saved to be restored once the test ends.
    const platform::SockAddr saved = g_DeviceAddr.load();
    // True only when this test opened the send socket, so it closes only a socket it opened
    // itself.
    const bool openedSend = !g_SendSocket.IsOpen() && g_SendSocket.Open();
    Run([&](platform::Dialog& d) {
        WaitForCheerStep1();
        pt::ChooseItem(d, kModeList, 1);
        ASSERT_TRUE(Pump([] { return g_EffectStepFrame[4] == 8 && Dlg().Item(kTotalSteps).GetCurSel() == 5; }))
            << "boo not shown";
        // The serial line is closed and the link kind set to network, so any send would go to the
        // socket above.
        g_ComLink.CloseSerial();
        g_DeviceAddr = platform::SockAddr{0x7F000001, ntohs(a.sin_port)};
        g_LinkKind = kLinkNet;
        pt::WhenModal([](platform::Dialog& mh) { mh.EndDialog(platform::Dialog::IDCANCEL_RESULT); });
        pt::Click(d, kEffectLight);
        BYTE buf[64];
        platform::SockAddr from;
        // A return of 0 means no datagram came from the opener.
        EXPECT_EQ(controller.RecvFrom(buf, sizeof buf, &from, 0), 0) << "the opener sent the read itself";
        // The boo page read is left as the pending request for the link to send.
        EXPECT_EQ(PendingCode(), PENDING_SC_READ);
        // The pending request is cleared and serial restored so the window's closing steps run on
        // the pty again.
        link_test::SetPending(0);
        g_LinkKind = kLinkSerial;
        // The window's last settle counts the serial worker's passes.
        EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
    });
    // Restored after Run so later tests see the original device address.
    g_DeviceAddr = saved;
    if (openedSend) g_SendSocket.Close();
}
