// Saves on a lossy line whose speed is modelled: a request lost on the way is
// asked again, the controller answers every copy, and the answers to copies
// of a request already answered neither hide the next answer nor make the
// job ask for the next block again while the line is still busy with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movinghead/moving_head_scene_dialog.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

constexpr int kLowSpeed = 1701, kHighSpeed = 1700;

}  // namespace

// Three saves in a row at 38400 baud, each losing one block request and one
// count request (frames counted from the save's first count request): each
// ends "保存完成!" with the whole file.
TEST_F(TransferTest, SavesOnALossyLineAtLowSpeedEndWithTheWholeFile) {
    struct Loss {
        int block, count;
    };
    // Frames: count 1, lights 1..6, count 2, air 1..2, count 3, central 1..2.
    const Loss losses[] = {{4, 8}, {2, 11}, {13, 1}};
    store_.Fill(1, 6);
    store_.Fill(2, 2);
    store_.Fill(3, 2);
    const Bytes whole = FileOf({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 1}, {2, 2}, {3, 1}, {3, 2}});
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        pt::Click(dlg, kLowSpeed);
        for (std::size_t i = 0; i < std::size(losses); ++i) {
            SCOPED_TRACE(i);
            boxes.Clear();
            const std::string path = dir_ + "lossy_" + std::to_string(i) + ".qlt";
            store_.LoseTransferFrame(losses[i].block);
            store_.LoseTransferFrame(losses[i].count);
            SaveUntilDone(dlg, path, boxes);
            ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
            EXPECT_EQ(ReadFile(path), whole);
        }
        pt::Click(dlg, kHighSpeed);
    });
}

// A programme save that loses one of its block requests, at each speed.
TEST_F(TransferTest, AProgrammeSaveOnALossyLineEndsWithTheWholeProgramme) {
    struct Case {
        const char* name;
        int speedRadio;
        int lost;  // the n-th block request
    };
    const Case cases[] = {
        {"高速, request 11 lost", kHighSpeed, 11},
        {"低速, request 20 lost", kLowSpeed, 20},
    };
    store_.Fill(4, 32, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "lossy_programme.qlt";
        files_.Answer(path);
        store_.LoseTransferFrame(c.lost);
        testsupport::MessageBoxRecorder boxes;
        RunDriven([&](platform::Dialog& dlg) {
            pt::Click(dlg, c.speedRadio);
            WithDialogs(dlg, 1, [&] {
                g_Dialog8.OnBnClickedSaveModeFile();
                ASSERT_TRUE(AwaitBoxes(boxes, 1));
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
                ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
            });
            pt::Click(dlg, kHighSpeed);
        });
        EXPECT_EQ(ReadFile(path), FileOf(Blocks(4, 9, 32)));
    }
}
