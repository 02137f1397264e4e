/*
 * Tests the message-box recorder. Queued replies are used before the default. Nested recorders
 * hand boxes back to the one before them when they go out of scope. A box raised on another thread
 * can be awaited.
 */
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

TEST(MessageBoxRecorderTest, RecordsAndAnswersQueuedThenDefault) {
    testsupport::MessageBoxRecorder boxes(IDNO);
    // The queued IDYES answers the first box; the second gets IDNO, the default given to the
    // constructor.
    boxes.QueueReply(IDYES);
    EXPECT_EQ(platform::MessageBox("a", "t", platform::MB_YESNO), IDYES);
    EXPECT_EQ(platform::MessageBox("b"), IDNO);
    // SetReply changes the default for later boxes.
    boxes.SetReply(IDOK);
    EXPECT_EQ(platform::MessageBox("c"), IDOK);
    auto records = boxes.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "a");
    EXPECT_EQ(records[0].title, "t");
    EXPECT_EQ(records[0].type, platform::MB_YESNO);
}

TEST(MessageBoxRecorderTest, InnerRecorderHandsBackToOuterThenToFailure) {
    {
        testsupport::MessageBoxRecorder outer;
        {
            testsupport::MessageBoxRecorder inner;
            platform::MessageBox("inner");
            // Only the innermost recorder sees the box.
            EXPECT_EQ(inner.Count(), 1u);
        }
        platform::MessageBox("outer");
        EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
    }
    // With both recorders gone, the handler set by the common main fails the test;
    // EXPECT_NONFATAL_FAILURE catches that failure and checks its text.
    EXPECT_NONFATAL_FAILURE(platform::MessageBox("nobody"), "unexpected message box: nobody");
}

TEST(MessageBoxRecorderTest, BoxFromAnotherThreadIsWaitedFor) {
    testsupport::MessageBoxRecorder boxes;
    std::thread worker([] { platform::MessageBox("from worker"); });
    // WaitForCount returns once the worker's box is recorded; the join follows so the thread ends
    // before the recorder is destroyed.
    EXPECT_TRUE(boxes.WaitForCount(1));
    worker.join();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"from worker"});
}

}  // namespace
