// Levels set with the keyboard in the scene editor and the dimming dialog:
// each key that moves a slider writes the record once it is let go, as a
// mouse release does. The real main window, receive worker and emulator.
#include <vector>

#include "tests/scenes/scene_link_fixture.h"

namespace {

using namespace scenetest;

constexpr int kScene3Button = 1006, kDimming = 1254;
constexpr int kLamp1Slider = 1348, kGlobalSlider = 1364;  // scene editor
constexpr int kLamp2Lower = 1293, kLamp3Upper = 1283;      // dimming dialog
constexpr int kUp = 0x26, kDown = 0x28, kPageUp = 0x21, kPageDown = 0x22;

// A key pressed on a slider (held through `repeats` auto-repeats), then the
// byte the one write it makes carries.
struct Key {
    const char* name;
    int slider;
    int vk;
    int repeats;
    int byte;
    int value;
};

class SliderKeysTest : public SceneLinkTest {
protected:
    // The write of record n as the store holds it with the bytes changed.
    Bytes Write(int n, const std::vector<std::pair<int, int>>& changes) {
        Bytes r = store_.Scene(n);
        r[0] = 0xFA, r[1] = 0x40, r[2] = 0xC2, r[3] = 0xA7;
        for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        return Sealed(r);
    }
    void Press(platform::Dialog& d, const Key& k) {
        if (k.repeats == 0) pt::PressKey(d, k.slider, k.vk);
        else pt::HoldKey(d, k.slider, k.vk, k.repeats);
    }
    // Each key in turn: exactly its one write reaches the controller.
    void ExpectWrites(platform::Dialog& d, int record, const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            const Bytes expected = Write(record, {{k.byte, k.value}});
            Press(d, k);
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{expected});
        }
    }
};

TEST_F(SliderKeysTest, TheSceneEditorWritesALevelSetByTheKeyboardOncePerKey) {
    // Scene 3 as stored: lamp 1 at 25 (position 75), global brightness 64.
    const std::vector<Key> keys = {
        {"lamp 1 up", kLamp1Slider, kUp, 0, 32, 26},
        {"lamp 1 up held", kLamp1Slider, kUp, 3, 32, 30},
        {"lamp 1 page up", kLamp1Slider, kPageUp, 0, 32, 50},
        {"lamp 1 down, sent even", kLamp1Slider, kDown, 0, 32, 48},
        {"lamp 1 page down", kLamp1Slider, kPageDown, 0, 32, 28},
        // Horizontal and upright: Page Up raises it too.
        {"global page up", kGlobalSlider, kPageUp, 0, 61, 84},
    };
    Run([&] {
        pt::WhenModal([&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return ed.Item(kLamp1Slider).IsEnabled(); }));
            ASSERT_EQ(ed.Item(kLamp1Slider).GetPos(), 75);
            SentFrames();
            ExpectWrites(ed, 3, keys);
            ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kScene3Button);
    });
}

TEST_F(SliderKeysTest, TheDimmingDialogWritesALimitSetByTheKeyboardOncePerKey) {
    // Record 25: lamp 2's lower limit 12 (byte 33); record 26: lamp 3's upper 74 (byte 34).
    const std::vector<Key> lower = {
        {"lamp 2 lower page up", kLamp2Lower, kPageUp, 0, 33, 32},
        {"lamp 2 lower up held", kLamp2Lower, kUp, 3, 33, 36},
        {"lamp 2 lower down, sent even", kLamp2Lower, kDown, 0, 33, 34},
        {"lamp 2 lower page down", kLamp2Lower, kPageDown, 0, 33, 14},
    };
    const std::vector<Key> upper = {
        {"lamp 3 upper page down", kLamp3Upper, kPageDown, 0, 34, 54},
        {"lamp 3 upper up", kLamp3Upper, kUp, 0, 34, 54},
    };
    Run([&] {
        pt::WhenModal([&](platform::Dialog& d) {
            ASSERT_TRUE(Pump([&] { return d.Item(kLamp2Lower).IsEnabled() && PendingCode() == PENDING_IDLE; }));
            ASSERT_EQ(d.Item(kLamp2Lower).GetPos(), 88);
            ASSERT_EQ(d.Item(kLamp3Upper).GetPos(), 26);
            SentFrames();
            ExpectWrites(d, 25, lower);
            ExpectWrites(d, 26, upper);
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kDimming);
    });
}

}  // namespace
