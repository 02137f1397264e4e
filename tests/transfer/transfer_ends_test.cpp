// How transfer jobs end and refuse: acknowledgements of re-sent records,
// re-sends that make progress, places that cannot be written or read, a
// link that goes away, what stays on screen, and the file buttons while a
// job runs or before the controller's record came.
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "link/frame_buffers.h"
#include "platform/message_box.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

using Seq = std::vector<std::vector<int>>;
constexpr int kSerialConnect = 1258, kHighSpeed = 1700, kLowSpeed = 1701;

// Each message box with what the main window showed of a transfer
// (status, progress bar, block counter) when it came up.
struct SeenBox {
    std::string text;
    bool traces;
};

// A place a file job is given, and the system's reason it cannot be used.
struct PathCase {
    const char* name;
    std::string path;
    const char* reason;
};

class BoxWatch {
public:
    BoxWatch() {
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRecord& r) {
            bool traces = false;
            for (int id : {kStatus, kProgressBar, kCounter}) traces = traces || g_MainDlg.Item(id).IsVisible();
            std::lock_guard lock(mu_);
            seen_.push_back({r.text, traces});
            return platform::IDOK;
        });
    }
    std::vector<SeenBox> Seen() const {
        std::lock_guard lock(mu_);
        return seen_;
    }

private:
    testsupport::MessageBoxRecorder restore_;  // puts the handler before it back
    mutable std::mutex mu_;
    std::vector<SeenBox> seen_;
};

}  // namespace

// The 72-byte protocol: a record's acknowledgement comes late, so the
// watchdog sends the record again and the controller acknowledges it again;
// the last record is never acknowledged. A second acknowledgement of a
// record is not the next one's, also when the next is late and sent again
// itself: the load fails on the watchdog instead of reporting success, with
// one record in flight at a time.
TEST_F(TransferTest, SmallBlockAcksOfAReSentRecordDoNotMoveTheLoadPastTheNext) {
    struct Case {
        const char* name;
        int records;
        std::vector<int> late;
        bool shortForm;
    };
    const Case cases[] = {
        {"record 2 late, FD 0A C7", 3, {2}, false},
        {"record 2 late, FD 08 C7", 3, {2}, true},
        {"records 2 and 3 late, FD 08 C7", 4, {2, 3}, true},
    };
    store_.SetTransferSpeedAnswer(0xA3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "small_acks.qlt";
        WriteFile(path, FileOf(Blocks(1, 1, c.records), SmallStored));
        store_.LeaveUnacknowledged(1, c.records);
        store_.ShortSmallAcks(c.shortForm);
        for (int block : c.late) store_.SlowAnswerTo(1, block, 800);
        files_.Answer(path);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                pt::Click(dlg, kAreaAll);
                pt::Click(dlg, kLoadConfig);
                // The last record went; the acknowledgements of the records
                // sent again came before it.
                ASSERT_TRUE(Await([&] {
                    const auto r = Requests(from);
                    return std::find(r.begin(), r.end(), std::vector<int>{0xC7, 1, c.records}) != r.end();
                }, kJobMs));
                EXPECT_GT(Requests(from).size(), static_cast<std::size_t>(c.records)) << "no record was sent again";
                clock_->RunFor(300);
                ASSERT_TRUE(AwaitBoxes(boxes, 2));
                EXPECT_EQ(boxes.Texts()[1], "加载配置失败！");
            });
        // Nothing past the last record, and each only after the one before.
        Seq expected;
        for (int n = 1; n <= c.records; ++n) expected.push_back({0xC7, 1, n});
        EXPECT_EQ(Distinct(Requests(from)), expected);
        emu_.Model().SetLineRate(9600);  // the controller, left alone, goes back too
    }
}

// What the controller of the short-acknowledgement tests did, kept by the
// fixture, which outlives the emulator's thread.
class ShortAckTest : public TransferTest {
protected:
    struct Plan {
        std::vector<int> acksLost;  // the first send of these is written, its acknowledgement lost
        int late = 0;               // the first send's acknowledgement comes after the second's
        int lost = 0;               // the first send of this record never arrives
    };
    // The C7 answers by the plan: each send counted, each record's data
    // kept as written, a late acknowledgement held for the test to send.
    void Follow(const Plan& plan) {
        {
            std::lock_guard lock(mu_);
            plan_ = plan;
            sends_.clear();
            written_.clear();
            held_.clear();
            answeredAt_ = 0;
        }
        emu_.Model().SetHandler(0xC7, [this](const Bytes& f) -> std::vector<Bytes> {
            std::lock_guard lock(mu_);
            const int block = f[5] * 256 + f[6];
            const int n = ++sends_[block];
            if (n == 1 && block == plan_.lost) return {};
            written_[block] = Bytes(f.begin() + 7, f.begin() + 71);
            Bytes ack = {0xFD, 0x08, 0xC7, 0xA7, f[4], 0x00, 0x00, 0x00};
            testsupport::SealFrame(ack);
            if (n == 1 && std::count(plan_.acksLost.begin(), plan_.acksLost.end(), block) > 0) return {};
            if (n == 1 && block == plan_.late) {
                held_ = ack;
                return {};
            }
            if (n == 2 && block == plan_.late) answeredAt_ = platform::GetTickCount();
            return {ack};
        });
    }
    std::mutex mu_;
    Plan plan_;
    std::map<int, int> sends_;
    std::map<int, Bytes> written_;
    Bytes held_;
    std::uint32_t answeredAt_ = 0;
};

// Short acknowledgements (FD 08 C7) that are lost or late: a record whose
// acknowledgement was lost goes out once more, and the records after it
// once each; a late one is taken for the send it answers, so the next
// record, lost on its way, is sent again and written.
TEST_F(ShortAckTest, LostOrLateShortAcksCostOnlyTheirOwnRecord) {
    struct Case {
        const char* name;
        Plan plan;
        std::vector<int> sent;  // blocks, in the order they went out
    };
    const Case cases[] = {
        {"four acknowledgements lost", {{2, 3, 4, 5}, 0, 0}, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8}},
        {"one late, the next record lost", {{}, 2, 3}, {1, 2, 2, 3, 3, 4}},
    };
    store_.SetTransferSpeedAnswer(0xA3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int records = c.sent.back();
        const std::string path = dir_ + "short_acks.qlt";
        WriteFile(path, FileOf(Blocks(1, 1, records), SmallStored));
        Follow(c.plan);
        emu_.Model().ClearReceived();
        files_.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, kAreaAll);
            pt::Click(dlg, kLoadConfig);
            if (c.plan.late != 0) {
                // The late acknowledgement comes 50 ms after the tool has
                // taken the second one: while the next record waits, or is
                // on its way.
                ASSERT_TRUE(Await([&] {
                    std::lock_guard lock(mu_);
                    return answeredAt_ != 0;
                })) << "the record was never sent again";
                const int taken = g_RxFrameCount.load();
                ASSERT_TRUE(Await([&] { return g_RxFrameCount.load() > taken; }))
                    << "the second acknowledgement was never taken";
                Bytes late;
                {
                    std::lock_guard lock(mu_);
                    late = held_;
                }
                emu_.InjectAfter(50, late);
            }
            ASSERT_TRUE(AwaitBoxes(boxes, 2));
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
        });
        std::vector<int> sent;
        for (const Bytes& f : emu_.Model().ReceivedFrames())
            if (f.size() == 72) sent.push_back(f[5] * 256 + f[6]);
        EXPECT_EQ(sent, c.sent);
        std::lock_guard lock(mu_);
        for (int k = 1; k <= records; ++k) {
            const Bytes r = SmallStored(1, k);
            EXPECT_EQ(written_[k], Bytes(r.begin() + 7, r.begin() + 71)) << k;
        }
    }
}

// Answers that come with a bad sum again and again, each well within the
// watch's window: every one is asked again at once, yet none moves the job
// on. Eight seconds of them and the job ends well; eleven, and it gives up
// ten seconds after its last good answer, with its word, both ends back at
// the normal speed and no temporary file left.
TEST_F(TransferTest, ReSendsAfterBadSumsGoOnUntilTenSecondsWithoutProgress) {
    store_.Fill(1, 1);
    const std::string loadPath = dir_ + "resend_load.qlt";
    WriteFile(loadPath, FileOf({{1, 1}}));
    struct Case {
        bool save;
        int badAnswers;  // each 200 ms late
        const char* word;
    };
    const Case cases[] = {
        {true, 40, "保存完成!"},
        {false, 30, "加载完成!"},
        {true, 55, "保存配置失败！"},
        {false, 55, "加载配置失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "load ") + std::to_string(c.badAnswers));
        const std::string savePath = dir_ + "resend_save.qlt";
        std::remove(savePath.c_str());
        files_.Answer(c.save ? savePath : loadPath);
        // The count answer (save) or the acknowledgement (load).
        store_.CorruptSumOfAnswer(1, c.badAnswers, 200);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            if (!c.save) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, c.save ? kSaveConfig : kLoadConfig);
            ASSERT_TRUE(AwaitBoxes(boxes, c.save ? 1 : 2));
            EXPECT_EQ(boxes.Texts().back(), c.word);
            EXPECT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
            EXPECT_EQ(store_.Speed(), 0x96);
        });
        // Each damaged answer asked again once, and no more.
        const std::size_t asked = Requests(from).size();
        EXPECT_GE(asked, c.badAnswers < 50 ? c.badAnswers + 1u : 35u);
        EXPECT_LE(asked, c.badAnswers + 5u);
        EXPECT_FALSE(Exists(savePath + ".part"));
        if (c.save && c.badAnswers < 50) {
            EXPECT_EQ(ReadFile(savePath), FileOf({{1, 1}}));
        }
        store_.CorruptSumOfAnswer(1, 0, 0);
    }
}

// A save to a place that cannot take the file is refused before anything is
// sent, with the system's reason; the line stays at its speed.
TEST_F(TransferTest, SaveToAPlaceThatCannotBeWrittenIsRefusedAtOnce) {
    const std::string folder = dir_ + "saves_dir.qlt";
    ::mkdir(folder.c_str(), 0755);
    const PathCase cases[] = {
        {"a folder of that name", folder, "Is a directory"},
        {"a folder that is not there", dir_ + "no_such_folder/x.qlt", "No such file or directory"},
        {"a folder nobody may create files in", "/sys/vantor_transfer.qlt", "Permission denied"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int button : {kSaveConfig, kSaveEffectConfig}) {
            files_.Answer(c.path);
            emu_.Model().ClearReceived();
            testsupport::MessageBoxRecorder boxes;
            RunDriven([&](platform::Dialog& dlg) {
                pt::Click(dlg, button);
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts()[0], "无法创建文件：" + c.path + "\n" + c.reason);
                EXPECT_FALSE(SentWithin(200));
                EXPECT_EQ(g_ComLink.BaudRate(), 9600);
                EXPECT_FALSE(TransferJobRunning());
                EXPECT_EQ(PendingCode(), 0);
            });
        }
        EXPECT_FALSE(Exists(c.path + ".part"));
    }
    struct stat st {};
    EXPECT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ::rmdir(folder.c_str());
}

// Only a regular file of a size a block file can have is read: a FIFO with
// nobody writing, a device, a file larger than every block of every area.
TEST_F(TransferTest, LoadOfWhatIsNotARegularFileIsRefused) {
    const std::string fifo = dir_ + "load.fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = dir_ + "null.qlt";
    ::unlink(device.c_str());
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);  // as /dev/null
    const std::string huge = dir_ + "huge.qlt";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 4ll * 65535 * 527 + 527), 0);  // sparse: takes no room
        ::close(fd);
    }
    const PathCase cases[] = {
        {"FIFO", fifo, "不是普通文件"},
        {"device", device, "不是普通文件"},
        {"too large", huge, "文件过大，不是配置文件"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool programme : {false, true}) {
            files_.Answer(c.path);
            emu_.Model().ClearReceived();
            testsupport::MessageBoxRecorder boxes;
            RunDriven([&](platform::Dialog& dlg) {
                WithDialogs(dlg, 2, [&] {
                    if (programme) g_Dialog8.OnBnClickedLoadModeFile();
                    else pt::Click(dlg, kLoadConfig);
                    const std::size_t n = programme ? 1 : 2;
                    ASSERT_TRUE(AwaitBoxes(boxes, n));
                    EXPECT_EQ(boxes.Texts()[n - 1], "无法打开文件：" + c.path + "\n" + c.reason);
                    EXPECT_FALSE(SentWithin(200));
                    EXPECT_FALSE(TransferJobRunning());
                    EXPECT_TRUE(g_Dialog8.Item(1892).IsEnabled());
                });
            });
        }
    }
    for (const auto& p : {fifo, device, huge}) ::unlink(p.c_str());
}

// The link goes away in the middle of a save or a load: the job ends, the
// user is told, and a save leaves the old file and no temporary file.
TEST_F(TransferTest, DisconnectDuringAJobSaysSo) {
    store_.Fill(1, 3);
    const std::string savePath = dir_ + "cut_save.qlt";
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(savePath, old);
    const std::string loadPath = dir_ + "cut_load.qlt";
    WriteFile(loadPath, FileOf(Blocks(1, 1, 3)));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        files_.Answer(save ? savePath : loadPath);
        g_ParameterRecordArrived = true;
        store_.StallAfter(2);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            if (!save) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, save ? kSaveConfig : kLoadConfig);
            const std::size_t before = save ? 0 : 1;
            ASSERT_TRUE(Await([&] { return Mark() >= from + 3; }, kJobMs));
            ASSERT_TRUE(TransferJobRunning());
            dlg.Item(kSerialConnect).SetText("断开");
            pt::Click(dlg, kSerialConnect);
            ASSERT_TRUE(AwaitBoxes(boxes, before + 1));
            EXPECT_EQ(boxes.Texts()[before], save ? "连接已断开，保存失败！" : "连接已断开，加载未完成！");
            EXPECT_FALSE(TransferJobRunning());
            for (int id : {kStatus, kProgressBar, kCounter}) EXPECT_FALSE(dlg.Item(id).IsVisible()) << id;
            EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
        });
        store_.StallAfter(-1);
    }
    EXPECT_EQ(ReadFile(savePath), old);
    EXPECT_FALSE(Exists(savePath + ".part"));
}

// A temporary file that a save left behind (the program was killed) is
// replaced by the next save of that name and gone once it is done.
TEST_F(TransferTest, AStaleTemporaryFileIsReplacedByTheNextSave) {
    store_.Fill(1, 1);
    const std::string path = dir_ + "stale.qlt";
    ::unlink(path.c_str());
    WriteFile(path + ".part", {});
    ::chmod((path + ".part").c_str(), 0444);
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        SaveUntilDone(dlg, path, boxes);
    });
    EXPECT_EQ(ReadFile(path), FileOf({{1, 1}}));
    EXPECT_FALSE(Exists(path + ".part"));
}

// Whatever ends a job, its progress and status are gone before its message
// shows; and the progress bar runs once over the whole job, never back.
TEST_F(TransferTest, FailedJobsLeaveNoTracesBehindTheirMessage) {
    store_.Fill(1, 3);
    const std::string loadPath = dir_ + "traces_load.qlt";
    WriteFile(loadPath, FileOf(Blocks(1, 1, 3)));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        files_.Answer(save ? dir_ + "traces_save.qlt" : loadPath);
        store_.StallAfter(save ? 3 : 2);
        const std::size_t from = Mark();
        BoxWatch boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                if (!save) pt::Click(dlg, kAreaAll);
                pt::Click(dlg, save ? kSaveConfig : kLoadConfig);
                ASSERT_TRUE(Await([&] { return Mark() >= from + (save ? 4 : 3); }, kJobMs));
                ASSERT_TRUE(Await([&] { return boxes.Seen().size() >= (save ? 1u : 2u); })) << boxes.Seen().size();
                const SeenBox last = boxes.Seen().back();
                EXPECT_EQ(last.text, save ? "保存配置失败！" : "加载配置失败！");
                EXPECT_FALSE(last.traces) << "status, progress or counter still shown behind the message";
            });
        store_.StallAfter(-1);
    }
}

TEST_F(TransferTest, ProgressRunsOnceOverTheWholeJob) {
    store_.Fill(1, 4);
    store_.Fill(2, 4);
    store_.Fill(3, 4);
    const std::string path = dir_ + "progress.qlt";
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        files_.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        std::vector<int> seen;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, kLowSpeed);
            if (!save) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, save ? kSaveConfig : kLoadConfig);
            Await(
                [&] {
                    if (dlg.Item(kProgressBar).IsVisible()) {
                        const int pos = dlg.Item(kProgressBar).GetPos();
                        if (seen.empty() || seen.back() != pos) seen.push_back(pos);
                    }
                    return boxes.Count() >= (save ? 1u : 2u);
                },
                kJobMs);
            EXPECT_EQ(boxes.Texts().back(), save ? "保存完成!" : "加载完成!");
            pt::Click(dlg, kHighSpeed);
        });
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
        EXPECT_GE(seen.back(), 66) << ::testing::PrintToString(seen);
    }
}

// The file buttons before the controller's parameter record came: each says
// why it does nothing, and nothing is asked or sent.
TEST_F(TransferTest, FileButtonsBeforeTheControllersRecordSayWhy) {
    g_ParameterRecordArrived = false;
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        WithDialogs(dlg, 2, [&] {
            g_MhSoundMode = 2;
            PressEveryFileButton(dlg);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>(8, "尚未收到控制器参数，请稍候再试！"));
            EXPECT_FALSE(SentWithin(200));
        });
    });
    EXPECT_TRUE(files_.Requests().empty());
    EXPECT_FALSE(TransferJobRunning());
}

// The cable is pulled in the middle of a save or a load: one box says that
// the link is gone and the job with it, and what to do; the old file stays.
class PulledCableTest : public TransferTest {
protected:
    void PullDuring(bool save) {
        store_.Fill(1, 3);
        const std::string savePath = dir_ + "pulled_save.qlt";
        const Bytes old = {'o', 'l', 'd'};
        WriteFile(savePath, old);
        const std::string loadPath = dir_ + "pulled_load.qlt";
        WriteFile(loadPath, FileOf(Blocks(1, 1, 3)));
        files_.Answer(save ? savePath : loadPath);
        store_.StallAfter(2);
        testsupport::MessageBoxRecorder boxes;
        clock_ = std::make_unique<testsupport::DrivenClock>(emu_);
        InWindow([&](platform::Dialog& dlg) {
            EnableFileControls(dlg);
            dlg.Item(kSerialConnect).SetText("断开");
            if (!save) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, save ? kSaveConfig : kLoadConfig);
            const std::size_t before = save ? 0 : 1;
            ASSERT_TRUE(Await([&] { return Mark() >= 3; }, kJobMs));
            ASSERT_TRUE(TransferJobRunning());
            emu_.Stop();
            ASSERT_TRUE(AwaitBoxes(boxes, before + 1));
            clock_->RunFor(3000);
            EXPECT_EQ(boxes.Texts().size(), before + 1);
            EXPECT_EQ(boxes.Texts().back(), save ? "串口连接已断开，保存失败！请检查串口线后重新连接！"
                                                 : "串口连接已断开，加载未完成！请检查串口线后重新连接！");
            EXPECT_FALSE(TransferJobRunning());
        });
        clock_.reset();
        EXPECT_EQ(ReadFile(savePath), old);
        EXPECT_FALSE(Exists(savePath + ".part"));
    }
};

TEST_F(PulledCableTest, DuringASave) { PullDuring(true); }
TEST_F(PulledCableTest, DuringALoad) { PullDuring(false); }
