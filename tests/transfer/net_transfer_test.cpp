// Transfer jobs over UDP, on a LAN of the test's own: the tool at 10.77.0.1
// and the controller at 10.77.0.2, the GUI thread inside the tool's
// namespace. A job's end asks the controller back to the normal speed over
// UDP too, and asks again when that is lost. The virtual clock is driven by
// the test: it moves a receive pass at a time once every datagram is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/com_link.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "tests/support/driven_net.h"
#include "tests/support/netns.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;
using testsupport::TestLan;
using testsupport::UdpEmulator;

namespace {

constexpr int kNetConnect = 1257;

TestLan& Lan() {
    static TestLan* lan = new TestLan;
    return *lan;
}

class NetTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        VANTOR_NETNS_OR_SKIP(Lan().tool);
        ASSERT_TRUE(Lan().Ok()) << Lan().Error();
        ASSERT_TRUE(Lan().tool.Enter()) << Lan().tool.Error();
        entered_ = true;
        bool started = false;
        Lan().peer.RunInNamespace([&] { started = emu_.Start(); });
        ASSERT_TRUE(started);
        dir_ = ::testing::TempDir() + "net_transfer_" + std::to_string(::getpid()) + "_";
    }
    void TearDown() override {
        net_.reset();
        emu_.Stop();
        if (platform::virtual_clock::Installed()) platform::virtual_clock::Uninstall();
        g_ComLink.CloseNet();
        g_LinkKind = kLinkSerial;
        g_ParameterRecordArrived = false;
        if (entered_) testsupport::NetNamespace::Leave();
    }

    // body runs in the main window connected over UDP to the controller,
    // its parameter record in, on the driven clock. The clock goes before
    // the disconnect, whose pauses would wait on it.
    void Connected(const std::function<void(platform::Dialog&)>& body) {
        pt::WhenModal([&](platform::Dialog& dlg) {
            platform::virtual_clock::Install(false);
            net_.emplace();
            pt::Click(dlg, kNetConnect);
            g_DeviceAddr = platform::SockAddr{platform::SockAddr::ParseIp(TestLan::kPeerIp), kControllerPort};
            g_DeviceType = 0xA7;
            // As the controller's parameter answer leaves things: at 9600.
            const BYTE param[20] = {0xFD, 0x14, 0xD5, 0xA7, 0, 0x96, 0, 1, 1};
            std::copy(param, param + 20, g_ParameterRecord);
            g_ParameterRecordArrived = true;
            g_StaticSetDialog.m_BaudIndex = 1;
            for (int id : {kAreaAll, kLoadConfig}) dlg.Item(id).Enable(true);
            body(dlg);
            EXPECT_TRUE(Until([] { return !TransferJobRunning(); }, kJobMs)) << "a job still runs at the end";
            net_.reset();
            platform::virtual_clock::Uninstall();
            pt::Click(dlg, kNetConnect);
            dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_MainDlg.DoModal();
    }

    // Runs the driven clock until pred holds or virtualMs pass.
    bool Until(const std::function<bool()>& pred, std::uint32_t virtualMs) {
        return net_->RunUntil(pred, virtualMs, nullptr);
    }

    UdpEmulator emu_{0xA7, "VANTOR"};
    // The page reads the controller got; its handler outlives the body.
    std::mutex mu_;
    std::vector<Bytes> pageReads_;
    MemoryStore store_{emu_.Model()};
    testsupport::FileDialogAnswerer files_;
    std::string dir_;
    bool entered_ = false;
    std::optional<testsupport::DrivenNet> net_;
};

}  // namespace

// A programme load whose request back to the normal speed is lost: it is
// sent again, its answer reads page 1 again, and the next configuration
// load sends every record of its file.
TEST_F(NetTransferTest, ProgrammeLoadWhoseEndIsLostLeavesNothingForTheNextLoad) {
    emu_.Model().SetHandler(0xF2, [this](const Bytes& f) {
        std::lock_guard lock(mu_);
        pageReads_.push_back(f);
        return std::vector<Bytes>{};
    });
    const std::string programme = dir_ + "programme.qlt";
    WriteFile(programme, FileOf(Blocks(4, 9, 32)));
    const std::string config = dir_ + "config.qlt";
    WriteFile(config, FileOf({{1, 1}, {1, 2}, {1, 3}}));
    testsupport::MessageBoxRecorder boxes;
    std::vector<Bytes> configFrames;
    Connected([&](platform::Dialog& dlg) {
        WithDialogs(dlg, 2, [&] {
            files_.Answer(programme);
            g_Dialog8.OnBnClickedLoadModeFile();
            // The transfer speed was answered: the next speed request, the
            // end's, is lost on its way.
            ASSERT_TRUE(Until([&] { return emu_.Model().ReceivedFrames().size() >= 2; }, kJobMs));
            emu_.Lose(0xD0);
            ASSERT_TRUE(Until([&] { return boxes.Count() >= 1; }, kJobMs)) << "the load never ended";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"加载完成!"});
            EXPECT_TRUE(Until([&] {
                std::lock_guard lock(mu_);
                return !pageReads_.empty();
            }, kJobMs)) << "no page read after the load";
            EXPECT_EQ(emu_.LostCount(), 1);
            ASSERT_TRUE(Until([] { return !TransferJobRunning(); }, kJobMs)) << "the load's end never came";

            emu_.Model().ClearReceived();
            boxes.Clear();
            files_.Answer(config);
            pt::Click(dlg, kAreaAll);
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(Until([&] { return boxes.Count() >= 2; }, kJobMs)) << "the configuration load never ended";
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            configFrames = emu_.Model().ReceivedFrames();
        });
    });
    std::vector<int> records;
    for (const Bytes& f : configFrames)
        if (f.size() == 527) records.push_back(f[10]);
    EXPECT_EQ(records, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(store_.Block(1, 3), DataOf(Stored(1, 3)));
}

// The controller goes quiet in the middle of a save over UDP: the save fails,
// its end asks the controller back in vain and then says, in one box, that
// the save failed because nobody answers (the network has no baud rate); a
// file button pressed while that end is still waited for says why it
// starts nothing.
TEST_F(NetTransferTest, AControllerThatStopsAnsweringIsToldAsNobodyAnswering) {
    store_.Fill(1, 3);
    store_.Fill(2, 2);
    store_.Fill(3, 1);
    testsupport::MessageBoxRecorder boxes;
    Connected([&](platform::Dialog& dlg) {
        constexpr int kSaveConfig = 1415;
        dlg.Item(kSaveConfig).Enable(true);
        files_.Answer(dir_ + "quiet.qlt");
        pt::Click(dlg, kSaveConfig);
        ASSERT_TRUE(Until([&] { return store_.TransferFrames().size() >= 3; }, kJobMs));
        emu_.Model().SetSilent(true);
        ASSERT_TRUE(Until([&] { return TheTransferJob().SpeedBackWaiting(); }, kJobMs)) << "the save never failed";
        EXPECT_TRUE(boxes.Texts().empty()) << "a word before the end is over";
        ASSERT_TRUE(TransferJobRunning()) << "the end does not wait for the controller";

        const std::size_t dialogs = files_.Requests().size();
        pt::Click(dlg, kSaveConfig);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"正在传输数据，请等待当前任务结束！"});
        EXPECT_EQ(files_.Requests().size(), dialogs);

        boxes.Clear();
        ASSERT_TRUE(Until([] { return !TransferJobRunning(); }, kJobMs));
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"保存配置失败！\n控制器没有应答，请检查网线和控制器后重新连接！"});
        EXPECT_FALSE(Exists(dir_ + "quiet.qlt.part"));
        emu_.Model().SetSilent(false);
    });
}

// Over the network a pass is 5 ms, yet the windows hold in time: against a
// controller that answers every request (its speed requests too) late, a
// save and a load of 14 blocks each end whole, each request asked again
// at most once per window, and a request answered within its window once.
TEST_F(NetTransferTest, ASlowControllerIsNotFloodedAndEveryJobEndsWhole) {
    const std::vector<std::pair<int, int>> areas{{1, 6}, {2, 4}, {3, 4}};
    std::vector<std::pair<int, int>> all;
    for (auto [kind, n] : areas) {
        store_.Fill(static_cast<std::uint8_t>(kind), n);
        const auto b = Blocks(kind, 1, n);
        all.insert(all.end(), b.begin(), b.end());
    }
    constexpr std::size_t kSaveRequests = 17, kLoadRecords = 14;
    for (int ms : {2, 150, 300, 600}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        store_.AnswerEvery(ms, true);
        const std::string path = dir_ + "slow_" + std::to_string(ms) + ".qlt";
        testsupport::MessageBoxRecorder boxes;
        std::size_t saved = 0, loaded = 0, distinctSaved = 0, distinctLoaded = 0;
        auto distinct = [this](std::size_t from) {
            std::vector<Bytes> frames = store_.TransferFrames();
            frames.erase(frames.begin(), frames.begin() + static_cast<long>(from));
            frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
            return frames.size();
        };
        Connected([&](platform::Dialog& dlg) {
            constexpr int kSaveConfig = 1415;
            dlg.Item(kSaveConfig).Enable(true);
            // The connect's answers are in, as before any file button.
            net_->RunFor(static_cast<std::uint32_t>(3 * ms + 200));
            std::size_t from = store_.TransferFrames().size();
            files_.Answer(path);
            pt::Click(dlg, kSaveConfig);
            ASSERT_TRUE(Until([&] { return boxes.Count() >= 1; }, kJobMs)) << "the save never ended";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
            ASSERT_TRUE(Until([] { return !TransferJobRunning(); }, kJobMs));
            saved = store_.TransferFrames().size() - from;
            distinctSaved = distinct(from);

            boxes.Clear();
            from = store_.TransferFrames().size();
            files_.Answer(path);
            pt::Click(dlg, kAreaAll);
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(Until([&] { return boxes.Count() >= 2; }, kJobMs)) << "the load never ended";
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            ASSERT_TRUE(Until([] { return !TransferJobRunning(); }, kJobMs));
            loaded = store_.TransferFrames().size() - from;
            distinctLoaded = distinct(from);
        });
        EXPECT_EQ(ReadFile(path), FileOf(all));
        EXPECT_FALSE(Exists(path + ".part"));
        EXPECT_EQ(distinctSaved, kSaveRequests);
        EXPECT_EQ(distinctLoaded, kLoadRecords);
        if (ms <= 300) {
            EXPECT_EQ(saved, kSaveRequests);
            EXPECT_EQ(loaded, kLoadRecords);
        } else {
            EXPECT_LE(saved, 2 * kSaveRequests);
            EXPECT_LE(loaded, 2 * kLoadRecords);
        }
    }
    store_.AnswerEvery(0);
}
