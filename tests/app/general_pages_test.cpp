// The settings, device-information and company pages, each a child of a
// small host dialog, talking to the controller emulator over a pty.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/company_page.h"
#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "link/controller_reset.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "res/build_settings.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

using platform::Dialog;
using platform::Point;
using platform::Rect;
using testsupport::Bytes;
namespace t = platform::testing;

namespace {

// Control ids on the settings page, read through p.Item: the baud list, the protocol list and the
// two interval lists.
enum : int { kBaud = 1247, kProtocol = 1248, kByteInterval = 1905, kFrameInterval = 1906 };
// The all-on and all-off buttons are on the device-information page (g_Dialog11), and the link is
// on the company page (g_QeltoDialog).
enum : int { kAllOn = 1801, kAllOff = 1002, kLink = 1902 };

// The host is a captioned dialog with no controls of its own; each page under test is created as
// its child, so the host gives the page a modal loop to live in.
const platform::DialogTemplate kHostTpl{
    .id = 900, .caption = "页面", .cx = 420, .cy = 260, .style = platform::dlgstyle::kCaption, .controls = {}};

// Each test gets a serial link that is open to a pty emulator and a clock that the test drives.
// The emulator answers nothing, so the emulator only records what a page sends.
class GeneralPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The emulator is made silent before it starts, so no reply can come before the first
        // assertion.
        emu_.Model().SetSilent(true);
        ASSERT_TRUE(emu_.Start());
        // A receive worker an earlier main window created runs on the port:
        // its passes wait for the test's clock.
        clock_ = std::make_unique<testsupport::DrivenClock>(emu_);
        // OpenSerial reports success as 1. The link kind and device type set after it make the
        // pages address their frames to model 0xA7, which is byte 3 of every expected frame below.
        ASSERT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
        g_LinkKind = kLinkSerial;
        g_DeviceType = 0xA7;
    }
    // Restores the globals SetUp changed, so the next test starts with no device type and a closed
    // port.
    void TearDown() override {
        g_ComLink.CloseSerial();
        clock_.reset();
        g_LinkKind = kLinkSerial;
        g_DeviceType = 0;
    }

    // Runs fn with page open and shown as a child of a modal host.
    void WithPage(Dialog& page, const std::function<void(Dialog&)>& fn) {
        // The host is local to each call. The page is created inside the modal callback, and fn
        // runs while the loop is active. EndDialog runs even when Create fails, so DoModal always
        // returns.
        Dialog host(kHostTpl);
        t::WhenModal([&](Dialog& d) {
            if (page.Create(d)) {
                page.ShowWindow(true);
                fn(page);
            } else {
                ADD_FAILURE() << "page not created";
            }
            d.EndDialog(0);
        });
        host.DoModal();
    }

    // The frames the emulator has received once `count` have arrived.
    std::vector<Bytes> Frames(std::size_t count) {
        // Drives the virtual clock for up to 3000 ms. On timeout, the EXPECT only records a
        // failure and returns what did arrive, so callers assert the size themselves.
        EXPECT_TRUE(clock_->RunUntil([&] { return emu_.Model().ReceivedFrames().size() >= count; }, 3000, nullptr))
            << "fewer than " << count << " frames";
        return emu_.Model().ReceivedFrames();
    }

    // Model code 0xA7, the same as the g_DeviceType set in SetUp.
    testsupport::SerialEmulator emu_{0xA7};
    std::unique_ptr<testsupport::DrivenClock> clock_;
};

// A parameter record as the controller's last answer left it: speed 9600,
// protocol 1, and byte 8 = 5.
void SetParameterAnswer() {
    // Byte 5 is 0x96 (9600) and byte 7 is 1. The copy and the arrival flag are set under
    // FrameLock, the same lock ParameterRecord takes.
    const BYTE answer[20] = {0xFD, 0x14, 0xD5, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x05, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C};
    std::lock_guard lock(FrameLock());
    std::copy(answer, answer + 20, g_ParameterRecord);
    g_ParameterRecordArrived = true;
}

// Takes a copy under the lock, so a test can compare the record before and after a page acts.
Bytes ParameterRecord() {
    std::lock_guard lock(FrameLock());
    return Bytes(g_ParameterRecord, g_ParameterRecord + 20);
}

// Baud index 1 is the second row, 9600, because row 0 is 4800. Each interval list has the rows 0
// to 200, which makes 201.
TEST_F(GeneralPagesTest, SettingsPageStartsAt9600WithTheFirstProtocolAndZeroIntervals) {
    WithPage(g_StaticSetDialog, [](Dialog& p) {
        EXPECT_EQ(g_StaticSetDialog.m_BaudIndex.load(), 1);
        EXPECT_EQ(g_StaticSetDialog.m_ProtocolIndex.load(), 0);
        ASSERT_EQ(p.Item(kBaud).GetCount(), 2);
        EXPECT_EQ(p.Item(kBaud).GetLBText(0), "4800");
        EXPECT_EQ(p.Item(kBaud).GetText(), "9600");
        ASSERT_EQ(p.Item(kProtocol).GetCount(), 3);
        EXPECT_EQ(p.Item(kProtocol).GetLBText(1), "N V");
        EXPECT_EQ(p.Item(kProtocol).GetLBText(2), "q-70");
        EXPECT_EQ(p.Item(kProtocol).GetText(), "Qelto");
        for (int id : {kByteInterval, kFrameInterval}) {
            ASSERT_EQ(p.Item(id).GetCount(), 201) << id;
            EXPECT_EQ(p.Item(id).GetLBText(0), "0");
            EXPECT_EQ(p.Item(id).GetLBText(37), "37");
            EXPECT_EQ(p.Item(id).GetLBText(200), "200");
            EXPECT_EQ(p.Item(id).GetCurSel(), 0);
        }
    });
    // This check runs after the page has closed, so it covers both creation and teardown.
    EXPECT_TRUE(emu_.Model().ReceivedBytes().empty()) << "opening the page sends nothing";
}

// Each chosen row goes out as a D0 write built from the stored D5 answer, with byte 7 = row + 1:
// row 2 gives 0x03 and row 0 gives 0x01. Bytes 5 and 8 (0x96, 0x05) are carried over unchanged.
TEST_F(GeneralPagesTest, ProtocolTypeRowGoesOutAsByte7OfTheRecordFromTheLastAnswer) {
    SetParameterAnswer();
    struct Case {
        int row;
        Bytes record;
    };
    const Case cases[] = {
        {2, {0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x96, 0x00, 0x03, 0x05, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x23}},
        {1, {0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x96, 0x00, 0x02, 0x05, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22}},
        {0, {0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x05, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21}},
    };
    // sent counts the frames expected so far. Each choice must add exactly one, and the size
    // assertion catches any extra frame.
    WithPage(g_StaticSetDialog, [&](Dialog& p) {
        std::size_t sent = 0;
        for (const Case& c : cases) {
            t::ChooseItem(p, kProtocol, c.row);
            const auto frames = Frames(++sent);
            ASSERT_EQ(frames.size(), sent) << "row " << c.row;
            EXPECT_EQ(frames.back(), c.record) << "row " << c.row;
            EXPECT_EQ(g_StaticSetDialog.m_ProtocolIndex.load(), c.row);
        }
    });
}

// Row 0 writes 0x48 into byte 5 and row 1 writes 0x96. The silent emulator never confirms the
// change, so both the port and the link stay at 9600 after row 0.
TEST_F(GeneralPagesTest, BaudRowGoesOutAsByte5AndThePortWaitsForTheAnswer) {
    SetParameterAnswer();
    WithPage(g_StaticSetDialog, [&](Dialog& p) {
        t::ChooseItem(p, kBaud, 0);
        auto frames = Frames(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], (Bytes{0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x48, 0x00, 0x01, 0x05, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3}));
        EXPECT_EQ(g_ComPort.BaudRate(), 9600);
        EXPECT_EQ(g_ComLink.BaudRate(), 9600);

        t::ChooseItem(p, kBaud, 1);
        frames = Frames(2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1], (Bytes{0xFA, 0x14, 0xD0, 0xA7, 0x00, 0x96, 0x00, 0x01, 0x05, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21}));
    });
}

// The link kind is switched to network only around the choice and is set back before the page
// closes.
TEST_F(GeneralPagesTest, BaudOnTheNetworkLinkOnlySaysTheSerialPortIsNotConnected) {
    SetParameterAnswer();
    const Bytes before = ParameterRecord();
    testsupport::MessageBoxRecorder boxes;
    WithPage(g_StaticSetDialog, [&](Dialog& p) {
        g_LinkKind = kLinkNet;
        t::ChooseItem(p, kBaud, 0);
        g_LinkKind = kLinkSerial;
    });
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "串口未连接!");
    EXPECT_EQ(ParameterRecord(), before) << "the record is not touched";
    EXPECT_TRUE(emu_.Model().ReceivedBytes().empty());
}

// Before the controller's parameter answer the record would be zeros over
// its settings: nothing is sent, the user is told and the rows go back.
TEST_F(GeneralPagesTest, ParameterRowsWaitForTheControllersRecord) {
    // Clearing the flag makes the stored record count as never received. Each of the two choices
    // is refused with its own box, and the rows go back to 0 and 1.
    g_ParameterRecordArrived = false;
    testsupport::MessageBoxRecorder boxes;
    WithPage(g_StaticSetDialog, [&](Dialog& p) {
        t::ChooseItem(p, kProtocol, 2);
        t::ChooseItem(p, kBaud, 0);
        EXPECT_EQ(p.Item(kProtocol).GetCurSel(), 0);
        EXPECT_EQ(p.Item(kBaud).GetCurSel(), 1);
        EXPECT_EQ(g_StaticSetDialog.m_ProtocolIndex.load(), 0);
    });
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_TRUE(emu_.Model().ReceivedBytes().empty());
}

// The device type is set after the reset, so any frame the page builds is still addressed to 0xA7.
TEST_F(GeneralPagesTest, DmxIntervalsGoOutTogetherAsRowNumbers) {
    // A controller whose intervals nobody read yet.
    ResetForNewController();
    g_DeviceType = 0xA7;
    WithPage(g_StaticSetDialog, [&](Dialog& p) {
        // Before the controller's own intervals came, a change would write the
        // other one as a zero: refused with a word, and the lists show 0 again.
        {
            testsupport::MessageBoxRecorder boxes;
            t::ChooseItem(p, kFrameInterval, 200);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"尚未读到设备参数，请连接设备后重试！"});
            EXPECT_EQ(p.Item(kFrameInterval).GetCurSel(), 0);
            // Runs the clock for 100 ms so that any queued frame would reach the emulator. None
            // must reach it.
            clock_->RunFor(100);
            EXPECT_TRUE(emu_.Model().ReceivedFrames().empty());
        }
        // The controller's answer to the page's read.
        g_StaticSetDialog.ShowDmxIntervals(0, 0);
        t::ChooseItem(p, kFrameInterval, 200);
        auto frames = Frames(1);
        ASSERT_EQ(frames.size(), 1u);
        // Both intervals travel in one frame, with the byte interval in byte 5 and the frame
        // interval in byte 7. Row 200 gives 0xC8 in byte 7 with byte 5 = 0. Choosing byte interval
        // 5 next gives 05 in byte 5 and keeps C8, so the value chosen last for the other list is
        // kept.
        EXPECT_EQ(frames[0], (Bytes{0xFA, 0x0A, 0xFE, 0xA7, 0x01, 0x00, 0x01, 0xC8, 0x00, 0x73}));

        t::ChooseItem(p, kByteInterval, 5);
        frames = Frames(2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1], (Bytes{0xFA, 0x0A, 0xFE, 0xA7, 0x01, 0x05, 0x01, 0xC8, 0x00, 0x78}));
    });
}

// g_CommandFrame is preset to an information query. Its bytes 4 to 6 (FF FF FF) must reappear in
// the DC all-on frame and the DD all-off frame.
TEST_F(GeneralPagesTest, DeviceTestsStartDisabledAndKeepBytes4To6OfTheQuery) {
    {
        // The serial information query left FF FF FF behind.
        const BYTE query[8] = {0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81};
        std::lock_guard lock(FrameLock());
        std::copy(query, query + 8, g_CommandFrame);
    }
    WithPage(g_Dialog11, [&](Dialog& p) {
        EXPECT_FALSE(p.Item(kAllOn).IsEnabled());
        EXPECT_FALSE(p.Item(kAllOff).IsEnabled());
        // What the first information line does.
        p.Item(kAllOn).Enable(true);
        p.Item(kAllOff).Enable(true);

        t::Click(p, kAllOn);
        t::Click(p, kAllOff);
        const auto frames = Frames(2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], (Bytes{0xFA, 0x08, 0xDC, 0xA7, 0xFF, 0xFF, 0xFF, 0x82}));
        EXPECT_EQ(frames[1], (Bytes{0xFA, 0x08, 0xDD, 0xA7, 0xFF, 0xFF, 0xFF, 0x83}));
    });
}

// Records browser calls while it lives; afterwards any call fails the test
// again, as the common test main has it.
class UrlRecorder {
public:
    // Installing the handler replaces whatever was set before. Each opened address is appended to
    // urls in the order it came.
    UrlRecorder() {
        platform::SetOpenUrlHandler([this](std::string_view url) { urls.emplace_back(url); });
    }
    ~UrlRecorder() {
        platform::SetOpenUrlHandler(
            [](std::string_view url) { ADD_FAILURE() << "unexpected browser call: " << url; });
    }
    std::vector<std::string> urls;
};

// Weight 700 is bold. OnCtlColor gives a colour only for the link, pure blue (0, 0, 255).
TEST_F(GeneralPagesTest, CompanyLinkIsABlueBoldItalicUnderlinedArial) {
    WithPage(g_QeltoDialog, [](Dialog& p) {
        const platform::FontStyle f = p.Item(kLink).GetFont();
        EXPECT_EQ(f.pixelHeight, 16);
        EXPECT_EQ(f.weight, 700);
        EXPECT_TRUE(f.italic);
        EXPECT_TRUE(f.underline);
        EXPECT_EQ(f.face, "Arial");
        const auto blue = p.OnCtlColor(kLink);
        ASSERT_TRUE(blue.has_value());
        EXPECT_EQ(blue->r, 0);
        EXPECT_EQ(blue->g, 0);
        EXPECT_EQ(blue->b, 255);
        // Every other control in the page's template must get no colour override.
        for (const auto& c : p.Template().controls)
            if (c.id != kLink) {
                EXPECT_FALSE(p.OnCtlColor(c.id).has_value()) << c.id;
            }
    });
}

// The link's window rectangle is converted to the page's client coordinates for MouseAt. The
// points on its left and top edges count as outside, and so does a click held with Shift or Ctrl.
TEST_F(GeneralPagesTest, OnlyAPlainLeftClickStrictlyInsideTheLinkOpensTheAddress) {
    UrlRecorder browser;
    WithPage(g_QeltoDialog, [&](Dialog& p) {
        const Rect r = p.ScreenToClient(p.Item(kLink).GetWindowRect());
        // With more than 4 pixels each way, the midpoint and the point (left+1, top+1) lie
        // strictly inside and away from the edges.
        ASSERT_GT(r.Width(), 4);
        ASSERT_GT(r.Height(), 4);
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        struct Case {
            const char* what;
            Point pt;
            unsigned flags;
        };
        const Case ignored[] = {
            {"left border", {r.left, midY}, 0},
            {"top border", {midX, r.top}, 0},
            {"inside with Shift", {midX, midY}, platform::MK_SHIFT},
            {"inside with Ctrl", {midX, midY}, platform::MK_CONTROL},
            {"left of the link", {r.left - 3, midY}, 0},
        };
        for (const Case& c : ignored) {
            t::MouseAt(p, c.pt, c.flags, true);
            EXPECT_TRUE(browser.urls.empty()) << c.what;
        }
        t::MouseAt(p, {midX, midY}, 0, false);  // a move alone opens nothing
        EXPECT_TRUE(browser.urls.empty());

        t::MouseAt(p, {r.left + 1, r.top + 1}, 0, true);
        // The single strict-inside click opens exactly one address, the build's company web
        // address.
        EXPECT_EQ(browser.urls, (std::vector<std::string>{VANTOR_COMPANY_WEB_ADDRESS}));
    });
}

}  // namespace
