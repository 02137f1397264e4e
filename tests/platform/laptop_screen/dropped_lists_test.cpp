// Every drop-down list of every window and page opens as tall as its
// template's dropped height in whole rows, and scrolls through the rest.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include <string>
#include <vector>

#include "aircon/aircon_page.h"
#include "app/company_page.h"
#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"
#include "tests/platform/laptop_screen/laptop_screen.h"
#include "tests/platform/tool_windows/every_window.h"

namespace {

namespace pt = platform::testing;
using platform::Kind;
using platform::Rect;

// Returns the first combo box whose top-left corner, in global coordinates, equals the rect's
// top-left, or null if none sits there; lists are matched by position, not by id.
QComboBox* ListAt(QWidget* window, const Rect& screen) {
    for (QComboBox* cb : window->findChildren<QComboBox*>())
        if (cb->mapToGlobal(QPoint(0, 0)) == QPoint(screen.left, screen.top)) return cb;
    return nullptr;
}

// Counts popups opened over the whole run, so the final check fails if too few lists were reached.
int g_listsOpened = 0;

// Opens each list of d that is shown and holds entries.
void ExpectListsDropAsTemplated(platform::Dialog& d, QWidget* window) {
    SCOPED_TRACE("dialog " + std::to_string(d.Template().id));
    for (const platform::ControlTemplate& t : d.Template().controls) {
        if (t.kind != Kind::ComboList && t.kind != Kind::ComboEdit) continue;
        if (!d.Item(t.id).IsVisible()) continue;
        QComboBox* cb = ListAt(window, d.Item(t.id).GetWindowRect());
        ASSERT_NE(cb, nullptr) << "list " << t.id;
        // An empty list or one hidden in the widget tree is not opened, after its existence has
        // been asserted.
        if (cb->count() == 0 || !cb->isVisibleTo(window)) continue;
        SCOPED_TRACE("list " + std::to_string(t.id) + " of " + std::to_string(cb->count()));
        // The template's height holds the field and the list dropped below it.
        const int dropped = d.MapDialogRect(Rect{0, t.y, 0, t.y + t.cy}).Height() - cb->height();
        cb->showPopup();
        QWidget* popup = cb->view()->window();
        ASSERT_TRUE(popup != window && popup->isVisible());
        // Whole rows that fit the viewport, from the first row's height: a 95-pixel viewport with
        // 20-pixel rows shows 4.
        const int row = cb->view()->sizeHintForRow(0);
        const int rowsShown = cb->view()->viewport()->height() / row;
        // The height limit is checked only when more than one row shows.
        if (rowsShown > 1) {
            EXPECT_LE(popup->height(), dropped);
        }
        // With entries left over, the popup must come within one row of the dropped height: with
        // dropped 100 and rows of 20, it must exceed 80.
        if (cb->count() > rowsShown) {
            EXPECT_GT(popup->height(), dropped - row) << "a row more would have fitted";
            EXPECT_GT(cb->view()->verticalScrollBar()->maximum(), 0) << "the entries beyond do not scroll";
        }
        cb->hidePopup();
        ++g_listsOpened;
    }
}

TEST(DroppedLists, EveryListOpensAsTallAsItsTemplate) {
    ASSERT_TRUE(laptop::kScreens);
    // Each page's position here is the tab index chosen for it below.
    const std::vector<platform::Dialog*> pages{&g_Dialog1, &g_Dialog3, &g_Dialog2, &g_Dialog4,
                                               &g_StaticSetDialog, &g_Dialog11, &g_QeltoDialog};
    testwindows::OpenEveryWindow([&](platform::Dialog& window) {
        QWidget* widget = QApplication::activeModalWidget();
        ASSERT_NE(widget, nullptr);
        ExpectListsDropAsTemplated(window, widget);
        // Only the main window has tabs; its widget stays the one passed for each page.
        if (&window != &g_MainDlg) return;
        for (int tab = 0; tab < static_cast<int>(pages.size()); ++tab) {
            pt::ChooseTab(window, res::main_window::kTab, tab);
            ExpectListsDropAsTemplated(*pages[static_cast<std::size_t>(tab)], widget);
        }
    });
    // More than 100 opened lists is required, so a run that skips nearly every list fails.
    EXPECT_GT(g_listsOpened, 100);
}

}  // namespace
