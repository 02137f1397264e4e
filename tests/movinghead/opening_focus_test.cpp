// Both moving-head dialogs open with the focus on their first control (the
// first channel page's button) once their first page has enabled it, and on
// no control before: not on 保存, where a reflex Space would open a file
// dialog.
#include "tests/movinghead/moving_head_fixture.h"

using namespace mhtest;

namespace {
constexpr int kFirstPage = 1001;  // the button of channels 1-20
}  // namespace

TEST_F(MovingHeadTest, BothDialogsOpenWithTheFocusOnTheirFirstControl) {
    store_.PutMode(MovingHeadStore::kScene, 1, 12, 0xC0);
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    Run([&] {
        InSceneDialog(2, [&](platform::Dialog& d) {
            EXPECT_EQ(pt::FocusedControl(d), 0);
            WaitOpened(d, 12);
            EXPECT_EQ(pt::FocusedControl(d), kFirstPage);
        });
        g_CommandFrame[4] = 4;
        InSoundDialog([&](platform::Dialog& d) {
            EXPECT_EQ(pt::FocusedControl(d), 0);
            WaitOpened(d, 8);
            EXPECT_EQ(pt::FocusedControl(d), kFirstPage);
        });
    });
}
