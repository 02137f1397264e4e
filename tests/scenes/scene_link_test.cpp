// The scene page and the scene editor end to end: the real main window, the
// real serial receive worker and the emulator's scene memory behind a pty.
#include "link/frame_buffers.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/moving_head_store.h"

namespace {

using namespace scenetest;

// Scene page.
constexpr int kScene3Button = 1006, kScene26Button = 1036, kProgramMode = 1008, kTestMode = 1009;
constexpr int kBrightnessUp = 1251, kLevelText = 1256, kCurrentSceneText = 1442, kDimming = 1254;
// Scene editor.
constexpr int kLamp1Switch = 1324, kLamp2Switch = 1325, kLamp3Switch = 1326, kLamp7Switch = 1008;
constexpr int kLamp1Slider = 1348, kLamp2Slider = 1068, kLamp7Slider = 1076, kLed1RedSlider = 1351;
constexpr int kLamp1Level = 1632, kGlobalSlider = 1364, kGlobalList = 1654;
constexpr int kSwitchFixed = 1421, kBrightnessInherit = 1424;
constexpr int kEffectLightList = 1706, kGradientModeList = 1322, kFullColourModeList = 1658;

TEST_F(SceneLinkTest, ProgrammingScene3ReadsShowsHoldsAndWritesLamp1) {
    // The effects answer waits for the test, so the state between the two
    // records can be seen.
    emu_.Model().SetHandler(0xCA, [](const Bytes&) { return std::vector<Bytes>{}; });
    Run([&] {
        pt::WhenModal([&](platform::Dialog& ed) {
            EXPECT_EQ(ed.GetWindowText(), "场景3  编程");
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xCA}).empty(); }));
            EXPECT_EQ(FramesStartingWith({0xFA, 0x08, 0xC1}),
                      (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x00, 0x00, 0x6D}}));
            EXPECT_EQ(FramesStartingWith({0xFA, 0x08, 0xCA}),
                      (std::vector<Bytes>{{0xFA, 0x08, 0xCA, 0xA7, 0x03, 0x00, 0x00, 0x76}}));
            ASSERT_TRUE(Pump([&] { return ed.Item(kGlobalSlider).GetPos() == 64; }));
            // The emulator's switches 12, 10, 11 .. and levels 25, 32 .. (LED1 red 8).
            EXPECT_EQ(ed.Item(kLamp1Switch).GetCurSel(), 2);
            EXPECT_EQ(ed.Item(kLamp2Switch).GetCurSel(), 0);
            EXPECT_EQ(ed.Item(kLamp3Switch).GetCurSel(), 1);
            EXPECT_EQ(ed.Item(kLamp1Slider).GetPos(), 75);
            EXPECT_EQ(ed.Item(kLamp2Slider).GetPos(), 68);
            EXPECT_EQ(ed.Item(kLed1RedSlider).GetPos(), 92);
            EXPECT_EQ(ed.Item(kLamp7Slider).GetPos(), 0);
            EXPECT_EQ(ed.Item(kLamp1Level).GetLBText(ed.Item(kLamp1Level).GetCurSel()), "24");
            EXPECT_EQ(ed.Item(kGlobalList).GetCurSel(), 32);
            EXPECT_EQ(ed.Item(kSwitchFixed).GetCheck(), 1);
            EXPECT_EQ(ed.Item(kBrightnessInherit).GetCheck(), 1);
            // Only the scene record is in: nothing can be edited yet.
            for (int id : {kLamp1Switch, kLamp1Slider, kLamp1Level, kGlobalSlider, kSwitchFixed})
                EXPECT_FALSE(ed.Item(id).IsEnabled()) << id;

            emu_.Inject(Sealed([&] {
                Bytes e = store_.Effects(3);
                e[0] = 0xFD, e[1] = 0x14, e[2] = 0xCA, e[3] = 0xA7;
                return e;
            }()));
            ASSERT_TRUE(Pump([&] { return ed.Item(kLamp1Slider).IsEnabled(); }));
            EXPECT_EQ(ed.Item(kEffectLightList).GetCurSel(), 3);
            EXPECT_EQ(ed.Item(kGradientModeList).GetCurSel(), 11);
            EXPECT_EQ(ed.Item(kFullColourModeList).GetCurSel(), 0x21);
            // The model's layout comes through the hold: twelve switch lists,
            // six dimmers.
            EXPECT_TRUE(ed.Item(kLamp7Switch).IsEnabled());
            EXPECT_FALSE(ed.Item(kLamp7Slider).IsEnabled());

            const Bytes before = store_.Scene(3);
            emu_.Model().ClearReceived();
            pt::DragSlider(ed, kLamp1Slider, 63);
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x40, 0xC2}).empty(); }));
            const auto writes = FramesStartingWith({0xFA, 0x40, 0xC2});
            ASSERT_EQ(writes.size(), 1u);
            Bytes expected = before;
            expected[0] = 0xFA, expected[1] = 0x40, expected[2] = 0xC2, expected[3] = 0xA7;
            expected[32] = 36;
            EXPECT_EQ(writes[0], Sealed(expected));
            ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kScene3Button);
    });
}

TEST_F(SceneLinkTest, TestModePlaysAndShowsTheEcho) {
    Run([&] {
        pt::Click(g_Dialog1, kTestMode);
        EXPECT_FALSE(g_Dialog1.Item(kDimming).IsEnabled());
        EXPECT_TRUE(g_Dialog1.Item(kBrightnessUp).IsVisible());
        pt::Click(g_Dialog1, kScene3Button);
        ASSERT_TRUE(Pump([&] { return g_Dialog1.Item(kCurrentSceneText).GetText() == "当前场景：3"; }));
        EXPECT_EQ(FramesStartingWith({0xFB}), (std::vector<Bytes>{{0xFB, 0x03, 0xC0}}));
        EXPECT_EQ(g_Dialog1.Item(kLevelText).GetText(), "50");
        EXPECT_EQ(g_SceneTestFrame[1], 3);
        EXPECT_EQ(PendingCode(), PENDING_IDLE);

        // Reports of the controller: scene 23 at level 5, then scene code
        // B9, which names the scene the tool last played.
        emu_.Inject({0xFC, 0xB7, 0x00, 0x00, 0xB9, 0x05, 0x00, 0x00});
        ASSERT_TRUE(Pump([&] { return g_Dialog1.Item(kCurrentSceneText).GetText() == "当前场景：23"; }));
        EXPECT_EQ(g_Dialog1.Item(kLevelText).GetText(), "5");
        emu_.Inject({0xFC, 0xB9, 0x00, 0x00, 0xB9, 0x07, 0x00, 0x00});
        ASSERT_TRUE(Pump([&] { return g_Dialog1.Item(kCurrentSceneText).GetText() == "当前场景：3"; }));
        EXPECT_EQ(g_Dialog1.Item(kLevelText).GetText(), "7");

        // Scene 26 leaves no pending code behind its play.
        pt::Click(g_Dialog1, kScene26Button);
        EXPECT_EQ(PendingCode(), PENDING_NONE);
        // The dimming button does nothing in this mode, even enabled.
        g_Dialog1.Item(kDimming).Enable(true);
        pt::Click(g_Dialog1, kDimming);
        EXPECT_FALSE(g_Dialog5.IsOpen());
        pt::Click(g_Dialog1, kProgramMode);
        EXPECT_TRUE(g_Dialog1.Item(kDimming).IsEnabled());
        EXPECT_FALSE(g_Dialog1.Item(kBrightnessUp).IsVisible());
    });
}

TEST_F(SceneLinkTest, HeldBrightnessButtonStepsOnTheTimerAndOnceOnRelease) {
    struct Case { const char* name; unsigned heldMs; std::size_t steps; };
    for (const Case& c : {Case{"click", 150, 1}, Case{"just over a second", 1050, 6}}) {
        SCOPED_TRACE(c.name);
        emu_.Model().ClearReceived();
        Run([&] {
            pt::Click(g_Dialog1, kTestMode);
            pt::MouseDown(g_Dialog1, kBrightnessUp, platform::MK_LBUTTON);
            // The hold timer fires on this thread as the clock passes it.
            Driven().RunFor(c.heldMs);
            pt::MouseUp(g_Dialog1, kBrightnessUp);
            // Every step went out before the marker that follows it.
            const BYTE marker[1] = {0xEE};
            g_ComLink.Send(marker, 1);
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xEE}).empty(); }));
            EXPECT_EQ(FramesStartingWith({0xFB}), std::vector<Bytes>(c.steps, Bytes{0xFB, 0x19, 0xB1}));
            // Brightness steps leave the last scene played alone.
            EXPECT_EQ(g_SceneTestFrame[1], 7);
            pt::Click(g_Dialog1, kProgramMode);
        });
    }
}

TEST_F(SceneLinkTest, DimmingButtonLeavesTheRecord25ReadAndOpensTheDimmingDialog) {
    emu_.Model().SetSilent(true);
    Run([&] {
        bool opened = false;
        pt::WhenModal([&](platform::Dialog& d) {
            opened = true;
            EXPECT_EQ(&d, &g_Dialog5);
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kDimming);
        EXPECT_TRUE(opened);
        EXPECT_EQ(PendingCode(), PENDING_READ_SCENE + 25);
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1}).empty(); }));
        EXPECT_EQ(FramesStartingWith({0xFA, 0x08, 0xC1}),
                  (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x00, 0x00, 0x83}}));
    });
}

// Records that never come: after the watchdog the editor says so, shows no
// made-up values, stays closable, and opening it again asks again.
TEST_F(SceneLinkTest, EditorRecordsThatNeverComeAreReportedAndShownBlank) {
    emu_.Model().SetHandler(0xCA, [](const Bytes&) { return std::vector<Bytes>{}; });
    testsupport::MessageBoxRecorder boxes;
    auto open = [&](const std::function<void(platform::Dialog&)>& fn) {
        pt::WhenModal([&](platform::Dialog& ed) {
            fn(ed);
            pt::PressKey(ed, 0, platform::VK_ESCAPE);
            EXPECT_TRUE(pt::EndRequested(ed));
        });
        pt::Click(g_Dialog1, kScene3Button);
    };
    Run([&] {
        // The scene record comes, its effects never do.
        open([&](platform::Dialog& ed) {
            const std::uint32_t opened = Driven().Now();
            ASSERT_TRUE(Pump([&] { return ed.Item(kGlobalSlider).GetPos() == 64; }));
            EXPECT_EQ(ed.Item(kGradientModeList).GetCurSel(), 0);
            EXPECT_EQ(boxes.Count(), 0u);
            ASSERT_TRUE(Pump(testsupport::LineSettled())) << "the scene record's parse never ended";
            // Told after the record watchdog's period, not before.
            Driven().AdvanceTo(opened + kWatchdogPeriodMs - 100);
            EXPECT_EQ(boxes.Count(), 0u) << "told before the watchdog's period";
            ASSERT_TRUE(Pump([&] { return boxes.Count() == 1; }, 200)) << "never told";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            for (int id : {kEffectLightList, kGradientModeList, kFullColourModeList})
                EXPECT_EQ(ed.Item(id).GetCurSel(), -1) << id;
            // What the scene record brought stays.
            EXPECT_EQ(ed.Item(kLamp1Switch).GetCurSel(), 2);
            EXPECT_EQ(ed.Item(kGlobalList).GetCurSel(), 32);
            EXPECT_FALSE(ed.Item(kLamp1Slider).IsEnabled());
        });
        // Nothing comes: no lamp is shown "开" at level 0.
        emu_.Model().ClearReceived();
        emu_.Model().SetSilent(true);
        open([&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1, 0xA7, 0x03}).empty(); }));
            ASSERT_TRUE(Pump([&] { return boxes.Count() == 2; }, kWatchdogPeriodMs + 100)) << "never told";
            for (int id : {kLamp1Switch, kLamp2Switch, kLamp1Level, kGlobalList, kEffectLightList})
                EXPECT_EQ(ed.Item(id).GetCurSel(), -1) << id;
            EXPECT_EQ(ed.Item(kSwitchFixed).GetCheck(), 0);
            // A repaint puts no level back.
            ed.Item(kLamp1Slider).SetPos(100);
            EXPECT_EQ(ed.Item(kLamp1Level).GetCurSel(), -1);
        });
    });
}

// The watchdog does not report over the moving-head dialog opened from the
// editor: it tells once that dialog is closed.
TEST_F(SceneLinkTest, TheEditorsWatchdogWaitsForTheMovingHeadDialogToClose) {
    emu_.Model().SetHandler(0xCA, [](const Bytes&) { return std::vector<Bytes>{}; });
    // The moving-head dialog gets its own page: only the editor's record is missing.
    testsupport::MovingHeadStore heads{emu_.Model()};
    testsupport::MessageBoxRecorder boxes;
    Run([&] {
        pt::WhenModal([&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return ed.Item(kGlobalSlider).GetPos() == 64; }));
            ed.Item(kEffectLightList).SetCurSel(3);
            bool opened = false;
            pt::WhenModal([&](platform::Dialog& mh) {
                opened = &mh == &g_Dialog8;
                EXPECT_TRUE(Pump([] { return PendingCode() == PENDING_IDLE; }));
                // Past the watchdog's period: its timer fires on this thread.
                Driven().RunFor(kWatchdogPeriodMs + 1000);
                EXPECT_EQ(boxes.Count(), 0u) << "reported over the moving-head dialog";
                mh.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            g_Dialog6.OnBnClickedEffectLightScenes();
            EXPECT_TRUE(opened);
            // The timer's next round tells.
            EXPECT_TRUE(Pump([&] { return boxes.Count() == 1; }, kWatchdogPeriodMs)) << "never told";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            pt::PressKey(ed, 0, platform::VK_ESCAPE);
        });
        pt::Click(g_Dialog1, kScene3Button);
    });
}

}  // namespace
