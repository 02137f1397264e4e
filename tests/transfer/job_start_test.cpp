// A job's first and last exchanges on the modelled line: the request that
// moves the controller to the transfer speed is asked again while no answer
// comes, its answer is taken wherever in the receive worker's pass it
// arrives, and the word "done" comes once both ends are back at the normal
// speed.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

constexpr int kLowSpeed = 1701, kHighSpeed = 1700;
constexpr const char* kIncomplete = "数据未接收完全，请重新发送！";

// Each box with the line's speeds, the tool's and the controller's, as it
// came up.
struct SeenBox {
    std::string text;
    int toolRate, controllerRate;
    bool operator==(const SeenBox&) const = default;
};

class BoxesWithSpeeds {
public:
    explicit BoxesWithSpeeds(testsupport::SerialEmulator& emu) {
        platform::SetMessageBoxHandler([this, &emu](const platform::MessageBoxRecord& r) {
            std::lock_guard lock(mu_);
            seen_.push_back({r.text, g_ComLink.BaudRate(), emu.Model().LineRate()});
            return platform::IDOK;
        });
    }
    std::vector<SeenBox> Seen() const {
        std::lock_guard lock(mu_);
        return seen_;
    }
    std::size_t Count() const { return Seen().size(); }
    void Clear() {
        std::lock_guard lock(mu_);
        seen_.clear();
    }

private:
    testsupport::MessageBoxRecorder restore_;  // puts the handler before it back
    mutable std::mutex mu_;
    std::vector<SeenBox> seen_;
};

void PrintTo(const SeenBox& b, std::ostream* os) { *os << b.text << " at " << b.toolRate << "/" << b.controllerRate; }

int TransferSpeedRequests(testsupport::ControllerModel& model) {
    int n = 0;
    for (const Bytes& f : model.ReceivedFrames()) n += f.size() == 20 && f[2] == 0xD0 && f[5] >= 0xA5;
    return n;
}

}  // namespace

// The start's request or its answer is lost, or the answer comes damaged: the
// request goes again (at the normal speed, where a lost request left the
// controller, and at the transfer speed, where a lost answer left it) and
// the job runs to its end. Unanswered six times, the job fails with its word
// and both ends are at the normal speed.
TEST_F(TransferTest, TheStartsRequestIsAskedAgainUntilTheControllerAnswers) {
    struct Case {
        const char* name;
        int speedRadio;
        bool load;
        int lost;
        bool answersOnly;
        int damaged;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"高速 save, its start request lost", kHighSpeed, false, 1, false, 0, {"保存完成!"}},
        {"低速 save, its start answer lost", kLowSpeed, false, 1, true, 0, {"保存完成!"}},
        {"高速 load, its start answer damaged", kHighSpeed, true, 0, false, 1, {"加载完成!"}},
        {"低速 load, its start request lost twice", kLowSpeed, true, 2, false, 0, {"加载完成!"}},
        {"高速 save, never answered", kHighSpeed, false, 6, false, 0, {"保存配置失败！"}},
        {"低速 load, no answer ever heard", kLowSpeed, true, 6, true, 0, {"加载配置失败！"}},
    };
    store_.Fill(1, 2);
    store_.Fill(2, 1);
    store_.Fill(3, 1);
    const std::string loadPath = dir_ + "start_load.qlt";
    const Bytes file = FileOf({{1, 1}, {1, 2}, {2, 1}, {3, 1}});
    WriteFile(loadPath, file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string savePath = dir_ + "start_save.qlt";
        std::remove(savePath.c_str());
        emu_.Model().ClearReceived();
        store_.LoseSpeedRequests(c.lost, c.answersOnly);
        store_.CorruptSpeedAnswers(false, c.damaged);
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, c.speedRadio);
            files_.Answer(c.load ? loadPath : savePath);
            if (c.load) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, c.load ? kLoadConfig : kSaveConfig);
            const std::size_t first = c.load ? 1 : 0;
            ASSERT_TRUE(AwaitBoxes(boxes, first + c.texts.size()));
            ASSERT_TRUE(Await([] { return !TransferJobRunning(); }));
            clock_->RunFor(500);
            const auto texts = boxes.Texts();
            EXPECT_EQ(std::vector<std::string>(texts.begin() + first, texts.end()), c.texts);
            EXPECT_EQ(g_ComLink.BaudRate(), 9600);
            EXPECT_EQ(emu_.Model().LineRate(), 9600);
            pt::Click(dlg, kHighSpeed);
        });
        const bool done = c.texts[0] == "保存完成!" || c.texts[0] == "加载完成!";
        if (!c.load) {
            EXPECT_EQ(done, ReadFile(savePath) == file);
        }
        // Heard at the normal speed (a lost request) or at the transfer speed
        // (a lost answer): half of the six sends each.
        if (!done) {
            EXPECT_EQ(TransferSpeedRequests(emu_.Model()), c.answersOnly ? 4 : 3);
        }
        if (c.load && done) {
            EXPECT_EQ(store_.Block(1, 2), DataOf(Stored(1, 2)));
            EXPECT_EQ(store_.Block(3, 1), DataOf(Stored(3, 1)));
        }
    }
}

// On a busy machine the controller's side may pause inside an answer for
// longer than the quiet-line step. The start's answer comes in two parts,
// the second 15 ms after the first, split after each of its bytes in turn
// and its first part moved across the receive worker's pass millisecond by
// millisecond: the tool takes the whole answer, at once and without a word,
// and the count request follows at the transfer speed.
TEST_F(TransferTest, TheStartAnswerIsTakenWholeWhenItsBytesPause) {
    std::atomic<int> split{1}, offset{0};
    emu_.Model().SetHandler(0xD0, [this, &split, &offset](const Bytes& f) -> std::vector<Bytes> {
        Bytes r = f;
        r[0] = 0xFD;
        testsupport::SealFrame(r);
        if (f[5] != 0xA5) return {r};
        const int at = split.load();
        const auto ms = static_cast<std::uint32_t>(offset.load());
        emu_.InjectAfter(ms, Bytes(r.begin(), r.begin() + at));
        emu_.InjectAfter(ms + 15, Bytes(r.begin() + at, r.end()));
        emu_.Model().SetLineRate(38400);
        return {};
    });
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        pt::Click(dlg, kLowSpeed);
        // Every split 5 ms on, then every offset of a split after byte 1 and
        // after byte 10.
        std::vector<std::pair<int, int>> moments;
        for (int at = 1; at < 20; ++at) moments.push_back({at, 5});
        for (int ms = 0; ms < 16; ++ms) moments.insert(moments.end(), {{1, ms}, {10, ms}});
        for (const auto& [at, ms] : moments) {
            SCOPED_TRACE(::testing::Message() << "split after byte " << at << ", " << ms << " ms on");
            split = at;
            offset = ms;
            boxes.Clear();
            const std::size_t from = Mark();
            files_.Answer(dir_ + "start_split.qlt");
            const std::uint32_t clicked = clock_->Now();
            pt::Click(dlg, kSaveConfig);
            // Within moments of the answer's end, not on a repeat 300 ms on.
            ASSERT_TRUE(Await([&] { return Mark() > from; }));
            EXPECT_LT(store_.TransferTicks()[from] - clicked, 150u);
            ASSERT_TRUE(AwaitBoxes(boxes, 1));
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
            EXPECT_EQ(AskedOnce(from), (std::vector<std::vector<int>>{{0x82, 1, 0}, {0x82, 2, 0}, {0x82, 3, 0}}));
            ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
        }
        pt::Click(dlg, kHighSpeed);
    });
}

// "保存完成!" and "加载完成!" come up with both ends back at the normal
// speed, also when the answer to the end's request comes damaged (asked
// again, nothing for the user to send).
TEST_F(TransferTest, TheDoneWordComesWithBothEndsAtTheNormalSpeed) {
    struct Case {
        const char* name;
        bool load;
        int damaged;
        const char* text;
    };
    const Case cases[] = {
        {"save", false, 0, "保存完成!"},
        {"load", true, 0, "加载完成!"},
        {"load, the end's answer damaged", true, 1, "加载完成!"},
        {"save, the end's answer damaged twice", false, 2, "保存完成!"},
    };
    store_.Fill(1, 1);
    const std::string loadPath = dir_ + "done_load.qlt";
    WriteFile(loadPath, FileOf({{1, 1}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.CorruptSpeedAnswers(true, c.damaged);
        BoxesWithSpeeds boxes(emu_);
        RunDriven([&](platform::Dialog& dlg) {
            files_.Answer(c.load ? loadPath : dir_ + "done_save.qlt");
            if (c.load) pt::Click(dlg, kAreaAll);
            pt::Click(dlg, c.load ? kLoadConfig : kSaveConfig);
            const std::size_t first = c.load ? 1 : 0;
            ASSERT_TRUE(Await([&] { return boxes.Count() >= first + 1; }));
            clock_->RunFor(2000);
            auto seen = boxes.Seen();
            seen.erase(seen.begin(), seen.begin() + static_cast<long>(first));
            EXPECT_EQ(seen, (std::vector<SeenBox>{{c.text, 9600, 9600}}));
        });
    }
}
