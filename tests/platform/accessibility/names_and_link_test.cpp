// What a reader says of the pictures, check boxes and log boxes of every
// window, and the about page's link as keyboard and reader users reach it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "app/company_page.h"
#include "app/vantor_dlg.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "res/dialogs/company_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "tests/platform/tool_windows/every_window.h"

namespace {

namespace pt = platform::testing;

// The about page is the last of the seven main-window tabs, which the name test below walks as 0
// to 6.
constexpr int kAboutTab = 6;

// Every picture, check box and multi-line box the window shows, as the reader
// finds them, that it would read without a name.
std::vector<std::string> Unnamed(QWidget* window) {
    std::vector<std::string> unnamed;
    // findChildren reaches every descendant, but isVisibleTo drops those hidden within the window,
    // such as the pages of tabs not chosen, so each page is judged only while it shows.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a) continue;
        const QAccessible::Role r = a->role();
        // Only pictures, check boxes and multi-line edit boxes must carry a name; single-line
        // edits and other roles are let through unnamed.
        const bool needsName = r == QAccessible::Graphic || r == QAccessible::CheckBox ||
                               (r == QAccessible::EditableText && a->state().multiLine);
        // Each miss is reported by class and position, since the widget has no name to report it
        // by.
        if (needsName && a->text(QAccessible::Name).isEmpty())
            unnamed.push_back(std::string(w->metaObject()->className()) + " at " + std::to_string(w->x()) + "," +
                              std::to_string(w->y()));
    }
    return unnamed;
}

TEST(ReaderNames, EveryPictureCheckBoxAndLogBoxHasAName) {
    testwindows::OpenEveryWindow([](platform::Dialog& d) {
        SCOPED_TRACE("dialog " + std::to_string(d.Template().id));
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        // The main window is checked once per tab, after choosing it, because Unnamed skips the
        // pages that are hidden.
        if (&d == &g_MainDlg) {
            for (int tab = 0; tab < 7; ++tab) {
                pt::ChooseTab(d, res::main_window::kTab, tab);
                for (const std::string& s : Unnamed(window)) ADD_FAILURE() << "tab " << tab << ": " << s;
            }
            return;
        }
        for (const std::string& s : Unnamed(window)) ADD_FAILURE() << s;
        // Entry k of kGlideCheck is read as channel k+1, so k=1 must read "滑步 2" and k=19 "滑步 20";
        // entry 0 is not checked here.
        if (d.Template().id == res::moving_head_scene_dialog::kDialogId) {
            // The glide boxes by their channel of the page.
            for (int k = 1; k < 20; ++k)
                EXPECT_EQ(pt::AccessibleName(d, res::moving_head_scene_dialog::kGlideCheck[k]),
                          "滑步 " + std::to_string(k + 1));
        }
    });
}

// Records the addresses the page asks the browser to open.
class Browser {
public:
    Browser() {
        platform::SetOpenUrlHandler([this](std::string_view url) { urls.emplace_back(url); });
    }
    // After the test, any further open request fails the test instead of being recorded silently.
    ~Browser() {
        platform::SetOpenUrlHandler([](std::string_view url) { ADD_FAILURE() << "unexpected browser call: " << url; });
    }
    std::vector<std::string> urls;
};

TEST(AboutPageLink, TabReachesItAndEnterAndTheReadersPressOpenIt) {
    namespace ids = res::company_page;
    Browser browser;
    // Each activation must open the address exactly once.
    const std::vector<std::string> once = {ids::kWebAddress};
    pt::WhenModal([&](platform::Dialog& main) {
        pt::ChooseTab(main, res::main_window::kTab, kAboutTab);
        // The tab change is let run before keys are queued, so the about page is in the focus
        // order.
        platform::ProcessEvents();
        // Tab goes round the window and its page; the link is one stop.
        bool reached = false;
        // Tab (0x09) is pressed at most 80 times, with events processed after each so focus has
        // moved before it is checked.
        for (int i = 0; i < 80 && !reached; ++i) {
            pt::QueueKey(main, 0x09);
            platform::ProcessEvents();
            reached = pt::FocusedControl(g_QeltoDialog) == ids::kWebLink;
        }
        ASSERT_TRUE(reached) << "Tab never reaches the link";
        EXPECT_TRUE(browser.urls.empty());
        // Enter must open the link and stop there, without also ending the main window.
        pt::QueueKey(main, platform::VK_RETURN);
        platform::ProcessEvents();
        EXPECT_EQ(browser.urls, once);
        EXPECT_FALSE(pt::EndRequested(main)) << "Enter on the link reached the window";
        // Space (0x20) opens it a second time, so the list then holds two entries.
        pt::QueueKey(main, 0x20);
        platform::ProcessEvents();
        EXPECT_EQ(browser.urls.size(), 2u) << "Space does not open it";

        // Cleared so that only the reader's press is counted below.
        browser.urls.clear();
        QAccessibleInterface* link = pt::Accessible(g_QeltoDialog, ids::kWebLink);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name).toStdString(), ids::kWebAddress);
        ASSERT_NE(link->actionInterface(), nullptr);
        ASSERT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press returns before it runs, so the open is awaited from the event loop.
        EXPECT_TRUE(pt::WaitUntil([&] { return !browser.urls.empty(); })) << "the reader's press opens nothing";
        EXPECT_EQ(browser.urls, once);
        main.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    // The WhenModal callback above runs once this main window is modal, and ends it with
    // IDOK_RESULT.
    g_MainDlg.DoModal();
}

}  // namespace
