// The central-control page and the amplifier dialog end to end: the real main
// window connected over a pseudo-terminal to the emulator with its
// central-control memory, the real receive worker and parser.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "central/central_page.h"
#include "display/center_control.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "res/dialogs/amplifier_codes_dialog.h"
#include "res/dialogs/central_page.h"
#include "tests/support/central_store.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace ids = res::central_page;
namespace amp = res::amplifier_codes_dialog;
namespace t = platform::testing;
using testsupport::Bytes;
using testsupport::CentralStore;

// Control ids of the main window's port box and connect button, which OpenLink drives on
// g_MainDlg.
constexpr int kPortList = 1245, kSerialConnect = 1258;

// Reads the text of n boxes from an id array, in order; an empty box gives an empty string, so a
// whole row can be compared against its expected texts.
std::vector<std::string> Texts(platform::Dialog& dlg, const int* boxes, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(dlg.Item(boxes[i]).GetText());
    return out;
}

// n copies of s, for rows expected to be all empty.
std::vector<std::string> Repeat(const std::string& s, int n) { return std::vector<std::string>(n, s); }

// Runs each test inside the real main window linked to the emulator; the overrides below fill the
// base fixture's hooks for globals and for opening the link, and store_ seeds the controller's
// central-control memory.
class CentralTest : public testsupport::ConnectedWindowTest {
protected:
    // The connection writes its own identify frame.
    Bytes CommandFrame() const override { return {}; }
    // Clears the chosen group and both code buffers, so a group read or a learnt code from an
    // earlier test cannot show up in this one's frames or boxes.
    void ResetState() override {
        g_DeviceType = 0;  // the connection's identify answer sets it
        g_CurrentCodeGroup = 0;
        std::memset(g_CodeFrame, 0, sizeof g_CodeFrame);
        std::memset(g_CodeTableFrame, 0, sizeof g_CodeTableFrame);
    }
    // Marks the port closed and forgets the device type the connection set.
    void RestoreState() override {
        g_PortOpen = 0;
        g_DeviceType = 0;
    }
    // Connects with the real button and waits for the parameter answer.
    void OpenLink() override {
        // Waits for the connect button to read 断开 and for the parameter record flag, then settles
        // so the connect's own frames are swallowed and the first Settle of a test returns only
        // what the test itself caused.
        t::TypeText(g_MainDlg, kPortList, emu_.SlavePath());
        t::Click(g_MainDlg, kSerialConnect);
        ASSERT_TRUE(Pump([] { return g_MainDlg.Item(kSerialConnect).GetText() == "断开"; })) << "not connected";
        ASSERT_TRUE(Pump([] { return g_ParameterRecordArrived.load(); })) << "no parameter answer";
        Settle();
    }

    // Runs fn on the main window while it is modal, on the driven clock, whose time the watchdog
    // test moves by hand through Driven().
    void Run(const std::function<void(CVantorDlg&)>& fn) {
        InWindow([&](platform::Dialog&) { fn(g_MainDlg); }, Clock::Driven);
    }

    // Waits until everything sent so far has reached the emulator and every
    // answer to it has been parsed; returns the frames sent since the last
    // call.
    std::vector<Bytes> Settle() {
        // The sent frames are taken before the wait, so anything sent while waiting shows up in
        // the next call instead.
        const auto frames = SentFrames();
        // The worker parses once the line has been quiet for a step.
        const int parsed = g_RxLoopCount.load();
        // Needs more than eight further passes, e.g. from 100 to 109 or more, so each answer has
        // had its quiet step and been parsed before the caller checks boxes.
        EXPECT_TRUE(Pump([&] { return g_RxLoopCount.load() > parsed + 8; })) << "the receive worker stopped";
        return frames;
    }

    bool WaitForText(platform::Dialog& dlg, int id, const std::string& text) {
        return Pump([&] { return dlg.Item(id).GetText() == text; });
    }

    // Requests with this command byte that reached the controller so far.
    std::size_t Received(BYTE command) {
        std::size_t n = 0;
        for (const Bytes& f : emu_.Model().ReceivedFrames()) n += f.size() > 2 && f[0] == 0xFA && f[2] == command;
        return n;
    }

    // The amplifier dialog, opened by the page's button, with the table of
    // this opening shown (row 1 holds 01 20 30 40).
    void InAmplifierDialog(const std::function<void(platform::Dialog&)>& fn) {
        // The handler is registered before the click below, since the click opens the dialog
        // modally; it waits for the first row's first box to read 01, so callers must seed table
        // row 1 starting with 01, then settles so fn sees only its own frames.
        t::WhenModal([&](platform::Dialog& dlg) {
            ASSERT_TRUE(WaitForText(dlg, amp::kUp5Box1, "01"));
            Settle();
            fn(dlg);
            t::CloseBox(dlg);
        });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
    }

    // Built after the base fixture's members, so emu_ already exists when the store attaches to
    // it.
    CentralStore store_{emu_};
};

// The first byte of each wall panel, uplink and downlink array is how many following bytes are
// shown: panel 1 shows 3 of 5, panel 3 shows 1, uplink 2, downlink all 12, and panel 2 stays
// empty.
CentralStore::Group Group5() {
    CentralStore::Group g;
    g.ir = {0x12, 0x34, 0x56, 0x78};
    g.wallPanel[0] = {3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    g.wallPanel[2] = {1, 0x99, 0, 0, 0, 0};
    g.uplink = {2, 0xA1, 0xA2};
    g.downlink = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    g.cheer = 1;
    return g;
}

}  // namespace

TEST_F(CentralTest, ChoosingAGroupAsksForItAndFillsTheRows) {
    store_.SetGroup(5, Group5());
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        // One read request for the chosen group, with the group number in byte 4; its answer
        // leaves nothing pending.
        EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x08, 0xD3, 0xA7, 0x05, 0x00, 0x00, 0x81}}));
        EXPECT_EQ(g_CurrentCodeGroup.load(), 5);
        EXPECT_EQ(PendingCode(), PENDING_IDLE);
        EXPECT_EQ(Texts(g_Dialog4, ids::kIrBox, 4), (std::vector<std::string>{"12", "34", "56", "78"}));
        // Count 3 shows 0A 0B 0C and keeps 0D 0E out of the boxes.
        EXPECT_EQ(Texts(g_Dialog4, ids::kWallPanel1Box, 5), (std::vector<std::string>{"0A", "0B", "0C", "", ""}));
        EXPECT_EQ(Texts(g_Dialog4, ids::kWallPanel2Box, 5), Repeat("", 5));
        EXPECT_EQ(Texts(g_Dialog4, ids::kWallPanel3Box, 5), (std::vector<std::string>{"99", "", "", "", ""}));
        std::vector<std::string> up = {"A1", "A2"};
        // Count 2: A1 A2 and ten empty boxes.
        up.resize(12);
        EXPECT_EQ(Texts(g_Dialog4, ids::kUplinkBox, 12), up);
        EXPECT_EQ(Texts(g_Dialog4, ids::kDownlinkBox, 12),
                  (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "0C"}));
        EXPECT_EQ(g_Dialog4.Item(ids::kCheerList).GetCurSel(), 1);
        EXPECT_EQ(g_Dialog4.Item(ids::kBooList).GetCurSel(), 0);
        // A group that answered enables every code box in use.
        for (int id : ids::kCodeBoxesInUse) EXPECT_TRUE(g_Dialog4.Item(id).IsEnabled()) << id;
    });
}

TEST_F(CentralTest, LearningShowsTheCodeAndAWriteCarriesIt) {
    // A learnt code is its count followed by its bytes.
    store_.SetLearnedCode({4, 0xC1, 0xC2, 0xC3, 0xC4});
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        t::Click(g_Dialog4, ids::kLearnIr);
        ASSERT_TRUE(WaitForText(g_Dialog4, ids::kIrBox4, "C4"));
        EXPECT_EQ(Texts(g_Dialog4, ids::kIrBox, 4), (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
        // A learn request carries the group in byte 4 and the row in byte 5, 05 for the infrared
        // row, as in the row write and erase below.
        EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x08, 0xD4, 0xA7, 0x05, 0x05, 0x00, 0x87}}));
        EXPECT_EQ(g_CodeFrame[0], 0xFD);  // the learned answer, kept whole

        t::Click(g_Dialog4, ids::kExitLearnIr);
        // Leaving learning sends the same request with 00 in the row byte.
        EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x08, 0xD4, 0xA7, 0x05, 0x00, 0x00, 0x82}}));

        // Wall panel 1 learns a counted code.
        store_.SetLearnedCode({2, 0x5A, 0x5B});
        t::Click(g_Dialog4, ids::kLearnWallPanel1);
        ASSERT_TRUE(WaitForText(g_Dialog4, ids::kWallPanel1Box2, "5B"));
        EXPECT_EQ(Texts(g_Dialog4, ids::kWallPanel1Box, 5), (std::vector<std::string>{"5A", "5B", "", "", ""}));
        Settle();

        // The infrared row written back: count 2, then what the last
        // learning answer left in bytes 9..18.
        t::TypeText(g_Dialog4, ids::kIrBox1, "12");
        // Box 4 still holds C4, but box 3 is empty, so the count stops at 2 and C4 is not sent;
        // lowercase ab is read as AB.
        t::TypeText(g_Dialog4, ids::kIrBox2, "ab");
        t::TypeText(g_Dialog4, ids::kIrBox3, "");
        t::Click(g_Dialog4, ids::kWriteIr);
        const Bytes expected = {0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x05, 0x02, 0x12, 0xAB, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50};
        EXPECT_EQ(Settle(), std::vector<Bytes>{expected});
        // The store fills the two places beyond the count with FF.
        EXPECT_EQ(store_.GetGroup(5).ir, (std::array<std::uint8_t, 4>{0x12, 0xAB, 0xFF, 0xFF}));
    });
}

// A code learnt for group 5 arrives after group 6 was chosen: it is the
// code of neither row shown, so group 6's row keeps group 6's code and its
// write carries that code.
TEST_F(CentralTest, ACodeLearntForAnotherGroupIsNeitherShownNorWritten) {
    CentralStore::Group six;
    six.ir = {0x61, 0x62, 0x63, 0x64};
    store_.SetGroup(6, six);
    store_.SetLearnedCode({4, 0xC1, 0xC2, 0xC3, 0xC4});
    // The learnt answer comes 300 ms late, after group 6 has already been chosen and shown.
    store_.SetLearnDelayMs(300);
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        t::Click(g_Dialog4, ids::kLearnIr);
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 6);
        ASSERT_TRUE(WaitForText(g_Dialog4, ids::kIrBox1, "61"));
        // Waits for one more received frame, the late learnt code, before the boxes are checked.
        const int frames = g_RxFrameCount.load();
        ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() > frames; })) << "the learnt code never came";
        Settle();
        EXPECT_EQ(Texts(g_Dialog4, ids::kIrBox, 4), (std::vector<std::string>{"61", "62", "63", "64"}));
        t::Click(g_Dialog4, ids::kWriteIr);
        const auto sent = Settle();
        ASSERT_EQ(sent.size(), 1u);
        // Group 6 in byte 4, count 4 and group 6's own bytes, not C1 to C4.
        EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 11),
                  (Bytes{0xFA, 0x14, 0xD2, 0xA7, 0x06, 0x05, 0x04, 0x61, 0x62, 0x63, 0x64}));
        EXPECT_EQ(store_.GetGroup(6).ir, six.ir);
    });
}

TEST_F(CentralTest, RowWritesReadTheLeadingFilledBoxes) {
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        // Bytes 7 to 18 of the code buffer set to 77, to show that a write sends the buffer's
        // bytes past the count as they stand.
        std::memset(g_CodeFrame + 7, 0x77, 12);  // what the buffer held
        // Boxes 1 to 3 get 01 02 03 and the rest are emptied, giving count 3.
        for (int c = 0; c < 12; ++c) t::TypeText(g_Dialog4, ids::kUplinkBox[c], c < 3 ? "0" + std::to_string(c + 1) : "");
        t::Click(g_Dialog4, ids::kWriteUplink);
        const Bytes three = {0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x06, 0x03, 0x01, 0x02, 0x03,
                             0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0xCA};
        EXPECT_EQ(Settle(), std::vector<Bytes>{three});

        // All twelve boxes filled: count 0C and twelve FF.
        for (int c = 0; c < 12; ++c) t::TypeText(g_Dialog4, ids::kDownlinkBox[c], "FF");
        t::Click(g_Dialog4, ids::kWriteDownlink);
        Bytes all = {0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x07, 0x0C};
        all.insert(all.end(), 12, 0xFF);
        all.push_back(0x93);
        EXPECT_EQ(Settle(), std::vector<Bytes>{all});

        // An empty first box: count 0.
        for (int c = 0; c < 5; ++c) t::TypeText(g_Dialog4, ids::kWallPanel1Box[c], c == 0 ? "" : "11");
        t::Click(g_Dialog4, ids::kWriteWallPanel1);
        const auto frames = Settle();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 7), (Bytes{0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x01, 0x00}));
    });
}

TEST_F(CentralTest, ABoxThatIsNotAByteStopsTheWrite) {
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        // 1G is not hex, 7 has one digit and g0 is not hex; each, together with box 3's zz, gives
        // two ERROR! boxes and no frame.
        for (const char* bad : {"1G", "7", "g0"}) {
            SCOPED_TRACE(bad);
            testsupport::MessageBoxRecorder boxes;
            t::TypeText(g_Dialog4, ids::kIrBox1, "12");
            t::TypeText(g_Dialog4, ids::kIrBox2, bad);
            t::TypeText(g_Dialog4, ids::kIrBox3, "zz");
            t::TypeText(g_Dialog4, ids::kIrBox4, "");
            t::Click(g_Dialog4, ids::kWriteIr);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"ERROR!", "ERROR!"}));
            EXPECT_EQ(Settle(), std::vector<Bytes>{});
        }
        // The boxes take two characters at most.
        t::TypeText(g_Dialog4, ids::kIrBox1, "123");
        EXPECT_EQ(g_Dialog4.Item(ids::kIrBox1).GetText(), "12");
    });
}

TEST_F(CentralTest, EraseAsksFirstAndClearsTheRow) {
    store_.SetGroup(5, Group5());
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        {
            // Cancel on the question sends nothing.
            testsupport::MessageBoxRecorder boxes(platform::IDCANCEL);
            t::Click(g_Dialog4, ids::kEraseDownlink);
            ASSERT_EQ(boxes.Records().size(), 1u);
            EXPECT_EQ(boxes.Records()[0].text, "是否确定清除？");
            EXPECT_EQ(boxes.Records()[0].title, "清除!");
            EXPECT_EQ(boxes.Records()[0].type, platform::MB_OKCANCEL);
            EXPECT_EQ(Settle(), std::vector<Bytes>{});
        }
        testsupport::MessageBoxRecorder boxes(platform::IDOK);
        t::Click(g_Dialog4, ids::kEraseDownlink);
        // Erasing the downlink row sends row 07 with C7 in byte 6 where a write has its count,
        // then twelve zeros.
        Bytes erase = {0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x07, 0xC7};
        erase.insert(erase.end(), 12, 0x00);
        erase.push_back(0x5A);
        EXPECT_EQ(Settle(), std::vector<Bytes>{erase});
        EXPECT_EQ(store_.GetGroup(5).downlink[0], 0);
        // The boxes keep their text until the group is read again.
        EXPECT_EQ(g_Dialog4.Item(ids::kDownlinkBox1).GetText(), "01");
    });
}

TEST_F(CentralTest, CheerAndBooAreNeverBothOn) {
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        // Bytes 9 onward of the code buffer set to 33 to show they are carried into the cheer and
        // boo write.
        std::memset(g_CodeFrame + 9, 0x33, 10);
        t::ChooseItem(g_Dialog4, ids::kBooList, 1);
        // Boo on writes row 08 with count 02, cheer 00 and boo 01.
        EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x08, 0x02, 0x00, 0x01, 0x33,
                                                  0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x95}}));
        t::ChooseItem(g_Dialog4, ids::kCheerList, 1);
        // Turning cheer on puts the boo list back to 0, and the frame carries cheer 01 and boo 00.
        EXPECT_EQ(g_Dialog4.Item(ids::kBooList).GetCurSel(), 0);
        EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x08, 0x02, 0x01, 0x00, 0x33,
                                                  0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x95}}));
        EXPECT_EQ(store_.GetGroup(5).cheer, 1);
    });
}

TEST_F(CentralTest, SettingsWriteTheirParameterByte) {
    struct Case { int id; int byte; std::uint8_t value; };
    // Each radio writes 1 or 0 into its own byte of the 20-byte parameter frame.
    const Case cases[] = {
        {ids::kCallResetAndCall, 6, 1}, {ids::kCallResetOnly, 6, 0},  {ids::kLightUplinkMask, 9, 1},
        {ids::kLightUplinkOpen, 9, 0},  {ids::kAcUplinkMask, 10, 1},  {ids::kAcUplinkOpen, 10, 0},
        {ids::kPitchMultiCode, 11, 1},  {ids::kPitchSingleCode, 11, 0},
    };
    store_.SetParameter(12, 0x42);  // another page's byte, sent back as it came
    Run([&](CVantorDlg&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            t::Click(g_Dialog4, c.id);
            const auto frames = Settle();
            ASSERT_EQ(frames.size(), 1u);
            const Bytes& f = frames[0];
            // Byte 12 comes from the controller's record, so each write changes only its own byte.
            ASSERT_EQ(f.size(), 20u);
            EXPECT_EQ(Bytes(f.begin(), f.begin() + 4), (Bytes{0xFA, 0x14, 0xD0, 0xA7}));
            EXPECT_EQ(f[c.byte], c.value);
            EXPECT_EQ(f[12], 0x42);
            EXPECT_EQ(store_.Parameter(c.byte), c.value);
        }
        // The slider counts from 1 and the list from 0: slider 16 writes 16 into byte 8 and
        // selects list entry 15; list entry 0 moves the slider to 1 and writes 1.
        t::DragSlider(g_Dialog4, ids::kIrFreqSlider, 16);
        auto frames = Settle();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][8], 16);
        EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqList).GetCurSel(), 15);

        t::ChooseItem(g_Dialog4, ids::kIrFreqList, 0);
        EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqSlider).GetPos(), 1);
        frames = Settle();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0][8], 1);

        // Without a parameter answer of this connection nothing is written.
        g_ParameterRecordArrived = false;
        testsupport::MessageBoxRecorder boxes;
        // The refusal message appears and no frame goes out.
        t::Click(g_Dialog4, ids::kCallResetAndCall);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"尚未读到设备参数，请连接设备后重试！"}));
        EXPECT_EQ(Settle(), std::vector<Bytes>{});
    });
}

TEST_F(CentralTest, ASilentControllerDisablesTheCodeBoxesUntilTheNextAnswer) {
    store_.SetGroup(5, Group5());
    store_.SetGroup(8, Group5());
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        ASSERT_TRUE(g_Dialog4.Item(ids::kDownlinkBox12).IsEnabled());
        ASSERT_EQ(g_Dialog4.Item(ids::kIrBox1).GetText(), "12");
        // The controller stops answering, so the read of group 7 never gets its answer.
        emu_.Model().SetSilent(true);
        testsupport::MessageBoxRecorder boxes;
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 7);
        // One message tells of the unanswered read.
        ASSERT_TRUE(Pump([&] { return boxes.Count() >= 1; })) << "the unanswered read was not told";
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"未能读到该组编码，请检查连接后重新选择组号！"}));
        for (int id : ids::kCodeBoxesInUse) EXPECT_FALSE(g_Dialog4.Item(id).IsEnabled()) << id;
        // Group 5's codes no longer stand beside group 7's name.
        for (const int* row : {ids::kIrBox, ids::kWallPanel1Box, ids::kWallPanel3Box, ids::kUplinkBox, ids::kDownlinkBox})
            EXPECT_EQ(Texts(g_Dialog4, row, 12), Repeat("", 12));
        // Outside the set: stays as it was.
        EXPECT_FALSE(g_Dialog4.Item(ids::kWallPanel2Box1).IsEnabled());
        // The write buttons are outside the disabled set and stay enabled.
        EXPECT_TRUE(g_Dialog4.Item(ids::kWriteIr).IsEnabled());

        emu_.Model().SetSilent(false);
        // Group 8 holds group 5's codes, so 12 in the first infrared box shows its answer arrived;
        // the boxes come back enabled and no second message appears.
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 8);
        ASSERT_TRUE(WaitForText(g_Dialog4, ids::kIrBox1, "12"));
        for (int id : ids::kCodeBoxesInUse) EXPECT_TRUE(g_Dialog4.Item(id).IsEnabled()) << id;
        EXPECT_FALSE(g_Dialog4.Item(ids::kWallPanel2Box1).IsEnabled());
        EXPECT_EQ(boxes.Count(), 1u);
    });
}

TEST_F(CentralTest, AmplifierDialogReadsLearnsAndErasesTheTable) {
    // Rows 1 to 11 each start with their own number; row 6 is then set to all FF, which the dialog
    // shows as empty.
    for (int row = 1; row <= 11; ++row)
        store_.SetTableRow(row, {static_cast<std::uint8_t>(row), 0x20, 0x30, 0x40});
    store_.SetTableRow(6, {0xFF, 0xFF, 0xFF, 0xFF});
    store_.SetLearnedCode({4, 0x11, 0x22, 0x33, 0x44});
    Run([&](CVantorDlg&) {
        t::ChooseItem(g_Dialog4, ids::kCodeGroupList, 5);
        Settle();
        t::WhenModal([&](platform::Dialog& dlg) {
            // Row 11, the down-5 row, reading 0B shows the whole table arrived; the table request
            // D6 carries group 5.
            ASSERT_TRUE(WaitForText(dlg, amp::kDown5Box1, "0B"));
            EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x08, 0xD6, 0xA7, 0x05, 0x00, 0x00, 0x84}}));
            EXPECT_EQ(Texts(dlg, amp::kRowBox[0], 4), (std::vector<std::string>{"01", "20", "30", "40"}));
            EXPECT_EQ(Texts(dlg, amp::kRowBox[5], 4), Repeat("", 4));
            EXPECT_TRUE(dlg.Item(amp::kWriteAll).IsEnabled());
            EXPECT_TRUE(dlg.Item(amp::kStandardBox1).IsEnabled());

            t::Click(dlg, amp::kLearnDown5);
            ASSERT_TRUE(WaitForText(dlg, amp::kDown5Box1, "11"));
            // The learnt code fills the down-5 row, index 10 of kRowBox.
            EXPECT_EQ(Texts(dlg, amp::kRowBox[10], 4), (std::vector<std::string>{"11", "22", "33", "44"}));
            // The amplifier's learn request puts FB where the page puts the group, and 05 in the
            // row byte.
            EXPECT_EQ(Settle(), (std::vector<Bytes>{{0xFA, 0x08, 0xD4, 0xA7, 0xFB, 0x05, 0x00, 0x7D}}));

            {
                testsupport::MessageBoxRecorder boxes(platform::IDOK);
                t::Click(dlg, amp::kEraseDown5);
                EXPECT_EQ(boxes.Records().at(0).text, "是否删除数据？");
                EXPECT_EQ(boxes.Records().at(0).title, "警告！");
                // Erasing one row sends FB, row 05 and C5 in byte 6, then twelve zeros.
                Bytes erase = {0xFA, 0x14, 0xD2, 0xA7, 0xFB, 0x05, 0xC5};
                erase.insert(erase.end(), 12, 0x00);
                erase.push_back(0x4C);
                EXPECT_EQ(Settle(), std::vector<Bytes>{erase});

                t::Click(dlg, amp::kEraseAll);
                EXPECT_EQ(boxes.Records().at(1).text, "是否全部删除？");
                // Erasing all sends one 64-byte frame: 44 FF, four for each of the 11 rows, then
                // 13 zeros.
                Bytes all = {0xFA, 0x40, 0xD7, 0xA7, 0x00, 0x05};
                all.insert(all.end(), 44, 0xFF);
                all.insert(all.end(), 13, 0x00);
                all.push_back(0x91);
                EXPECT_EQ(Settle(), std::vector<Bytes>{all});
            }
            // The echo shows the erased table.
            ASSERT_TRUE(WaitForText(dlg, amp::kUp5Box1, ""));
            for (const auto& row : amp::kRowBox) EXPECT_EQ(Texts(dlg, row, 4), Repeat("", 4));
            t::CloseBox(dlg);
        });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
        // Closing leaves g_Dialog7 shut and the page's group at 5, so the page's infrared erase
        // still goes to group 5 in byte 4.
        EXPECT_FALSE(g_Dialog7.IsOpen());
        // The page still writes to the group it shows.
        EXPECT_EQ(g_CurrentCodeGroup.load(), 5);
        testsupport::MessageBoxRecorder boxes(platform::IDOK);
        t::Click(g_Dialog4, ids::kEraseIr);
        const auto frames = Settle();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 7), (Bytes{0xFA, 0x14, 0xD2, 0xA7, 0x05, 0x05, 0xC5}));
    });
}

TEST_F(CentralTest, ARefusedSettingPutsTheRadiosBackToWhatTheControllerHolds) {
    store_.SetParameter(6, 0);   // 仅复位
    store_.SetParameter(9, 1);   // light uplink masked
    store_.SetParameter(11, 2);  // multi-code
    store_.SetParameter(8, 5);   // infrared frequency 5
    // The record gives call reset only, light uplink masked, multi-code from byte 11 holding 2,
    // and frequency 5.
    Run([&](CVantorDlg&) {
        ASSERT_EQ(g_Dialog4.Item(ids::kCallResetOnly).GetCheck(), 1);
        ASSERT_EQ(g_Dialog4.Item(ids::kIrFreqSlider).GetPos(), 5);
        // The connection is not through with its parameter read yet.
        g_ParameterRecordArrived = false;
        // For each pair, clicking the other radio is refused and the radio matching the
        // controller's record stays checked.
        struct Case { int clicked, held, other; };
        for (const Case& c : {Case{ids::kCallResetAndCall, ids::kCallResetOnly, ids::kCallResetAndCall},
                              Case{ids::kLightUplinkOpen, ids::kLightUplinkMask, ids::kLightUplinkOpen},
                              Case{ids::kPitchSingleCode, ids::kPitchMultiCode, ids::kPitchSingleCode}}) {
            SCOPED_TRACE(c.clicked);
            testsupport::MessageBoxRecorder boxes;
            t::Click(g_Dialog4, c.clicked);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"尚未读到设备参数，请连接设备后重试！"}));
            EXPECT_EQ(g_Dialog4.Item(c.held).GetCheck(), 1);
            EXPECT_EQ(g_Dialog4.Item(c.other).GetCheck(), 0);
        }
        // The frequency, by its slider or its list, goes back to the controller's 5.
        for (const bool bySlider : {true, false}) {
            SCOPED_TRACE(bySlider ? "slider" : "list");
            testsupport::MessageBoxRecorder boxes;
            if (bySlider)
                t::DragSlider(g_Dialog4, ids::kIrFreqSlider, 9);
            else
                t::ChooseItem(g_Dialog4, ids::kIrFreqList, 11);
            // Waits for the single message before checking that the slider is back at 5 and the
            // list at index 4.
            ASSERT_TRUE(Pump([&] { return boxes.Count() == 1; })) << "not told";
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"尚未读到设备参数，请连接设备后重试！"}));
            EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqSlider).GetPos(), 5);
            EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqList).GetCurSel(), 4);
        }
        // No refused change sent a frame.
        EXPECT_EQ(Settle(), std::vector<Bytes>{});

        // No controller ever sent its record: neither radio stands for it.
        std::uint8_t saved[20];
        // The record is saved, zeroed and restored afterwards, so the checks and teardown after
        // this block see the controller's real record.
        std::memcpy(saved, g_ParameterRecord, sizeof saved);
        std::memset(g_ParameterRecord, 0, sizeof saved);
        {
            testsupport::MessageBoxRecorder boxes;
            t::Click(g_Dialog4, ids::kAcUplinkMask);
            EXPECT_EQ(boxes.Count(), 1u);
        }
        // With the record cleared, neither AC uplink radio stays checked after the refusal.
        EXPECT_EQ(g_Dialog4.Item(ids::kAcUplinkMask).GetCheck(), 0);
        EXPECT_EQ(g_Dialog4.Item(ids::kAcUplinkOpen).GetCheck(), 0);
        std::memcpy(g_ParameterRecord, saved, sizeof saved);
    });
}

TEST_F(CentralTest, AmplifierWriteAllSendsRowsWithoutACodeAsNoCode) {
    store_.SetTableRow(1, {0x01, 0x20, 0x30, 0x40});  // the other rows hold no code
    Run([&](CVantorDlg&) {
        InAmplifierDialog([&](platform::Dialog& dlg) {
            EXPECT_EQ(Texts(dlg, amp::kRowBox[2], 4), Repeat("", 4));
            // Row 2 learns half a code by hand; the unlearnt rows stay as they are.
            t::TypeText(dlg, amp::kUp4Box1, "AA");
            t::TypeText(dlg, amp::kUp4Box2, "bb");
            testsupport::MessageBoxRecorder boxes(platform::IDOK);
            t::Click(dlg, amp::kWriteAll);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"是否全部写入？"}));
            // Rows 3 to 11 hold no code and go out as FF, 36 bytes for nine rows, then 13 zeros.
            Bytes all = {0xFA, 0x40, 0xD7, 0xA7, 0x00, 0x05, 0x01, 0x20, 0x30, 0x40, 0xAA, 0xBB, 0x00, 0x00};
            all.insert(all.end(), 36, 0xFF);
            all.insert(all.end(), 13, 0x00);
            all.push_back(0x8F);
            EXPECT_EQ(Settle(), std::vector<Bytes>{all});
            EXPECT_EQ(store_.TableRow(3), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
            EXPECT_EQ(store_.TableRow(2), (std::array<std::uint8_t, 4>{0xAA, 0xBB, 0x00, 0x00}));
            // The echo shows the unlearnt rows empty again.
            ASSERT_TRUE(WaitForText(dlg, amp::kUp4Box3, "00"));
            // kRowBox indices 2 to 10 are table rows 3 to 11, all shown empty.
            for (int row = 2; row < 11; ++row) EXPECT_EQ(Texts(dlg, amp::kRowBox[row], 4), Repeat("", 4)) << row;
        });
    });
}

TEST_F(CentralTest, AmplifierWritesNameEveryBadBoxInOneMessageAndSendNothing) {
    store_.SetTableRow(1, {0x01, 0x20, 0x30, 0x40});
    Run([&](CVantorDlg&) {
        InAmplifierDialog([&](platform::Dialog& dlg) {
            // Three bad boxes: up-5 box 2 is not hex, down-1 box 3 has one digit and down-1 box 4
            // is not hex; down-1 boxes 1 and 2 are fine.
            t::TypeText(dlg, amp::kUp5Box2, "1G");
            t::TypeText(dlg, amp::kDown1Box1, "12");
            t::TypeText(dlg, amp::kDown1Box2, "34");
            t::TypeText(dlg, amp::kDown1Box3, "7");
            t::TypeText(dlg, amp::kDown1Box4, "z");
            testsupport::MessageBoxRecorder boxes(platform::IDOK);
            t::Click(dlg, amp::kWriteAll);
            // Write all names every bad box of the table in one message after its question; the
            // row write below names only its own row's bad boxes.
            EXPECT_EQ(boxes.Texts(),
                      (std::vector<std::string>{"是否全部写入？",
                                                "升调+5 第2格、降调-1 第3格、降调-1 第4格：不是两位十六进制数，未写入任何数据！"}));
            boxes.Clear();
            t::Click(dlg, amp::kWriteDown1);
            EXPECT_EQ(boxes.Texts(),
                      (std::vector<std::string>{"降调-1 第3格、降调-1 第4格：不是两位十六进制数，未写入任何数据！"}));
            EXPECT_EQ(boxes.Records().at(0).title, "警告！");
            // Nothing went out and the controller's row 1 is unchanged.
            EXPECT_EQ(Settle(), std::vector<Bytes>{});
            EXPECT_EQ(store_.TableRow(1), (std::array<std::uint8_t, 4>{0x01, 0x20, 0x30, 0x40}));
        });
    });
}

TEST_F(CentralTest, AnAmplifierTableThatNeverComesIsReportedAndReopeningAsksAgain) {
    store_.SetTableRow(1, {0x01, 0x20, 0x30, 0x40});
    // The controller answers nothing to the table request.
    store_.SetTableSilent(true);
    Run([&](CVantorDlg&) {
        testsupport::MessageBoxRecorder boxes;
        t::WhenModal([&](platform::Dialog& dlg) {
            // Times are measured from the dialog's opening on the driven clock: no message at 2990
            // ms, one at 3010 ms.
            const std::uint32_t opened = Driven().Now();
            EXPECT_TRUE(Pump([&] { return Received(0xD6) == 1; })) << "no table request";
            Driven().AdvanceTo(opened + 2990);
            EXPECT_EQ(boxes.Count(), 0u) << "before the watchdog";
            Driven().AdvanceTo(opened + 3010);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"未能读到功放多码表，请关闭本窗口后重新打开！"}));
            // Nothing the controller did not send, and nothing to build a table write on.
            for (const auto& row : amp::kRowBox) EXPECT_EQ(Texts(dlg, row, 4), Repeat("", 4));
            EXPECT_FALSE(dlg.Item(amp::kWriteAll).IsEnabled());
            EXPECT_FALSE(dlg.Item(amp::kUp5Box1).IsEnabled());
            // Past the watchdog's next period.
            Driven().RunFor(4000);
            EXPECT_EQ(boxes.Count(), 1u) << "said once";
            // Escape asks to end the dialog.
            t::PressKey(dlg, 0, platform::VK_ESCAPE);
            EXPECT_TRUE(t::EndRequested(dlg));
        });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
        EXPECT_FALSE(g_Dialog7.IsOpen());
        // The worker is through with that request before the next opening.
        const int passes = g_RxLoopCount.load();
        EXPECT_TRUE(Pump([&] { return g_RxLoopCount.load() > passes + 2; })) << "the receive worker stopped";

        store_.SetTableSilent(false);
        t::WhenModal([&](platform::Dialog& dlg) {
            EXPECT_TRUE(Pump([&] { return dlg.Item(amp::kUp5Box1).GetText() == "01"; })) << "not asked again";
            // Reopening sends a second table request, which is now answered and enables writing
            // again.
            EXPECT_EQ(Received(0xD6), 2u);
            EXPECT_TRUE(dlg.Item(amp::kWriteAll).IsEnabled());
            // Past the watchdog: the table came.
            Driven().RunFor(4000);
            t::CloseBox(dlg);
        });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
        // Still only the first opening's message.
        EXPECT_EQ(boxes.Count(), 1u);
    });
}
