// On a 1366 x 768 laptop screen every window the tool opens fits with a
// 30-pixel title bar, and every control of it lies inside it, whichever page
// is shown.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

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
using platform::Rect;
using laptop::Inside;
using laptop::Show;

constexpr int kScreenWidth = laptop::kWidth, kScreenHeight = laptop::kHeight, kTitleBar = 30;

// The window's client area fits the screen below a title bar, and every
// control of the window and of each page in it lies inside that area.
void ExpectFits(platform::Dialog& window, const std::vector<platform::Dialog*>& pages = {}) {
    SCOPED_TRACE("dialog " + std::to_string(window.Template().id));
    const Rect client = window.GetClientRect();
    // The size its template gives at its units: no wider, no taller.
    EXPECT_EQ(client, window.MapDialogRect(Rect{0, 0, window.Template().cx, window.Template().cy}));
    EXPECT_LE(client.Width(), kScreenWidth);
    EXPECT_LE(client.Height(), kScreenHeight - kTitleBar);
    EXPECT_TRUE(Inside(window.GetWindowRect(), Rect{0, 0, kScreenWidth, kScreenHeight}))
        << "window at " << Show(window.GetWindowRect());
    const Rect origin = window.ScreenToClient(Rect{});  // minus the client's top left on the screen
    const Rect area{client.left - origin.left, client.top - origin.top, client.right - origin.left,
                    client.bottom - origin.top};
    std::vector<platform::Dialog*> all{&window};
    all.insert(all.end(), pages.begin(), pages.end());
    for (platform::Dialog* d : all) {
        const std::vector<int> ids = d->ChildOrder();
        for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
            const Rect r = d->ChildWindowRect(i);
            if (!Inside(r, area))
                ADD_FAILURE() << "dialog " << d->Template().id << " control " << ids[static_cast<std::size_t>(i)]
                              << " at " << Show(r) << " lies outside the window's " << Show(area);
        }
    }
}

TEST(WindowsFit, EveryWindowAndControlOnALaptopScreen) {
    ASSERT_TRUE(laptop::kScreens);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    const std::vector<platform::Dialog*> pages{&g_Dialog1, &g_Dialog3, &g_Dialog2, &g_Dialog4,
                                               &g_StaticSetDialog, &g_Dialog11, &g_QeltoDialog};
    testwindows::OpenEveryWindow([&](platform::Dialog& window) {
        if (&window != &g_MainDlg) return ExpectFits(window);
        for (int tab = 0; tab < static_cast<int>(pages.size()); ++tab) {
            SCOPED_TRACE("tab " + std::to_string(tab));
            pt::ChooseTab(window, res::main_window::kTab, tab);
            ExpectFits(window, pages);
        }
    });
}

}  // namespace
