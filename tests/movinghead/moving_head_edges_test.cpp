// The moving-head dialogs at their edges: the answers that position the
// lists, the run-time caps, the copy endings and the sound-control copy
// write-back, fills, step copies and learning, modes 7 and 8, resizing, and
// edits that wait for this opening's page.
#include <string>

#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "sound/cheer_boo_dialog.h"
#include "tests/movinghead/moving_head_fixture.h"
#include "link/link_test_hooks.h"

using namespace mhtest;

namespace {

constexpr int kRunTimeSlider8 = 1803, kRunTimeSlider9 = 1098, kSoundConsole = 1719, kRunState = 1667;
constexpr int kStepLabel = 1662, kSoundStatus = 1810, kSoundLearned = 1717;
constexpr int kRadios[] = {1008, 1009, 1010};

}  // namespace

TEST_F(MovingHeadTest, SceneAnswersCapTheRunTimeAndPositionTheStepList) {
    store_.PutMode(MovingHeadStore::kScene, 0, 12, 0xC0);
    Run([&] {
        InSceneDialog(1, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            // Step 1 of page 2 brings no mode read.
            AnswerAsked([&] { pt::Click(d, 1003); }, PageAnswer(0xF2, 0x00, 1, 2, 0, 0x00, 0x10));
            // Step 12, page 2, run time 12000 (2E E0): capped, and no mode read.
            AnswerAsked([&] { pt::ChooseItem(d, kStepList, 11); }, PageAnswer(0xF2, 0x00, 12, 2, 0, 0x2E, 0xE0));
            EXPECT_EQ(d.Item(kRunTimeSlider8).GetPos(), 10000);
            EXPECT_EQ(d.Item(kRunTimeEdit).GetText(), "10000");
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 11);
            ExpectNothingSent();

            struct Case {
                Bytes answer;
                int count, total, selected, console;
            };
            // With step 12 last shown; each answers a total-steps choice.
            const Case cases[] = {
                {Short({0xFD, 0x08, 0xF3, 0xA7, 0x00, 10, 0xC8, 0x00}), 10, 9, 0, 1},   // 12 beyond 10 steps
                {Short({0xFD, 0x08, 0xF4, 0xA7, 0x00, 12, 0xC4, 0x00}), 12, 11, 11, 1}, // C4 leaves the box
                {Short({0xFD, 0x08, 0xF4, 0xA7, 0x00, 12, 0xC0, 0x00}), 12, 11, 11, 0},
            };
            auto expectShown = [&](const Case& c) {
                EXPECT_EQ(d.Item(kStepList).GetCount(), c.count) << int(c.answer[5]);
                EXPECT_EQ(d.Item(kTotalSteps).GetCurSel(), c.total) << int(c.answer[5]);
                EXPECT_EQ(d.Item(kStepList).GetCurSel(), c.selected) << int(c.answer[5]);
                EXPECT_EQ(d.Item(kConsole).GetCurSel(), c.console) << int(c.answer[5]);
            };
            for (const Case& c : cases) {
                AnswerAsked([&] { pt::ChooseItem(d, kTotalSteps, 0); }, c.answer);
                expectShown(c);
            }
            // Step 8 last shown: 10 steps keep it.
            AnswerAsked([&] { pt::ChooseItem(d, kStepList, 7); }, PageAnswer(0xF2, 0x00, 8, 2, 0, 0x00, 0x10));
            AnswerAsked([&] { pt::ChooseItem(d, kTotalSteps, 0); }, Short({0xFD, 0x08, 0xF3, 0xA7, 0x00, 10, 0xC0, 0x00}));
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 7);
            // No steps.
            const Case none{Short({0xFD, 0x08, 0xF3, 0xA7, 0x00, 0, 0xC0, 0x00}), 0, -1, -1, 0};
            AnswerAsked([&] { pt::ChooseItem(d, kTotalSteps, 3); }, none.answer);
            expectShown(none);
        });
    });
}

TEST_F(MovingHeadTest, SoundAnswersKeepTheRunTimeUncappedAndPositionTheStepList) {
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    g_CommandFrame[4] = 4;
    Run([&] {
        InSoundDialog([&](platform::Dialog& d) {
            WaitOpened(d, 8);
            AnswerAsked([&] { pt::Click(d, 1003); }, PageAnswer(0xF5, 0x04, 1, 2, 0, 0x00, 0x10));
            AnswerAsked([&] { pt::ChooseItem(d, kStepList, 4); }, PageAnswer(0xF5, 0x04, 5, 2, 0, 0x2E, 0xE0));
            EXPECT_EQ(d.Item(kRunTimeSlider9).GetPos(), 10000);
            EXPECT_EQ(d.Item(kRunTimeEdit).GetText(), "12000");
            // A repaint of the slider keeps what the answer showed.
            pt::SaveScreenshot(d, ::testing::TempDir() + "mh_sound.png");
            EXPECT_EQ(d.Item(kRunTimeEdit).GetText(), "12000");
            // The slider moved by the user is mirrored again.
            pt::DragSlider(d, kRunTimeSlider9, 2000);
            const int pos = d.Item(kRunTimeSlider9).GetPos();
            EXPECT_NE(pos, 10000);
            EXPECT_EQ(d.Item(kRunTimeEdit).GetText(), std::to_string(pos));
            EXPECT_EQ(Slice(Next(), 8, 9), (Bytes{static_cast<std::uint8_t>(pos >> 8), static_cast<std::uint8_t>(pos & 0xFF)}));

            // Step index 4 last shown: 5 steps keep it, 4 steps go to step 1.
            AnswerAsked([&] { pt::ChooseItem(d, kTotalSteps, 0); }, Short({0xFD, 0x08, 0xF8, 0xA7, 0x04, 5, 0xC8, 0x00}));
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 4);
            EXPECT_EQ(d.Item(kSoundConsole).GetCurSel(), 1);
            AnswerAsked([&] { pt::ChooseItem(d, kTotalSteps, 1); }, Short({0xFD, 0x08, 0xF9, 0xA7, 0x04, 4, 0xC4, 0x00}));
            EXPECT_EQ(d.Item(kStepList).GetCount(), 4);
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 0);
            EXPECT_EQ(d.Item(kSoundConsole).GetCurSel(), 1);
        });
    });
}

// Each of the controller's ends of a copy to current reads the page shown
// again; the word comes with that answer, and the editor is back.
TEST_F(MovingHeadTest, CopyEndingsAndAStrayCopyWriteAnswer) {
    store_.PutMode(MovingHeadStore::kScene, 0, 12, 0xC0);
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        InSceneDialog(1, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            const Bytes reread{0xFA, 0x08, 0xF2, 0xA7, 0x00, 0x01, 0x01, 0x9D};
            const Bytes ends[] = {Short({0xFD, 0x08, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00}),
                                  Short({0xFD, 0x0A, 0x9B, 0xA7, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
                                  Short({0xFD, 0x0A, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}),
                                  Short({0xFD, 0x0A, 0x9B, 0xA7, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00})};
            for (const Bytes& end : ends) {
                store_.Lose(0x9B);
                pt::Click(d, kCopyToCurrent);
                EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x14, 0x9B}));
                EXPECT_FALSE(d.Item(kSlider1).IsEnabled());
                // Another end than 100 in a short one is none.
                InjectParsed(Short({0xFD, 0x08, 0x9B, 0xA7, 99, 0x00, 0x00, 0x00}));
                ExpectNothingSent();
                boxes.Clear();
                store_.SetAnswering(false);
                InjectParsed(end);
                EXPECT_EQ(Next(), reread) << int(end[1]) << " " << int(end[4]);
                // Nothing is said before the page read again is in.
                Driven().RunFor(200);
                EXPECT_EQ(boxes.Count(), 0u) << int(end[4]);
                EXPECT_TRUE(d.Item(kStatus).IsVisible());
                store_.SetAnswering(true);
                InjectParsed(PageAnswer(0xF2, 0x00, 1, 1, 0, 0x03, 0xE8));
                // Step 1, page 1 brings its mode read, as ever.
                EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x08, 0xF3}));
                ASSERT_TRUE(Until([&] { return boxes.Count() > 0; })) << int(end[4]);
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"复制完成!"});
                EXPECT_FALSE(d.Item(kStatus).IsVisible());
                EXPECT_TRUE(d.Item(kSlider1).IsEnabled());
            }

            // A copy write answer with no copy running: nothing but the pending code.
            link_test::SetCopy(0);
            link_test::SetPending(PENDING_NONE);
            InjectParsed(PageAnswer(0x93, 0x00, 1, 1, 0, 0x03, 0xE8));
            EXPECT_EQ(PendingCode(), 0);
            ExpectNothingSent();
        });
    });
}

TEST_F(MovingHeadTest, SoundStepCopyWritesTheDataToThePageShownAndReadsItAgain) {
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    store_.PutValues(MovingHeadStore::kSound, 4, 2, 1, Values(20));
    store_.PutValues(MovingHeadStore::kSound, 4, 3, 1, Values(90));
    g_CommandFrame[4] = 4;
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        InSoundDialog([&](platform::Dialog& d) {
            WaitOpened(d, 8);
            pt::ChooseItem(d, kStepList, 2);
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF5, 0xA7, 0x04, 0x03, 0x01, 0xA6}));
            ASSERT_TRUE(Until([&] { return d.Item(kEdit1).GetText() == "90" && d.Item(1448).IsEnabled(); }));

            pt::Click(d, 1448);  // previous step, all pages
            EXPECT_EQ(boxes.Texts().at(0), "是否复制上一步骤号到当前步骤号？");
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x14, 0x9B, 0xA7, 0x04, 0x02, 0xFF, 0x01, 0xFF, 0x04, 0x03, 0x01, 0xFF,
                                     0x04, 0x03, 0x01, 0xFF, 0xFF, 0xFF, 0x61}));
            EXPECT_EQ(d.Item(kSoundStatus).GetText(), "正在复制,请稍候……");
            EXPECT_TRUE(d.Item(kSoundStatus).IsVisible());
            // The controller's step data (a 92 frame of step 2) goes back as
            // the page shown: step 3, page 1.
            const Bytes w = Next();
            ASSERT_EQ(w.size(), 64u);
            EXPECT_EQ(Slice(w, 0, 11), (Bytes{0xFA, 0x40, 0x92, 0xA7, 0x04, 0x03, 0x01, 0x00, 0x03, 0xE8, 20, 21}));
            EXPECT_EQ(Slice(w, 61, 62), (Bytes{0x55, 0xFF}));
            EXPECT_TRUE(SumOk(w));
            // Its answer re-reads the page shown.
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF5, 0xA7, 0x04, 0x03, 0x01, 0xA6}));
            EXPECT_TRUE(Until([&] { return d.Item(kEdit1).GetText() == "20"; }));
            EXPECT_EQ(CopyCode(), 0);
            ExpectNothingSent();
        });
    });
}

TEST_F(MovingHeadTest, SceneStepCommandsFillCopyAndLearnTheStepShown) {
    store_.PutMode(MovingHeadStore::kScene, 3, 12, 0xC0);
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        InSceneDialog(4, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            const int parsed = g_RxFrameCount.load();
            pt::ChooseItem(d, kStepList, 4);
            ASSERT_TRUE(Until([&] { return g_StepPageRecord[5] == 5 && d.Item(1671).IsEnabled(); }));
            // The step's answer is shown before its parse ends with the purge
            // of what came meanwhile: the page is asked for after that.
            ASSERT_TRUE(Until([&] { return g_RxFrameCount.load() > parsed; }));
            const int pageParsed = g_RxFrameCount.load();
            pt::Click(d, kPage3);
            // The page's parse has ended (and purged) before more comes.
            ASSERT_TRUE(Until([&] { return g_StepPageRecord[6] == 3 && g_RxFrameCount.load() > pageParsed; }));
            SkipSent();
            InjectParsed(Short({0xFD, 0x0A, 0x9D, 0xA7, 0x00, 7, 0x00, 0x04, 0x00, 0x00}));
            EXPECT_EQ(d.Item(kLearned).GetText(), "7");

            struct Case {
                int button;
                const char* question;  // nullptr: none asked
                Bytes frame;
                const char* counter;
            };
            const Case cases[] = {
                {1521, nullptr, {0xFA, 0x0A, 0x9C, 0xA7, 0x03, 0x05, 0x03, 0x02, 0x00, 0x54}, "7"},
                {1522, nullptr, {0xFA, 0x0A, 0x9C, 0xA7, 0x03, 0x05, 0x03, 0x02, 0xFF, 0x53}, "7"},
                {1666, "是否复制上一步骤号到当前步骤号？",
                 {0xFA, 0x14, 0x9B, 0xA7, 0x03, 0x04, 0xFF, 0x02, 0xFF, 0x03, 0x05, 0x03, 0xFF, 0x03, 0x05, 0x03, 0xFF,
                  0xFF, 0xFF, 0x69},
                 "7"},
                {1668, "是否复制上一步骤当前通道到当前步骤通道号？",
                 {0xFA, 0x14, 0x9B, 0xA7, 0x03, 0x04, 0x03, 0x02, 0xFF, 0x03, 0x05, 0x03, 0xFF, 0x03, 0x05, 0x03, 0xFF,
                  0xFF, 0xFF, 0x6D},
                 "7"},
                {1669, "是否复制前一步骤当前通道到当前步骤通道号？",
                 {0xFA, 0x14, 0x9B, 0xA7, 0x03, 0x03, 0x03, 0x02, 0xFF, 0x03, 0x05, 0x03, 0xFF, 0x03, 0x05, 0x03, 0xFF,
                  0xFF, 0xFF, 0x6C},
                 "7"},
                {1671, "是否复制前一步骤号到当前步骤号？",
                 {0xFA, 0x14, 0x9B, 0xA7, 0x03, 0x03, 0xFF, 0x02, 0xFF, 0x03, 0x05, 0x03, 0xFF, 0x03, 0x05, 0x03, 0xFF,
                  0xFF, 0xFF, 0x68},
                 "7"},
                // Step learning leaves the counter; byte 8 as the fill left it.
                {1706, nullptr, {0xFA, 0x0A, 0x9E, 0xA7, 0x03, 0x05, 0x03, 0x02, 0xFF, 0x55}, "7"},
                {1707, nullptr, {0xFA, 0x0A, 0x9F, 0xA7, 0x03, 0x05, 0x03, 0x02, 0xFF, 0x56}, "0"},
            };
            for (const Case& c : cases) {
                boxes.Clear();
                const int rx = g_RxFrameCount.load();
                pt::Click(d, c.button);
                EXPECT_EQ(Next(), c.frame) << c.button;
                if (c.question) {
                    // The copy's end reads the page shown again.
                    EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x03, 0x05, 0x03, 0xA6})) << c.button;
                    EXPECT_TRUE(Until([&] { return boxes.Count() == 2; })) << c.button;
                    EXPECT_EQ(boxes.Texts().back(), "复制完成!");
                    ASSERT_GE(boxes.Count(), 1u) << c.button;
                    EXPECT_EQ(boxes.Texts()[0], c.question);
                    EXPECT_EQ(boxes.Records()[0].title, "警告！");
                    EXPECT_EQ(d.Item(kStatus).GetText(), "正在复制,请稍候…………");
                    // The editor stays usable through a step copy.
                    EXPECT_TRUE(d.Item(kSlider1).IsEnabled());
                } else {
                    EXPECT_EQ(boxes.Count(), 0u) << c.button;
                }
                EXPECT_EQ(d.Item(kLearned).GetText(), c.counter) << c.button;
                // Its answer parsed before the next command.
                EXPECT_TRUE(Until([&] { return g_RxFrameCount.load() > rx; })) << c.button;
            }

            // No to the batch question: the counter was already reset, nothing sent.
            InjectParsed(Short({0xFD, 0x0A, 0x9D, 0xA7, 0x00, 9, 0x00, 0x04, 0x00, 0x00}));
            boxes.SetReply(platform::IDNO);
            pt::Click(d, kBatchLearn);
            EXPECT_EQ(d.Item(kLearned).GetText(), "0");
            ExpectNothingSent();
        });
    });
}

TEST_F(MovingHeadTest, SoundStepCommandsFillAndLearnWithTheirOwnEditorAndCounter) {
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    g_CommandFrame[4] = 4;
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    Run([&] {
        InSoundDialog([&](platform::Dialog& d) {
            WaitOpened(d, 8);
            pt::ChooseItem(d, kStepList, 2);
            Next();
            ASSERT_TRUE(Until([&] { return g_StepPageRecord[5] == 3; }));
            const std::pair<int, Bytes> cases[] = {
                {1521, {0xFA, 0x0A, 0x9C, 0xA7, 0x04, 0x03, 0x01, 0x01, 0x00, 0x50}},
                {1599, {0xFA, 0x0A, 0x9C, 0xA7, 0x04, 0x03, 0x01, 0x01, 0xFF, 0x4F}},
                {1447, {0xFA, 0x0A, 0x9E, 0xA7, 0x04, 0x03, 0x01, 0x01, 0xFF, 0x51}},
                {1707, {0xFA, 0x0A, 0x9F, 0xA7, 0x04, 0x03, 0x01, 0x01, 0xFF, 0x52}},
            };
            for (const auto& [button, frame] : cases) {
                InjectParsed(Short({0xFD, 0x0A, 0x9D, 0xA7, 0x00, 7, 0x00, 0x03, 0x00, 0x00}));
                ASSERT_EQ(d.Item(kSoundLearned).GetText(), "7");
                const int rx = g_RxFrameCount.load();
                pt::Click(d, button);
                EXPECT_EQ(Next(), frame) << button;
                // Fills leave the counter; step learning and exit reset it.
                EXPECT_EQ(d.Item(kSoundLearned).GetText(), button == 1521 || button == 1599 ? "7" : "0") << button;
                EXPECT_TRUE(Until([&] { return g_RxFrameCount.load() > rx; })) << button;
            }
            // No to the batch question leaves the counter.
            InjectParsed(Short({0xFD, 0x0A, 0x9D, 0xA7, 0x00, 7, 0x00, 0x03, 0x00, 0x00}));
            pt::Click(d, 1449);
            EXPECT_EQ(boxes.Texts().back(), "批量学习将会重置通道数据,确定要继续吗?");
            EXPECT_EQ(d.Item(kSoundLearned).GetText(), "7");
            ExpectNothingSent();
        });
    });
}

// The cheer and boo dialog's button opens the dialog with byte 4 as its last
// step read left it.
TEST_F(MovingHeadTest, CheerAndBooSequencesHaveTheirTitlesAndNoStepModes) {
    struct Case {
        std::uint8_t mode;
        const char* title;
        Bytes read;
        int sourceEntry;
        Bytes copy;
    };
    const Case cases[] = {
        {7, "效果灯喝彩设置", {0xFA, 0x08, 0xF5, 0xA7, 0x07, 0x01, 0x01, 0xA7}, 6,  // "倒彩"
         {0xFA, 0x14, 0x9B, 0xA7, 0x08, 0xFF, 0xFF, 0x01, 0xFF, 0x07, 0x01, 0x01, 0xFF, 0x07, 0x01, 0x01, 0xFF, 0xFF,
          0xFF, 0x64}},
        {8, "效果灯倒彩设置", {0xFA, 0x08, 0xF5, 0xA7, 0x08, 0x01, 0x01, 0xA8}, 7,  // "喝彩"
         {0xFA, 0x14, 0x9B, 0xA7, 0x07, 0xFF, 0xFF, 0x01, 0xFF, 0x08, 0x01, 0x01, 0xFF, 0x08, 0x01, 0x01, 0xFF, 0xFF,
          0xFF, 0x65}},
    };
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    for (const Case& c : cases) {
        store_.PutMode(MovingHeadStore::kSound, c.mode, 6, 0xC0);
        g_CommandFrame[4] = c.mode;
        SkipSent();
        Run([&] {
            pt::WhenModal([&](platform::Dialog& d) {
                EXPECT_EQ(&d, &g_Dialog9);
                EXPECT_EQ(d.GetWindowText(), c.title);
                EXPECT_EQ(Next(), c.read);
                WaitOpened(d, 6);
                for (int id : kRadios) EXPECT_FALSE(d.Item(id).IsVisible()) << id;
                EXPECT_FALSE(d.Item(kStepLabel).IsVisible());

                pt::ChooseItem(d, kRunState, 1);  // "运行"
                const Bytes w = Next();
                ASSERT_EQ(w.size(), 64u);
                EXPECT_EQ(Slice(w, 0, 7), (Bytes{0xFA, 0x40, 0xF7, 0xA7, c.mode, 0x01, 0x01, 0x00}));
                EXPECT_EQ(w[60], 0x01);

                const int rx = g_RxFrameCount.load();
                ASSERT_TRUE(Until([&] { return g_RxFrameCount.load() > rx; }));
                pt::ChooseItem(d, kSourceMode, c.sourceEntry);
                pt::Click(d, kCopyToCurrent);
                EXPECT_EQ(Next(), c.copy);
                d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            g_Dialog10.OnBnClickedEffectLight();
        });
    }
}

TEST_F(MovingHeadTest, ResizingAlwaysScalesFromTheOpeningRectangles) {
    store_.PutMode(MovingHeadStore::kScene, 0, 12, 0xC0);
    Run([&] {
        InSceneDialog(1, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            const platform::Rect r0 = d.GetWindowRect();
            const int n = static_cast<int>(d.ChildOrder().size());
            std::vector<platform::Rect> before;
            for (int i = 0; i < n; ++i) before.push_back(d.ChildWindowRect(i));
            auto resize = [&](int w, int h) {
                d.MoveWindow({r0.left, r0.top, r0.left + w, r0.top + h});
                pt::WaitUntil([&] { return d.GetWindowRect().Width() == w && d.GetWindowRect().Height() == h; });
            };
            resize(r0.Width() * 3 / 2, r0.Height() * 3 / 2);
            std::vector<platform::Rect> larger;
            for (int i = 0; i < n; ++i) larger.push_back(d.ChildWindowRect(i));
            EXPECT_NE(larger, before);
            // The same size twice gives the same layout; back to the first size, the first layout.
            resize(r0.Width() * 3 / 2 + 1, r0.Height() * 3 / 2 + 1);
            resize(r0.Width() * 3 / 2, r0.Height() * 3 / 2);
            for (int i = 0; i < n; ++i) EXPECT_EQ(d.ChildWindowRect(i), larger[i]) << i;
            resize(r0.Width(), r0.Height());
            for (int i = 0; i < n; ++i) EXPECT_EQ(d.ChildWindowRect(i), before[i]) << i;
        });
    });
}

TEST_F(MovingHeadTest, EditsWaitForThisOpeningsPage) {
    store_.PutMode(MovingHeadStore::kScene, 0, 12, 0xC0);
    Run([&] {
        // One opening ends on page 5.
        InSceneDialog(1, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            pt::Click(d, 1014);
            EXPECT_EQ(Slice(Next(), 0, 6), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x00, 0x01, 0x05}));
            ASSERT_TRUE(Until([&] { return g_StepPageRecord[6] == 5; }));
        });
        // The next one, of the same mode, with the controller silent.
        store_.SetAnswering(false);
        InSceneDialog(1, [&](platform::Dialog& d) {
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x00, 0x01, 0x01, 0x9D}));
            EXPECT_FALSE(d.Item(kSlider1).IsEnabled());
            // Whatever reaches the handlers sends nothing; an edit says why.
            testsupport::MessageBoxRecorder boxes;
            g_Dialog8.OnBnClickedPageZero();
            g_Dialog8.OnBnClickedPageFull();
            g_Dialog8.OnBnClickedStepZero();
            g_Dialog8.OnBnClickedStepFull();
            g_Dialog8.OnBnClickedEffectTest();
            g_Dialog8.OnBnClickedStepLearn();
            g_Dialog8.OnNMReleasedcaptureChannelSlider(0);
            g_Dialog8.OnBnClickedGlide(1);
            ExpectNothingSent();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>(3, "尚未读到当前步骤的数据，请稍后再试！"));

            store_.SetAnswering(true);
            InjectParsed(PageAnswer(0xF2, 0x00, 1, 1, 0, 0x03, 0xE8));
            ASSERT_TRUE(Until([&] { return d.Item(kSlider1).IsEnabled(); }));
            // Step 1, page 1 brings its mode read.
            EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x08, 0xF3}));
            pt::DragSlider(d, kSlider1, 0);
            const Bytes w = Next();
            ASSERT_EQ(w.size(), 64u);
            // Page 1, although the last page button chose page 5.
            EXPECT_EQ(Slice(w, 0, 10), (Bytes{0xFA, 0x40, 0xF1, 0xA7, 0x00, 0x01, 0x01, 0x00, 0x03, 0xE8, 0xFF}));
        });
    });
}

// A first page that never comes is told once the record watchdog's time is
// up: the lists it would set show nothing, the editor stays disabled, the
// close box closes, and the next opening reads again.
TEST_F(MovingHeadTest, AFirstPageThatNeverComesIsToldAndTheNextOpeningReadsAgain) {
    constexpr std::uint32_t kWatchdogMs = 5000;
    store_.PutMode(MovingHeadStore::kScene, 12, 7, 0xC0);
    testsupport::MessageBoxRecorder boxes;
    Run([&] {
        store_.SetAnswering(false);
        InSceneDialog(13, [&](platform::Dialog& d) {
            EXPECT_EQ(Next(), (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x0C, 0x01, 0x01, 0xA9}));
            EXPECT_FALSE(Until([&] { return boxes.Count() > 0; }, kWatchdogMs - 100)) << "told too early";
            ASSERT_TRUE(Until([&] { return boxes.Count() > 0; }, 200)) << "never told";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
            for (int id : {kStepList, kTotalSteps, 1667}) EXPECT_EQ(d.Item(id).GetCurSel(), -1) << id;
            EXPECT_EQ(d.Item(kGlide10).GetCheck(), 0);
            EXPECT_FALSE(d.Item(kSlider1).IsEnabled());
            pt::CloseBox(d);
            EXPECT_TRUE(pt::EndRequested(d));
        });
        store_.SetAnswering(true);
        SkipSent();
        InSceneDialog(13, [&](platform::Dialog& d) {
            const Bytes read{0xFA, 0x08, 0xF2, 0xA7, 0x0C, 0x01, 0x01, 0xA9};
            EXPECT_TRUE(Until([&] {
                const auto f = store_.Frames();
                return std::find(f.begin() + static_cast<long>(seen_), f.end(), read) != f.end();
            })) << "not read again";
            WaitOpened(d, 7);
            Driven().RunFor(kWatchdogMs + 1000);
        });
    });
    EXPECT_EQ(boxes.Count(), 1u);
}

namespace mhtest {

// The previous-step copy waits for the chosen step's page; a learning
// answer is taken whatever its sum.
TEST_F(MovingHeadTest, StepCopyWaitsForTheStepsPageAndLearningAnswersAreNotSumTested) {
    store_.PutMode(MovingHeadStore::kScene, 3, 12, 0xC0);
    Run([&] {
        InSceneDialog(4, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            ASSERT_FALSE(d.Item(1666).IsEnabled());
            pt::ChooseItem(d, kStepList, 1);
            // Still step 1's page: nothing to copy from yet.
            EXPECT_FALSE(d.Item(1666).IsEnabled());
            ASSERT_TRUE(Until([&] { return g_StepPageRecord[5] == 2 && d.Item(1666).IsEnabled(); }));
            WaitLineSettled();

            Bytes learned = PageAnswer(0x9E, 3, 6, 2, 0x04, 0x00, 0x10);
            learned[63] ^= 0x5A;
            AnswerAsked([&] { pt::Click(d, 1706); }, learned);
            EXPECT_EQ(d.Item(kStepList).GetCurSel(), 5);
            std::lock_guard lock(FrameLock());
            EXPECT_EQ(Bytes(g_StepPageRecord, g_StepPageRecord + 64), learned);
        });
    });
}

// A refused edit says why and its control shows the page held again.
TEST_F(MovingHeadTest, RefusedEditsSayWhyAndShowThePageAgain) {
    store_.PutMode(MovingHeadStore::kScene, 3, 12, 0xC0);
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        InSceneDialog(4, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            const std::string runTime = d.Item(kRunTimeEdit).GetText();
            const std::string channel = d.Item(kEdit1).GetText();
            const int slider = d.Item(kSlider1).GetPos();
            pt::TypeText(d, kRunTimeEdit, "12a");
            pt::PressKey(d, kRunTimeEdit, platform::VK_RETURN);
            pt::TypeText(d, kEdit1, "x");
            pt::PressKey(d, kEdit1, platform::VK_RETURN);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"ERROR!", "ERROR!"}));
            EXPECT_EQ(d.Item(kRunTimeEdit).GetText(), runTime);
            EXPECT_EQ(d.Item(kEdit1).GetText(), channel);
            EXPECT_EQ(d.Item(kSlider1).GetPos(), slider);
            // At step 1 there is no step before to copy from.
            boxes.Clear();
            g_Dialog8.OnBnClickedCopyPreviousStep();
            ASSERT_EQ(boxes.Count(), 2u);
            EXPECT_EQ(boxes.Texts()[1], "没有可复制的源步骤！");
            ExpectNothingSent();
        });
    });
}

}  // namespace mhtest
