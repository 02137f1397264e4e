// The scene editor opened alone on the GUI thread, fed replies straight
// into the parser: its opening, layout, handlers, the hold on edits and the
// scene branches of the parser. The port is open on a silent emulator so
// every frame sent can be checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/vantor_dlg.h"
#include "display/light_function.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "tests/support/asked.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scene_store.h"

namespace {

namespace pt = platform::testing;
namespace vc = platform::virtual_clock;
using testsupport::Bytes;

// Control ids of the editor's items, looked up through ed.Item and the pt helpers; the tests drag,
// click and read the dialog by these numbers alone.
constexpr int kLamp1Switch = 1324, kLamp3Switch = 1326, kLamp9Switch = 1010, kLed2BlueSwitch = 1312;
constexpr int kLamp1Slider = 1348, kLamp2Slider = 1068, kLamp3Slider = 1069, kLamp5Slider = 1071;
constexpr int kLamp6Slider = 1072, kLamp6Level = 1637, kLamp3Level = 1634, kLamp5Level = 1636;
constexpr int kGlobalSlider = 1364, kGlobalList = 1654, kSwitchFixed = 1421, kBrightnessFixed = 1423;
constexpr int kCopySource = 1691, kLamp1Level = 1632, kFullColourModeList = 1658;
constexpr int kShakeInterval = 1878, kShakeOn = 1898, kShakeOff = 1899;
constexpr int kEffectLightList = 1706, kEffectLightScenes = 1531, kGradient1 = 1425, kGradient15 = 1439;
constexpr int kDimLamp1Mode = 1002, kDimLamp1Lower = 1278, kDimLamp1Upper = 1282;

// Turns a stored record into a controller answer: bytes 0 to 3 become the answer header (0xFD,
// length, command, device 0xA7), and the frame is sealed only afterwards so the seal covers the
// new header. The record is taken by value, so the pattern it came from is left as it was.
Bytes Reply(Bytes stored, std::uint8_t length, std::uint8_t command) {
    stored[0] = 0xFD, stored[1] = length, stored[2] = command, stored[3] = 0xA7;
    testsupport::SealFrame(stored);
    return stored;
}
// 0x40 is 64, the size of g_SceneRecord, and 0x14 is 20, the size of g_SceneEffectsRecord; 0xC1 is
// the plain scene read, and callers pass 0xC2 or 0xC4 to make an echo or a copy-source answer.
Bytes SceneReply(int n, std::uint8_t command = 0xC1) { return Reply(testsupport::PatternScene(n), 0x40, command); }
Bytes EffectsReply(int n) { return Reply(testsupport::PatternEffects(n), 0x14, 0xCA); }

// A reply as the answer to the request of ours it answers.
void Parse(const Bytes& reply) {
    // The reply is registered as asked for before the parser sees it, so the parser takes it as
    // the answer to a request of ours rather than as a frame nobody asked for.
    testsupport::AskedFor(reply);
    g_MainDlg.ParseDeviceReply(reply.data(), static_cast<int>(reply.size()));
}

class SceneEditorTest : public ::testing::Test {
protected:
    // The emulator stays silent, so every reply the editor gets is fed through Parse and every
    // frame it sends can be read back with Sent.
    void SetUp() override {
        ASSERT_TRUE(emu_.Start());
        emu_.Model().SetSilent(true);
        g_LinkKind = kLinkSerial;
        g_DeviceType = 0xA7;
        g_RxFrameCount = 1;
        link_test::SetPending(PENDING_IDLE);
        g_MicShakeInterval = 0;
        g_MicShakeContinue = 0;
        // The last request is preset as the read of scene 3. Its last byte is the low byte of the
        // sum of the bytes before it: 0xFA+0x08+0xC1+0xA7+0x03 = 0x26D, giving 0x6D.
        const BYTE cmd[8] = {0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x00, 0x00, 0x6D};
        std::copy(cmd, cmd + 8, g_CommandFrame);
        // Both records are zeroed so that nothing left over from an earlier test can count as
        // records already read in.
        std::fill(std::begin(g_SceneRecord), std::end(g_SceneRecord), 0);
        std::fill(std::begin(g_SceneEffectsRecord), std::end(g_SceneEffectsRecord), 0);
    }
    // Undoes what Open and SetUp set, so that the next test starts with no clock, no open port and
    // no pending request.
    void TearDown() override {
        if (vc::Installed()) vc::Uninstall();
        g_ComPort.Close();
        g_PortOpen = 0;
        g_DeviceType = 0;
        link_test::SetPending(PENDING_IDLE);
    }

    // Opens the editor on `scene` and runs fn inside it; the parser's waits
    // run on the virtual clock.
    void Open(int scene, const std::function<void(platform::Dialog&)>& fn) {
        // The port alone, without the receive worker: the test is the parser.
        ASSERT_TRUE(g_ComPort.Open(emu_.SlavePath()));
        // Only the port is opened here, not the receive worker, so the open flag is set by hand.
        g_PortOpen = 1;
        // The virtual clock has to be in place before the editor opens; the parser's waits then
        // advance vc::Now instead of sleeping, and the layout test measures them that way.
        vc::Install(true);
        // The editor takes the scene it opens on from this text.
        g_SceneNumberText = std::to_string(scene);
        // The body is registered before DoModal, because DoModal blocks until the dialog ends.
        // Ending the dialog with IDCANCEL when the body did not end it is what lets DoModal
        // return.
        pt::WhenModal([&](platform::Dialog& ed) {
            fn(ed);
            if (!pt::EndRequested(ed)) ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_Dialog6.DoModal();
    }

    // Both records of scene n, as the controller answers the reads.
    void Feed(int n) {
        Parse(SceneReply(n));
        Parse(EffectsReply(n));
    }

    // The frames sent since the last call, once the marker after them is in.
    std::vector<Bytes> Sent() {
        // Frames reach the emulator in the order they are sent. Seeing the one-byte marker last
        // therefore means that every frame sent before it has arrived.
        const BYTE marker[1] = {0xEE};
        g_ComLink.Send(marker, 1);
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                const auto f = emu_.Model().ReceivedFrames();
                return !f.empty() && f.back() == Bytes{0xEE};
            },
            3000));
        auto frames = emu_.Model().ReceivedFrames();
        // The marker is dropped, and the received list is cleared so that the next call returns
        // only newer frames.
        frames.pop_back();
        emu_.Model().ClearReceived();
        return frames;
    }

    testsupport::SerialEmulator emu_{0xA7};
};

// The write of scene 3's pattern record with the given bytes changed.
Bytes Write3(std::initializer_list<std::pair<int, int>> changes) {
    // Byte 4 keeps the pattern's own scene byte. Each pair is an index and a value: {{32, 36}}
    // sets byte 32 to 36 before the frame is sealed.
    Bytes r = testsupport::PatternScene(3);
    r[0] = 0xFA, r[1] = 0x40, r[2] = 0xC2, r[3] = 0xA7;
    for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    testsupport::SealFrame(r);
    return r;
}

TEST_F(SceneEditorTest, OpeningFillsTheListsAndTheShakeRowByScene) {
    struct Case { int scene; int shakeContinue; bool shakeRow; int on; int off; };
    // Scenes 27 and 28 show the shake row and 26 and 0 do not. The on button is checked only where
    // the row shows and continue is 1, so scene 26, with continue 1, leaves both buttons clear.
    for (const Case& c : {Case{27, 1, true, 1, 0}, Case{28, 5, true, 0, 0}, Case{26, 1, false, 0, 0},
                          Case{0, 0, false, 0, 0}}) {
        SCOPED_TRACE(c.scene);
        g_MicShakeContinue = c.shakeContinue;
        g_MicShakeInterval = 7;
        Open(c.scene, [&](platform::Dialog& ed) {
            EXPECT_EQ(ed.Item(kShakeInterval).IsVisible(), c.shakeRow);
            EXPECT_EQ(ed.Item(kShakeOn).GetCheck(), c.on);
            EXPECT_EQ(ed.Item(kShakeOff).GetCheck(), c.off);
            EXPECT_EQ(ed.Item(kShakeInterval).GetCurSel(), 7);
            EXPECT_EQ(ed.Item(kCopySource).GetLBText(25), "空白");
            EXPECT_EQ(ed.Item(kCopySource).GetLBText(26), "26");
            // 51 entries, with index 50 reading 100. The full-colour list has one leading entry
            // before 256 hex values, so index 256 reads FF.
            EXPECT_EQ(ed.Item(kLamp1Level).GetCount(), 51);
            EXPECT_EQ(ed.Item(kLamp1Level).GetLBText(50), "100");
            EXPECT_EQ(ed.Item(kFullColourModeList).GetCount(), 257);
            EXPECT_EQ(ed.Item(kFullColourModeList).GetLBText(0), "不控");
            EXPECT_EQ(ed.Item(kFullColourModeList).GetLBText(256), "FF");
            // The level lists follow the sliders at 100: level "0".
            EXPECT_EQ(ed.Item(kLamp1Level).GetCurSel(), 0);
        });
        // Open opens the port and installs the clock again on every pass, so both are undone
        // between cases.
        g_ComPort.Close();
        if (vc::Installed()) vc::Uninstall();
    }
}

TEST_F(SceneEditorTest, EachHandlerFamilyWritesItsByteOnTheLastRecord) {
    struct Case { const char* name; std::function<void(platform::Dialog&)> act; Bytes expected; };
    const std::vector<Case> cases = {
        {"lamp 1 slider at 63", [](auto& ed) { pt::DragSlider(ed, kLamp1Slider, 63); }, Write3({{32, 36}})},
        {"lamp 1 slider at 0", [](auto& ed) { pt::DragSlider(ed, kLamp1Slider, 0); }, Write3({{32, 100}})},
        {"lamp 2 slider at 100", [](auto& ed) { pt::DragSlider(ed, kLamp2Slider, 100); }, Write3({{33, 0}})},
        {"lamp 6 list 100",
         [](auto& ed) {
             pt::ChooseItem(ed, kLamp6Level, 50);
             EXPECT_EQ(ed.Item(kLamp6Slider).GetPos(), 0);
         },
         Write3({{37, 100}})},
        {"lamp 3 not controlled", [](auto& ed) { pt::ChooseItem(ed, kLamp3Switch, 2); }, Write3({{7, 12}})},
        {"LED2 blue off", [](auto& ed) { pt::ChooseItem(ed, kLed2BlueSwitch, 1); }, Write3({{22, 11}})},
        {"global list 50",
         [](auto& ed) {
             pt::ChooseItem(ed, kGlobalList, 25);
             EXPECT_EQ(ed.Item(kGlobalSlider).GetPos(), 50);
         },
         Write3({{61, 50}})},
        {"global slider at 37", [](auto& ed) { pt::DragSlider(ed, kGlobalSlider, 37); }, Write3({{61, 36}})},
        // Already selected in the pattern: sent again with the same value.
        {"switch mode fixed", [](auto& ed) { pt::Click(ed, kSwitchFixed); }, Write3({{59, 1}})},
        {"brightness mode fixed", [](auto& ed) { pt::Click(ed, kBrightnessFixed); }, Write3({{60, 1}})},
    };
    Open(3, [&](platform::Dialog& ed) {
        Feed(3);
        Sent();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each write goes out on the controller's last record, as its
            // echo would leave it.
            Parse(SceneReply(3, 0xC2));
            c.act(ed);
            // Each action sends exactly one frame, the whole record with its one byte changed.
            EXPECT_EQ(Sent(), std::vector<Bytes>{c.expected});
        }
    });
}

TEST_F(SceneEditorTest, EditsWaitForBothRecordsOfTheOpenedScene) {
    Open(3, [&](platform::Dialog& ed) {
        Sent();
        // Another scene's records (and a dimming record) free nothing.
        Feed(5);
        EXPECT_FALSE(ed.Item(kLamp1Slider).IsEnabled());
        EXPECT_FALSE(ed.Item(kLamp1Switch).IsEnabled());
        // A handler reached even so builds nothing on scene 5's bytes.
        g_Dialog6.OnNMReleasedcaptureLampSlider(0);
        g_Dialog6.OnCbnSelchangeLampSwitch(0);
        Parse(SceneReply(3));
        EXPECT_FALSE(ed.Item(kLamp1Slider).IsEnabled());
        g_Dialog6.OnBnClickedSwitchModeFixed();
        // Parsing scene 3's record sends the effects read (0xCA), so the check looks only for
        // writes rather than for an empty list.
        for (const Bytes& f : Sent()) EXPECT_NE(f[2], 0xC2) << "a write before the records were in";
        Parse(EffectsReply(3));
        // Only the second of scene 3's two records enables the controls.
        EXPECT_TRUE(ed.Item(kLamp1Slider).IsEnabled());
        EXPECT_TRUE(ed.Item(kEffectLightScenes).IsEnabled());
        g_Dialog6.OnBnClickedSwitchModeFixed();
        EXPECT_EQ(Sent(), std::vector<Bytes>{Write3({{59, 1}})});
    });
}

TEST_F(SceneEditorTest, SceneAnswerWaitsAndLaysOutByModel) {
    struct Case { BYTE model; std::uint32_t waited; int switchedLamps; int dimmers; };
    // Per model: the wait the parser spends on a scene answer, how many lamp switches are enabled
    // and how many sliders are enabled. Model 0xA9 waits 700 ms with 8 switches and 2 sliders;
    // 0xA7 waits 500 ms with 12 and 6.
    for (const Case& c : {Case{0xA9, 700, 8, 2}, Case{0xA7, 500, 12, 6}, Case{0xA5, 500, 8, 4}}) {
        SCOPED_TRACE(c.model);
        g_DeviceType = c.model;
        // The last request carries the model too, since byte 3 of each frame is the device type.
        g_CommandFrame[3] = c.model;
        Open(3, [&](platform::Dialog& ed) {
            Sent();
            const std::uint32_t start = vc::Now();
            Parse(SceneReply(3));
            EXPECT_EQ(vc::Now() - start, c.waited + 40);  // with the two 20 ms pauses of lamps 1 and 2
            Parse(EffectsReply(3));
            // Switch and slider ids of lamps 1 to 12, in lamp order.
            const int switches[12] = {1324, 1325, 1326, 1005, 1006, 1007, 1008, 1009, 1010, 1305, 1306, 1013};
            const int sliders[12] = {1348, 1068, 1069, 1070, 1071, 1072, 1076, 1349, 1078, 1350, 1080, 1081};
            for (int lamp = 0; lamp < 12; ++lamp) {
                EXPECT_EQ(ed.Item(switches[lamp]).IsEnabled(), lamp < c.switchedLamps) << lamp;
                EXPECT_EQ(ed.Item(sliders[lamp]).IsEnabled(), lamp < c.dimmers) << lamp;
            }
            // Lamp 1 at level 25; a lamp without a dimmer sits at position 0.
            EXPECT_EQ(ed.Item(kLamp1Slider).GetPos(), 75);
            // Lamp 5's slider shows the pattern level only where the model has more than four
            // dimmers; the others leave it at 0.
            EXPECT_EQ(ed.Item(kLamp5Slider).GetPos(), c.dimmers > 4 ? 47 : 0);
            // Changing byte 3 shifts the checksum by the same amount, since it is the low byte of
            // the sum. For model 0xA9 the checksum becomes 0x78.
            EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xCA, c.model, 0x03, 0x00, 0x00,
                                                   static_cast<std::uint8_t>(0x76 + c.model - 0xA7)}}));
        });
        g_ComPort.Close();
        if (vc::Installed()) vc::Uninstall();
    }
}

TEST_F(SceneEditorTest, DimmingPairAndRecord26) {
    struct Case { const char* name; int pending; BYTE record; bool dimming; };
    // A record 25 asks for record 26. Record 26 is taken as the dimming upper record only while
    // pending is 100; otherwise it is shown as scene 26.
    for (const Case& c : {Case{"record 25", 0, 25, true}, Case{"record 26 awaited", 100, 26, true},
                          Case{"record 26 unasked is scene 26", 0, 26, false}}) {
        SCOPED_TRACE(c.name);
        Open(3, [&](platform::Dialog& ed) {
            Sent();
            g_CommandFrame[4] = 3;  // the scene asked for last
            link_test::SetPending(c.pending);
            Bytes r = testsupport::PatternScene(c.record);
            r[5] = 11;   // lamp 1's dimming mode or switch: off
            r[32] = 30;  // lamp 1's limit or level
            // Zeroed first, so that byte 4 equal to 26 afterwards proves this parse stored the
            // record there.
            std::fill(std::begin(g_DimmingUpperRecord), std::end(g_DimmingUpperRecord), 0);
            Parse(Reply(r, 0x40, 0xC1));
            const auto sent = Sent();
            if (c.record == 25) {
                // The read of record 26 (0x1A): 0xFA+0x08+0xC1+0xA7+0x1A = 0x284, giving the
                // checksum 0x84.
                EXPECT_EQ(sent, (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x1A, 0x00, 0x00, 0x84}}));
                EXPECT_EQ(PendingCode(), 100);
                EXPECT_EQ(g_SceneRecord[4], 25);
            } else if (c.dimming) {
                EXPECT_TRUE(sent.empty());
                EXPECT_EQ(PendingCode(), 0);
                EXPECT_EQ(g_DimmingUpperRecord[4], 26);
                EXPECT_NE(g_SceneRecord[4], 26);
            } else {
                // Shown in the editor as a scene, and its effects asked for.
                EXPECT_EQ(ed.Item(kLamp1Switch).GetCurSel(), 1);
                EXPECT_EQ(ed.Item(kLamp1Slider).GetPos(), 70);
                // The effects read goes to scene 3, the scene in the last request, not to record
                // 26.
                EXPECT_EQ(sent, (std::vector<Bytes>{{0xFA, 0x08, 0xCA, 0xA7, 0x03, 0x00, 0x00, 0x76}}));
                EXPECT_EQ(g_SceneRecord[4], 26);
            }
            // Scene switches are never shown from a dimming record.
            if (c.dimming) {
                EXPECT_EQ(ed.Item(kLamp1Switch).GetCurSel(), 0);
            }
        });
        g_ComPort.Close();
        if (vc::Installed()) vc::Uninstall();
    }
}

TEST_F(SceneEditorTest, EchoesAndTheCopySequence) {
    Open(3, [&](platform::Dialog& ed) {
        Feed(3);
        Sent();
        // An echo shows the record and asks for nothing.
        Parse(SceneReply(3, 0xC2));
        EXPECT_TRUE(Sent().empty());

        // Copy from scene 9: its record goes back as scene 3's ...
        testsupport::MessageBoxRecorder boxes(platform::IDYES);
        pt::ChooseItem(ed, kCopySource, 9);
        // 1665 is the copy-to-current button, the same id the resize test looks up.
        pt::Click(ed, 1665);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xC4, 0xA7, 0x09, 0x00, 0x00, 0x76}}));
        Parse(Reply(testsupport::PatternScene(9), 0x40, 0xC4));
        Bytes write = testsupport::PatternScene(9);
        // The source's bytes are written back with the write header, and byte 4 is changed to 3,
        // the scene being edited.
        write[0] = 0xFA, write[1] = 0x40, write[2] = 0xC2, write[3] = 0xA7, write[4] = 3;
        testsupport::SealFrame(write);
        EXPECT_EQ(Sent(), std::vector<Bytes>{write});
        EXPECT_EQ(CopyCode(), 10);
        // ... its echo asks for the source's effects ...
        write[0] = 0xFD;
        testsupport::SealFrame(write);
        Parse(write);
        // The effects read of source 9 has checksum 0x7C (0xFA+0x08+0xCA+0xA7+0x09 = 0x27C).
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xCA, 0xA7, 0x09, 0x00, 0x00, 0x7C}}));
        // ... which go back as scene 3's.
        Parse(EffectsReply(9));
        Bytes fx = testsupport::PatternEffects(9);
        fx[0] = 0xFA, fx[1] = 0x14, fx[2] = 0xC8, fx[3] = 0xA7, fx[4] = 3;
        testsupport::SealFrame(fx);
        EXPECT_EQ(Sent(), std::vector<Bytes>{fx});
        EXPECT_EQ(CopyCode(), COPY_SCENE_EFFECTS_ECHO);
        // Its echo ends the copy.
        fx[0] = 0xFD;
        testsupport::SealFrame(fx);
        Parse(fx);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(CopyCode(), COPY_IDLE);
        EXPECT_TRUE(ed.Item(kLamp1Slider).IsEnabled());
    });
}

TEST_F(SceneEditorTest, EffectLightModeAndGradientChannels) {
    struct Case { const char* name; BYTE device; int before; BYTE mode; int item; bool scenesEnabled; };
    // Mode 0 selects item 0 and disables the scene list, whatever was selected before. The byte
    // 0xAC selects item 17. Mode 7 selects item 7 and enables the list, except on device 0xAC,
    // where it falls back to item 0 with the list disabled.
    for (const Case& c : {Case{"0 while mode 5", 0xA7, 5, 0, 0, false}, Case{"0 while off", 0xA7, 0, 0, 0, false},
                          Case{"not controlled", 0xA7, 5, 0xAC, 17, false}, Case{"mode 7", 0xA7, 0, 7, 7, true},
                          Case{"mode 7 on MT-340", 0xAC, 5, 7, 0, false}}) {
        SCOPED_TRACE(c.name);
        g_DeviceType = c.device;
        Open(3, [&](platform::Dialog& ed) {
            Feed(3);
            // The list is set, and the scene list enabled, before parsing, so the checks see what
            // the parser changed rather than what was already there.
            ed.Item(kEffectLightList).SetCurSel(c.before);
            ed.Item(kEffectLightScenes).Enable(true);
            Bytes e = testsupport::PatternEffects(3);
            e[5] = c.mode;
            // 0x80 in byte 7 and 0x02 in byte 8 are expected to switch on only gradient channels 1
            // and 15.
            e[7] = 0x80, e[8] = 0x02;
            // The record arrives as the effects write's echo, command 0xC8.
            Parse(Reply(e, 0x14, 0xC8));
            EXPECT_EQ(ed.Item(kEffectLightList).GetCurSel(), c.item);
            EXPECT_EQ(ed.Item(kEffectLightScenes).IsEnabled(), c.scenesEnabled);
            for (int id = kGradient1; id <= kGradient15; ++id)
                EXPECT_EQ(ed.Item(id).GetText(), id == kGradient1 || id == kGradient15 ? "开" : "关") << id;
        });
        g_ComPort.Close();
        if (vc::Installed()) vc::Uninstall();
    }
}

TEST_F(SceneEditorTest, SwitchBytesOutsideTheListLeaveItAlone) {
    Open(3, [&](platform::Dialog& ed) {
        // Only the first four bytes are set and the rest stay 0: 0x0A to 0x0C select entries 0 to
        // 2, and 0x0D, which lies outside the list, leaves lamp 4 at its opening selection.
        const BYTE switches[27] = {0x0A, 0x0B, 0x0C, 0x0D};
        g_LightFunction.ShowLampSwitches(switches);
        EXPECT_EQ(ed.Item(kLamp1Switch).GetCurSel(), 0);
        EXPECT_EQ(ed.Item(1325).GetCurSel(), 1);
        EXPECT_EQ(ed.Item(kLamp3Switch).GetCurSel(), 2);
        EXPECT_EQ(ed.Item(1005).GetCurSel(), 0);  // 0x0D: left as opened
        const BYTE levels[27] = {10, 20, 30, 40, 50};
        g_LightFunction.ShowLampLevels8(levels);
        // The shown position is 100 minus the level: 10 gives 90, and lamp 4's 40 gives 60.
        EXPECT_EQ(ed.Item(kLamp1Slider).GetPos(), 90);
        EXPECT_EQ(ed.Item(1070).GetPos(), 60);
        EXPECT_EQ(ed.Item(kLamp5Slider).GetPos(), 0);
        EXPECT_FALSE(ed.Item(kLamp5Level).IsEnabled());
        EXPECT_FALSE(ed.Item(kLamp9Switch).IsEnabled());
        // Mode bytes: 2 leaves the switch-mode pair, never the brightness pair.
        g_LightFunction.ShowSwitchMode(0);
        g_LightFunction.ShowBrightnessMode(1);
        g_LightFunction.ShowSwitchMode(2);
        // 1422, checked by mode 0, is still checked after mode 2. Brightness mode 1 checked the
        // brightness pair's fixed button.
        EXPECT_EQ(ed.Item(1422).GetCheck(), 1);
        EXPECT_EQ(ed.Item(kSwitchFixed).GetCheck(), 0);
        EXPECT_EQ(ed.Item(kBrightnessFixed).GetCheck(), 1);
    });
}

TEST_F(SceneEditorTest, ResizingAlwaysScalesFromTheOpeningRectangles) {
    Open(3, [&](platform::Dialog& ed) {
        const platform::Rect opened = ed.GetWindowRect();
        const auto order = ed.ChildOrder();
        // The copy button's index in the child order, which ChildWindowRect expects in place of an
        // id.
        const int copy = static_cast<int>(std::find(order.begin(), order.end(), 1665) - order.begin());
        const platform::Rect child = ed.ChildWindowRect(copy);
        // The top-left corner stays put, and events are processed so that the resize handler runs
        // before anything is measured.
        auto resize = [&](int width, int height) {
            const platform::Rect r = ed.GetWindowRect();
            ed.MoveWindow({r.left, r.top, r.left + width, r.top + height});
            platform::ProcessEvents();
        };
        // Child rectangles relative to the window, so that they can be compared across resizes.
        auto children = [&] {
            std::vector<platform::Rect> v;
            const platform::Rect w = ed.GetWindowRect();
            for (int i = 0; i < static_cast<int>(order.size()); ++i) {
                platform::Rect r = ed.ChildWindowRect(i);
                v.push_back({r.left - w.left, r.top - w.top, r.right - w.left, r.bottom - w.top});
            }
            return v;
        };
        // The baseline is taken after one resize at the opened size, so it has passed through the
        // same handler as the final check.
        resize(opened.Width(), opened.Height());
        const auto atOpening = children();

        // Only the width grows, by half. The button's right gap scales with it (within a pixel of
        // rounding), while its top offset and bottom gap stay as they were opened.
        resize(opened.Width() * 3 / 2, opened.Height());
        const platform::Rect wide = ed.GetWindowRect();
        const platform::Rect moved = ed.ChildWindowRect(copy);
        const int rightGap = opened.right - child.right;
        EXPECT_NEAR(wide.right - moved.right, rightGap * 3 / 2, 1);
        EXPECT_EQ(moved.top - wide.top, child.top - opened.top);
        EXPECT_EQ(wide.bottom - moved.bottom, opened.bottom - child.bottom);
        // Three rounds of doubling and halving. Scaling from the opening rectangles means the
        // final layout matches exactly; scaling from the current rectangles would let rounding
        // build up.
        for (int i = 0; i < 3; ++i) {
            resize(opened.Width() * 2, opened.Height() * 2);
            resize(opened.Width() / 2, opened.Height() / 2);
        }
        resize(opened.Width(), opened.Height());
        EXPECT_EQ(children(), atOpening);
    });
}

TEST_F(SceneEditorTest, EnterStaysAndEscCloses) {
    Open(3, [&](platform::Dialog& ed) {
        pt::PressKey(ed, kLamp1Switch, platform::VK_RETURN);
        // Id 0 sends the key to the dialog itself rather than to a control; Enter must not end the
        // dialog from either place.
        pt::PressKey(ed, 0, platform::VK_RETURN);
        EXPECT_FALSE(pt::EndRequested(ed));
        pt::PressKey(ed, kLamp1Switch, platform::VK_ESCAPE);
        EXPECT_TRUE(pt::EndRequested(ed));
    });
}

}  // namespace
