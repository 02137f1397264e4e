#include <mutex>
#include <utility>
#include <vector>

// The dimming dialog end to end: opened from the scene page, records 25 and
// 26 read from the emulator over the pty, limits and modes written back.
#include "link/frame_buffers.h"
#include "platform/message_box.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/support/asked.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace scenetest;

constexpr int kDimming = 1254;
// Lamps 1..12.
constexpr int kMode[12] = {1002, 1011, 1012, 1097, 1099, 1102, 1103, 1104, 1105, 1106, 1107, 1108};
constexpr int kUpper[12] = {1282, 1304, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292};
constexpr int kLower[12] = {1278, 1293, 1294, 1295, 1296, 1302, 1297, 1298, 1299, 1300, 1301, 1303};
constexpr int kUpperList[12] = {1661, 1662, 1663, 1664, 1665, 1666, 1667, 1668, 1669, 1670, 1671, 1672};
constexpr int kLowerList[12] = {1673, 1674, 1675, 1676, 1677, 1678, 1679, 1680, 1681, 1682, 1683, 1684};

std::string Shown(platform::Dialog& d, int list) { return d.Item(list).GetLBText(d.Item(list).GetCurSel()); }

class DimmingDialogTest : public SceneLinkTest {
protected:
    // The controller's answer with record n as the store holds it.
    Bytes Answer(int n, std::uint8_t command = 0xC1) {
        Bytes r = store_.Scene(n);
        r[0] = 0xFD, r[1] = 0x40, r[2] = command, r[3] = 0xA7;
        return Sealed(r);
    }
    // The write of record n: the store's record with the changes.
    Bytes Write(int n, std::initializer_list<std::pair<int, int>> changes) {
        Bytes r = store_.Scene(n);
        r[0] = 0xFA, r[1] = 0x40, r[2] = 0xC2, r[3] = 0xA7;
        for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        return Sealed(r);
    }
    // Opens the dimming dialog from the scene page and runs fn in it.
    void OpenDimming(const std::function<void(platform::Dialog&)>& fn) {
        Run([&] {
            pt::WhenModal([&](platform::Dialog& d) {
                EXPECT_EQ(&d, &g_Dialog5);
                fn(d);
                if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            pt::Click(g_Dialog1, kDimming);
        });
    }
};

TEST_F(DimmingDialogTest, ReadsBothRecordsHoldsUntilBothAndWritesOnTheControllersBytes) {
    // Record 26 waits for the test; writes are stored without an echo, so
    // nothing moves the controls behind the test's back.
    emu_.Model().SetHandler(0xC1, [this](const Bytes& f) {
        return f[4] == 26 ? std::vector<Bytes>{} : std::vector<Bytes>{Answer(f[4])};
    });
    emu_.Model().SetHandler(0xC2, [this](const Bytes& f) {
        store_.SetScene(f[4], f);
        return std::vector<Bytes>{};
    });
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1, 0xA7, 0x1A}).empty(); }));
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x00, 0x00, 0x83},
                                              {0xFA, 0x08, 0xC1, 0xA7, 0x1A, 0x00, 0x00, 0x84}}));
        // Record 25: modes 10, 11 by turns, lower limits 10, 12 .. 32.
        ASSERT_TRUE(Pump([&] { return d.Item(kLower[3]).GetPos() == 84; }));
        EXPECT_EQ(Shown(d, kLowerList[3]), "16");
        EXPECT_EQ(d.Item(kMode[0]).GetCurSel(), 0);
        EXPECT_EQ(d.Item(kMode[1]).GetCurSel(), 1);
        EXPECT_EQ(d.Item(kUpper[3]).GetPos(), 100);
        // Without record 26 nothing can be edited, and nothing is written.
        for (int id : {kMode[0], kLower[3], kUpper[3], kLowerList[3], kUpperList[3]})
            EXPECT_FALSE(d.Item(id).IsEnabled()) << id;
        g_Dialog5.OnNMReleasedcaptureUpperSlider(0);
        g_Dialog5.OnNMReleasedcaptureLowerSlider(0);
        g_Dialog5.OnCbnSelchangeLowerValue(0);
        EXPECT_TRUE(SentFrames().empty());

        // Record 26: upper limits 70, 72 .. 92.
        emu_.Inject(Answer(26));
        ASSERT_TRUE(Pump([&] { return d.Item(kUpper[3]).GetPos() == 24; }));
        EXPECT_EQ(Shown(d, kUpperList[3]), "76");
        ASSERT_TRUE(Pump([&] { return d.Item(kLower[3]).IsEnabled(); }));
        EXPECT_EQ(PendingCode(), PENDING_IDLE);

        struct Case {
            const char* name;
            std::function<void()> act;
            Bytes expected;
            int list;
            const char* listShows;
        };
        const std::vector<Case> cases = {
            // Limit 57 goes out as 56; every other byte as the controller sent it.
            {"lamp 2 lower released at 57", [&] { pt::DragSlider(d, kLower[1], 43); }, Write(25, {{33, 56}}),
             kLowerList[1], "56"},
            // Above the upper limit 76: back to the bottom.
            {"lamp 4 lower above its upper", [&] { pt::DragSlider(d, kLower[3], 20); },
             Write(25, {{33, 56}, {35, 0}}), kLowerList[3], "0"},
            // Below the lower limit 18: back to the top.
            {"lamp 5 upper below its lower", [&] { pt::DragSlider(d, kUpper[4], 90); }, Write(26, {{36, 100}}),
             kUpperList[4], "100"},
            {"lamp 6 upper at the lower limit 20", [&] { pt::DragSlider(d, kUpper[5], 80); },
             Write(26, {{36, 100}, {37, 20}}), kUpperList[5], "20"},
            {"lamp 7 upper list 10 under the lower 22",
             [&] {
                 pt::ChooseItem(d, kUpperList[6], 5);
                 EXPECT_EQ(d.Item(kUpper[6]).GetPos(), 0);
             },
             Write(26, {{36, 100}, {37, 20}, {38, 100}}), kUpperList[6], "100"},
            {"lamp 8 lower list 90 over the upper 84", [&] { pt::ChooseItem(d, kLowerList[7], 45); },
             Write(25, {{33, 56}, {35, 0}, {39, 0}}), kLowerList[7], "0"},
            {"lamp 9 lower list 40", [&] { pt::ChooseItem(d, kLowerList[8], 20); },
             Write(25, {{33, 56}, {35, 0}, {39, 0}, {40, 40}}), kLowerList[8], "40"},
            // A mode goes in record 25 alone.
            {"lamp 3 not dimmable", [&] { pt::ChooseItem(d, kMode[2], 1); },
             Write(25, {{7, 11}, {33, 56}, {35, 0}, {39, 0}, {40, 40}}), kMode[2], "不可调"},
            // Lamp 1's empty third row is mode byte 12.
            {"lamp 1 third row", [&] { pt::ChooseItem(d, kMode[0], 2); },
             Write(25, {{5, 12}, {7, 11}, {33, 56}, {35, 0}, {39, 0}, {40, 40}}), kMode[0], ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.act();
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{c.expected});
            EXPECT_EQ(Shown(d, c.list), c.listShows);
        }

        // Another answer with record 26 passes through the scene buffer; the
        // next record 25 still goes on the controller's record 25.
        testsupport::AskedFor(Answer(26, 0xC2));
        emu_.Inject(Answer(26, 0xC2));
        ASSERT_TRUE(Pump([&] { return Buffer(g_SceneRecord, 64)[4] == 26; }));
        pt::ChooseItem(d, kLowerList[9], 3);
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{
                              Write(25, {{5, 12}, {7, 11}, {33, 56}, {35, 0}, {39, 0}, {40, 40}, {41, 6}})}));

        // Enter stays; the close box restarts the controller once.
        pt::PressKey(d, kLowerList[0], platform::VK_RETURN);
        EXPECT_FALSE(pt::EndRequested(d));
        pt::CloseBox(d);
        EXPECT_TRUE(pt::EndRequested(d));
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xFA, 0x08, 0xD9, 0xA7, 0x1A, 0x00, 0x00, 0x9C}}));
    });
}

TEST_F(DimmingDialogTest, WithNoControllerAnsweringItShowsTheDefaultsAndWritesNothing) {
    emu_.Model().SetSilent(true);
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1}).empty(); }));
        SentFrames();
        for (int lamp = 0; lamp < 12; ++lamp) {
            SCOPED_TRACE(lamp + 1);
            EXPECT_EQ(Shown(d, kMode[lamp]), "可调");
            EXPECT_EQ(d.Item(kMode[lamp]).GetCount(), lamp == 0 ? 3 : 2);
            for (int id : {kUpper[lamp], kLower[lamp]}) EXPECT_EQ(d.Item(id).GetPos(), 100);
            for (int id : {kUpperList[lamp], kLowerList[lamp]}) {
                EXPECT_EQ(Shown(d, id), "0");
                EXPECT_EQ(d.Item(id).GetCount(), 51);
                EXPECT_EQ(d.Item(id).GetLBText(50), "100");
            }
            for (int id : {kMode[lamp], kUpper[lamp], kLower[lamp], kUpperList[lamp], kLowerList[lamp]})
                EXPECT_FALSE(d.Item(id).IsEnabled()) << id;
        }
        EXPECT_EQ(d.Item(kMode[0]).GetLBText(2), "");
        // The handlers, reached even so, build nothing on zeros.
        g_Dialog5.OnCbnSelchangeLampMode(0);
        g_Dialog5.OnNMReleasedcaptureLowerSlider(0);
        g_Dialog5.OnNMReleasedcaptureUpperSlider(0);
        g_Dialog5.OnCbnSelchangeUpperValue(0);
        EXPECT_TRUE(SentFrames().empty());
        // Esc closes without a command.
        pt::PressKey(d, 0, platform::VK_ESCAPE);
        EXPECT_TRUE(pt::EndRequested(d));
        EXPECT_TRUE(SentFrames().empty());
    });
}

// Each opening waits for its own records: what an earlier opening read frees
// nothing.
TEST_F(DimmingDialogTest, EachOpeningWaitsForItsOwnRecords) {
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return d.Item(kLower[0]).IsEnabled(); }));
    });
    // The next opening waits for its own read, not this one's.
    emu_.Model().TakeFrames();
    emu_.Model().SetSilent(true);
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1}).empty(); }));
        EXPECT_FALSE(d.Item(kLower[0]).IsEnabled());
        EXPECT_EQ(d.Item(kLower[0]).GetPos(), 100);
    });
}

// Bytes a lamp's controls cannot show (a mode of 12 in a list showing
// "可调", an odd limit, a mode byte of record 26 that is no dimming mode)
// go back as the controller sent them unless the user changed that lamp.
TEST_F(DimmingDialogTest, UntouchedLampsGoBackAsTheControllerSentThem) {
    Bytes r25 = testsupport::PatternDimming(25);
    r25[5] = 12;   // lamp 1: shown as "可调"
    r25[34] = 37;  // lamp 3's lower limit: odd
    Bytes r26 = testsupport::PatternDimming(26);
    for (int i = 5; i <= 16; ++i) r26[static_cast<std::size_t>(i)] = 0x2A;  // no dimming mode
    r26[35] = 75;  // lamp 4's upper limit: odd
    store_.SetScene(25, r25);
    store_.SetScene(26, r26);
    // Writes are stored without an echo.
    emu_.Model().SetHandler(0xC2, [this](const Bytes& f) {
        store_.SetScene(f[4], f);
        return std::vector<Bytes>{};
    });
    auto write = [](Bytes r, std::initializer_list<std::pair<int, int>> changes) {
        r[0] = 0xFA, r[1] = 0x40, r[2] = 0xC2, r[3] = 0xA7;
        for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        return Sealed(r);
    };
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return d.Item(kLower[0]).IsEnabled(); }));
        SentFrames();
        EXPECT_EQ(Shown(d, kMode[0]), "可调");
        EXPECT_EQ(d.Item(kLower[2]).GetPos(), 63);

        // Lamp 6's lower slider to 40: lamp 1 keeps 12, lamp 3 keeps 37.
        pt::DragSlider(d, kLower[5], 60);
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{write(r25, {{37, 40}})});
        // Lamp 2's mode: record 25 alone, lamp 3 still 37.
        pt::ChooseItem(d, kMode[1], 0);
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{write(r25, {{37, 40}, {6, 10}})});
        // Lamp 1's upper slider to 90: record 26 with lamp 2's chosen mode,
        // the other mode bytes and lamp 4's 75 as they came.
        pt::DragSlider(d, kUpper[0], 10);
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{write(r26, {{32, 90}, {6, 10}})});
        // A lamp the user moves goes out as its slider shows it.
        pt::DragSlider(d, kLower[2], 63);
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{write(r25, {{37, 40}, {6, 10}, {34, 36}})});
    });
}

// A record that never comes: after the watchdog the dialog says so, shows
// no made-up values, stays closable, and opening it again asks again.
TEST_F(DimmingDialogTest, RecordsThatNeverComeAreReportedAndShownBlank) {
    // Record 25 comes, record 26 never does.
    emu_.Model().SetHandler(0xC1, [this](const Bytes& f) {
        return f[4] == 26 ? std::vector<Bytes>{} : std::vector<Bytes>{Answer(f[4])};
    });
    testsupport::MessageBoxRecorder boxes;
    OpenDimming([&](platform::Dialog& d) {
        const std::uint32_t opened = Driven().Now();
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1, 0xA7, 0x1A}).empty(); }));
        ASSERT_TRUE(Pump([&] { return d.Item(kLower[3]).GetPos() == 84; }));
        EXPECT_EQ(boxes.Count(), 0u);
        ASSERT_TRUE(Pump(testsupport::LineSettled())) << "record 25's parse never ended";
        // Told after the record watchdog's period, not before.
        Driven().AdvanceTo(opened + kWatchdogPeriodMs - 100);
        EXPECT_EQ(boxes.Count(), 0u) << "told before the watchdog's period";
        ASSERT_TRUE(Pump([&] { return boxes.Count() == 1; }, 200)) << "never told";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
        for (int lamp = 0; lamp < 12; ++lamp) {
            SCOPED_TRACE(lamp + 1);
            // Record 26 never came: its lists show nothing, not "0".
            EXPECT_EQ(d.Item(kUpperList[lamp]).GetCurSel(), -1);
            EXPECT_FALSE(d.Item(kUpper[lamp]).IsEnabled());
        }
        // What record 25 brought stays.
        EXPECT_EQ(Shown(d, kLowerList[3]), "16");
        EXPECT_EQ(d.Item(kMode[1]).GetCurSel(), 1);
        // Repaints put nothing back.
        d.Item(kUpper[0]).SetPos(100);
        EXPECT_EQ(d.Item(kUpperList[0]).GetCurSel(), -1);
        SentFrames();
        pt::CloseBox(d);
        EXPECT_TRUE(pt::EndRequested(d));
    });
    emu_.Model().SetSilent(true);
    OpenDimming([&](platform::Dialog& d) {
        ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1, 0xA7, 0x19}).empty(); }));
        ASSERT_TRUE(Pump([&] { return boxes.Count() == 2; }, kWatchdogPeriodMs + 100)) << "never told";
        for (int lamp = 0; lamp < 12; ++lamp)
            for (int id : {kMode[lamp], kUpperList[lamp], kLowerList[lamp]}) EXPECT_EQ(d.Item(id).GetCurSel(), -1) << id;
        pt::CloseBox(d);
        EXPECT_TRUE(pt::EndRequested(d));
    });
}

// The close box restarts the controller: for the restart time the link sends
// nothing. A read asked at once, whether the page sends it itself (the sound
// page's step read) or leaves it to the receive worker (the dimming dialog
// opened again), goes out only once the controller is back.
TEST_F(DimmingDialogTest, AReadAskedRightAfterTheCloseBoxWaitsForTheRestartsEnd) {
    constexpr int kTabs = 1013, kSoundTab = 1;
    constexpr std::uint32_t kRestartMs = 3000;
    std::mutex mu;
    std::vector<std::pair<Bytes, std::uint32_t>> heard;  // each frame with the virtual ms it came at
    const auto awaitRead = [&] {
        ASSERT_TRUE(Pump(
            [&] {
                std::lock_guard lock(mu);
                return heard.size() >= 4;
            },
            kRestartMs + 1000))
            << "the read never went";
    };
    struct Case {
        const char* name;
        std::function<void()> ask;  // returns once the read went
        Bytes read;
    };
    const Case cases[] = {
        {"the sound tab",
         [&] {
             pt::ChooseTab(g_MainDlg, kTabs, kSoundTab);
             awaitRead();
         },
         {0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x00, 0x8D}},
        {"the dimming dialog again",
         [&] {
             pt::WhenModal([&](platform::Dialog& d) {
                 awaitRead();
                 d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
             });
             pt::Click(g_Dialog1, kDimming);
         },
         {0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x00, 0x00, 0x83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        for (std::uint8_t command : {std::uint8_t{0xC1}, std::uint8_t{0xD9}, std::uint8_t{0xE2}}) {
            emu_.Model().SetHandler(command, [this, &mu, &heard, command](const Bytes& f) {
                {
                    std::lock_guard lock(mu);
                    heard.emplace_back(f, platform::virtual_clock::Now());
                }
                return command == 0xC1 ? std::vector<Bytes>{Answer(f[4])} : std::vector<Bytes>{};
            });
        }
        Run([&] {
            pt::WhenModal([&](platform::Dialog& d) {
                ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC1, 0xA7, 0x1A}).empty(); }));
                pt::CloseBox(d);
            });
            pt::Click(g_Dialog1, kDimming);
            c.ask();
            std::lock_guard lock(mu);
            ASSERT_GE(heard.size(), 4u);
            // Records 25 and 26, the restart, then the read after the restart time.
            // (bytes 4 to 6 of the restart as the command buffer held them)
            EXPECT_EQ(Bytes(heard[2].first.begin(), heard[2].first.begin() + 4), (Bytes{0xFA, 0x08, 0xD9, 0xA7}));
            EXPECT_EQ(heard[3].first, c.read);
            EXPECT_GE(heard[3].second - heard[2].second, kRestartMs);
            EXPECT_LT(heard[3].second - heard[2].second, kRestartMs + 100);
        });
        emu_.Model().ClearReceived();
    }
}

}  // namespace
