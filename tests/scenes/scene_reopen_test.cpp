// A reply ends only its own exchange: a record read that a dialog queues
// while the moving-head dialog's last answer is still being parsed goes out,
// over the pty at the line's pace.
#include <atomic>
#include <cstdint>

#include "platform/message_box.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/support/link_settle.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/moving_head_store.h"
#include "link/link_test_hooks.h"

namespace {

using namespace scenetest;
using testsupport::MovingHeadStore;

constexpr int kScene3Button = 1006, kDimming = 1254;
constexpr int kEffectLightList = 1706, kEffectLightScenes = 1531, kGradientTest = 1440;
constexpr int kDimmingLamp4Lower = 1295;

std::size_t Arrived() {
    std::size_t in = 0, out = 0;
    g_ComPort.QueueCounts(&in, &out);
    return in;
}

const Bytes kExit = {0xFA, 0x0A, 0x9F, 0xA7, 0x02, 0x01, 0x01, 0x02, 0x00, 0x50};

class SceneReopenTest : public SceneLinkTest {
protected:
    // What the controller received after the learning exit.
    std::vector<Bytes> FramesAfterTheExit() {
        const std::vector<Bytes> all = emu_.Model().ReceivedFrames();
        const auto exit = std::find(all.begin(), all.end(), kExit);
        return exit == all.end() ? std::vector<Bytes>{} : std::vector<Bytes>(exit + 1, all.end());
    }
    MovingHeadStore heads_{emu_.Model()};
};

TEST_F(SceneReopenTest, ADialogOpenedWhileTheLearningExitsAnswerIsParsedStillGetsItsRecords) {
    struct Case {
        const char* name;
        int button;
        std::vector<Bytes> reads;  // bytes 5 and 6 as the page read left them
        std::function<bool(platform::Dialog&)> recordsIn;
    };
    const Case cases[] = {
        {"scene 3 again", kScene3Button,
         {{0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x01, 0x01, 0x6F}, {0xFA, 0x08, 0xCA, 0xA7, 0x03, 0x00, 0x00, 0x76}},
         [](platform::Dialog& d) { return d.Item(kGradientTest).IsEnabled(); }},
        {"dimming", kDimming,
         {{0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x01, 0x01, 0x85}, {0xFA, 0x08, 0xC1, 0xA7, 0x1A, 0x01, 0x01, 0x86}},
         [](platform::Dialog& d) { return d.Item(kDimmingLamp4Lower).IsEnabled(); }},
    };
    heads_.PutMode(MovingHeadStore::kScene, 2, 4, 0xC0);  // effect-light mode 3
    Bytes exitAnswer = {0xFD, 0x40, 0x9F, 0xA7, 0x02, 0x01, 0x01};
    exitAnswer.resize(64, 0x00);
    testsupport::SealFrame(exitAnswer);
    // The controller answers the learning exit late; the answer is due at
    // the virtual time the exit came plus kLateMs.
    constexpr std::uint32_t kLateMs = 200;
    std::atomic<std::uint32_t> exitAt{0};
    emu_.Model().SetHandler(0x9F, [this, &exitAt, exitAnswer](const Bytes&) {
        exitAt = platform::virtual_clock::Now();
        emu_.Model().DelayAnswer(long{kLateMs} * 1000);
        return std::vector<Bytes>{exitAnswer};
    });
    testsupport::MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link_test::SetPending(PENDING_IDLE);
        exitAt = 0;
        Run([&] {
            pt::WhenModal([&](platform::Dialog& ed) {
                ASSERT_TRUE(Pump([&] { return ed.Item(kGradientTest).IsEnabled(); }));
                ASSERT_EQ(ed.Item(kEffectLightList).GetCurSel(), 3);
                pt::WhenModal([&](platform::Dialog& mh) {
                    // This opening's page is in: its editor is enabled.
                    ASSERT_TRUE(Pump([&] { return mh.Item(1534).IsEnabled(); }));
                    ASSERT_TRUE(Pump(testsupport::LineSettled()));
                    pt::CloseBox(mh);
                });
                pt::Click(ed, kEffectLightScenes);
                // The learning exit reached the controller; its answer is
                // still to come.
                ASSERT_TRUE(Driven().Settle());
                EXPECT_EQ(FramesStartingWith({0xFA, 0x0A, 0x9F}), std::vector<Bytes>{kExit});
                EXPECT_EQ(PendingCode(), PENDING_NONE);
                pt::PressKey(ed, 0, platform::VK_ESCAPE);
            });
            pt::Click(g_Dialog1, kScene3Button);
            ASSERT_FALSE(HasFatalFailure());

            // The worker's first pass after the answer is in (a 5 ms pause
            // each) finds it and waits 20 ms for the line to go quiet before
            // it parses: 10 ms after the answer is due, it is in whole and
            // the worker is in that wait, past its pass's pending reads.
            const std::uint32_t due = exitAt.load() + kLateMs;
            ASSERT_LT(Driven().Now(), due) << "the editors closed after the answer came";
            const int parsed = g_RxFrameCount.load();
            Driven().AdvanceTo(due + 10);
            ASSERT_GE(Arrived(), 64u) << "the answer never came";
            ASSERT_EQ(g_RxFrameCount.load(), parsed) << "parsed before the opening";

            // The opening queues its read before the answer's parse.
            bool opened = false;
            pt::WhenModal([&](platform::Dialog& d) {
                opened = true;
                EXPECT_TRUE(Pump([&] { return g_RxFrameCount.load() > parsed; })) << "the answer was not parsed";
                EXPECT_TRUE(Pump([&] { return c.recordsIn(d); })) << "the records never came";
                EXPECT_EQ(FramesAfterTheExit(), c.reads);
                EXPECT_EQ(boxes.Count(), 0u);
                d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            pt::Click(g_Dialog1, c.button);
            EXPECT_TRUE(opened);
        });
        emu_.Model().ClearReceived();
    }
}

}  // namespace
