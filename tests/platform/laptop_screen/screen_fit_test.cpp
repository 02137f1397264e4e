// A window fits the screen it opens on with the window manager's frame all
// round it: the main window on the screen the mouse is on, a dialog on the
// screen of the window it opens over.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <string>

#include "app/vantor_dlg.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "scenes/scene_editor.h"
#include "tests/platform/laptop_screen/laptop_screen.h"

namespace {

namespace pt = platform::testing;
using platform::Rect;
using laptop::Inside;
using laptop::Show;

// Before a window has shown its frame: a 30-pixel title bar and 8-pixel borders.
constexpr int kTitle = 30, kBorder = 8;

Rect ClientOnScreen(platform::Dialog& d) {
    const Rect client = d.GetClientRect();
    const Rect origin = d.ScreenToClient(Rect{});
    return Rect{-origin.left, -origin.top, client.Width() - origin.left, client.Height() - origin.top};
}

TEST(ScreenFit, WindowsOpenOnTheMousesScreenWithRoomForTheirFrame) {
    ASSERT_TRUE(laptop::kScreens);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const Rect small{laptop::kSmallLeft, 0, laptop::kSmallLeft + laptop::kSmallWidth, laptop::kSmallHeight};
    const QPoint mouse = QCursor::pos();
    QCursor::setPos(laptop::kSmallLeft + laptop::kSmallWidth / 2, laptop::kSmallHeight / 2);
    bool editorSeen = false;
    pt::WhenModal([&](platform::Dialog& main) {
        // Shrunk to leave room for a border on each side, not just to the
        // screen's width; and put there, frame and all.
        const Rect client = ClientOnScreen(main);
        EXPECT_LE(client.Width(), laptop::kSmallWidth - 2 * kBorder);
        EXPECT_LE(client.Height(), laptop::kSmallHeight - kTitle - kBorder);
        EXPECT_TRUE(Inside(main.GetWindowRect(), small)) << "main window at " << Show(main.GetWindowRect());
        EXPECT_TRUE(Inside(client, small));
        pt::WhenModal([&](platform::Dialog& editor) {
            editorSeen = true;
            EXPECT_TRUE(Inside(editor.GetWindowRect(), small)) << "editor at " << Show(editor.GetWindowRect());
            EXPECT_TRUE(Inside(ClientOnScreen(editor), small));
            editor.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_Dialog6.DoModal();
        main.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    g_MainDlg.DoModal();
    QCursor::setPos(mouse);
    EXPECT_TRUE(editorSeen);
}

}  // namespace
