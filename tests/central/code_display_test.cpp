// The page's lists, the code display's conversions and the parser's central
// branches, on the real pages of a main window whose serial link goes to a
// silent emulator; replies are handed to the parser by the test.
#include <gtest/gtest.h>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>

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
#include "link/link_test_hooks.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "res/dialogs/amplifier_codes_dialog.h"
#include "res/dialogs/central_page.h"
#include "tests/support/asked.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace ids = res::central_page;
namespace amp = res::amplifier_codes_dialog;
namespace t = platform::testing;
using testsupport::Bytes;
using Texts = std::vector<std::string>;

// Reads the text of the first n boxes in the order the id array lists them, so a whole display row
// can be compared with one expected vector.
Texts Row(platform::Dialog& dlg, const int* boxes, int n) {
    Texts out;
    for (int i = 0; i < n; ++i) out.push_back(dlg.Item(boxes[i]).GetText());
    return out;
}

// Takes the frame by value and applies testsupport::SealFrame to that copy, so each builder below
// hands back a finished frame in one expression.
Bytes Sealed(Bytes f) {
    testsupport::SealFrame(f);
    return f;
}

// FD 40 D3 for `group` with `code` from byte 6 on.
Bytes GroupAnswer(BYTE group, const Bytes& code) {
    // The group goes at byte 4 and byte 5 stays 00; a four-byte code fills bytes 6 to 9.
    Bytes f = {0xFD, 0x40, 0xD3, 0xA7, group, 0x00};
    f.insert(f.end(), code.begin(), code.end());
    // Padding to 64 zero bytes happens before sealing, so the seal covers the padding too; a code
    // longer than 58 bytes would be cut.
    f.resize(64, 0x00);
    return Sealed(f);
}

// Same layout as GroupAnswer but with the row id at byte 5 and a count byte leading the code at
// byte 6; the frame is 20 bytes, the length the tests compare g_CodeFrame against.
Bytes LearnAnswer(BYTE group, BYTE row, const Bytes& countAndCode) {
    Bytes f = {0xFD, 0x14, 0xD4, 0xA7, group, row};
    f.insert(f.end(), countAndCode.begin(), countAndCode.end());
    f.resize(20, 0x00);
    return Sealed(f);
}

// A reply as the answer to the request of ours it answers.
void Parse(const Bytes& reply) {
    // AskedFor runs first so the reply meets a matching request when ParseDeviceReply handles it.
    testsupport::AskedFor(reply);
    g_MainDlg.ParseDeviceReply(reply.data(), static_cast<int>(reply.size()));
}

class CodeDisplayTest : public testsupport::ConnectedWindowTest {
protected:
    void ResetState() override {
        emu_.Model().SetSilent(true);
        // The code table buffer is zeroed before each test so a table parsed in one test is not
        // seen by the next.
        std::memset(g_CodeTableFrame, 0, sizeof g_CodeTableFrame);
    }

    // Clock::Driven leaves time to the test, which is why the write test waits with Pump for the
    // worker to send.
    void Run(const std::function<void()>& fn) { ConnectedWindowTest::Run(fn, Clock::Driven); }

    // What reached the controller since the last call.
    Bytes SentBefore() {
        Bytes out;
        // Every frame is joined into one byte string; an empty result means nothing was sent since
        // the previous call.
        for (const Bytes& f : SentFrames()) out.insert(out.end(), f.begin(), f.end());
        return out;
    }

    // Runs fn inside the amplifier dialog, opened by the page's button.
    void InAmplifierDialog(const std::function<void(platform::Dialog&)>& fn) {
        // The handler is registered before the click because the click opens the dialog modally;
        // fn runs inside it and CloseBox ends it so the click can return.
        t::WhenModal([&](platform::Dialog& dlg) {
            fn(dlg);
            t::CloseBox(dlg);
        });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
    }
};

}  // namespace

TEST_F(CodeDisplayTest, PageListsAsBuilt) {
    struct Entry { int index; const char* text; };
    // Lamps 00 to 09 take three entries each (name, 亮度加, 亮度减), so 灯光09亮度减 ends at 29 and 灯光10
    // starts at 30; 灯光36亮度减 at 110 puts 中控41 at 111, and D1 at 201 makes 202 entries in all.
    const Entry entries[] = {
        {0, "灯光00"}, {1, "灯光00亮度加"}, {4, "灯光01亮度加"}, {29, "灯光09亮度减"}, {30, "灯光10"},
        {110, "灯光36亮度减"}, {111, "中控41(服务灯闪烁)"}, {142, "中控72(专业 音效3"}, {157, "中控87(欣赏)"},
        {158, "中控88"}, {169, "中控99"}, {170, "中控A0"}, {177, "中控A7"}, {178, "中控A8(测试1)"},
        {190, "中控C0(门牌灯紫色常亮"}, {195, "中控C5(门牌灯白色闪烁)"}, {196, "中控C6"}, {199, "中控C9"},
        {200, "中控D0"}, {201, "中控D1"},
    };
    Run([&] {
        platform::Control groups = g_Dialog4.Item(ids::kCodeGroupList);
        ASSERT_EQ(groups.GetCount(), 202);
        for (const Entry& e : entries) EXPECT_EQ(groups.GetLBText(e.index), e.text) << e.index;
        // The group list starts on its first entry.
        EXPECT_EQ(groups.GetCurSel(), 0);

        platform::Control freq = g_Dialog4.Item(ids::kIrFreqList);
        // The frequency list holds 16 entries, 1 to 16, matching the slider's range.
        ASSERT_EQ(freq.GetCount(), 16);
        EXPECT_EQ(freq.GetLBText(0), "1");
        EXPECT_EQ(freq.GetLBText(15), "16");
        EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqSlider).GetRangeMin(), 1);
        EXPECT_EQ(g_Dialog4.Item(ids::kIrFreqSlider).GetRangeMax(), 16);
        EXPECT_EQ(g_Dialog4.Item(ids::kCheerList).GetLBText(1), "打开");
        // The boo list's 打开 carries a trailing space, unlike the cheer list's, and the comparison
        // is exact.
        EXPECT_EQ(g_Dialog4.Item(ids::kBooList).GetLBText(1), "打开 ");
        EXPECT_EQ(g_Dialog4.Item(ids::kBooList).GetCurSel(), 0);

        // Columns out of use, rows 3 to 5 and their buttons stay disabled.
        for (int id : {ids::kIrBox5, ids::kIrBox12, ids::kWallPanel1Box6, ids::kWallPanel4Box1, ids::kLearnWallPanel3,
                       ids::kExitLearnWallPanel4, ids::kEraseWallPanel2})
            EXPECT_FALSE(g_Dialog4.Item(id).IsEnabled()) << id;
    });
}

TEST_F(CodeDisplayTest, RowsShowWhatTheirCountAllows) {
    struct Case {
        const char* name;
        std::function<void(const BYTE*)> show;
        const int* boxes;
        int length;
        Bytes in;
        Texts shown;
    };
    auto& cc = g_CenterControl;
    // Rows whose count is rejected are expected to show as many blanks as they have boxes.
    const Texts none5(5, ""), none12(12, "");
    // IR rows take four code bytes with no count: four FF bytes show blanks while FF FF FF 00
    // shows all four. The other rows lead with a count: panel count 3 fills 3 boxes, while 0 and 6
    // (more than the 5 boxes) blank the row, as 13 does for the 12 uplink boxes. Bytes show as two
    // uppercase hex digits, 0x0A as 0A.
    const std::vector<Case> cases = {
        {"ir", [&](const BYTE* p) { cc.ShowIrCode(p); }, ids::kIrBox, 4, {0x12, 0x34, 0x56, 0x78}, {"12", "34", "56", "78"}},
        {"ir none", [&](const BYTE* p) { cc.ShowIrCode(p); }, ids::kIrBox, 4, {0xFF, 0xFF, 0xFF, 0xFF}, Texts(4, "")},
        {"ir FF FF FF 00", [&](const BYTE* p) { cc.ShowIrCode(p); }, ids::kIrBox, 4, {0xFF, 0xFF, 0xFF, 0x00},
         {"FF", "FF", "FF", "00"}},
        {"panel 1 count 3", [&](const BYTE* p) { cc.ShowWallPanel1Code(p); }, ids::kWallPanel1Box, 5,
         {3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}, {"0A", "0B", "0C", "", ""}},
        {"panel 1 count 0", [&](const BYTE* p) { cc.ShowWallPanel1Code(p); }, ids::kWallPanel1Box, 5,
         {0, 1, 2, 3, 4, 5}, none5},
        {"panel 1 count 6", [&](const BYTE* p) { cc.ShowWallPanel1Code(p); }, ids::kWallPanel1Box, 5,
         {6, 1, 2, 3, 4, 5}, none5},
        {"panel 4 count 5", [&](const BYTE* p) { cc.ShowWallPanel4Code(p); }, ids::kWallPanel4Box, 5,
         {5, 1, 2, 3, 4, 5}, {"01", "02", "03", "04", "05"}},
        {"uplink 12", [&](const BYTE* p) { cc.ShowUplinkCode(p); }, ids::kUplinkBox, 12,
         {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xC0}, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A", "0B", "C0"}},
        {"uplink 13", [&](const BYTE* p) { cc.ShowUplinkCode(p); }, ids::kUplinkBox, 12,
         {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, none12},
        {"downlink 1", [&](const BYTE* p) { cc.ShowDownlinkCode(p); }, ids::kDownlinkBox, 12,
         {1, 0xFE, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {"FE", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Prefilling xx makes a blank result prove the show call cleared the box rather than
            // left it alone.
            for (int i = 0; i < c.length; ++i) g_Dialog4.Item(c.boxes[i]).SetText("xx");
            c.show(c.in.data());
            EXPECT_EQ(Row(g_Dialog4, c.boxes, c.length), c.shown);
        }
    });
}

TEST_F(CodeDisplayTest, GroupAnswersEnableTheBoxesEvenWithABadSum) {
    Run([&] {
        // Disabling first means the enabled state checked below can only come from parsing the
        // answer.
        g_CenterControl.DisableCodeBoxes();
        // AB survives only if the bad answer wrote no code into the box.
        g_Dialog4.Item(ids::kIrBox1).SetText("AB");
        link_test::SetPending(PENDING_NONE);  // as the group request left it
        Bytes bad = GroupAnswer(12, {0x01, 0x02, 0x03, 0x04});
        // Flipping the low bit of the last byte spoils the sealed frame while keeping its length.
        bad.back() ^= 0x01;
        Parse(bad);
        for (int id : ids::kCodeBoxesInUse) EXPECT_TRUE(g_Dialog4.Item(id).IsEnabled()) << id;
        EXPECT_EQ(g_Dialog4.Item(ids::kIrBox1).GetText(), "AB");
        // The pending state returns to idle even though the sum check failed.
        EXPECT_EQ(PendingCode(), PENDING_IDLE);
        // The last request goes out again.
        EXPECT_EQ(SentBefore(), (Bytes{0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E}));

        // An amplifier row's answer leaves the page's rows alone.
        Parse(GroupAnswer(245, {0x01, 0x02, 0x03, 0x04}));
        // Group 245 belongs to the amplifier rows, so IR box 1 keeps AB and no request follows.
        EXPECT_EQ(g_Dialog4.Item(ids::kIrBox1).GetText(), "AB");
        EXPECT_EQ(SentBefore(), Bytes{});

        // Learning answers: group 240 only fills the code buffer; a row the
        // page does not learn shows nothing.
        const Bytes group240 = LearnAnswer(240, 5, {4, 0x11, 0x22, 0x33, 0x44});
        Parse(group240);
        EXPECT_EQ(g_Dialog4.Item(ids::kIrBox1).GetText(), "AB");
        // The whole 20-byte learning answer is copied into g_CodeFrame though no page box changes.
        EXPECT_EQ(Bytes(g_CodeFrame, g_CodeFrame + 20), group240);
        g_CurrentCodeGroup = 12;  // the group shown, whose rows are learnt
        Parse(LearnAnswer(12, 6, {2, 0x11, 0x22}));
        EXPECT_EQ(g_Dialog4.Item(ids::kUplinkBox1).GetText(), "");
        Parse(LearnAnswer(12, 5, {0, 0x11, 0x22, 0x33, 0x44}));
        // Row 5 fills the IR boxes from the four bytes after the count byte; a count of 0 does not
        // blank them.
        EXPECT_EQ(Row(g_Dialog4, ids::kIrBox, 4), (Texts{"11", "22", "33", "44"}));
    });
}

TEST_F(CodeDisplayTest, AmplifierRowsFollowTheirAnswersWhileTheDialogIsOpen) {
    Run([&] {
        InAmplifierDialog([&](platform::Dialog& dlg) {
            // Nothing to edit before the table of this opening.
            EXPECT_FALSE(dlg.Item(amp::kWriteAll).IsEnabled());
            EXPECT_FALSE(dlg.Item(amp::kUp5Box1).IsEnabled());

            // The header is followed by 11 rows of four bytes, row r starting at byte 6 + 4(r-1);
            // each row's first byte is its number.
            Bytes table = {0xFD, 0x40, 0xD6, 0xA7, 0x00, 0x05};
            for (int row = 1; row <= 11; ++row)
                table.insert(table.end(), {static_cast<BYTE>(row), 0xB0, 0xC0, 0xD0});
            // Row 6 starts at 6 + 4×5 = 26, so bytes 26 to 29 become FF and that row shows blank.
            std::fill(table.begin() + 26, table.begin() + 30, 0xFF);  // row 6
            // The 11 rows end at byte 49; bytes 50 to 63 stay zero.
            table.resize(64, 0x00);
            Parse(table);  // not sum-tested
            EXPECT_EQ(Row(dlg, amp::kRowBox[0], 4), (Texts{"01", "B0", "C0", "D0"}));
            EXPECT_EQ(Row(dlg, amp::kRowBox[5], 4), Texts(4, ""));
            EXPECT_EQ(Row(dlg, amp::kRowBox[10], 4), (Texts{"0B", "B0", "C0", "D0"}));
            // Parsing the table is what enables the write button and the boxes.
            EXPECT_TRUE(dlg.Item(amp::kWriteAll).IsEnabled());
            EXPECT_TRUE(dlg.Item(amp::kUp5Box1).IsEnabled());

            // Group 0xF0 + n goes to row n: 0xFA is row 10, shown in kRowBox[9].
            Parse(GroupAnswer(0xFA, {0x11, 0x22, 0x33, 0x44}));
            EXPECT_EQ(Row(dlg, amp::kRowBox[9], 4), (Texts{"11", "22", "33", "44"}));
            // A learning answer with row byte 5 and group 0xF9 fills row 9.
            Parse(LearnAnswer(0xF9, 5, {4, 0x55, 0x66, 0x77, 0x88}));
            EXPECT_EQ(Row(dlg, amp::kRowBox[8], 4), (Texts{"55", "66", "77", "88"}));
            // Only group 245 changes; other rows keep their text.
            Parse(GroupAnswer(245, {0xFF, 0xFF, 0xFF, 0xFF}));
            EXPECT_EQ(Row(dlg, amp::kRowBox[4], 4), Texts(4, ""));
            EXPECT_EQ(Row(dlg, amp::kRowBox[3], 4), (Texts{"04", "B0", "C0", "D0"}));
            // A learning answer of another row id changes nothing.
            Parse(LearnAnswer(0xF1, 1, {4, 0x99, 0x99, 0x99, 0x99}));
            EXPECT_EQ(Row(dlg, amp::kRowBox[0], 4), (Texts{"01", "B0", "C0", "D0"}));
        });
        // After the dialog closed: the answers change no control and the
        // learning answer still lands in the code buffer.
        const Bytes late = LearnAnswer(0xF3, 5, {4, 1, 2, 3, 4});
        // Both answers for group 0xF3 arrive with the dialog closed; only g_CodeFrame takes the
        // learning answer.
        Parse(late);
        Parse(GroupAnswer(0xF3, {1, 2, 3, 4}));
        EXPECT_EQ(Bytes(g_CodeFrame, g_CodeFrame + 20), late);
        EXPECT_FALSE(g_Dialog7.IsOpen());
    });
}

TEST_F(CodeDisplayTest, AmplifierWritesSendOnlyWhatTheBoxesHold) {
    // A table of all-FF rows leaves every box blank before typing.
    const Bytes table = [] {
        Bytes f = {0xFD, 0x40, 0xD6, 0xA7, 0x00, 0x05};
        f.resize(64, 0xFF);
        return f;
    }();
    Run([&] {
        InAmplifierDialog([&](platform::Dialog& dlg) {
            // The worker sends the table request once the line is quiet.
            ASSERT_TRUE(Pump([] { return PendingCode() == PENDING_IDLE; })) << "the table request never went";
            EXPECT_EQ(SentBefore(), (Bytes{0xFA, 0x08, 0xD6, 0xA7, 0x00, 0x00, 0x00, 0x7F}));
            Parse(table);
            // Row 3 with boxes 1 and 2 filled: count 2; box 4 is not read.
            t::TypeText(dlg, amp::kUp3Box1, "a1");
            t::TypeText(dlg, amp::kUp3Box2, "B2");
            t::TypeText(dlg, amp::kUp3Box4, "zz");
            std::memset(g_CodeFrame, 0, 20);
            t::Click(dlg, amp::kWriteUp3);
            // The 20-byte write carries F3 for row 3 at byte 4, 05 at byte 5, count 02, then A1 B2
            // and zeros up to the final byte.
            EXPECT_EQ(SentBefore(), (Bytes{0xFA, 0x14, 0xD2, 0xA7, 0xF3, 0x05, 0x02, 0xA1, 0xB2, 0x00,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD4}));

            // Every message box is answered with IDOK until SetReply changes the reply.
            testsupport::MessageBoxRecorder boxes(platform::IDOK);
            // Two bad boxes: one message naming both, nothing sent.
            t::TypeText(dlg, amp::kDown1Box3, "x");
            // The confirm question comes first; the check after it reads every box, so up3 box 4's
            // zz is now flagged together with down1 box 3 in one warning.
            t::Click(dlg, amp::kWriteAll);
            EXPECT_EQ(boxes.Texts(),
                      (Texts{"是否全部写入？", "升调+3 第4格、降调-1 第3格：不是两位十六进制数，未写入任何数据！"}));
            EXPECT_EQ(boxes.Records()[0].title, "警告！");
            EXPECT_EQ(SentBefore(), Bytes{});

            // An empty box of a row with a code goes out as 00; a row of
            // empty boxes as no code.
            boxes.Clear();
            // Clearing both flagged boxes lets write-all go through.
            t::TypeText(dlg, amp::kUp3Box4, "");
            t::TypeText(dlg, amp::kDown1Box3, "");
            t::Click(dlg, amp::kWriteAll);
            Bytes all = {0xFA, 0x40, 0xD7, 0xA7, 0x00, 0x05};
            // Row 3 goes as A1 B2 00 00, its empty boxes 3 and 4 sent as 00; every other row,
            // down1 included, goes as four FF.
            for (int row = 1; row <= 11; ++row) {
                if (row == 3)
                    all.insert(all.end(), {0xA1, 0xB2, 0x00, 0x00});
                else
                    all.insert(all.end(), 4, 0xFF);
            }
            // Header 6 + 11 rows × 4 = 50 bytes, plus 13 zeros makes 63, and E8 as the last byte
            // makes 64.
            all.insert(all.end(), 13, 0x00);
            all.push_back(0xE8);
            EXPECT_EQ(SentBefore(), all);

            // Cancel sends nothing.
            boxes.SetReply(platform::IDCANCEL);
            for (int id : {amp::kWriteAll, amp::kEraseAll, amp::kEraseUp1}) t::Click(dlg, id);
            // Each of the three clicks asks once and gets IDCANCEL; with the write-all confirm
            // recorded after Clear that makes 4 boxes.
            EXPECT_EQ(boxes.Count(), 4u);
            EXPECT_EQ(SentBefore(), Bytes{});
        });
    });
}

// On the network too the openers leave their reads to the receive worker.
TEST_F(CodeDisplayTest, OnTheNetworkTheOpenersLeaveTheirRequestsToTheLink) {
    // The controller is a UDP socket on loopback; binding port 0 lets the system choose, and
    // getsockname reads back the port given.
    platform::UdpSocket controller;
    ASSERT_TRUE(controller.Open());
    ASSERT_TRUE(controller.Bind(0, 0x7F000001));
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ASSERT_EQ(getsockname(controller.Fd(), reinterpret_cast<sockaddr*>(&a), &len), 0);
    // The device address is restored after Run, and the send socket is closed there only when this
    // test opened it.
    const platform::SockAddr saved = g_DeviceAddr.load();
    const bool openedSend = !g_SendSocket.IsOpen() && g_SendSocket.Open();
    auto next = [&] {
        BYTE buf[64];
        platform::SockAddr from;
        // A failed or empty read comes back as no bytes.
        const int n = controller.RecvFrom(buf, sizeof buf, &from, 0);
        return n > 0 ? Bytes(buf, buf + n) : Bytes{};
    };
    Run([&] {
        g_ComLink.CloseSerial();  // no serial worker to send the pending requests
        // sin_port is in network byte order, so ntohs turns it into the port number SockAddr is
        // given.
        g_DeviceAddr = platform::SockAddr{0x7F000001, ntohs(a.sin_port)};
        g_LinkKind = kLinkNet;
        // Each opener's dialog is cancelled as soon as it appears, so only the request it leaves
        // behind is checked.
        t::WhenModal([](platform::Dialog& dlg) { dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT); });
        t::Click(g_Dialog4, ids::kCheerBooSettings);
        // Nothing reaches the controller; the read stays pending as PENDING_CHEER_BOO_READ for the
        // link to send.
        EXPECT_EQ(next(), Bytes{});
        EXPECT_EQ(PendingCode(), PENDING_CHEER_BOO_READ);
        t::WhenModal([](platform::Dialog& dlg) { dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT); });
        t::Click(g_Dialog4, ids::kMultiCodeSettings);
        EXPECT_EQ(next(), Bytes{});
        EXPECT_EQ(PendingCode(), PENDING_CODE_TABLE_READ);
        // Idle pending state and the serial link kind are set back before the serial port reopens.
        link_test::SetPending(PENDING_IDLE);
        g_LinkKind = kLinkSerial;
        // The window's last settle counts the serial worker's passes.
        EXPECT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
    });
    // Restores the device address saved before Run.
    g_DeviceAddr = saved;
    if (openedSend) g_SendSocket.Close();
}
