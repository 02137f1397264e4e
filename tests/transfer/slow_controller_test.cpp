// Saves and loads over the pty, the line's speed modelled, against a
// controller that takes its time over every block: each request is asked
// again only once its answer's window has passed, an answer to a request
// already answered moves nothing, and the job ends whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

// Lights 6, air conditioners 4, central control 4: 14 blocks, as a small
// controller holds them.
const std::vector<std::pair<int, int>> kAreas{{1, 6}, {2, 4}, {3, 4}};

std::vector<std::pair<int, int>> AllBlocks() {
    std::vector<std::pair<int, int>> all;
    for (auto [kind, n] : kAreas) {
        const auto b = Blocks(kind, 1, n);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

}  // namespace

TEST_F(TransferTest, ASlowControllerIsAskedOnceMorePerWindowAtMostAndEveryJobEndsWhole) {
    for (auto [kind, n] : kAreas) store_.Fill(static_cast<std::uint8_t>(kind), n);
    const Bytes whole = FileOf(AllBlocks());
    // The save asks 3 counts and 14 blocks; the load sends 14 records.
    constexpr std::size_t kSaveRequests = 17, kLoadRecords = 14;
    for (int ms : {2, 150, 300, 600}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        store_.AnswerEvery(ms);
        const std::string path = dir_ + "slow_" + std::to_string(ms) + ".qlt";
        testsupport::MessageBoxRecorder boxes;
        std::size_t from = Mark();
        std::vector<std::vector<int>> saved, loaded;
        RunDriven([&](platform::Dialog& dlg) {
            SaveUntilDone(dlg, path, boxes);
            ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
            saved = Requests(from);
            EXPECT_EQ(AskedOnce(from).size(), kSaveRequests);

            boxes.Clear();
            from = Mark();
            files_.Answer(path);
            pt::Click(dlg, kAreaAll);
            pt::Click(dlg, kLoadConfig);
            ASSERT_TRUE(AwaitBoxes(boxes, 2));
            EXPECT_EQ(boxes.Texts()[1], "加载完成!");
            ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
            loaded = Requests(from);
            EXPECT_EQ(AskedOnce(from).size(), kLoadRecords);
        });
        EXPECT_EQ(ReadFile(path), whole);
        EXPECT_FALSE(Exists(path + ".part"));
        for (auto [k, b] : AllBlocks()) EXPECT_EQ(store_.Block(static_cast<std::uint8_t>(k), b), DataOf(Stored(k, b)));
        // Answered within its window (the controller's usual time is learnt
        // from the start's answer and each block's), a request goes once; a
        // slower one at most once more.
        if (ms <= 300) {
            EXPECT_EQ(saved.size(), kSaveRequests);
            EXPECT_EQ(loaded.size(), kLoadRecords);
        } else {
            EXPECT_LE(saved.size(), 2 * kSaveRequests);
            EXPECT_LE(loaded.size(), 2 * kLoadRecords);
        }
    }
    store_.AnswerEvery(0);
}
