// Channel values set with the keyboard in both moving-head dialogs: each key
// that moves a channel's slider writes the page once it is let go, as a
// mouse release does.
#include <vector>

#include "tests/movinghead/moving_head_fixture.h"
#include "tests/support/step_store.h"

using namespace mhtest;

namespace {

constexpr int kUp = 0x26, kDown = 0x28, kPageUp = 0x21, kPageDown = 0x22;

struct Key {
    const char* name;
    int vk;
    int repeats;  // auto-repeats while held
    int value;    // channel 1's byte in the one write
};
// From 10 (position 245, the slider inverted over 0..255).
const Key kKeys[] = {
    {"up", kUp, 0, 11},          {"up held", kUp, 3, 15},           {"page up", kPageUp, 0, 66},
    {"down", kDown, 0, 65},      {"page down", kPageDown, 0, 14},
};

}  // namespace

class MovingHeadKeysTest : public MovingHeadTest {
protected:
    // Each key in turn on channel 1's slider: one write of the page, its
    // first ten bytes `head`, channel 1 at byte 10, the rest as the first
    // write had it.
    void ExpectWrites(platform::Dialog& d, const Bytes& head) {
        ASSERT_EQ(d.Item(kSlider1).GetPos(), 245);
        Bytes last;
        for (const Key& k : kKeys) {
            SCOPED_TRACE(k.name);
            if (k.repeats == 0) pt::PressKey(d, kSlider1, k.vk);
            else pt::HoldKey(d, kSlider1, k.vk, k.repeats);
            const Bytes w = Next();
            ASSERT_EQ(w.size(), 64u);
            EXPECT_EQ(Slice(w, 0, 9), head);
            EXPECT_EQ(w[10], k.value);
            EXPECT_TRUE(SumOk(w));
            if (!last.empty()) {
                EXPECT_EQ(w, testsupport::Changed(last, {{10, k.value}}));
            }
            last = w;
            ExpectNothingSent();
        }
    }
};

TEST_F(MovingHeadKeysTest, TheSceneDialogWritesAChannelSetByTheKeyboardOncePerKey) {
    store_.PutMode(MovingHeadStore::kScene, 1, 12, 0xC0);
    store_.PutValues(MovingHeadStore::kScene, 1, 1, 1, Values(10));
    Run([&] {
        // Entry "2" of the editor's effect-light list: programme 1.
        InSceneDialog(2, [&](platform::Dialog& d) {
            WaitOpened(d, 12);
            ExpectWrites(d, Bytes{0xFA, 0x40, 0xF1, 0xA7, 0x01, 0x01, 0x01, 0x00, 0x03, 0xE8});
        });
    });
}

TEST_F(MovingHeadKeysTest, TheSoundDialogWritesAChannelSetByTheKeyboardOncePerKey) {
    store_.PutMode(MovingHeadStore::kSound, 4, 8, 0xC0);
    store_.PutValues(MovingHeadStore::kSound, 4, 1, 1, Values(10));
    g_CommandFrame[4] = 4;
    Run([&] {
        InSoundDialog([&](platform::Dialog& d) {
            WaitOpened(d, 8);
            ExpectWrites(d, Bytes{0xFA, 0x40, 0xF7, 0xA7, 0x04, 0x01, 0x01, 0x00, 0x03, 0xE8});
        });
    });
}
