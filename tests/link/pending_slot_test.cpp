// The pending-request slot: a page takes it from idle or from another page's
// code, never from a job's; a job takes it from anything but another job's;
// a job's end clears only its own code; a new controller clears it and the
// copy state whatever they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/awaited_replies.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "tests/support/message_box_recorder.h"

TEST(PendingSlot, APageTakesItOnlyFromIdleOrAPageCodeAndAJobsEndClearsOnlyItsOwn) {
    struct Case {
        int held;
        bool pageTakes;   // a scene read (1003) takes the slot
        bool endClears;   // a job's end clears it
    };
    const Case cases[] = {
        {0, true, false},    {300, true, false},  {1005, true, false}, {3000, true, false},
        {100, true, false},  {30, false, true},   {31, false, true},   {50, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        testsupport::MessageBoxRecorder boxes;
        link_test::SetPending(c.held);
        EXPECT_EQ(TakePendingForPage(1003), c.pageTakes);
        EXPECT_EQ(PendingCode(), c.pageTakes ? 1003 : c.held);
        EXPECT_EQ(boxes.Texts(), c.pageTakes ? std::vector<std::string>{}
                                             : std::vector<std::string>{"正在传输数据，请等待当前任务结束！"});
        link_test::SetPending(c.held);
        EXPECT_EQ(ClearJobPending(), c.endClears);
        EXPECT_EQ(PendingCode(), c.endClears ? 0 : c.held);
    }
    link_test::SetPending(0);
}

TEST(PendingSlot, AJobTakesItFromIdleOrAPageCodeNeverFromAnotherJob) {
    struct Case {
        int held;
        bool jobTakes;
    };
    const Case cases[] = {{0, true},   {300, true},  {1003, true}, {3000, true},
                          {100, true}, {30, false},  {31, false},  {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        testsupport::MessageBoxRecorder boxes;
        link_test::SetPending(c.held);
        EXPECT_EQ(TakePendingForJob(31), c.jobTakes);
        EXPECT_EQ(PendingCode(), c.jobTakes ? 31 : c.held);
        // A job says nothing itself: its caller has the word.
        EXPECT_TRUE(boxes.Texts().empty());
    }
    link_test::SetPending(0);
}

TEST(PendingSlot, ANewControllerClearsTheSlotAndTheCopyWhateverTheyHold) {
    for (int held : {0, 300, 1003, 100, 30, 31, 50}) {
        for (int copy : {COPY_IDLE, 3, 4, COPY_SCENE_EFFECTS}) {
            SCOPED_TRACE(std::to_string(held) + "/" + std::to_string(copy));
            link_test::SetPending(held);
            link_test::SetCopy(copy);
            ResetPendingForNewController();
            EXPECT_EQ(PendingCode(), PENDING_IDLE);
            EXPECT_EQ(CopyCode(), COPY_IDLE);
        }
    }
}

TEST(PendingSlot, ACopyStartsFromIdleMovesOnFromItsOwnStepAndEndsOnlyAtIt) {
    link_test::SetCopy(COPY_IDLE);
    EXPECT_TRUE(StartCopy(3));
    EXPECT_FALSE(StartCopy(COPY_SCENE_EFFECTS));  // another copy runs
    EXPECT_FALSE(MoveCopy(COPY_SCENE_EFFECTS, 4));
    EXPECT_EQ(CopyCode(), 3);
    EXPECT_TRUE(MoveCopy(3, 4));
    EXPECT_FALSE(EndCopy(3));
    EXPECT_EQ(CopyCode(), 4);
    EXPECT_TRUE(EndCopy(4));
    EXPECT_EQ(CopyCode(), COPY_IDLE);
}

// An answer is taken once, only for the key its request named, and a new
// controller forgets what the one before was asked.
TEST(AwaitedReplies, AnAnswerIsTakenOnceForTheKeyItsRequestNamed) {
    ForgetAwaitedReplies();
    const std::uint8_t scene3[] = {0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x00, 0x00, 0x6D};
    const std::uint8_t step[] = {0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x07, 0x00, 0x95};
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::SceneRecord, 3));
    NoteRequestSent(scene3, 8);
    NoteRequestSent(step, 8);
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::SceneRecord, 4));
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::SceneEffects, 3));
    EXPECT_TRUE(TakeAwaitedReply(AwaitedReply::SceneRecord, 3));
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::SceneRecord, 3));
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::Step, StepReplyKey(3, 1)));
    // A frame that is no request of ours (a length that lies) notes nothing.
    const std::uint8_t lying[] = {0xFA, 0x40, 0xC1, 0xA7, 0x05, 0x00, 0x00, 0x00};
    NoteRequestSent(lying, 8);
    EXPECT_FALSE(AwaitsReply(AwaitedReply::SceneRecord, 5));
    ResetPendingForNewController();
    EXPECT_FALSE(TakeAwaitedReply(AwaitedReply::Step, StepReplyKey(3, 7)));
}
