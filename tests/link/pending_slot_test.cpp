// The pending-request slot: a page takes it from idle or from another page's
// code, never from a job's; a job's end clears only its own code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link_state.h"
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
        g_PendingCommand = c.held;
        EXPECT_EQ(TakePendingForPage(1003), c.pageTakes);
        EXPECT_EQ(g_PendingCommand.load(), c.pageTakes ? 1003 : c.held);
        EXPECT_EQ(boxes.Texts(), c.pageTakes ? std::vector<std::string>{}
                                             : std::vector<std::string>{"正在传输数据，请等待当前任务结束！"});
        g_PendingCommand = c.held;
        EXPECT_EQ(ClearJobPending(), c.endClears);
        EXPECT_EQ(g_PendingCommand.load(), c.endClears ? 0 : c.held);
    }
    g_PendingCommand = 0;
}
