// A burst of damaged replies raises its message once: the replies that queue
// behind an open box do not open another; a damaged reply after a quiet
// while raises it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/connected_window.h"
#include "tests/support/message_box_recorder.h"

namespace {

using testsupport::Bytes;

// A parameter answer whose last byte is not its sum.
const Bytes kDamagedParameters = {0xFD, 0x14, 0xD5, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x01, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr const char* kIncomplete = "数据未接收完全，请重新发送！";

class ReplyBoxBurstTest : public testsupport::ConnectedWindowTest {};

TEST_F(ReplyBoxBurstTest, ABurstOfDamagedRepliesRaisesOneBox) {
    testsupport::MessageBoxRecorder boxes;
    InWindow(
        [&](platform::Dialog&) {
            const int before = g_RxFrameCount.load();
            // Twelve answers 60 ms apart, each read and parsed on its own.
            for (int i = 0; i < 12; ++i) emu_.InjectAfter(60u * static_cast<unsigned>(i + 1), kDamagedParameters);
            ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() >= before + 12; }, 3000)) << "not every reply parsed";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kIncomplete});

            // After a quiet second the next damaged reply is told again.
            ASSERT_FALSE(Pump([] { return false; }, 1000));
            emu_.InjectAfter(10, kDamagedParameters);
            ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() >= before + 13; }, 3000));
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kIncomplete, kIncomplete}));
        },
        Clock::Driven);
}

}  // namespace
