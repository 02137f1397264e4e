// The sound-control page end to end: the real main window and serial receive
// worker, the controller emulator with its step records behind a pty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/vantor_dlg.h"
#include "display/light_function.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"
#include "tests/support/asked.h"
#include "tests/support/message_box_recorder.h"
#include "tests/sound/step_link.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;

// Control ids of the page.
constexpr int kTab = 1013;
constexpr int kModeList = 1376, kStepList = 1375, kTotalSteps = 1385;
constexpr int kSingleStep = 1008, kAll = 1009, kDoubleStep = 1010, kTest = 1445, kEffectLight = 1601;
constexpr int kDurationSlider = 1805, kDurationEdit = 1806;
constexpr int kLamp1Slider = 1386, kLamp1OnOff = 1384, kLamp1Value = 1602;
constexpr int kLamp3Slider = 1063, kLamp4Slider = 1064, kLamp4OnOff = 1381, kLamp7Slider = 1082;
constexpr int kLed2GreenSlider = 1090, kLed2GreenOnOff = 1143, kLed2GreenValue = 1621;
constexpr int kLed4GreenSlider = 1127;
constexpr int kModeSlider = 1444, kModeListFc = 1629, kSpeedSlider = 1093, kSpeedList = 1630;
constexpr int kBrightnessSlider = 1092, kBrightnessList = 1631;

// Mode 3, step 1 as the emulator keeps it: lamp 4 and LED4 green not
// controlled, lamps 7..12 at 42, full colour mode 0x0F, execution "双步",
// 2000 ms, 5 steps, loop count 3; bytes 34, 41, 42, 45, 46 the controller's own.
const Bytes kMode3Step1 = {
    0xFD, 0x30, 0xE2, 0xA7, 0x03, 0x01, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
    0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0x05, 0x03, 0x33, 0x44, 0x22};

// A step answer: kMode3Step1 with some bytes changed, sum recomputed.
Bytes Answer(const std::vector<std::pair<int, int>>& changes) { return testsupport::Changed(kMode3Step1, changes); }

// Each test begins with kMode3Step1 put into store_ under mode 3, step 1. The pages read it
// through the link, so every expected write below is that record, or an earlier write, with a few
// bytes changed.
class SoundPageTest : public StepLinkTest {
protected:
    void ResetState() override {
        StepLinkTest::ResetState();
        // This runs after the base class's reset, so the record is in place for every test that
        // shows mode 3.
        store_.Put(3, 1, kMode3Step1);
    }

    // The main window with the port open on the emulator and the sound tab
    // shown (its mode 1, step 1 answered); fn runs inside its modal loop, on
    // a driven clock.
    void Run(const std::function<void(platform::Dialog&)>& fn) {
        InWindow(
            [&](platform::Dialog& dlg) {
                const int before = g_RxFrameCount.load();
                // Tab index 1 is the sound page. The wait ends only once an answer for mode 1 has
                // been parsed and the mode list is enabled. It is an EXPECT, so fn still runs and
                // reports its own failures.
                pt::ChooseTab(dlg, kTab, 1);
                EXPECT_TRUE(Pump([&] {
                    return g_EffectStepFrame[4] == 1 && Page().Item(kModeList).IsEnabled() &&
                           g_RxFrameCount.load() > before;
                })) << "the tab's query was not answered";
                fn(dlg);
            },
            Clock::Driven);
    }
    // Every check of the sound page's controls goes through g_Dialog3.
    static platform::Dialog& Page() { return g_Dialog3; }

    // Chooses mode 3 and waits until its step 1 is on the page.
    void ShowMode3() {
        // The log is cleared first, so that frames.front() in the tests is the mode-3 read and not
        // the tab's earlier query.
        emu_.Model().ClearReceived();
        const int before = g_RxFrameCount.load();
        // List index 2 is mode 3. The read carries it in byte 4, and g_EffectStepFrame[4] becomes
        // 3 once the answer is stored.
        pt::ChooseItem(Page(), kModeList, 2);
        // Parsed to its end: the queues are purged by then.
        ASSERT_TRUE(Pump([&] { return g_EffectStepFrame[4] == 3 && g_RxFrameCount.load() > before; }))
            << "mode 3 not shown";
    }

    // Nothing written nor read within a short while.
    void ExpectNothingSent() {
        const std::size_t frames = emu_.Model().ReceivedFrames().size();
        // This passes only if no frame at all reaches the emulator within the bound of 200 given
        // to Pump. A write that arrives late but inside that bound still fails it.
        EXPECT_FALSE(Pump([&] { return emu_.Model().ReceivedFrames().size() > frames; }, 200));
    }
};

using testsupport::StepWrite;

}  // namespace

TEST_F(SoundPageTest, TheDataControlsWaitForTheFirstStepAnswer) {
    // With the emulator silent the first answer never comes, so every data control must still be
    // disabled once the window goes modal.
    emu_.Model().SetSilent(true);
    pt::WhenModal([&](platform::Dialog& dlg) {
        for (int id : {kModeList, kStepList, kTotalSteps, kDurationSlider, kLed2GreenSlider, kTest})
            EXPECT_FALSE(Page().Item(id).IsEnabled()) << id;
        dlg.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    g_MainDlg.DoModal();
}

// The tab's own first query unanswered: the page stays disabled and the user
// is told, as for the page's own queries.
TEST_F(SoundPageTest, AnUnansweredTabQueryIsTold) {
    testsupport::MessageBoxRecorder boxes;
    InWindow(
        [&](platform::Dialog& dlg) {
            // The emulator is silenced only after the window is up, so the query made by choosing
            // tab 1 is the one left unanswered.
            emu_.Model().SetSilent(true);
            pt::ChooseTab(dlg, kTab, 1);
            // This wait is bounded, so a query with no time-out fails here instead of hanging.
            ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "the query waits for ever";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            EXPECT_FALSE(Page().Item(kModeList).IsEnabled());
        },
        Clock::Driven);
}

TEST_F(SoundPageTest, ModeThreeIsReadAndItsStepFillsThePage) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        const auto frames = emu_.Model().ReceivedFrames();
        ASSERT_FALSE(frames.empty());
        // Byte 4 is mode 3 and byte 5 is step 1. The last byte is the low byte of the sum of the
        // seven before it: 250+8+226+167+3+1+85 = 740, and 740 − 512 = 228 = 0xE4.
        EXPECT_EQ(frames.front(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x01, 0x55, 0xE4}));

        platform::Dialog& p = Page();
        EXPECT_EQ(p.Item(kModeList).GetCurSel(), 2);
        // Byte 43 of the record (5) is the total. The total list is indexed from total − 1, which
        // gives 4, and the step list holds one entry per step.
        EXPECT_EQ(p.Item(kTotalSteps).GetCurSel(), 4);
        EXPECT_EQ(p.Item(kStepList).GetCount(), 5);
        EXPECT_EQ(p.Item(kStepList).GetCurSel(), 0);
        // Lamp 1 at 16; lamp 4 not controlled; lamps 7..12 never shown.
        EXPECT_EQ(p.Item(kLamp1Slider).GetPos(), 84);
        // Level sliders run opposite to the level: position = 100 − level. So lamp 1's 16 shows at
        // 84, while its value list reads "16".
        EXPECT_EQ(p.Item(kLamp1OnOff).GetCurSel(), 0);
        EXPECT_EQ(p.Item(kLamp1Value).GetLBText(p.Item(kLamp1Value).GetCurSel()), "16");
        // On/off entry 1 marks lamp 4 as not controlled. Its slider is parked at 100 and disabled,
        // while the controlled lamp 3 stays enabled.
        EXPECT_EQ(p.Item(kLamp4OnOff).GetCurSel(), 1);
        EXPECT_EQ(p.Item(kLamp4Slider).GetPos(), 100);
        EXPECT_FALSE(p.Item(kLamp4Slider).IsEnabled());
        EXPECT_TRUE(p.Item(kLamp3Slider).IsEnabled());
        // Lamps 7..12 sit at 100 and disabled, even though their bytes hold 42.
        EXPECT_EQ(p.Item(kLamp7Slider).GetPos(), 100);
        EXPECT_FALSE(p.Item(kLamp7Slider).IsEnabled());
        // LED2 green's byte 22 (0x32 = 50) gives position 100 − 50 = 50.
        EXPECT_EQ(p.Item(kLed2GreenSlider).GetPos(), 50);
        EXPECT_FALSE(p.Item(kLed4GreenSlider).IsEnabled());
        // Full colour: mode 0x0F is position 16, its list "0F".
        EXPECT_EQ(p.Item(kModeSlider).GetPos(), 16);
        EXPECT_EQ(p.Item(kModeListFc).GetLBText(p.Item(kModeListFc).GetCurSel()), "0F");
        // Speed (byte 36) and brightness (byte 37) use the byte itself as both slider position and
        // list index, unlike the inverted levels.
        EXPECT_EQ(p.Item(kSpeedSlider).GetPos(), 0x80);
        EXPECT_EQ(p.Item(kSpeedList).GetCurSel(), 0x80);
        EXPECT_EQ(p.Item(kBrightnessSlider).GetPos(), 0x40);
        EXPECT_EQ(p.Item(kBrightnessList).GetCurSel(), 0x40);
        // Step 1: the execution mode shows and can be edited.
        EXPECT_EQ(p.Item(kDoubleStep).GetCheck(), 1);
        // Byte 38 holds 2, shown as 双步. The edit test below writes 1 for 单步 and 0 for 全部.
        EXPECT_EQ(p.Item(kSingleStep).GetCheck(), 0);
        EXPECT_EQ(p.Item(kAll).GetCheck(), 0);
        EXPECT_TRUE(p.Item(kSingleStep).IsEnabled());
        // Bytes 39 and 40 hold the duration, high byte first: 0x07 × 256 + 0xD0 = 1792 + 208 =
        // 2000.
        EXPECT_EQ(p.Item(kDurationSlider).GetPos(), 2000);
        EXPECT_EQ(p.Item(kDurationEdit).GetText(), "2000");
        EXPECT_TRUE(std::equal(kMode3Step1.begin(), kMode3Step1.end(), g_EffectStepFrame));
    });
}

TEST_F(SoundPageTest, ReleasingALevelSliderWritesTheWholeRecordWithOnlyItsLevelChanged) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        // Against kMode3Step1, the expected write changes byte 0 from 0xFD to 0xFA and byte 2 from
        // 0xE2 to 0xE1. Byte 22 goes from 0x32 to 0x3A (58), and byte 43 goes from 0x05 to 0xFF.
        // The sum byte follows: −3 −1 +8 +250 = 254, or −2 mod 256, so 0x22 becomes 0x20.
        pt::DragSlider(Page(), kLed2GreenSlider, 41);
        // Position 41 is level 59, sent even.
        EXPECT_EQ(NextWrite(),
                  (Bytes{0xFA, 0x30, 0xE1, 0xA7, 0x03, 0x01, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
                         0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x3A, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
                         0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0xFF, 0x03, 0x33, 0x44, 0x20}));
        // The value list shows the level that was written (58), not 100 − 41.
        EXPECT_EQ(Page().Item(kLed2GreenValue).GetLBText(Page().Item(kLed2GreenValue).GetCurSel()), "58");
    });
}

TEST_F(SoundPageTest, EachEditWritesItsBytesAndOnlyTheTotalKeepsByte43) {
    // act makes one control change, and changes lists the bytes it must alter in the previous
    // write. total is what byte 43 must carry: 0xFF unless the edit is the total itself.
    struct Edit {
        const char* name;
        std::function<void(platform::Dialog&)> act;
        std::vector<std::pair<int, int>> changes;
        int total = 0xFF;
    };
    // Order matters because each write is checked against the one before it. Total entry 9 writes
    // 10. Value entry 25 writes 50 into byte 22 even while that byte is 0xAC, and 开 then writes 0
    // there. Full-colour list entry 0 is 不控, entry 1 is 00 and entry 256 is FF.
    const Edit edits[] = {
        {"total-steps entry 9", [](platform::Dialog& p) { pt::ChooseItem(p, kTotalSteps, 9); }, {}, 10},
        {"radio 单步", [](platform::Dialog& p) { pt::Click(p, kSingleStep); }, {{38, 1}}},
        {"radio 全部", [](platform::Dialog& p) { pt::Click(p, kAll); }, {{38, 0}}},
        {"不控 for LED2 green", [](platform::Dialog& p) { pt::ChooseItem(p, kLed2GreenOnOff, 1); }, {{22, 0xAC}}},
        {"value entry 25 while 不控", [](platform::Dialog& p) { pt::ChooseItem(p, kLed2GreenValue, 25); }, {{22, 50}}},
        {"开 again", [](platform::Dialog& p) { pt::ChooseItem(p, kLed2GreenOnOff, 0); }, {{22, 0}}},
        {"value entry 50", [](platform::Dialog& p) { pt::ChooseItem(p, kLamp1Value, 50); }, {{6, 100}}},
        {"full colour 不控", [](platform::Dialog& p) { pt::ChooseItem(p, kModeListFc, 0); }, {{33, 0xAC}, {35, 0xFF}}},
        {"full colour 00", [](platform::Dialog& p) { pt::ChooseItem(p, kModeListFc, 1); }, {{33, 1}, {35, 0x00}}},
        {"full colour FF", [](platform::Dialog& p) { pt::ChooseItem(p, kModeListFc, 256); }, {{33, 1}, {35, 0xFF}}},
        {"speed list", [](platform::Dialog& p) { pt::ChooseItem(p, kSpeedList, 0x21); }, {{36, 0x21}}},
        {"brightness list", [](platform::Dialog& p) { pt::ChooseItem(p, kBrightnessList, 200); }, {{37, 200}}},
    };
    Run([&](platform::Dialog&) {
        ShowMode3();
        Bytes last = kMode3Step1;
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.name);
            e.act(Page());
            // The expected frame is built from the previous write. A byte changed by one edit and
            // left alone by the next must therefore stay changed.
            const Bytes want = StepWrite(last, e.changes, e.total);
            const Bytes got = NextWrite();
            EXPECT_EQ(got, want);
            // Chaining from what was actually sent means one wrong write fails only its own case,
            // not every later one.
            last = got;
        }
        // A dragged slider writes the position it was let go at.
        pt::DragSlider(Page(), kBrightnessSlider, 100);
        Bytes got = NextWrite();
        // Byte 37 is read back from the slider's final position, so the check does not depend on
        // where the drag settles.
        EXPECT_EQ(got, StepWrite(last, {{37, Page().Item(kBrightnessSlider).GetPos()}}));
        last = got;
        pt::DragSlider(Page(), kDurationSlider, 3000);
        // The duration goes out high byte first. For example, 3000 would be 11 × 256 + 184.
        const int ms = Page().Item(kDurationSlider).GetPos();
        EXPECT_GT(ms, 2000);
        EXPECT_EQ(NextWrite(), StepWrite(last, {{39, ms / 256}, {40, ms % 256}}));
        EXPECT_EQ(Page().Item(kDurationEdit).GetText(), std::to_string(ms));
        // "不控" disabled the slider, "开" enabled it again.
        EXPECT_TRUE(Page().Item(kLed2GreenSlider).IsEnabled());
        // 全部 was the last radio edit, so 单步 and 双步 are both unchecked.
        EXPECT_EQ(Page().Item(kSingleStep).GetCheck() + Page().Item(kDoubleStep).GetCheck(), 0);
        EXPECT_EQ(Page().Item(kAll).GetCheck(), 1);
    });
}

TEST_F(SoundPageTest, DurationTypedIntoTheBoxWithEnter) {
    // written is the duration expected in bytes 39 and 40, and shown is what the box must hold
    // afterwards.
    struct Case {
        const char* text;
        std::vector<std::string> boxes;
        int written;  // -1: nothing sent
        const char* shown;
    };
    // "6000" is clamped to 5000 with a warning, and an empty box counts as 0. "12a" is refused
    // with ERROR!, stays in the box and is not sent.
    const Case cases[] = {
        {"6000", {"输入错误,输入范围为(0-5000)"}, 5000, "5000"},
        {"", {}, 0, "0"},
        {"1234", {}, 1234, "1234"},
        {"12a", {"ERROR!"}, -1, "12a"},
    };
    Run([&](platform::Dialog&) {
        ShowMode3();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // A fresh recorder per case means Texts() holds only this case's boxes.
            testsupport::MessageBoxRecorder boxes;
            link_test::SetPending(PENDING_IDLE);  // a code the worker would act on could race the key
            pt::TypeText(Page(), kDurationEdit, c.text);
            pt::PressKey(Page(), kDurationEdit, platform::VK_RETURN);
            EXPECT_EQ(boxes.Texts(), c.boxes);
            // Only the clamped case both shows a box and writes, and its box must carry the
            // warning title.
            if (!c.boxes.empty() && c.written == 5000) {
                EXPECT_EQ(boxes.Records()[0].title, "警告");
            }
            EXPECT_EQ(PendingCode(), 300);
            EXPECT_EQ(Page().Item(kDurationEdit).GetText(), c.shown);
            if (c.written < 0) {
                ExpectNothingSent();
                continue;
            }
            const Bytes w = NextWrite();
            ASSERT_EQ(w.size(), 48u);
            EXPECT_EQ(w[39] * 256 + w[40], c.written);
            // A duration edit does not carry the total, so byte 43 goes out as 0xFF.
            EXPECT_EQ(w[43], 0xFF);
            EXPECT_EQ(Page().Item(kDurationSlider).GetPos(), c.written);
            // The accepted value must also reach the slider and g_SoundDuration, not only the
            // frame.
            EXPECT_EQ(g_SoundDuration, c.written);
        }
        // Enter anywhere else does nothing at all; the page stays.
        pt::PressKey(Page(), kStepList, platform::VK_RETURN);
        // Enter on a control other than the duration box sends nothing, and it must not close the
        // main window.
        ExpectNothingSent();
        EXPECT_TRUE(g_MainDlg.IsOpen());
    });
}

TEST_F(SoundPageTest, TestAndMovingHeadButtons) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        emu_.Model().ClearReceived();
        // The test button sends command 0xE0 for mode 3, step 1. Its sum is 738 − 512 = 226 =
        // 0xE2.
        pt::Click(Page(), kTest);
        ASSERT_TRUE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); })) << "nothing sent";
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xE0, 0xA7, 0x03, 0x01, 0x55, 0xE2}));

        // On the serial link the receive worker asks once the line is quiet;
        // the dialog opens at once.
        bool opened = false;
        // The emulator is silenced before the click, so opening the dialog cannot depend on any
        // answer.
        emu_.Model().SetSilent(true);
        emu_.Model().ClearReceived();
        pt::WhenModal([&](platform::Dialog& d) {
            // This is set inside the modal callback, so checking it right after Click shows that
            // the dialog opened during the click.
            opened = &d == &g_Dialog9;
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(Page(), kEffectLight);
        EXPECT_TRUE(opened);
        ASSERT_TRUE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); })) << "nothing sent";
        // Command 0xF5 carries 0x01 in byte 6 where reads carry 0x55. Its sum is 675 − 512 = 163 =
        // 0xA3.
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xF5, 0xA7, 0x03, 0x01, 0x01, 0xA3}));
    });
}

TEST_F(SoundPageTest, WithoutAnAnswerToTheModeReadTheWatchdogDisablesThePage) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        emu_.Model().SetSilent(true);
        emu_.Model().ClearReceived();
        testsupport::MessageBoxRecorder boxes;
        // List index 4 is mode 5. Byte 4 becomes 0x05, and the sum rises by 2, from 0xE4 to 0xE6.
        pt::ChooseItem(Page(), kModeList, 4);
        ASSERT_TRUE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); })) << "nothing sent";
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x05, 0x01, 0x55, 0xE6}));
        // Pump retries until every listed control reports disabled, which happens only once the
        // unanswered read times out.
        EXPECT_TRUE(Pump([] {
            for (int id : {kModeList, kStepList, kTotalSteps, kLed2GreenSlider, kLamp1Slider, kDurationEdit, kTest})
                if (Page().Item(id).IsEnabled()) return false;
            return true;
        })) << "the page stayed enabled";
        // The user is told, and mode 3's values are not passed off as mode 5's.
        ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "not told";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
        // After the time-out every list has no selection and the duration box is empty, so nothing
        // of mode 3 is left on the page.
        for (int id : {kStepList, kLamp1Value, kLamp1OnOff, kLed2GreenValue, kModeListFc, kSpeedList, kBrightnessList})
            EXPECT_EQ(Page().Item(id).GetCurSel(), -1) << id;
        EXPECT_EQ(Page().Item(kDurationEdit).GetText(), "");
        EXPECT_EQ(Page().Item(kDoubleStep).GetCheck(), 0);
        // Moving the slider by code must not refill the cleared value list.
        Page().Item(kLamp1Slider).SetPos(50);
        EXPECT_EQ(Page().Item(kLamp1Value).GetCurSel(), -1);
        // The next answer brings the page back.
        emu_.Model().SetSilent(false);
        // Choosing a step sends a read that the emulator now answers, and that answer must
        // re-enable the page.
        pt::ChooseItem(Page(), kStepList, 0);
        EXPECT_TRUE(Pump([] { return Page().Item(kModeList).IsEnabled() && Page().Item(kTotalSteps).IsEnabled(); }))
            << "the page not back";
        EXPECT_TRUE(Pump([] { return Page().Item(kDurationEdit).GetText() != ""; })) << "no duration shown";
        EXPECT_NE(Page().Item(kLamp1Value).GetCurSel(), -1);
    });
}

TEST_F(SoundPageTest, StepSelectionReadsWithoutArmingTheWatchdog) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        emu_.Model().SetSilent(true);
        emu_.Model().ClearReceived();
        // List index 3 is step 4, carried in byte 5. The sum rises by 3, from 0xE4 to 0xE7.
        pt::ChooseItem(Page(), kStepList, 3);
        ASSERT_TRUE(Pump([&] { return !emu_.Model().ReceivedFrames().empty(); })) << "nothing sent";
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x04, 0x55, 0xE7}));
        // Well past the worker passes after which an unanswered query gives
        // up; the worker hands a give-up over and waits, so it is done here.
        const int passes = g_RxLoopCount.load();
        // More than 40 further worker passes, with the mode list still enabled, show that no
        // time-out was armed for the step read. A rising count also shows the worker did not
        // stall.
        EXPECT_TRUE(Pump([&] { return g_RxLoopCount.load() - passes > 40; })) << "the receive worker stopped";
        EXPECT_TRUE(Page().Item(kModeList).IsEnabled());
    });
}

TEST_F(SoundPageTest, StepAnswers) {
    struct Case {
        const char* name;
        Bytes answer;
        std::function<void(platform::Dialog&)> expect;
    };
    // "no total" (byte 43 = 0xFF) selects total entry 19, and step 4 selects entry 3. The 6000
    // duration is clamped to 5000. A byte-33 value of 0x05, which is neither on nor off, leaves
    // the full-colour slider at 16. Execution mode 7 leaves 双步 checked.
    const Case cases[] = {
        {"no total", Answer({{5, 4}, {43, 0xFF}}),
         [](platform::Dialog& p) {
             EXPECT_EQ(p.Item(kTotalSteps).GetCurSel(), 19);
             EXPECT_EQ(p.Item(kStepList).GetCurSel(), 3);
             // Not step 1: the execution mode is edited at step 1 only.
             EXPECT_FALSE(p.Item(kSingleStep).IsEnabled());
             EXPECT_FALSE(p.Item(kDoubleStep).IsEnabled());
         }},
        {"duration above the range", Answer({{39, 0x17}, {40, 0x70}}),
         [](platform::Dialog& p) {
             EXPECT_EQ(p.Item(kDurationSlider).GetPos(), 5000);
             EXPECT_EQ(p.Item(kDurationEdit).GetText(), "5000");
         }},
        {"full colour neither on nor off", Answer({{33, 0x05}, {35, 0x40}}),
         [](platform::Dialog& p) { EXPECT_EQ(p.Item(kModeSlider).GetPos(), 16); }},
        {"unknown execution mode", Answer({{38, 7}}),
         [](platform::Dialog& p) { EXPECT_EQ(p.Item(kDoubleStep).GetCheck(), 1); }},
    };
    Run([&](platform::Dialog&) {
        ShowMode3();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            emu_.Model().ClearReceived();
            // Each answer is registered as one the page asked for, then parsed before the checks.
            // The stored record must then equal it byte for byte.
            testsupport::AskedFor(c.answer);
            InjectParsed(c.answer);
            EXPECT_TRUE(std::equal(c.answer.begin(), c.answer.end(), g_EffectStepFrame));
            c.expect(Page());
        }
    });
}

TEST_F(SoundPageTest, AStepBeyondTheTotalAsksForStepOne) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        emu_.Model().ClearReceived();
        const int before = g_RxFrameCount.load();
        // Step 7 with a total of 5 is beyond the total. The page must ask for step 1 of the same
        // mode, which gives the same frame as the first read.
        testsupport::AskedFor(Answer({{5, 7}, {43, 5}}));
        emu_.Inject(Answer({{5, 7}, {43, 5}}));
        // The answer and then the answer to its own request.
        ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() >= before + 2; })) << "not parsed";
        ASSERT_FALSE(emu_.Model().ReceivedFrames().empty());
        EXPECT_EQ(emu_.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x01, 0x55, 0xE4}));
        EXPECT_EQ(g_EffectStepFrame[5], 1);
        EXPECT_EQ(Page().Item(kStepList).GetCurSel(), 0);

        // A total of 0 puts step 1 itself beyond it: not asked again and again.
        emu_.Model().ClearReceived();
        // With a total of 0 the step list is empty. The page must not keep asking for step 1,
        // which ExpectNothingSent below confirms.
        testsupport::AskedFor(Answer({{43, 0}}));
        InjectParsed(Answer({{43, 0}}));
        EXPECT_EQ(g_EffectStepFrame[43], 0);
        EXPECT_EQ(Page().Item(kStepList).GetCount(), 0);
        ExpectNothingSent();
    });
}

TEST_F(SoundPageTest, ABadSumIsDroppedWithTheMessage) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        testsupport::MessageBoxRecorder boxes;
        // Byte 6 = 0 and byte 33 = 0xAC would show on the page if the answer were applied. The
        // unchanged record and the slider at 84 show that it was dropped.
        Bytes bad = Answer({{6, 0}, {33, 0xAC}});
        // XOR with a non-zero value always changes byte 47, so the sum check fails.
        bad[47] ^= 0x5A;
        emu_.Inject(bad);
        ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "not told";
        EXPECT_EQ(boxes.Texts()[0], "数据未接收完全，请重新发送！");
        EXPECT_TRUE(std::equal(kMode3Step1.begin(), kMode3Step1.end(), g_EffectStepFrame));
        EXPECT_EQ(Page().Item(kLamp1Slider).GetPos(), 84);
    });
}

TEST_F(SoundPageTest, CheerAndBooAnswersFillTheirDialogAfterAPauseAndLeaveThePage) {
    // The boo answer has mode 8 in byte 4, step 2, lamp 1 at 0x14 = 20, a total of 6, a loop count
    // of 4 in byte 44, and a duration of 0x03 × 256 + 0xE8 = 1000.
    const Bytes boo = Answer({{4, 8}, {5, 2}, {6, 0x14}, {43, 6}, {44, 4}, {39, 0x03}, {40, 0xE8}});
    Run([&](platform::Dialog&) {
        ShowMode3();
        pt::WhenModal([&](platform::Dialog& d) {
            ASSERT_EQ(&d, &g_Dialog10);
            const std::uint32_t start = Driven().Now();
            testsupport::AskedFor(boo);
            emu_.Inject(boo);
            ASSERT_TRUE(Pump([&] { return d.Item(kModeList).GetCurSel() == 1; })) << "the dialog not filled";
            const std::uint32_t waited = Driven().Now() - start;
            // On the driven clock the dialog is filled only after at least 300 has passed since
            // the answer was injected.
            EXPECT_GE(waited, 300u);
            EXPECT_EQ(d.Item(kModeList).GetLBText(1), "倒彩");
            EXPECT_EQ(d.Item(kTotalSteps).GetCurSel(), 5);
            EXPECT_EQ(d.Item(kStepList).GetCount(), 6);
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 1);
            EXPECT_EQ(d.Item(1387).GetCurSel(), 3);  // loop count 4
            // Lamp 1's level of 20 gives position 100 − 20 = 80.
            EXPECT_EQ(d.Item(kLamp1Slider).GetPos(), 80);
            EXPECT_EQ(d.Item(1098).GetPos(), 1000);  // its own duration slider and box
            EXPECT_EQ(d.Item(1807).GetText(), "1000");
            EXPECT_TRUE(Pump([&] { return g_EffectStepFrame[4] == 8; })) << "the boo record not kept";
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_Dialog10.DoModal();
        // The page still shows mode 3, and does not write into the boo record.
        EXPECT_EQ(Page().Item(kModeList).GetCurSel(), 2);
        EXPECT_EQ(Page().Item(kLamp1Slider).GetPos(), 84);
        // Now that the boo record is kept, dragging the page's slider must send nothing, and
        // store_ must have received no write.
        pt::DragSlider(Page(), kLamp1Slider, 30);
        ExpectNothingSent();
        EXPECT_TRUE(store_.Writes().empty());
    });
}

// The model's rule comes before the sum test: an answer with a bad sum still
// brings back a page that a time-out disabled, and changes nothing else.
TEST_F(SoundPageTest, ABadSumStillAppliesTheModelRule) {
    Run([&](platform::Dialog&) {
        ShowMode3();
        // The page is disabled first, so that the answer's effect of re-enabling it can be seen.
        g_LightFunction.DisableLightControls();
        ASSERT_FALSE(Page().Item(kModeList).IsEnabled());
        testsupport::MessageBoxRecorder boxes;
        Bytes bad = Answer({{6, 0}});
        bad[47] ^= 0x5A;
        emu_.Inject(bad);
        ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "not told";
        EXPECT_EQ(boxes.Texts()[0], "数据未接收完全，请重新发送！");
        // Even with a bad sum the page is enabled again, while the record below stays as it was.
        EXPECT_TRUE(Page().Item(kModeList).IsEnabled());
        EXPECT_TRUE(Page().Item(kLed2GreenSlider).IsEnabled());
        EXPECT_TRUE(std::equal(kMode3Step1.begin(), kMode3Step1.end(), g_EffectStepFrame));
    });
}
