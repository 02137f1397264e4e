// The moving-head copies over the pty as a real line meets them: clean,
// with an answer damaged, with the copy request lost, with every answer
// repeated; answers nobody waits for; and a copy left unfinished when the
// dialog closes.
#include <algorithm>
#include <string>

#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "tests/movinghead/moving_head_fixture.h"
#include "tests/support/file_dialog_answerer.h"

using namespace mhtest;

namespace {

constexpr int kSoundStatus = 1810, kSourceStep = 1100, kPage2 = 1003;
constexpr std::uint32_t kCopyWindowMs = 3000;

std::size_t CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// One dialog's side of the copy tests: its family, mode on the wire, how it
// opens, its write command, status text and copy buttons.
struct Editor {
    const char* name;
    MovingHeadStore::Family family;
    int mode;
    std::uint8_t write;
    int status;
    int pageCopy;     // previous step, page shown
    int sourceEntry;  // mode 2 in the copy source list
    Bytes reread;     // the read of the page shown, step 2, page 1
};
const Editor kScene{"scene", MovingHeadStore::kScene, 1, 0xF1, kStatus, 1668, 2,
                    {0xFA, 0x08, 0xF2, 0xA7, 0x01, 0x02, 0x01, 0x9F}};
const Editor kSound{"sound", MovingHeadStore::kSound, 4, 0xF7, kSoundStatus, 1450, 1,
                    {0xFA, 0x08, 0xF5, 0xA7, 0x04, 0x02, 0x01, 0xA5}};

class MovingHeadCopyTest : public MovingHeadTest {
protected:
    // Step 1 holds Values(10), step 2 (the target) Values(100); mode 2 step 2
    // (the copy-to-current source) Values(60).
    void PutProgrammes(const Editor& e) {
        store_.PutMode(e.family, e.mode, 12, 0xC0);
        store_.PutValues(e.family, e.mode, 1, 1, Values(10));
        store_.PutValues(e.family, e.mode, 2, 1, Values(100));
        store_.PutValues(e.family, 2, 2, 1, Values(60));
    }
    // The dialog of e, opened and showing step 2, page 1.
    void InEditor(const Editor& e, const std::function<void(platform::Dialog&)>& fn) {
        auto body = [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            pt::ChooseItem(d, kStepList, 1);
            ASSERT_TRUE(Until([&] { return d.Item(kEdit1).GetText() == "100" && d.Item(e.pageCopy).IsEnabled(); }));
            WaitLineSettled();
            SkipSent();
            fn(d);
        };
        if (e.family == MovingHeadStore::kScene) {
            InSceneDialog(e.mode + 1, body);
        } else {
            g_CommandFrame[4] = static_cast<std::uint8_t>(e.mode);
            InSoundDialog(body);
        }
    }
    // Copy to current from mode 2, step 2, page 1.
    static void ChooseSource(platform::Dialog& d, const Editor& e) {
        pt::ChooseItem(d, kSourceMode, e.sourceEntry);
        pt::ChooseItem(d, kSourceStep, 2);
        pt::ChooseItem(d, kSourcePage, 1);
    }
    // Channel 1 to 55: the record written is the controller's page with it.
    void ExpectNextEditWritesTheControllersPage(platform::Dialog& d, const Editor& e) {
        WaitLineSettled();
        SkipSent();
        pt::DragSlider(d, kSlider1, 200);
        const Bytes w = Next();
        ASSERT_EQ(w.size(), 64u);
        EXPECT_EQ(w[2], e.write);
        EXPECT_EQ(Slice(w, 4, 6), (Bytes{static_cast<std::uint8_t>(e.mode), 0x02, 0x01}));
        Bytes held = store_.Values(e.family, e.mode, 2, 1);
        EXPECT_EQ(held[0], 55);
        EXPECT_EQ(Slice(w, 10, 29), held);
        // Its echo is parsed here, not in the next opening.
        WaitLineSettled();
    }
};

// A copy's step data of step 1 (channel 1 at 77), as the controller sends it.
Bytes StepData(std::uint8_t mode) {
    Bytes data = PageAnswer(0x92, mode, 1, 1, 0, 0x03, 0xE8);
    data[10] = 77;
    testsupport::SealFrame(data);
    return data;
}

struct LineCase {
    const char* name;
    std::function<void(MovingHeadStore&, const Editor&)> before;
};
const LineCase kLines[] = {
    {"clean", [](MovingHeadStore&, const Editor&) {}},
    // The scene copies' only sum-tested answer is the page read again; the
    // sound step copy's step data (92) is the answer to the copy request.
    {"damaged", [](MovingHeadStore& s, const Editor& e) { s.Damage(e.family == MovingHeadStore::kScene ? 0xF2 : 0x9B); }},
    {"request lost", [](MovingHeadStore& s, const Editor&) { s.Lose(0x9B); }},
};

}  // namespace

// Both copies of each dialog: once the copy's last answer is in, the page is
// read again, "复制完成!" follows, and the next edit writes what the
// controller holds after the copy.
TEST_F(MovingHeadCopyTest, EveryCopyShowsWhatTheControllerHoldsAndTheNextEditKeepsIt) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    for (const Editor& e : {kScene, kSound}) {
        PutProgrammes(e);
        for (const LineCase& line : kLines) {
            for (const bool toCurrent : {true, false}) {
                SCOPED_TRACE(std::string(e.name) + ", " + line.name + (toCurrent ? ", to current" : ", previous step"));
                store_.PutValues(e.family, e.mode, 2, 1, Values(100));
                Run([&] {
                    InEditor(e, [&](platform::Dialog& d) {
                        if (toCurrent) ChooseSource(d, e);
                        boxes.Clear();
                        line.before(store_, e);
                        pt::Click(d, toCurrent ? kCopyToCurrent : e.pageCopy);
                        EXPECT_TRUE(d.Item(e.status).IsVisible());
                        ASSERT_TRUE(Until([&] { return CountOf(boxes.Texts(), "复制完成!") == 1; }, 4 * kCopyWindowMs))
                            << "never done";
                        EXPECT_EQ(boxes.Texts().back(), "复制完成!");
                        // The page shown is read once more after a damaged
                        // answer: the page read again (scene) or the request
                        // the damaged step data answered (sound step copy;
                        // the end of a sound copy to current has no sum).
                        const auto frames = store_.Frames();
                        const auto reads = std::count(frames.begin() + static_cast<long>(seen_), frames.end(), e.reread);
                        const bool damagedSum = std::string(line.name) == "damaged" &&
                                                (e.family == MovingHeadStore::kScene || !toCurrent);
                        EXPECT_EQ(reads, damagedSum ? 2 : 1);
                        const Bytes copied = toCurrent ? Values(60) : Values(10);
                        EXPECT_EQ(store_.Values(e.family, e.mode, 2, 1), copied);
                        EXPECT_EQ(d.Item(kEdit1).GetText(), std::to_string(copied[0]));
                        EXPECT_FALSE(d.Item(e.status).IsVisible());
                        EXPECT_TRUE(d.Item(kSlider1).IsEnabled());
                        ExpectNextEditWritesTheControllersPage(d, e);
                        EXPECT_EQ(CopyCode(), COPY_IDLE);
                    });
                });
            }
        }
    }
}

// A copy request lost twice: asked again once, then told; the status text
// goes and the controls come back.
TEST_F(MovingHeadCopyTest, ACopyNeverAnsweredIsAskedAgainThenToldAndTheControlsComeBack) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    for (const Editor& e : {kScene, kSound}) {
        SCOPED_TRACE(e.name);
        PutProgrammes(e);
        Run([&] {
            InEditor(e, [&](platform::Dialog& d) {
                ChooseSource(d, e);
                boxes.Clear();
                store_.Lose(0x9B, 2);
                pt::Click(d, kCopyToCurrent);
                const Bytes copy = Next();
                ASSERT_EQ(Slice(copy, 0, 2), (Bytes{0xFA, 0x14, 0x9B}));
                EXPECT_FALSE(d.Item(kSlider1).IsEnabled());
                EXPECT_FALSE(Until([&] { return store_.Frames().size() > seen_; }, kCopyWindowMs - 100));
                EXPECT_EQ(Next(), copy) << "not asked again";
                EXPECT_FALSE(Until([&] { return boxes.Count() > 1; }, kCopyWindowMs - 100)) << "told too early";
                ASSERT_TRUE(Until([&] { return boxes.Count() > 1; }, 200)) << "never told";
                EXPECT_EQ(boxes.Texts().back(), "复制失败!");
                EXPECT_FALSE(d.Item(e.status).IsVisible());
                EXPECT_TRUE(d.Item(kSlider1).IsEnabled());
                EXPECT_TRUE(d.Item(kCopyToCurrent).IsEnabled());
                EXPECT_EQ(CopyCode(), COPY_IDLE);
                ExpectNothingSent();
                ExpectNextEditWritesTheControllersPage(d, e);
            });
        });
    }
}

// Every answer comes twice: each step of a copy goes once.
TEST_F(MovingHeadCopyTest, RepeatedAnswersMoveACopyOnOnce) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    for (const Editor& e : {kScene, kSound}) {
        SCOPED_TRACE(e.name);
        PutProgrammes(e);
        store_.RepeatAnswers(40);
        Run([&] {
            InEditor(e, [&](platform::Dialog& d) {
                boxes.Clear();
                pt::Click(d, e.pageCopy);
                ASSERT_TRUE(Until([&] { return CountOf(boxes.Texts(), "复制完成!") == 1; }));
                // The repeats of the last answers are in too.
                Driven().RunFor(500);
                EXPECT_EQ(CountOf(boxes.Texts(), "复制完成!"), 1u);
                const auto frames = store_.Frames();
                const std::vector<Bytes> sent(frames.begin() + static_cast<long>(seen_), frames.end());
                std::vector<Bytes> heads;
                for (const Bytes& f : sent) heads.push_back(Slice(f, 0, 2));
                const std::vector<Bytes> expected =
                    e.family == MovingHeadStore::kScene
                        ? std::vector<Bytes>{{0xFA, 0x14, 0x9B}, {0xFA, 0x08, 0xF2}}
                        : std::vector<Bytes>{{0xFA, 0x14, 0x9B}, {0xFA, 0x40, 0x92}, {0xFA, 0x08, 0xF5}};
                EXPECT_EQ(heads, expected);
                EXPECT_EQ(sent.back(), e.reread);
                SkipSent();
                ExpectNextEditWritesTheControllersPage(d, e);
            });
        });
        store_.RepeatAnswers(0);
    }
}

// Answers nobody waits for, each with a valid sum, while the dialog shows
// its page and nothing is pending: none writes, none changes the record a
// later write is built from, none changes what the dialog shows.
TEST_F(MovingHeadCopyTest, UnaskedLateAndRepeatedAnswersWriteNothing) {
    for (const Editor& e : {kScene, kSound}) {
        SCOPED_TRACE(e.name);
        PutProgrammes(e);
        const std::uint8_t m = static_cast<std::uint8_t>(e.mode);
        const bool scene = e.family == MovingHeadStore::kScene;
        const std::uint8_t read = scene ? 0xF2 : 0xF5, modeRead = scene ? 0xF3 : 0xF8;
        const Bytes data = StepData(m);
        const Bytes answers[] = {
            PageAnswer(read, m, 2, 1, 0, 0x03, 0xE8),  // the page shown again, unasked (a repeat)
            PageAnswer(read, m, 1, 1, 0, 0x03, 0xE8),  // a first page: it would bring a mode read
            PageAnswer(read, m, 5, 3, 0, 0x03, 0xE8),  // another step and page
            PageAnswer(read, static_cast<std::uint8_t>(m + 1), 2, 1, 0, 0x03, 0xE8),  // another mode
            PageAnswer(e.write, m, 2, 1, 0, 0x03, 0xE8),  // a write echo nobody wrote
            Short({0xFD, 0x08, modeRead, 0xA7, m, 3, 0xC8, 0x00}),
            Short({0xFD, 0x08, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00}),
            Short({0xFD, 0x0A, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}),
            data,
            PageAnswer(0x93, m, 2, 1, 0, 0x03, 0xE8),
            PageAnswer(0x9E, m, 2, 2, 0, 0x03, 0xE8),
            PageAnswer(0x9F, m, 2, 1, 0, 0x03, 0xE8),
        };
        Run([&] {
            InEditor(e, [&](platform::Dialog& d) {
                Bytes held;
                {
                    std::lock_guard lock(FrameLock());
                    held.assign(g_StepPageRecord, g_StepPageRecord + 64);
                }
                for (const Bytes& a : answers) {
                    InjectParsed(a);
                    ExpectNothingSent();
                    std::lock_guard lock(FrameLock());
                    EXPECT_EQ(Bytes(g_StepPageRecord, g_StepPageRecord + 64), held) << int(a[2]) << " " << int(a[5]);
                }
                EXPECT_EQ(d.Item(kEdit1).GetText(), "100");
                EXPECT_EQ(d.Item(kStepList).GetCurSel(), 1);
                EXPECT_EQ(d.Item(kStepList).GetCount(), 12);
                EXPECT_EQ(d.Item(kTotalSteps).GetCurSel(), 11);

                // A late answer: page 2 asked while the controller is slow,
                // then page 1 again; page 2's answer is dropped, page 1's shown.
                store_.SetAnswering(false);
                pt::Click(d, kPage2);
                Next();
                pt::Click(d, 1001);
                Next();
                store_.SetAnswering(true);
                InjectParsed(PageAnswer(read, m, 2, 2, 0, 0x03, 0xE8));
                EXPECT_EQ(d.Item(kEdit1).GetText(), "100");
                Bytes page1 = PageAnswer(read, m, 2, 1, 0, 0x03, 0xE8);
                std::copy_n(Values(100).begin(), 20, page1.begin() + 10);
                testsupport::SealFrame(page1);
                InjectParsed(page1);
                ExpectNothingSent();
                ExpectNextEditWritesTheControllersPage(d, e);
            });
        });
    }
}

// A copy left unfinished when the dialog closes (Esc) is over: the next
// opening reads its own page, and the late answers of the old copy write
// nothing into it.
TEST_F(MovingHeadCopyTest, TheNextOpeningAfterAnUnfinishedCopyReadsItsPageAndWritesNothing) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    for (const Editor& e : {kScene, kSound}) {
        SCOPED_TRACE(e.name);
        PutProgrammes(e);
        const std::uint8_t m = static_cast<std::uint8_t>(e.mode);
        Run([&] {
            for (const bool toCurrent : {true, false}) {
                store_.PutValues(e.family, e.mode, 2, 1, Values(100));
                InEditor(e, [&](platform::Dialog& d) {
                    store_.Lose(0x9B);
                    pt::Click(d, toCurrent ? kCopyToCurrent : e.pageCopy);
                    EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x14, 0x9B}));
                    pt::PressKey(d, 0, platform::VK_ESCAPE);
                    EXPECT_TRUE(pt::EndRequested(d));
                });
                EXPECT_EQ(CopyCode(), COPY_IDLE);
                InEditor(e, [&](platform::Dialog& d) {
                    boxes.Clear();
                    const Bytes data = StepData(m);
                    for (const Bytes& late : {data, PageAnswer(0x93, m, 2, 1, 0, 0x03, 0xE8),
                                              Short({0xFD, 0x08, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00})})
                        InjectParsed(late);
                    ExpectNothingSent();
                    Driven().RunFor(2 * kCopyWindowMs);
                    ExpectNothingSent();
                    EXPECT_EQ(boxes.Count(), 0u);
                    EXPECT_EQ(d.Item(kEdit1).GetText(), "100");
                    EXPECT_TRUE(d.Item(kSlider1).IsEnabled());
                    ExpectNextEditWritesTheControllersPage(d, e);
                });
            }
        });
    }
}

// During a job 批量学习 is refused before it asks its question; the
// counter stays.
TEST_F(MovingHeadCopyTest, BatchLearningDuringAJobIsRefusedBeforeItsQuestion) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    testsupport::FileDialogAnswerer files;
    ParameterAnswerArrived();
    // The controller never takes the transfer speed: the job's start owns the line.
    emu_.Model().SetHandler(0xD0, [](const Bytes&) { return std::vector<Bytes>{}; });
    PutProgrammes(kScene);
    Run([&] {
        InEditor(kScene, [&](platform::Dialog& d) {
            InjectParsed(Short({0xFD, 0x0A, 0x9D, 0xA7, 0x00, 7, 0x00, 0x04, 0x00, 0x00}));
            ASSERT_EQ(d.Item(kLearned).GetText(), "7");
            files.Answer(::testing::TempDir() + "mh_batch_job.qlt");
            pt::Click(d, 1889);
            ASSERT_TRUE(Until([&] { return JobOwnsLine(); })) << "no job";
            boxes.Clear();
            pt::Click(d, kBatchLearn);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"正在传输数据，请等待当前任务结束！"});
            EXPECT_EQ(d.Item(kLearned).GetText(), "7");
            ExpectNothingSent();
            // The job's start is given up on: the line is the pages' again.
            EXPECT_TRUE(Until([&] { return !JobOwnsLine(); }, 60000));
        });
    });
}

// Another controller (a connection's reset) ends a copy that runs: its late
// end writes and reads nothing, and the dialog is given back with a word.
TEST_F(MovingHeadCopyTest, ANewControllerEndsTheCopy) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    PutProgrammes(kSound);
    Run([&] {
        InEditor(kSound, [&](platform::Dialog& d) {
            boxes.Clear();
            store_.Lose(0x9B);
            pt::Click(d, kSound.pageCopy);
            EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x14, 0x9B}));
            ResetPendingForNewController();
            InjectParsed(StepData(4));
            InjectParsed(Short({0xFD, 0x08, 0x9B, 0xA7, 0x64, 0x00, 0x00, 0x00}));
            ExpectNothingSent();
            ASSERT_TRUE(Until([&] { return boxes.Count() > 1; }, 2 * kCopyWindowMs));
            EXPECT_EQ(boxes.Texts().back(), "复制失败!");
            EXPECT_FALSE(d.Item(kSound.status).IsVisible());
            ExpectNothingSent();
        });
    });
}

// The sound step copy's write-back never acknowledged is written again, once:
// then the copy ends as on a clean line.
TEST_F(MovingHeadCopyTest, AWriteBackNeverAcknowledgedIsWrittenAgain) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    PutProgrammes(kSound);
    Run([&] {
        InEditor(kSound, [&](platform::Dialog& d) {
            boxes.Clear();
            store_.Lose(0x92);
            pt::Click(d, kSound.pageCopy);
            EXPECT_EQ(Slice(Next(), 0, 2), (Bytes{0xFA, 0x14, 0x9B}));
            const Bytes writeBack = Next();
            ASSERT_EQ(Slice(writeBack, 0, 6), (Bytes{0xFA, 0x40, 0x92, 0xA7, 0x04, 0x02, 0x01}));
            EXPECT_EQ(Slice(writeBack, 10, 29), Values(10));
            EXPECT_FALSE(Until([&] { return store_.Frames().size() > seen_; }, kCopyWindowMs - 100));
            EXPECT_EQ(Next(), writeBack) << "not written again";
            EXPECT_EQ(Next(), kSound.reread);
            ASSERT_TRUE(Until([&] { return CountOf(boxes.Texts(), "复制完成!") == 1; }));
            EXPECT_EQ(d.Item(kEdit1).GetText(), "10");
            ExpectNextEditWritesTheControllersPage(d, kSound);
        });
    });
}

// While another editor's copy still runs, a copy here is refused with a word
// and sends nothing; that copy is left alone.
TEST_F(MovingHeadCopyTest, ACopyWhileAnotherRunsIsRefused) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    PutProgrammes(kScene);
    Run([&] {
        InEditor(kScene, [&](platform::Dialog& d) {
            ASSERT_TRUE(StartCopy(COPY_SCENE_EFFECTS));
            boxes.Clear();
            pt::Click(d, kScene.pageCopy);
            EXPECT_EQ(boxes.Texts().back(), "上一个复制尚未完成，请稍后再试！");
            ExpectNothingSent();
            EXPECT_FALSE(d.Item(kStatus).IsVisible());
            EXPECT_EQ(CopyCode(), COPY_SCENE_EFFECTS);
            EXPECT_TRUE(EndCopy(COPY_SCENE_EFFECTS));
        });
    });
}
