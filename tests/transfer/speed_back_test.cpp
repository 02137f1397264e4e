// However a job ends, both ends are back at the normal speed afterwards, or
// the user is told they could not be: an end whose request or answer is
// lost, a job the watchdog gives up, a job cut by a disconnect. All on the
// driven clock: the watchdog's ten seconds pass as the test lets them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

constexpr int kSerialConnect = 1258;
constexpr const char* kNotBack = "控制器未能恢复到正常波特率，请重启控制器后重新连接！";

// The controller's side of the two frames these jobs need besides the
// store's: the speed write (its answer lost or the request never heard, as
// told) and a block count, empty, or unanswered while `countsStalled`.
struct Controller {
    std::atomic<int> requestsLost{0};  // normal-speed requests the controller never hears
    std::atomic<int> answersLost{0};   // normal-speed answers lost after the controller switched
    std::atomic<bool> countsStalled{false};

    void Install(testsupport::ControllerModel& model) {
        model.SetHandler(0xD0, [this, &model](const Bytes& f) -> std::vector<Bytes> {
            const bool normal = f[5] == 0x96 || f[5] == 0x48;
            if (normal && requestsLost.load() > 0) {
                --requestsLost;
                return {};
            }
            if (normal && answersLost.load() > 0) {
                --answersLost;
                model.SetLineRate(f[5] == 0x96 ? 9600 : 4800);
                return {};
            }
            Bytes r = f;
            r[0] = 0xFD;
            testsupport::SealFrame(r);
            return {r};
        });
        model.SetHandler(0x82, [this, &model](const Bytes& f) -> std::vector<Bytes> {
            if (countsStalled.load()) return {};
            Bytes r = {0xFD, 0x0A, 0x82, model.Model(), f[4], 0x00, 0x00, 0x00, 0x00, 0x00};
            testsupport::SealFrame(r);
            return {r};
        });
    }
};

// The controller's handlers answer through the fixture's own state, which
// outlives the emulator's thread.
class SpeedBackTest : public TransferTest {
protected:
    Controller controller_;
};

int SpeedRequests(testsupport::ControllerModel& model, std::uint8_t code) {
    int n = 0;
    for (const Bytes& f : model.ReceivedFrames()) n += f.size() == 20 && f[2] == 0xD0 && f[5] == code;
    return n;
}

}  // namespace

// The end of a job loses its request back to the normal speed, or its
// answer, or the watchdog gives the job up: the end asks again until the
// controller answers, and the next job runs. A controller that never
// answers is reported.
TEST_F(SpeedBackTest, EveryEndOfAJobBringsBothEndsBackToTheNormalSpeed) {
    struct Case {
        const char* name;
        bool load;
        int requestsLost, answersLost;
        bool stalled;
        std::vector<std::string> texts;  // after the load's question
        bool back;
    };
    const Case cases[] = {
        {"save, its end's request lost", false, 1, 0, false, {"保存完成!"}, true},
        {"load, its end's request lost twice", true, 2, 0, false, {"加载完成!"}, true},
        {"load, its end's answer lost", true, 0, 1, false, {"加载完成!"}, true},
        {"save given up by the watchdog", false, 0, 0, true, {"保存配置失败！"}, true},
        {"save, the controller never answers its end", false, 100, 0, false, {kNotBack, "保存完成!"}, false},
    };
    const std::string loadPath = dir_ + "speed_back_load.qlt";
    WriteFile(loadPath, FileOf({{1, 1}}));
    Controller& controller = controller_;
    controller.Install(emu_.Model());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.requestsLost = c.requestsLost;
        controller.answersLost = c.answersLost;
        controller.countsStalled = c.stalled;
        emu_.Model().ClearReceived();
        emu_.Model().SetLineRate(9600);
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            files_.Answer(c.load ? loadPath : dir_ + "speed_back_save.qlt");
            if (c.load) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, c.load ? kLoadConfig : kSaveConfig);
            const std::size_t first = c.load ? 1 : 0;
            if (c.stalled) {
                // The count request goes unanswered: the job is given up ten
                // seconds after it went, not before.
                ASSERT_TRUE(Await([&] { return emu_.Model().ReceivedFrames().size() >= 2; }));
                const std::uint32_t asked = clock_->Now();
                clock_->AdvanceTo(asked + 9990);
                EXPECT_EQ(boxes.Count(), first) << "given up before the watchdog's ten seconds";
                clock_->AdvanceTo(asked + 10030);
                EXPECT_EQ(boxes.Count(), first + 1) << "not given up just after the watchdog's ten seconds";
            }
            ASSERT_TRUE(AwaitBoxes(boxes, first + c.texts.size()));
            const auto texts = boxes.Texts();
            EXPECT_EQ(std::vector<std::string>(texts.begin() + first, texts.end()), c.texts);
            ASSERT_TRUE(Await([] { return !TransferJobRunning(); }));
            EXPECT_EQ(g_ComLink.BaudRate(), 9600);
            if (!c.back) {
                EXPECT_NE(emu_.Model().LineRate(), 9600);
                return;
            }
            EXPECT_EQ(emu_.Model().LineRate(), 9600);
            EXPECT_GE(SpeedRequests(emu_.Model(), 0x96), 1 + c.requestsLost + c.answersLost);

            // The next job finds the controller where the tool is.
            controller.countsStalled = false;
            boxes.Clear();
            SaveUntilDone(dlg, dir_ + "speed_back_next.qlt", boxes);
        });
    }
}

// 断开 during a save, with the controller at the transfer speed: the job
// ends first and sends nothing more, the controller is asked back to the
// normal speed, and the disconnect goes out at that speed, where the next
// connect will look for the controller.
TEST_F(SpeedBackTest, DisconnectDuringASaveBringsTheControllerBackFirst) {
    controller_.Install(emu_.Model());
    controller_.countsStalled = true;
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        files_.Answer(dir_ + "speed_back_cut.qlt");
        pt::Click(dlg, kSaveConfig);
        // The speed request, then the count request that is not answered.
        ASSERT_TRUE(Await([&] { return emu_.Model().ReceivedFrames().size() >= 2; }));
        ASSERT_NE(emu_.Model().LineRate(), 9600);
        dlg.Item(kSerialConnect).SetText("断开");
        pt::Click(dlg, kSerialConnect);
        ASSERT_TRUE(AwaitBoxes(boxes, 1));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"连接已断开，保存失败！"});
        EXPECT_EQ(emu_.Model().LineRate(), 9600);

        // After the count request: its watchdog repeats, the way back,
        // the disconnect, and no frame of the job in between or after.
        const Bytes disconnect = {0xFA, 0x08, 0xC3, 0xA7, 0xFF, 0xFF, 0xFF, 0x69};
        ASSERT_TRUE(Await([&] {
            const auto f = emu_.Model().ReceivedFrames();
            return !f.empty() && f.back() == disconnect;
        })) << "no disconnect frame heard";
        const auto frames = emu_.Model().ReceivedFrames();
        const Bytes count = {0xFA, 0x08, 0x82, 0xA7, 0x01, 0x00, 0x00, 0x2C};
        std::size_t i = std::find(frames.begin(), frames.end(), count) - frames.begin();
        ASSERT_LT(i, frames.size()) << "no count request";
        while (i < frames.size() && frames[i] == count) ++i;
        ASSERT_LT(i + 1, frames.size());
        while (i + 1 < frames.size()) {
            EXPECT_EQ(frames[i].size(), 20u) << "a frame of the cut job: " << ::testing::PrintToString(frames[i]);
            if (frames[i].size() == 20) {
                EXPECT_EQ(frames[i][5], 0x96);
            }
            ++i;
        }
        EXPECT_EQ(g_ComLink.BaudRate(), 9600);
        EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
    });
}

// At 高速 the save's last block request is lost: it is asked again once,
// when its window has passed, and the end's request back to the normal
// speed then goes once, at the speed the controller is at, and is
// understood: nothing sent is misheard.
TEST_F(TransferTest, TheEndsSpeedRequestGoesAtTheControllersSpeed) {
    store_.Fill(1, 2);
    store_.Fill(2, 1);
    store_.Fill(3, 1);
    // Frames: count 1, lights 1..2, count 2, air 1, count 3, central 1.
    store_.LoseTransferFrame(7);
    const std::string path = dir_ + "end_speed.qlt";
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        SaveUntilDone(dlg, path, boxes);
        ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
    });
    EXPECT_EQ(Requests(), (std::vector<std::vector<int>>{{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x82, 2, 0},
                                                         {0x81, 2, 1}, {0x82, 3, 0}, {0x81, 3, 1}}));
    EXPECT_EQ(SpeedRequests(emu_.Model(), 0x96), 1);
    EXPECT_EQ(emu_.MisheardBytes(), 0u);
    EXPECT_EQ(ReadFile(path), FileOf({{1, 1}, {1, 2}, {2, 1}, {3, 1}}));
}
