// The split test's log layout, line numbers, cap and window states, its save,
// and the instruction viewer's sets and paging.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "aircon/aircon_page.h"
#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "link/frame_buffers.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "tests/support/aircon_module.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace pt = platform::testing;
using testsupport::AirconModule;
using testsupport::Bytes;

// Hands the frame to the main dialog's reply parser as if the device had sent it, passing its size
// as an int; every test here feeds frames this way.
void Parse(const Bytes& f) { g_MainDlg.ParseDeviceReply(f.data(), static_cast<int>(f.size())); }

// Pads an expected log line to 136 characters. For line A, the 11-character prefix plus 20 bytes
// at four characters and the last at three makes 94, so Blanks(42) fills it.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Opens the test window (as the page does) and runs fn in it.
void WithTestWindow(const std::function<void(platform::Dialog&)>& fn) {
    // If fn neither ends the window nor leaves it ended, the window is cancelled so DoModal
    // returns and the test cannot hang.
    pt::WhenModal([&](platform::Dialog& d) {
        fn(d);
        if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    // The count is reset before each opening, so a window's first logged line is numbered 0000.
    g_AirtestLineCount = 0;
    g_AirtestDialog.DoModal();
}

// The log box's text without the box's own line ends (one per 136 characters).
std::string ViewText(platform::Dialog& d) {
    // Control 1816 is the log box. Its text carries CR LF after each 136 characters, which the log
    // itself lacks, so they are stripped before any comparison.
    std::string text = d.Item(1816).GetText();
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

bool ShowsLog(platform::Dialog& d) {
    // Polls for up to 2000 ms because the box catches up with the log only later; it returns false
    // on timeout, so callers assert on it.
    return pt::WaitUntil([&] { return ViewText(d) == g_AirtestLogText.Text(); }, 2000);
}

}  // namespace

TEST(AirtestLogLayout, ShapesFillTheirLinesAndFramesOfTwoShapesAreLoggedTwice) {
    g_AirtestLogText.Clear();
    g_AirtestLineCount = 0;
    const Bytes a = AirconModule::ShapeA(0xB0, 0);  // 30 10 B0 03 .. 12 EE EE
    Parse(a);
    // Each byte is two hex digits and two spaces, except the last, which has one space; the prefix
    // is EE, the four-digit number and five spaces.
    const std::string lineA =
        "EE0000     30  10  B0  03  04  05  06  07  08  09  0A  0B  0C  0D  0E  0F  10  11  12  EE  EE " + Blanks(42);
    // Guards the arithmetic above: 94 + 42 must be exactly one 136-character line.
    ASSERT_EQ(lineA.size(), 136u);
    EXPECT_EQ(g_AirtestLogText.Text(), lineA);

    // Shape B with byte 2 A0: once as A (21 bytes), once as B (22).
    Parse(AirconModule::ShapeB(0xA0, 0));
    const std::string body = "03  04  05  06  07  08  09  0A  0B  0C  0D  0E  0F  10  11  12  EE  ";
    const std::string asA = "EE0001     30  10  A0  " + body + "EE " + Blanks(42);
    // The 22-byte reading is 11 + 21*4 + 3 = 98 characters, so it needs only 38 blanks.
    const std::string asB = "EE0002     30  10  A0  " + body + "EE  FF " + Blanks(38);
    // One frame gives two numbered lines, 0001 and 0002, in that order.
    EXPECT_EQ(g_AirtestLogText.Text(), lineA + asA + asB);

    // Shape C runs 6 characters past its line; the next line starts only
    // where the length meets a multiple of 136 again.
    Parse(AirconModule::ShapeC(0));
    const std::string& log = g_AirtestLogText.Text();
    EXPECT_EQ(log.size(), 3u * 136u + 142u);
    // The last 51 characters, FF DD DD and 40 blanks, end at 3*136 + 142.
    EXPECT_EQ(log.substr(3 * 136 + 91), "FF  DD  DD " + Blanks(40));
    EXPECT_EQ(g_AirtestLineCount.load(), 4);
    Parse(AirconModule::ShapeB(0x11, 0));  // shape B alone
    // The log length is 4*136 + 6, so the new entry gets no EE number; its bytes follow straight
    // after the overflow.
    EXPECT_EQ(g_AirtestLogText.Text().substr(4 * 136 + 6, 6), "30  10") << "continues the line";
    // Because no new line started, the count stays at 4.
    EXPECT_EQ(g_AirtestLineCount.load(), 4);

    // Neither shape: discarded.
    const std::size_t before = g_AirtestLogText.Text().size();
    // Byte 2 of 0x11 makes a frame of neither shape.
    Bytes none = AirconModule::ShapeA(0x11, 0);
    Parse(none);
    EXPECT_EQ(g_AirtestLogText.Text().size(), before);
}

TEST(AirtestLogLayout, AFullLogIsEmptiedOnceAndFillsAgainFromLine0000) {
    g_AirtestLogText.Clear();
    // Starting at 9997 makes the first frame's number 9997, the last one before the cap.
    g_AirtestLineCount = 9997;
    const Bytes a = AirconModule::ShapeA(0xA0, 0);
    Parse(a);
    EXPECT_EQ(g_AirtestLogText.Text().substr(0, 6), "EE9997");
    Parse(a);  // line 9998 would start: the log starts again instead
    // The log is emptied and holds only the new line, numbered 0000, so the count is now 1.
    EXPECT_EQ(g_AirtestLogText.Text().size(), 136u);
    EXPECT_EQ(g_AirtestLogText.Text().substr(0, 15), "EE0000     30  ");
    EXPECT_EQ(g_AirtestLineCount.load(), 1);
    Parse(a);
    EXPECT_EQ(g_AirtestLogText.Text().size(), 272u);
    EXPECT_EQ(g_AirtestLogText.Text().substr(136, 6), "EE0001");
    // Leaves the log empty for the tests that follow.
    g_AirtestLogText.Clear();
}

TEST(SplitTestWindow, StartPauseExitAndTheCloseQuestion) {
    WithTestWindow([&](platform::Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "分体空调测试");
        // Control 1817 toggles testing. While testing, the OK button is disabled and g_AirtestIdle
        // is 0; control 1818 pauses and sets it back to 1.
        pt::Click(d, 1817);
        EXPECT_EQ(d.Item(1817).GetText(), "暂停");
        EXPECT_FALSE(d.Item(1).IsEnabled());
        EXPECT_EQ(g_AirtestIdle.load(), 0);
        pt::Click(d, 1818);
        EXPECT_EQ(d.Item(1817).GetText(), "测试");
        EXPECT_TRUE(d.Item(1).IsEnabled());
        EXPECT_EQ(g_AirtestIdle.load(), 1);

        // No leaves the window as it was: testing, caption "暂停".
        pt::Click(d, 1817);
        // The recorder answers IDNO to every box until SetReply changes it.
        testsupport::MessageBoxRecorder boxes(platform::IDNO);
        pt::CloseBox(d);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Records()[0].title, "警告");
        EXPECT_FALSE(pt::EndRequested(d));
        EXPECT_EQ(d.Item(1817).GetText(), "暂停");
        EXPECT_FALSE(d.Item(1).IsEnabled());
        boxes.SetReply(platform::IDYES);
        pt::CloseBox(d);
        EXPECT_TRUE(pt::EndRequested(d));
    });
    // The last command built was the stop (no port: nothing went out).
    EXPECT_EQ(Bytes(g_AcFrame, g_AcFrame + 9), (Bytes{0xCF, 0x60, 0x00, 0xFF, 0x5A, 0xA5, 0x3C, 0xC3, 0xB0}));
}

// The log and the count are shared globals, so each line's number follows from the frames parsed
// earlier in the test.
TEST(SplitTestWindow, NumbersStartAt0000AndClearingKeepsThemAndTheLineSpeedTable) {
    WithTestWindow([&](platform::Dialog& d) {
        Parse(AirconModule::ShapeA(0xA0, 0));
        ASSERT_TRUE(ShowsLog(d));
        EXPECT_EQ(d.Item(1816).GetText().substr(0, 6), "EE0000");
        // Control 1822 empties the box and also the log, but not the count, so the next frame is
        // numbered 0001.
        pt::Click(d, 1822);
        EXPECT_EQ(d.Item(1816).GetText(), "");
        Parse(AirconModule::ShapeA(0xA0, 0));
        ASSERT_TRUE(ShowsLog(d));
        EXPECT_EQ(d.Item(1816).GetText().substr(0, 6), "EE0001");

        // Start blanks the view until the next byte shows the whole log.
        pt::Click(d, 1817);
        EXPECT_EQ(d.Item(1816).GetText(), "");
        // WaitUntil must time out here: after the start the box stays blank for 150 ms while no
        // frame arrives.
        EXPECT_FALSE(pt::WaitUntil([&] { return d.Item(1816).GetText() != ""; }, 150));
        Parse(AirconModule::ShapeA(0xA0, 0));
        ASSERT_TRUE(ShowsLog(d));
        EXPECT_EQ(ViewText(d).size(), 2u * 136u);
        // The box's CR LF sits at offset 136, so the second line's number begins at 138.
        EXPECT_EQ(d.Item(1816).GetText().substr(136, 8), "\r\nEE0002");
        pt::Click(d, 1818);

        struct Rate { BYTE hi, lo; const char* shown; };
        for (const Rate& r : {Rate{0x12, 0xC0, "4800"}, Rate{0x25, 0x80, "9600"}, Rate{0x38, 0x40, "14400"},
                              Rate{0x47, 0x18, "18200"}, Rate{0x96, 0x00, "38400"}, Rate{0xDA, 0xC0, "56000"},
                              Rate{0xE1, 0x00, "57600"}}) {
            // A frame starting BB and ending CC carries its rate in bytes 4 and 5. For example,
            // the pair 0x12, 0xC0 shows 4800 in control 1821.
            Parse({0xBB, 0, 0, 0, r.hi, r.lo, 0xCC});
            EXPECT_EQ(d.Item(1821).GetText(), r.shown);
        }
        Parse({0xBB, 0, 0, 0, 0x4B, 0x00, 0xCC});  // unknown rate
        Parse({0xBB, 0, 0, 0, 0x25, 0x80, 0xCD});  // not a baud report
        // Neither the unknown pair nor the frame ending CD changes the shown rate.
        EXPECT_EQ(d.Item(1821).GetText(), "57600");
    });
    // While the window is closed frames are still logged and counted.
    const int count = g_AirtestLineCount;
    Parse(AirconModule::ShapeA(0xA0, 0));
    EXPECT_EQ(g_AirtestLineCount.load(), count + 1);
}

TEST(SplitTestWindow, ASaveThatCannotBeWrittenIsReportedAndKeepsTheLogAndTheOldFile) {
    const std::string dir = ::testing::TempDir() + "vantor_airtest_save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The parent directory does not exist, so the save's write fails.
    const std::string missing = dir + "/no-such-dir/log.qlt";
    const std::string good = dir + "/log.qlt";
    { std::ofstream(good) << "old"; }
    std::string path = missing;
    // The handler returns whatever path holds at the moment, so the test can switch targets
    // between clicks; it expects a save dialog with that filter.
    platform::SetFileDialogHandler([&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.filter, "All Files (*.*)|*.*||");
        return std::optional<std::string>(path);
    });
    WithTestWindow([&](platform::Dialog& d) {
        Parse(AirconModule::ShapeA(0xA0, 0));
        ASSERT_TRUE(ShowsLog(d));
        {
            testsupport::MessageBoxRecorder boxes;
            pt::Click(d, 1820);
            ASSERT_EQ(boxes.Count(), 1u);
            // The failure box must name both the path and the system's error text.
            EXPECT_NE(boxes.Texts()[0].find(missing), std::string::npos) << boxes.Texts()[0];
            EXPECT_NE(boxes.Texts()[0].find("No such file or directory"), std::string::npos) << boxes.Texts()[0];
        }
        EXPECT_EQ(g_AirtestLogText.Text().size(), 136u);
        // A directory that refuses the temporary file: the old file stays.
        ::chmod(dir.c_str(), 0500);
        path = good;
        // The check runs only when not root, since root writes despite the mode, and only when
        // dir/x does not exist.
        if (::access((dir + "/x").c_str(), F_OK) != 0 && ::geteuid() != 0) {
            testsupport::MessageBoxRecorder boxes;
            pt::Click(d, 1820);
            EXPECT_EQ(boxes.Count(), 1u);
        }
        ::chmod(dir.c_str(), 0700);
        std::stringstream old;
        old << std::ifstream(good).rdbuf();
        if (::geteuid() != 0) {
            EXPECT_EQ(old.str(), "old");
        }
        pt::Click(d, 1820);
        std::stringstream saved;
        saved << std::ifstream(good).rdbuf();
        // The saved file equals the box text with its line ends stripped.
        EXPECT_EQ(saved.str(), ViewText(d));
    });
    g_AirtestLogText.Clear();
}

TEST(InstructionsViewer, EachBrandShowsItsSet) {
    // A picture of 0 means control 1901 is hidden. The paging flag covers both 1899 and 1900.
    struct Case { int index; const char* title; int picture; bool paging; };
    const Case cases[] = {
        {0, "格力手操器Z4835使用说明", 211, true}, {1, "美的红外使用说明", 203, false},
        {2, "奥克斯红外使用说明", 204, false},     {3, "大金转换器使用说明", 0, false},
        {4, "格力红外使用说明", 205, false},       {5, "海尔红外使用说明", 206, false},
        {6, "约克红外使用说明", 196, false},       {7, "格力XK27使用说明", 211, true},
        {8, "格力Z4535使用说明", 211, true},       {9, "分体空调预留模式使用说明", 0, false},
        {-1, "分体空调预留模式使用说明", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The index selects the set. Indexes 9 and -1 both give the reserved-mode set, and index 3
        // has no picture either.
        g_AcInterfaceIndex = c.index;
        pt::WhenModal([&](platform::Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), c.title);
            EXPECT_EQ(d.Item(1901).IsVisible(), c.picture != 0);
            if (c.picture != 0) {
                EXPECT_EQ(d.Item(1901).GetImage(), c.picture);
            }
            EXPECT_EQ(d.Item(1899).IsVisible(), c.paging);
            EXPECT_EQ(d.Item(1900).IsVisible(), c.paging);
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_InstructDialog.DoModal();
    }
    // Restores index 0 so other tests see the default set.
    g_AcInterfaceIndex = 0;
}

TEST(InstructionsViewer, PagingAnnouncesEachMoveAndEveryOpeningStartsOnTheFirstPicture) {
    g_AcInterfaceIndex = 0;
    testsupport::MessageBoxRecorder boxes;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // Boxes are cleared on each pass, so each opening's messages are checked alone.
        boxes.Clear();
        pt::WhenModal([&](platform::Dialog& d) {
            EXPECT_EQ(d.Item(1901).GetImage(), 211);
            for (int id : {1899, 1900}) EXPECT_EQ(d.Item(id).GetHoverColor(), 0x6464FF) << id;
            // On the first picture only 1899 can be pressed; pressing it shows 212 and disables
            // 1899 itself.
            EXPECT_FALSE(d.Item(1900).IsEnabled());
            EXPECT_TRUE(d.Item(1899).IsEnabled());
            pt::Click(d, 1899);
            EXPECT_EQ(d.Item(1901).GetImage(), 212);
            EXPECT_FALSE(d.Item(1899).IsEnabled());
            EXPECT_TRUE(d.Item(1900).IsEnabled());
            if (opening == 0) {
                pt::Click(d, 1900);
                EXPECT_EQ(d.Item(1901).GetImage(), 211);
                EXPECT_TRUE(d.Item(1899).IsEnabled());
            }
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_InstructDialog.DoModal();
        // Each move shows a box: reaching 212 gives the first text, going back gives the second.
        // The second opening moves once, so it has one box.
        const std::vector<std::string> expected =
            opening == 0 ? std::vector<std::string>{"已经是最后一张了", "已经是第一张了"}
                         : std::vector<std::string>{"已经是最后一张了"};
        EXPECT_EQ(boxes.Texts(), expected);
        for (const auto& r : boxes.Records()) EXPECT_EQ(r.title, "提示");
    }
}
