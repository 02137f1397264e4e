// Keys and the OK and Cancel buttons in the tool's own windows: the real main
// window connected to the emulator over a pty, real key events through Qt.
#include <gtest/gtest.h>

#include <QApplication>

#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "platform/testing.h"
#include "res/dialogs/about_box.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_editor.h"
#include "res/dialogs/split_aircon_test_dialog.h"
#include "scenes/scene_editor.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/platform/tool_windows/driven_scene_link.h"

namespace {

namespace pt = platform::testing;
namespace split = res::split_aircon_test_dialog;
using scenetest::SceneLinkTest;

constexpr int kScene3Button = 1006;
constexpr int kAboutCommand = 0x10;

bool ListOpen() { return QApplication::activePopupWidget() != nullptr; }

// Esc in an open drop-down list closes the list and nothing else; Esc
// outside a list still does what it always did.
class EscInListTest : public testwindows::DrivenSceneLinkTest {};

TEST_F(EscInListTest, ClosesOnlyTheListOnTheCentralPageAndInTheSceneEditor) {
    Run([&] {
        pt::ChooseTab(g_MainDlg, res::main_window::kTab, 3);
        ASSERT_TRUE(Pump([] { return g_Dialog4.Item(res::central_page::kCodeGroupList).IsEnabled(); }));
        SentFrames();
        const int group = g_Dialog4.Item(res::central_page::kCodeGroupList).GetCurSel();
        pt::Click(g_Dialog4, res::central_page::kCodeGroupList);
        ASSERT_TRUE(ListOpen());
        ASSERT_TRUE(pt::PressKeyInOpenList(platform::VK_ESCAPE));
        EXPECT_FALSE(ListOpen());
        EXPECT_FALSE(pt::EndRequested(g_MainDlg)) << "the tool ended";
        EXPECT_EQ(g_Dialog4.Item(res::central_page::kCodeGroupList).GetCurSel(), group);
        EXPECT_TRUE(SentFrames().empty());

        pt::ChooseTab(g_MainDlg, res::main_window::kTab, 0);
        bool editorEnded = true, escEnds = false;
        pt::WhenModal([&](platform::Dialog& ed) {
            const int led = res::scene_editor::kLed1RedSwitch;
            ASSERT_TRUE(Pump([&] { return ed.Item(led).IsEnabled(); }));
            SentFrames();
            pt::Click(ed, led);
            ASSERT_TRUE(ListOpen());
            ASSERT_TRUE(pt::PressKeyInOpenList(platform::VK_ESCAPE));
            EXPECT_FALSE(ListOpen());
            editorEnded = pt::EndRequested(ed);
            EXPECT_TRUE(SentFrames().empty());
            pt::PressKey(ed, led, platform::VK_ESCAPE);  // the list closed: Esc ends the editor
            escEnds = pt::EndRequested(ed);
        });
        pt::Click(g_Dialog1, kScene3Button);
        EXPECT_FALSE(editorEnded) << "Esc in the list closed the editor";
        EXPECT_TRUE(escEnds);
        EXPECT_FALSE(pt::EndRequested(g_MainDlg));
    });
}

// Button 1 of the split test ("退出") and of the about box ("确定") have no
// handler of their own: they end their window as OK. While the test runs,
// 退出 is disabled, and Return does not end the window through it either.
TEST(OkButtons, EndTheirWindowAndReturnNeverPressesADisabledOne) {
    pt::WhenModal([](platform::Dialog& d) {
        pt::Click(d, split::kCloseButton);
        EXPECT_TRUE(pt::EndRequested(d)) << "退出 did not close the window";
        if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_AirtestLineCount = 0;
    EXPECT_EQ(g_AirtestDialog.DoModal(), platform::Dialog::IDOK_RESULT);

    bool endedMidTest = true, endedAfter = false;
    pt::WhenModal([&](platform::Dialog& d) {
        pt::Click(d, split::kTestButton);
        ASSERT_FALSE(d.Item(split::kCloseButton).IsEnabled());
        pt::PressKey(d, split::kLogEdit, platform::VK_RETURN);
        endedMidTest = pt::EndRequested(d);
        pt::Click(d, split::kExitTestButton);
        ASSERT_TRUE(d.Item(split::kCloseButton).IsEnabled());
        pt::PressKey(d, split::kLogEdit, platform::VK_RETURN);
        endedAfter = pt::EndRequested(d);
        if (!endedAfter) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_AirtestDialog.DoModal();
    EXPECT_FALSE(endedMidTest) << "Return ended the window while 退出 was disabled";
    EXPECT_TRUE(endedAfter) << "Return with 退出 enabled ends the window as before";

    bool aboutEnded = false;
    pt::WhenModal([&](platform::Dialog& main) {
        pt::WhenModal([&](platform::Dialog& about) {
            EXPECT_EQ(about.Template().id, res::about_box::kDialogId);
            pt::Click(about, res::about_box::kOk);
            aboutEnded = pt::EndRequested(about);
            if (!aboutEnded) about.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::ChooseMenuItem(main, kAboutCommand);
        main.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    g_MainDlg.DoModal();
    EXPECT_TRUE(aboutEnded) << "确定 did not close the about box";
}

}  // namespace
