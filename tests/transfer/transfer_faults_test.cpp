// Transfers that go wrong: a controller that stops answering, bad sums,
// answers given twice, a second job asked for while one runs, and the
// 72-byte protocol with the file form it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {
using Seq = std::vector<std::vector<int>>;
constexpr const char* kMismatch = "文件的记录格式与控制器的传输方式不符，加载已取消！";
}  // namespace

// The controller goes quiet at block 3: the watchdog asks again, gives up
// after ten seconds and the old file stays; meanwhile no other file button
// starts a job; afterwards a save runs as its own job.
TEST_F(TransferTest, StalledSaveFailsOnTheWatchdogAndLeavesTheOldFile) {
    store_.Fill(1, 3);
    store_.Fill(2, 2);
    store_.Fill(3, 1);
    const std::string path = dir_ + "stalled.qlt";
    const Bytes old = {'o', 'l', 'd', 0x00, 0xFF};
    WriteFile(path, old);
    files_.Answer(path);
    store_.StallAfter(3);  // the count, blocks 1 and 2
    g_MhSoundMode = 3;
    testsupport::MessageBoxRecorder boxes;
    RunDriven(
        [&](platform::Dialog& dlg) {
            WithDialogs(dlg, 2, [&] {
                g_MhSoundMode = 3;  // the sound dialog took its own when it opened

                pt::Click(dlg, kSaveConfig);
                const Seq asked = {{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3}};
                ASSERT_TRUE(Await([&] { return Distinct(Requests()).size() >= 4; }, 5000));
                EXPECT_EQ(AskedOnce(), asked);
                const std::size_t stalledAt = Requests().size() - 1;

                // One job at a time: every other file button refuses, and says why.
                PressEveryFileButton(dlg);
                ASSERT_EQ(boxes.Texts(), std::vector<std::string>(8, "正在传输数据，请等待当前任务结束！"));
                boxes.Clear();
                EXPECT_EQ(files_.Requests().size(), 1u);
                EXPECT_EQ(g_MhSceneFileSaving + g_MhSceneFileLoading + g_MhSoundFileSaving + g_MhSoundFileLoading, 0);
                int speedRequests = 0;
                for (const auto& f : emu_.Model().ReceivedFrames()) speedRequests += f.size() > 2 && f[2] == 0xD0;
                EXPECT_EQ(speedRequests, 1);
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存配置失败！"});
                EXPECT_TRUE(Await([&] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
                for (int id : {kStatus, kProgressBar, kCounter}) EXPECT_FALSE(dlg.Item(id).IsVisible()) << id;
                EXPECT_EQ(PendingCode(), 0);
                // The stalled request was asked again, and nothing else.
                const auto after = Requests(stalledAt);
                ASSERT_FALSE(after.empty());
                for (const auto& r : after) EXPECT_EQ(r, (std::vector<int>{0x81, 1, 3}));
                EXPECT_EQ(ReadFile(path), old);
                EXPECT_FALSE(Exists(path + ".part"));

                // The buttons work again.
                store_.StallAfter(-1);
                files_.Answer(path);
                boxes.Clear();
                pt::Click(dlg, kSaveConfig);
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
            });
        });
    EXPECT_EQ(ReadFile(path), FileOf({{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}}));
}

// A count, block or acknowledgement with a bad sum: the last request or
// record goes again at once, well before the watchdog would ask.
TEST_F(TransferTest, BadSumsResendTheLastRequestOrRecordAtOnce) {
    store_.Fill(1, 2);
    const std::string loadPath = dir_ + "sums_load.qlt";
    WriteFile(loadPath, FileOf({{1, 1}, {1, 2}}));
    struct Case {
        const char* name;
        bool save;
        int corrupt;  // which answer from the first transfer frame on
        Seq sent;
    };
    const Case cases[] = {
        {"count", true, 1, {{0x82, 1, 0}, {0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x82, 2, 0}, {0x82, 3, 0}}},
        {"block", true, 2, {{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 1}, {0x81, 1, 2}, {0x82, 2, 0}, {0x82, 3, 0}}},
        {"ack", false, 1, {{0xAA, 1, 1}, {0xAA, 1, 1}, {0xAA, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string savePath = dir_ + "sums_" + c.name + ".qlt";
        files_.Answer(c.save ? savePath : loadPath);
        const std::size_t from = Mark();
        store_.CorruptSumOfAnswer(c.corrupt);
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                if (!c.save) pt::Click(dlg, kAreaAll);
                pt::Click(dlg, c.save ? kSaveConfig : kLoadConfig);
                ASSERT_TRUE(AwaitBoxes(boxes, c.save ? 1 : 2));
                EXPECT_EQ(boxes.Texts().back(), c.save ? "保存完成!" : "加载完成!");
            });
        // The same frame again at once; a watchdog repeat on a slow machine
        // may follow, so the order is compared without repeats.
        const auto sent = Requests(from);
        const std::size_t again = static_cast<std::size_t>(c.corrupt);
        ASSERT_GT(sent.size(), again);
        EXPECT_EQ(sent[again], sent[again - 1]);
        const auto ticks = store_.TransferTicks();
        EXPECT_LT(ticks[from + again] - ticks[from + again - 1], 250u);
        EXPECT_EQ(Distinct(sent), Distinct(c.sent));
        if (c.save) {
            EXPECT_EQ(ReadFile(savePath), FileOf({{1, 1}, {1, 2}}));
        }
        EXPECT_EQ(store_.Block(1, 2), DataOf(Stored(1, 2)));
    }
}

// Frames of a transfer with a bad sum when no transfer runs: nothing goes out.
TEST_F(TransferTest, StrayBadSumFramesOutsideAJobSendNothing) {
    const Bytes strays[] = {
        {0xFD, 0x0A, 0x80, 0xA7, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00},  // write acknowledgement
        {0xFD, 0x0A, 0x82, 0xA7, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00},  // block count
        {0xFD, 0x0A, 0xC7, 0xA7, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00},  // 72-byte acknowledgement
        {0xFD, 0x0A, 0xCB, 0xA7, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00},  // 72-byte count
    };
    RunDriven([&](platform::Dialog&) {
        for (const Bytes& s : strays) {
            SCOPED_TRACE(int(s[2]));
            emu_.Model().ClearReceived();
            emu_.Inject(s);
            EXPECT_FALSE(SentWithin(300));
        }
    });
}

// Answers that come twice, as when the watchdog asked again while the first
// answer was on its way: nothing is written twice and no record is skipped.
TEST_F(TransferTest, AnswersGivenTwiceNeitherRepeatNorSkipARecord) {
    store_.Fill(1, 4);
    const std::string loadPath = dir_ + "twice_load.qlt";
    WriteFile(loadPath, FileOf(Blocks(1, 1, 4)));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        const std::string savePath = dir_ + "twice_save.qlt";
        files_.Answer(save ? savePath : loadPath);
        const std::size_t from = Mark();
        // Block 2 (the save) or the acknowledgement of record 2 (the load)
        // comes late; the watchdog's requests meanwhile are answered too.
        // Without the line's wire time: at 115200 baud the dozens of answers
        // to the watchdog's requests would hold up the next block past its
        // own re-send window, and so on.
        emu_.ModelLine(false);
        store_.SlowAnswer(save ? 3 : 2, 800);
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                if (!save) pt::Click(dlg, kAreaLights);
                pt::Click(dlg, save ? kSaveConfig : kLoadConfig);
                ASSERT_TRUE(AwaitBoxes(boxes, save ? 1 : 2));
                EXPECT_EQ(boxes.Texts().back(), save ? "保存完成!" : "加载完成!");
            });
        const auto sent = Requests(from);
        // The watchdog did ask again.
        EXPECT_GT(sent.size(), Distinct(sent).size());
        if (save) {
            EXPECT_EQ(Distinct(sent), (Seq{{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3}, {0x81, 1, 4},
                                           {0x82, 2, 0}, {0x82, 3, 0}}));
            EXPECT_EQ(ReadFile(savePath), FileOf(Blocks(1, 1, 4)));
        } else {
            EXPECT_EQ(Distinct(sent), (Seq{{0xAA, 1, 1}, {0xAA, 1, 2}, {0xAA, 1, 3}, {0xAA, 1, 4}}));
        }
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(store_.Block(1, n), DataOf(Stored(1, n))) << n;
    }
}

// The controller chooses the 72-byte protocol (speed answers 0xA1..0xA4): a
// save writes FA 48 C7 records and such a file loads back.
TEST_F(TransferTest, SmallBlockProtocolSavesAndLoadsItsOwnRecords) {
    store_.Fill(1, 2, 1, 64);
    store_.Fill(3, 1, 1, 64);
    const std::string path = dir_ + "small.qlt";
    for (std::uint8_t answer : {0xA1, 0xA4}) {
        SCOPED_TRACE(int(answer));
        store_.SetTransferSpeedAnswer(answer);
        files_.Answer(path);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, kSaveConfig);
            ASSERT_TRUE(AwaitBoxes(boxes, 1));
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
            EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
        });
        // The prepared count request goes as it is; the controller answers CB.
        // (A watchdog repeat on a slow machine may double a request.)
        EXPECT_EQ(Distinct(Requests(from)), (Seq{{0x82, 1, 0}, {0xC6, 1, 1}, {0xC6, 1, 2}, {0xCB, 2, 0}, {0xCB, 3, 0}, {0xC6, 3, 1}}));
        const Bytes first = ReadFile(path);
        ASSERT_EQ(first.size(), 3u * 72);
        EXPECT_EQ(Bytes(first.begin(), first.begin() + 7), (Bytes{0xFA, 0x48, 0xC7, 0xA7, 0x01, 0x00, 0x01}));
        EXPECT_EQ(first, FileOf({{1, 1}, {1, 2}, {3, 1}}, SmallStored));
    }

    // The load: every record, as saved, in order.
    store_.Fill(1, 2, 1, 1);  // overwritten by the load
    store_.Fill(3, 1, 1, 1);
    store_.SetTransferSpeedAnswer(0xA3);
    files_.Answer(path);
    const std::size_t from = Mark();
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        pt::Click(dlg, kAreaAll);
        pt::Click(dlg, kLoadConfig);
        ASSERT_TRUE(AwaitBoxes(boxes, 2));
        EXPECT_EQ(boxes.Texts()[1], "加载完成!");
        EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
    });
    EXPECT_EQ(Distinct(Requests(from)), (Seq{{0xC7, 1, 1}, {0xC7, 1, 2}, {0xC7, 3, 1}}));
    const Bytes sent = store_.TransferFrames()[from];
    EXPECT_EQ(sent, SmallStored(1, 1));
    const Bytes three = SmallStored(3, 1);
    EXPECT_EQ(store_.Block(3, 1), Bytes(three.begin() + 7, three.begin() + 71));
}

// A file whose form is not the protocol the controller chose is not sent.
TEST_F(TransferTest, LoadInTheOtherProtocolsFormEndsWithNothingOfTheFileSent) {
    struct Case {
        const char* name;
        Bytes file;
        std::uint8_t answer;
    };
    const Case cases[] = {
        {"527-byte file, 72-byte protocol", FileOf({{1, 1}}), 0xA2},
        {"72-byte file, 527-byte protocol", FileOf({{1, 1}}, SmallStored), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "form.qlt";
        WriteFile(path, c.file);
        files_.Answer(path);
        store_.SetTransferSpeedAnswer(c.answer);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, kAreaAll);
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(AwaitBoxes(boxes, 2));
            EXPECT_EQ(boxes.Texts()[1], kMismatch);
            // Back to the normal speed, the controller asked too.
            EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
            EXPECT_FALSE(Await([&] { return Mark() > from; }, 400));
        });
        EXPECT_FALSE(TransferJobRunning());
        EXPECT_EQ(PendingCode(), 0);
    }
}

// A load whose first air-conditioner record goes unacknowledged is asked
// again with the record exactly as it first went (its sum right); when the
// controller then says it is another model, the load ends with its word and
// sends no record of the file relabelled. A save whose answers start to
// carry another model ends the same way, and keeps the old file.
TEST_F(TransferTest, AReSentRecordGoesAsFirstSentAndAnotherModelEndsTheJob) {
    const std::string loadPath = dir_ + "model_load.qlt";
    WriteFile(loadPath, FileOf({{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    store_.LeaveUnacknowledged(2, 1);
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        files_.Answer(loadPath);
        pt::Click(dlg, kAreaAll);
        pt::Click(dlg, kLoadConfig);
        auto copies = [&] {
            std::vector<Bytes> out;
            for (const Bytes& f : emu_.Model().ReceivedFrames())
                if (f.size() == 527 && f[8] == 2) out.push_back(f);
            return out;
        };
        ASSERT_TRUE(Await([&] { return copies().size() >= 3; }));
        // An identify answer of model AD.
        emu_.Inject({0xFD, 0x08, 0xC9, 0xAD, 0x00, 0x00, 0x00, 0x7B});
        ASSERT_TRUE(AwaitBoxes(boxes, 2));
        EXPECT_EQ(boxes.Texts()[1], "加载配置失败！\n控制器型号已改变，请重新连接后再试！");
        ASSERT_TRUE(Await([] { return !TransferJobRunning(); }));
        const auto sent = copies();
        for (const Bytes& f : sent) {
            EXPECT_EQ(f, sent.front());
            unsigned sum = 0;
            for (int i = 0; i < 523; ++i) sum += f[static_cast<std::size_t>(i)];
            EXPECT_EQ(f[523], static_cast<std::uint8_t>(sum));
        }
        EXPECT_EQ(sent.front()[7], 0xA7);
        EXPECT_EQ(store_.Block(2, 2), Bytes{}) << "the load went on";
    });
    store_.LeaveUnacknowledged(0, 0);
    g_DeviceType = 0xA7;

    store_.Fill(1, 3);
    const std::string savePath = dir_ + "model_save.qlt";
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(savePath, old);
    boxes.Clear();
    RunDriven([&](platform::Dialog& dlg) {
        files_.Answer(savePath);
        pt::Click(dlg, kSaveConfig);
        ASSERT_TRUE(Await([&] { return Requests().size() >= 3; }));
        emu_.Model().SetModel(0xA8);
        ASSERT_TRUE(AwaitBoxes(boxes, 1));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存配置失败！\n控制器型号已改变，请重新连接后再试！"});
        ASSERT_TRUE(Await([] { return !TransferJobRunning(); }));
    });
    emu_.Model().SetModel(0xA7);
    EXPECT_EQ(ReadFile(savePath), old);
    EXPECT_FALSE(Exists(savePath + ".part"));
}
