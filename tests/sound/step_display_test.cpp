// The step record's encodings and frames, and the display operations of the
// step editors and the moving-head dialogs on their real templates.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/light_function.h"
#include "link/link_state.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "protocol/effect_step.h"
#include "res/dialogs/main_window.h"
#include "sound/sound_page.h"
#include "tests/support/bounded_wait.h"

namespace {

namespace es = effect_step;
using Bytes = std::vector<BYTE>;

TEST(EffectStepEncoding, LevelsFromSliderAndValueList) {
    struct Case { int pos; int level; };
    // The level is 100 − position, lowered by one when odd: 41 gives 59 and then 58, and 1 gives
    // 99 and then 98.
    for (Case c : {Case{0, 100}, Case{100, 0}, Case{41, 58}, Case{1, 98}, Case{50, 50}}) {
        EXPECT_EQ(es::LevelFromSlider(c.pos), c.level) << c.pos;
    }
    // Value entry i moves the slider to 100 - 2i; the mirror shows it back.
    EXPECT_EQ(es::SliderForValueEntry(50), 0);
    EXPECT_EQ(es::SliderForValueEntry(25), 50);
    EXPECT_EQ(es::ValueEntryForSlider(41), 29);
}

TEST(EffectStepEncoding, FullColourModeAndDurationBytes) {
    struct Mode { int pos; BYTE on, mode; };
    // Position 0 is 不控: byte 33 is 0xAC and byte 35 is 0xFF. For the positions shown from 1 up,
    // byte 33 is 0x01 and byte 35 is position − 1, so 17 gives 0x10 and 256 gives 0xFF.
    for (Mode c : {Mode{0, 0xAC, 0xFF}, Mode{1, 0x01, 0x00}, Mode{256, 0x01, 0xFF}, Mode{17, 0x01, 0x10}}) {
        BYTE rec[48] = {};
        es::PutFullColourMode(rec, c.pos);
        EXPECT_EQ(rec[33], c.on) << c.pos;
        EXPECT_EQ(rec[35], c.mode) << c.pos;
        EXPECT_EQ(es::FullColourModePosition(rec), c.pos) << c.pos;
    }
    BYTE other[48] = {};
    other[33] = 0x05;
    // A byte 33 that is neither 0xAC nor 0x01 has no position, so the result is −1.
    EXPECT_EQ(es::FullColourModePosition(other), -1);

    struct Duration { int ms; BYTE high, low; int shown; };
    // The duration is stored high byte first. 6000 is stored as it is (0x17, 0x70), but
    // ShownDuration clamps it to 5000.
    for (Duration c : {Duration{5000, 0x13, 0x88, 5000}, Duration{256, 0x01, 0x00, 256}, Duration{6000, 0x17, 0x70, 5000}}) {
        BYTE rec[48] = {};
        es::PutDuration(rec, c.ms);
        EXPECT_EQ(rec[39], c.high) << c.ms;
        EXPECT_EQ(rec[40], c.low) << c.ms;
        EXPECT_EQ(es::ShownDuration(rec), c.shown) << c.ms;
    }
}

TEST(EffectStepEncoding, ReadTestAndWriteFrames) {
    // What the link's own commands leave in the command buffer.
    BYTE cmd[8] = {0xFA, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x55, 0x00};
    // The buffer starts with another command's bytes. FillRead must overwrite the command, mode,
    // step and sum: 741 − 512 = 229 = 0xE5.
    es::FillRead(cmd, 4, 1);
    EXPECT_EQ(Bytes(cmd, cmd + 8), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x04, 0x01, 0x55, 0xE5}));
    // FillTest is given no step, so byte 5 is set beforehand. The frame's sum is then 740 − 512 =
    // 0xE4.
    cmd[5] = 0x00;
    es::FillTest(cmd, 6);
    EXPECT_EQ(Bytes(cmd, cmd + 8), (Bytes{0xFA, 0x08, 0xE0, 0xA7, 0x06, 0x00, 0x55, 0xE4}));

    BYTE rec[48];
    // Each byte holds its own index, so any byte SealWrite should not touch is easy to spot.
    for (int i = 0; i < 48; ++i) rec[i] = static_cast<BYTE>(i);
    rec[0] = 0xFD;
    rec[2] = 0xE2;
    // SealWrite turns a read answer into a write. It sets byte 0 from 0xFD to 0xFA and byte 2 from
    // 0xE2 to 0xE1, puts the total in byte 43 and the sum in byte 47.
    es::SealWrite(rec, 10);
    EXPECT_EQ(rec[0], 0xFA);
    EXPECT_EQ(rec[2], 0xE1);
    EXPECT_EQ(rec[43], 10);
    // Every other byte as it was; the sum of bytes 0..46.
    for (int i : {1, 3, 4, 5, 34, 41, 42, 44, 45, 46}) EXPECT_EQ(rec[i], i) << i;
    unsigned sum = 0;
    for (int i = 0; i < 47; ++i) sum += rec[i];
    EXPECT_EQ(rec[47], static_cast<BYTE>(sum));
    // Without a total, byte 43 becomes 0xFF.
    es::SealWrite(rec);
    EXPECT_EQ(rec[43], 0xFF);

    // FillReadInRecord puts the read command back in byte 2 and the step in byte 5, and recomputes
    // the sum.
    es::FillReadInRecord(rec, 5);
    EXPECT_EQ(rec[2], 0xE2);
    EXPECT_EQ(rec[5], 5);
    sum = 0;
    for (int i = 0; i < 47; ++i) sum += rec[i];
    EXPECT_EQ(rec[47], static_cast<BYTE>(sum));
}

// Runs fn with dialog d open modally.
void InModal(platform::Dialog& d, const std::function<void()>& fn) {
    // fn runs from the modal callback, and EndDialog(0) then lets DoModal return. InModal
    // therefore returns only after fn.
    platform::testing::WhenModal([&](platform::Dialog& dlg) {
        fn();
        dlg.EndDialog(0);
    });
    d.DoModal();
}

// From a worker, as the parser calls them.
void OnWorker(const std::function<void()>& fn) {
    // The checks that follow read the controls as soon as this returns.
    testsupport::RunOnThread(fn);
}

// Index i pairs channel i's slider here with its edit box in kChannelEdit.
const int kChannelSlider[20] = {1534, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                                1546, 1547, 1548, 1549, 1550, 1551, 1552, 1553, 1558, 1559};
const int kChannelEdit[20] = {1535, 1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572,
                              1573, 1574, 1575, 1576, 1582, 1583, 1584, 1585, 1586, 1587};
// Marker p − 1 belongs to page p, for pages 1..10.
const int kPageMarker[10] = {1463, 1465, 1596, 1466, 1467, 1468, 1469, 1470, 1471, 1472};

struct MovingHead {
    const char* name;
    platform::Dialog* dialog;
    // Pointers to members let one loop drive the scene and sound calls on g_LightFunction.
    void (LightFunction::*values)(const BYTE*);
    void (LightFunction::*page)(int);
};

TEST(StepDisplay, MovingHeadChannelValuesAndPageMarkers) {
    const MovingHead dialogs[] = {
        {"scene", &g_Dialog8, &LightFunction::ShowSceneChannelValues, &LightFunction::ShowSceneChannelPage},
        {"sound", &g_Dialog9, &LightFunction::ShowSoundChannelValues, &LightFunction::ShowSoundChannelPage},
    };
    for (const MovingHead& m : dialogs) {
        SCOPED_TRACE(m.name);
        InModal(*m.dialog, [&] {
            BYTE values[20];
            // Values run i × 13, with the ends forced to 0 and 255 so both limits of the slider
            // range are checked.
            for (int i = 0; i < 20; ++i) values[i] = static_cast<BYTE>(i * 13);
            values[0] = 0;
            values[19] = 255;
            // The dialogs' own creation gives their channel sliders 0..255.
            for (int id : kChannelSlider) m.dialog->Item(id).SetRange(0, 255);
            OnWorker([&] { (g_LightFunction.*m.values)(values); });
            for (int i = 0; i < 20; ++i) {
                // The sliders are inverted: value v sits at position 255 − v, and the edit box
                // shows v in decimal.
                EXPECT_EQ(m.dialog->Item(kChannelSlider[i]).GetPos(), 255 - values[i]) << i;
                EXPECT_EQ(m.dialog->Item(kChannelEdit[i]).GetText(), std::to_string(values[i])) << i;
            }
            // Pages 0 and 11 lie outside 1..10, so for them no marker may be visible.
            for (int page : {3, 10, 0, 11}) {
                OnWorker([&] { (g_LightFunction.*m.page)(page); });
                for (int p = 1; p <= 10; ++p)
                    EXPECT_EQ(m.dialog->Item(kPageMarker[p - 1]).IsVisible(), p == page) << page << " " << p;
            }
        });
    }
}

TEST(StepDisplay, SoundLevelsShowTheLampsOfTheModelAndEveryLed) {
    const int lampSlider[6] = {1386, 1062, 1063, 1064, 1065, 1079};
    const int lampOnOff[6] = {1384, 1383, 1382, 1381, 1380, 1379};
    const int ledSlider[15] = {1073, 1077, 1088, 1089, 1090, 1091, 1117, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131};
    const int ledOnOff[15] = {1136, 1137, 1138, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1153};
    struct Case { BYTE model; int lamps; };
    platform::Dialog host(res::kMainWindowTemplate);
    // The model byte sets how many lamps are shown: six for 0xA7, two for 0xA9, four for 0xAB and
    // none for 0xAE.
    for (Case c : {Case{0xA7, 6}, Case{0xA9, 2}, Case{0xAB, 4}, Case{0xAE, 0}}) {
        SCOPED_TRACE(int(c.model));
        g_DeviceType = c.model;
        InModal(host, [&] {
            ASSERT_TRUE(g_Dialog3.Create(host));
            BYTE levels[27];
            // Lamps use bytes 0..5 and LEDs bytes 12..26, with levels 10, 12 and so on. 0xAC marks
            // a light as not controlled.
            for (int i = 0; i < 27; ++i) levels[i] = static_cast<BYTE>(2 * i + 10);
            levels[1] = 0xAC;
            levels[12 + 4] = 0xAC;  // LED2 green
            // The lamp sliders are disabled first, so an enabled slider afterwards means
            // ShowSoundLevels enabled it.
            for (int i = 0; i < 6; ++i) g_Dialog3.Item(lampSlider[i]).Enable(false);
            OnWorker([&] { g_LightFunction.ShowSoundLevels(levels); });
            for (int i = 0; i < 6; ++i) {
                const bool shown = i < c.lamps;
                const bool off = levels[i] == 0xAC;
                // A lamp beyond the model's count sits at 100, disabled, with on/off 0, even if
                // its byte is 0xAC. Lamp 2 at 0xAC is shown as 不控 only on models with at least two
                // lamps.
                EXPECT_EQ(g_Dialog3.Item(lampSlider[i]).GetPos(), shown && !off ? 100 - levels[i] : 100) << i;
                EXPECT_EQ(g_Dialog3.Item(lampSlider[i]).IsEnabled(), shown && !off) << i;
                EXPECT_EQ(g_Dialog3.Item(lampOnOff[i]).GetCurSel(), shown && off ? 1 : 0) << i;
            }
            // The LEDs are checked for every model; only 0xAC disables them.
            for (int i = 0; i < 15; ++i) {
                const bool off = levels[12 + i] == 0xAC;
                EXPECT_EQ(g_Dialog3.Item(ledSlider[i]).GetPos(), off ? 100 : 100 - levels[12 + i]) << i;
                EXPECT_EQ(g_Dialog3.Item(ledSlider[i]).IsEnabled(), !off) << i;
                EXPECT_EQ(g_Dialog3.Item(ledOnOff[i]).GetCurSel(), off ? 1 : 0) << i;
            }
            // The page is destroyed so the next case creates it afresh under the next model.
            g_Dialog3.DestroyWindow();
        });
    }
    // Reset to 0 so no later test runs with the last model here.
    g_DeviceType = 0;
}

}  // namespace
