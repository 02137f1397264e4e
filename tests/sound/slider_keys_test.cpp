// Levels set with the keyboard on the sound-control page and in the cheer and
// boo dialog: each key that moves a slider writes the step record once it is
// let go, as a mouse release does. The real main window, receive worker and
// the emulator's step records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "platform/testing.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"
#include "tests/sound/step_link.h"
#include "tests/support/central_store.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;
using testsupport::StepWrite;

constexpr int kTab = 1013, kSoundTab = 1, kCentralTab = 3, kCheerBooSettings = 1679;
constexpr int kModeList = 1376, kLamp1Slider = 1386;
constexpr int kUp = 0x26, kDown = 0x28, kPageUp = 0x21, kPageDown = 0x22;

// Step 1 of mode 3 (the page) and of the cheer sequence (the dialog): lamp 1
// at 16 (byte 6), the rest patterned.
const Bytes kStep = {
    0xFD, 0x30, 0xE2, 0xA7, 0x03, 0x01, 0x10, 0x20, 0x30, 0xAC, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0x2A, 0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50, 0x5A, 0x64, 0xAC, 0x00, 0x02, 0x04,
    0x06, 0x01, 0x77, 0x0F, 0x80, 0x40, 0x02, 0x07, 0xD0, 0x11, 0x22, 0x05, 0x03, 0x33, 0x44, 0x22};
const Bytes kCheerStep = testsupport::Changed(kStep, {{4, 7}});

struct Key {
    const char* name;
    int vk;
    int repeats;  // auto-repeats while held
    int level;    // lamp 1's byte in the one write
};
// From 16 (position 84); a level goes out even.
const Key kKeys[] = {
    {"page up", kPageUp, 0, 36},      {"up held", kUp, 3, 40},  {"down", kDown, 0, 38},
    {"page down", kPageDown, 0, 18}, {"up", kUp, 0, 20},
};

class SliderKeysTest : public StepLinkTest {
protected:
    void ResetState() override {
        StepLinkTest::ResetState();
        store_.Put(3, 1, kStep);
        store_.Put(7, 1, kCheerStep);
    }
    // Each key in turn on lamp 1's slider of d: exactly one write of the
    // last record with the level changed.
    void ExpectWrites(platform::Dialog& d, Bytes last) {
        SentFrames();
        ASSERT_EQ(d.Item(kLamp1Slider).GetPos(), 84);
        for (const Key& k : kKeys) {
            SCOPED_TRACE(k.name);
            if (k.repeats == 0) pt::PressKey(d, kLamp1Slider, k.vk);
            else pt::HoldKey(d, kLamp1Slider, k.vk, k.repeats);
            const Bytes expected = StepWrite(last, {{6, k.level}});
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{expected});
            last = expected;
        }
    }
    testsupport::CentralStore central_{emu_};
};

TEST_F(SliderKeysTest, TheSoundPageWritesALevelSetByTheKeyboardOncePerKey) {
    InWindow(
        [&](platform::Dialog& main) {
            pt::ChooseTab(main, kTab, kSoundTab);
            ASSERT_TRUE(Pump([&] { return g_EffectStepFrame[4] == 1 && g_Dialog3.Item(kModeList).IsEnabled(); }));
            const int before = g_RxFrameCount.load();
            pt::ChooseItem(g_Dialog3, kModeList, 2);
            ASSERT_TRUE(Pump([&] { return g_EffectStepFrame[4] == 3 && g_RxFrameCount.load() > before; }));
            ExpectWrites(g_Dialog3, kStep);
        },
        Clock::Driven);
}

TEST_F(SliderKeysTest, TheCheerAndBooDialogWritesALevelSetByTheKeyboardOncePerKey) {
    InWindow(
        [&](platform::Dialog& main) {
            const int tab = g_RxFrameCount.load();
            pt::ChooseTab(main, kTab, kCentralTab);
            ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() > tab; }));
            const int opened = g_RxFrameCount.load();
            pt::WhenModal([&](platform::Dialog& d) {
                ASSERT_TRUE(Pump([&] {
                    return d.Item(kLamp1Slider).IsEnabled() && g_RxFrameCount.load() > opened &&
                           std::equal(kCheerStep.begin(), kCheerStep.end(), g_EffectStepFrame);
                }));
                ExpectWrites(d, kCheerStep);
                d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            pt::Click(g_Dialog4, kCheerBooSettings);
        },
        Clock::Driven);
}

}  // namespace
