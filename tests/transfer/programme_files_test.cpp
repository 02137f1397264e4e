// The moving-head dialogs' programme files: the 32-block window of the mode,
// across the high byte of the block number, the default names, and the
// checks of a file before a byte of it is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

using Seq = std::vector<std::vector<int>>;
constexpr int kSceneSave = 1889, kSceneLoad = 1892, kSceneCounter = 1891, kSceneStatus = 1808;
constexpr int kSoundSave = 1890, kSoundLoad = 1891;

int Flags() { return g_MhSceneFileSaving + g_MhSceneFileLoading + g_MhSoundFileSaving + g_MhSoundFileLoading; }

struct Job {
    const char* name;
    bool scene;
    int mode;
    int first;
};

void Start(const Job& j, bool save) {
    if (!j.scene) g_MhSoundMode = j.mode;
    if (j.scene) save ? g_Dialog8.OnBnClickedSaveModeFile() : g_Dialog8.OnBnClickedLoadModeFile();
    else save ? g_Dialog9.OnBnClickedSaveModeFile() : g_Dialog9.OnBnClickedLoadModeFile();
}

// A programme file whose records from `at` on (`lights` of them) are of the
// lights area instead.
Bytes LightsThenProgramme(int lights, int at) {
    std::vector<std::pair<int, int>> records;
    for (int r = 0; r < 32; ++r) records.push_back({r >= at && r < at + lights ? 1 : 4, 9 + r});
    return FileOf(records);
}

// Records a and b of a file trade places.
Bytes Swapped(Bytes f, int a, int b) {
    std::swap_ranges(f.begin() + a * 527, f.begin() + (a + 1) * 527, f.begin() + b * 527);
    return f;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char day[16] = {};
    std::strftime(day, sizeof day, "%y-%m-%d", &t);
    return day;
}

}  // namespace

TEST_F(TransferTest, ProgrammeSaveReadsTheModesWindowAcrossTheHighByte) {
    const Job jobs[] = {
        {"scene 2", true, 2, 41},
        {"scene 8", true, 8, 233},
        {"sound 6", false, 6, 761},
    };
    for (const Job& j : jobs) {
        SCOPED_TRACE(j.name);
        store_.Fill(4, 32, j.first);
        const std::string path = dir_ + "programme_save.qlt";
        files_.Answer(path);
        const std::size_t from = Mark();
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                WithDialogs(dlg, j.scene ? j.mode : 1, [&] {
                    Start(j, true);
                    ASSERT_TRUE(AwaitBoxes(boxes, 1));
                    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
                    EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96; }));
                    platform::Dialog& d = j.scene ? static_cast<platform::Dialog&>(g_Dialog8) : g_Dialog9;
                    for (int id : {j.scene ? kSceneSave : kSoundSave, j.scene ? kSceneLoad : kSoundLoad})
                        EXPECT_TRUE(d.Item(id).IsEnabled()) << id;
                    if (j.scene) {
                        EXPECT_FALSE(d.Item(kSceneCounter).IsVisible());
                        EXPECT_FALSE(d.Item(kSceneStatus).IsVisible());
                    }
                });
            });
        Seq want;
        for (int n = j.first; n < j.first + 32; ++n) want.push_back({0x81, 4, n});
        // A watchdog repeat on a slow machine may double a request.
        EXPECT_EQ(Distinct(Requests(from)), want);
        EXPECT_EQ(ReadFile(path), FileOf(Blocks(4, j.first, 32)));
        EXPECT_FALSE(Exists(path + ".part"));
        EXPECT_EQ(Flags(), 0);
    }
}

TEST_F(TransferTest, ProgrammeLoadWritesTheChosenModesWindow) {
    struct Case {
        const char* name;
        Job job;
        Bytes file;
        int records;  // sent, from the file's record `skip` on
        int skip;
    };
    // The page read after a load goes unanswered: an answer still on its
    // way when a case ends would arrive within the next case's exchange.
    emu_.Model().SetHandler(0xF2, [](const Bytes&) { return std::vector<Bytes>{}; });
    const Case cases[] = {
        {"scene 1 into 2", {"", true, 2, 41}, FileOf(Blocks(4, 9, 32)), 32, 0},
        {"scene 1 into 8", {"", true, 8, 233}, FileOf(Blocks(4, 9, 32)), 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "programme_load.qlt";
        WriteFile(path, c.file);
        files_.Answer(path);
        const std::size_t from = Mark();
        emu_.Model().ClearReceived();
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                WithDialogs(dlg, c.job.mode, [&] {
                    Start(c.job, false);
                    ASSERT_TRUE(AwaitBoxes(boxes, 1));
                    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"加载完成!"});
                    // The normal speed's answer reads page 1 of the step shown.
                    EXPECT_TRUE(Await([&] {
                        const auto f = emu_.Model().ReceivedFrames();
                        return !f.empty() && f.back().size() == 8 && f.back()[2] == 0xF2 && f.back()[6] == 1;
                    }));
                    EXPECT_TRUE(g_Dialog8.Item(kSceneLoad).IsEnabled());
                });
            });
        Seq want;
        for (int k = 0; k < c.records; ++k) want.push_back({0xAA, 4, c.job.first + k});
        // A watchdog repeat on a slow machine may double a record.
        EXPECT_EQ(Distinct(Requests(from)), want);
        for (int k = 0; k < c.records; ++k)
            ASSERT_EQ(store_.Block(4, c.job.first + k), DataOf(Stored(4, 9 + c.skip + k))) << k;
        EXPECT_EQ(Flags(), 0);
    }
}

// A programme job the controller stops answering ends like a configuration
// job, in its own words: the failure message after ten seconds, the old
// file kept, the normal speed, the dialog's file buttons back and the job
// flags cleared.
TEST_F(TransferTest, StalledProgrammeJobsEndOnTheWatchdog) {
    const Job job{"scene 2", true, 2, 41};
    store_.Fill(4, 32, job.first);
    const std::string savePath = dir_ + "programme_stalled_save.qlt";
    const std::string loadPath = dir_ + "programme_stalled_load.qlt";
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(loadPath, FileOf(Blocks(4, 9, 32)));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "load");
        WriteFile(savePath, old);
        files_.Answer(save ? savePath : loadPath);
        const std::size_t from = Mark();
        store_.StallAfter(3);
        testsupport::MessageBoxRecorder boxes;
        RunDriven(
            [&](platform::Dialog& dlg) {
                WithDialogs(dlg, job.mode, [&] {
                    Start(job, save);
                    ASSERT_TRUE(Await([&] { return Mark() >= from + 4; }, 10000));
                    ASSERT_TRUE(AwaitBoxes(boxes, 1));
                    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{save ? "效果灯程序保存失败！" : "效果灯程序加载失败！"});
                    EXPECT_TRUE(Await([&] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
                    EXPECT_EQ(Flags(), 0);
                    for (int id : {kSceneSave, kSceneLoad}) EXPECT_TRUE(g_Dialog8.Item(id).IsEnabled()) << id;
                    EXPECT_FALSE(g_Dialog8.Item(kSceneCounter).IsVisible());
                    EXPECT_FALSE(g_Dialog8.Item(kSceneStatus).IsVisible());
                });
            });
        store_.StallAfter(-1);
        EXPECT_EQ(ReadFile(savePath), old);
        EXPECT_FALSE(Exists(savePath + ".part"));
    }
}

TEST_F(TransferTest, ProgrammeAndMovingHeadFileChecksRefuseWithNothingSent) {
    enum Handler { kSceneDialog, kSoundDialog, kMainWindow };
    struct Case {
        const char* name;
        Handler handler;
        Bytes file;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"empty", kSceneDialog, {}, "此文件为空文件,请重新选择!", "提示"},
        {"31 records", kSceneDialog, FileOf(Blocks(4, 9, 31)), "数据类型错误,请重新选择!", "提示"},
        {"configuration file", kSoundDialog, FileOf({{1, 1}, {1, 2}, {2, 1}, {3, 1}}), "数据类型错误,请重新选择!",
         "提示"},
        {"no moving-head record", kSoundDialog, FileOf(Blocks(1, 1, 32)), "加载类型错误，请选择摇头灯文件！", ""},
        {"two light records first", kSceneDialog, LightsThenProgramme(2, 0), "加载类型错误，请选择摇头灯文件！", ""},
        {"a light record among them", kSoundDialog, LightsThenProgramme(1, 20), "加载类型错误，请选择摇头灯文件！", ""},
        {"blocks out of order", kSceneDialog, Swapped(FileOf(Blocks(4, 9, 32)), 3, 4), "数据类型错误,请重新选择!", "提示"},
        {"a programme to the area load", kMainWindow, FileOf(Blocks(4, 9, 32)), "数据类型错误,请重新选择!", "提示"},
        {"first record of the lights", kMainWindow, FileOf({{1, 1}, {4, 1}}), "加载类型错误，请选择摇头灯文件！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "check.qlt";
        WriteFile(path, c.file);
        files_.Answer(path);
        emu_.Model().ClearReceived();
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            WithDialogs(dlg, 3, [&] {
                g_MhSoundMode = 2;  // the sound dialog took its own when it opened
                if (c.handler == kSceneDialog) g_Dialog8.OnBnClickedLoadModeFile();
                if (c.handler == kSoundDialog) g_Dialog9.OnBnClickedLoadModeFile();
                if (c.handler == kMainWindow) pt::Click(dlg, kLoadEffectConfig);
                const std::size_t n = c.handler == kMainWindow ? 2 : 1;
                ASSERT_TRUE(AwaitBoxes(boxes, n));
                const auto box = boxes.Records().back();
                EXPECT_EQ(box.text, c.text);
                // No title of its own: the program's.
                if (*c.title) EXPECT_EQ(box.title, c.title);
                else EXPECT_NE(box.title, "提示");
                EXPECT_FALSE(SentWithin(300));
                EXPECT_FALSE(dlg.Item(kStatus).IsVisible());
                EXPECT_TRUE(g_Dialog8.Item(kSceneLoad).IsEnabled());
            });
        });
        EXPECT_EQ(Flags(), 0);
        EXPECT_FALSE(TransferJobRunning());
    }
}

// Cancelled save dialogs: the names offered, and no job.
TEST_F(TransferTest, DefaultFileNamesStartWithTheModelName) {
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        WithDialogs(dlg, 3, [&] {
            pt::Click(dlg, kSaveConfig);
            pt::Click(dlg, kSaveEffectConfig);
            g_Dialog8.OnBnClickedSaveModeFile();
            for (int n : {6, 7, 8}) {
                g_MhSoundMode = n;
                g_Dialog9.OnBnClickedSaveModeFile();
            }
        });
        EXPECT_FALSE(SentWithin(200));
    });
    std::vector<std::string> names;
    for (const auto& r : files_.Requests()) names.push_back(r.defaultName);
    const std::vector<std::string> want = {
        "MT-310灯光-空调-中控" + Today() + ".qlt", "MT-310摇头灯" + Today() + ".qlt", "MT-310场景效果灯模式3.qlt",
        "MT-310声控效果灯模式6.qlt",           "MT-310声控效果灯喝彩模式.qlt",     "MT-310声控效果灯倒彩模式.qlt",
    };
    EXPECT_EQ(names, want);
    EXPECT_EQ(Flags(), 0);
    EXPECT_FALSE(TransferJobRunning());
    EXPECT_EQ(boxes.Count(), 0u);
}

// The end of a programme load over a line that hears only its own speed: the
// controller answers the request back to the normal speed at the transfer
// speed, so the port follows that answer. Then the page is read again and no
// flag of the job is left for the next configuration load.
TEST_F(TransferTest, ProgrammeLoadEndsOnTheControllersAnswerAtTheTransferSpeed) {
    std::vector<Bytes> pageReads;
    std::mutex mu;
    emu_.Model().SetHandler(0xF2, [&](const Bytes& f) {
        std::lock_guard lock(mu);
        pageReads.push_back(f);
        return std::vector<Bytes>{};
    });
    const std::string programme = dir_ + "end_programme.qlt";
    WriteFile(programme, FileOf(Blocks(4, 9, 32)));
    const std::string config = dir_ + "end_config.qlt";
    WriteFile(config, FileOf({{1, 1}, {1, 2}, {1, 3}}));
    testsupport::MessageBoxRecorder boxes;
    std::size_t from = 0;
    RunDriven(
        [&](platform::Dialog& dlg) {
            WithDialogs(dlg, 2, [&] {
                files_.Answer(programme);
                g_Dialog8.OnBnClickedLoadModeFile();
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"加载完成!"});
                // Page 1 of the step shown is read again, at the normal speed.
                EXPECT_TRUE(Await([&] {
                    std::lock_guard lock(mu);
                    return !pageReads.empty() && pageReads.back()[6] == 1;
                })) << "no page read after the load";
                EXPECT_TRUE(Await([&] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
                EXPECT_EQ(Flags(), 0);
                EXPECT_EQ(emu_.GarbledAnswers(), 0u);

                // The next configuration load sends every record of its file.
                from = Mark();
                boxes.Clear();
                files_.Answer(config);
                pt::Click(dlg, kAreaAll);
                pt::Click(dlg, kLoadConfig);
                ASSERT_TRUE(AwaitBoxes(boxes, 2));
                EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            });
        });
    EXPECT_EQ(Distinct(Requests(from)), (Seq{{0xAA, 1, 1}, {0xAA, 1, 2}, {0xAA, 1, 3}}));
    EXPECT_EQ(store_.Block(1, 3), DataOf(Stored(1, 3)));
}

// A programme save the controller offers only the 72-byte protocol for says
// the save failed, and keeps the old file.
TEST_F(TransferTest, ProgrammeSaveInTheWrongProtocolSaysTheSaveFailed) {
    const std::string path = dir_ + "programme_wrong_protocol.qlt";
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(path, old);
    store_.SetTransferSpeedAnswer(0xA2);
    for (bool scene : {true, false}) {
        SCOPED_TRACE(scene ? "scene" : "sound");
        files_.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            WithDialogs(dlg, 2, [&] {
                g_MhSoundMode = 2;
                Start({"", scene, 2, 0}, true);
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"控制器的传输方式不能保存摇头灯程序，保存失败！"});
                EXPECT_TRUE(Await([&] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
                EXPECT_EQ(store_.Speed(), 0x96);
            });
        });
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_FALSE(Exists(path + ".part"));
        EXPECT_EQ(Flags(), 0);
    }
}
