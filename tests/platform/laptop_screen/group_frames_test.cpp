// Every group box of every window and page frames what its template puts in
// it: no control inside crosses or touches any of the frame's four lines. Lines and
// controls are found in the drawn pixels, each widget drawn on its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/vantor_dlg.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "scenes/scene_page.h"
#include "tests/platform/laptop_screen/laptop_screen.h"
#include "tests/platform/tool_windows/every_window.h"

namespace {

namespace pt = platform::testing;

// What a widget draws itself, without its background and children.
QImage DrawnAlone(QWidget* w) {
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

bool Inked(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) != 0; }

// Whether the pixel at (along, across) is inked, read by rows (across = y)
// or by columns (across = x).
bool InkedAt(const QImage& img, bool rows, int along, int across) {
    return rows ? Inked(img, along, across) : Inked(img, across, along);
}

// The first and the last row (or column) with ink; -1, -1 when nothing is
// drawn.
std::pair<int, int> InkSpan(const QImage& img, bool rows) {
    const int lines = rows ? img.height() : img.width(), length = rows ? img.width() : img.height();
    int first = -1, last = -1;
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < length; ++x)
            if (InkedAt(img, rows, x, y)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// The rows of a box's top and bottom lines (or the columns of its left and
// right lines): the first and the last with a run of ink longer than any
// glyph of its caption is wide.
std::pair<int, int> FrameLines(QGroupBox* g, bool rows) {
    const QImage img = DrawnAlone(g);
    const int longerThanAGlyph = QFontMetrics(g->font()).height();
    const int lines = rows ? img.height() : img.width(), length = rows ? img.width() : img.height();
    int first = -1, last = -1;
    for (int y = 0; y < lines; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < length; ++x) {
            run = InkedAt(img, rows, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest <= longerThanAGlyph) continue;
        if (first < 0) first = y;
        last = y;
    }
    return {first, last};
}

std::string Name(const QWidget* w) {
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

// The group boxes shown in the window, each with the controls whose middle
// lies in it, that reach over or onto its lines.
std::vector<std::string> ControlsOverFrames(QWidget* window) {
    std::vector<std::string> over;
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        if (!g->isVisibleTo(window)) continue;
        const auto [topLine, bottomLine] = FrameLines(g, true);
        const auto [leftLine, rightLine] = FrameLines(g, false);
        const std::string box = g->title().toStdString() + " (" + Name(g) + ")";
        if (topLine < 0 || topLine == bottomLine || leftLine < 0 || leftLine == rightLine) {
            over.push_back(box + ": no frame drawn");
            continue;
        }
        for (QObject* o : g->parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == g || w->isWindow() || !w->isVisibleTo(window)) continue;
            // Inside: its middle in the box, and smaller (not a box round this one).
            if (!g->geometry().contains(w->geometry().center()) || w->width() > g->width() ||
                w->height() > g->height())
                continue;
            const QImage drawn = DrawnAlone(w);
            const auto [first, last] = InkSpan(drawn, true);
            if (first < 0) continue;
            // In the box's rows and columns.
            const int inkTop = w->y() + first - g->y(), inkBottom = w->y() + last - g->y();
            if (inkTop <= topLine || inkBottom >= bottomLine)
                over.push_back(box + ": " + Name(w) + " inks rows " + std::to_string(inkTop) + ".." +
                               std::to_string(inkBottom) + ", the frame's lines are at " + std::to_string(topLine) +
                               " and " + std::to_string(bottomLine));
            const auto [firstColumn, lastColumn] = InkSpan(drawn, false);
            const int inkLeft = w->x() + firstColumn - g->x(), inkRight = w->x() + lastColumn - g->x();
            if (inkLeft <= leftLine || inkRight >= rightLine)
                over.push_back(box + ": " + Name(w) + " inks columns " + std::to_string(inkLeft) + ".." +
                               std::to_string(inkRight) + ", the frame's lines are at " + std::to_string(leftLine) +
                               " and " + std::to_string(rightLine));
        }
    }
    return over;
}

void ExpectInsideFrames(platform::Dialog& d) {
    SCOPED_TRACE("dialog " + std::to_string(d.Template().id));
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    for (const std::string& s : ControlsOverFrames(window)) ADD_FAILURE() << s;
}

TEST(GroupFrames, NoControlReachesItsGroupBoxLines) {
    ASSERT_TRUE(laptop::kScreens);
    g_SceneNumberText = "27";  // the scene editor shows its microphone-shake row too
    testwindows::OpenEveryWindow([](platform::Dialog& window) {
        if (&window != &g_MainDlg) return ExpectInsideFrames(window);
        for (int tab = 0; tab < 7; ++tab) {
            SCOPED_TRACE("tab " + std::to_string(tab));
            pt::ChooseTab(window, res::main_window::kTab, tab);
            ExpectInsideFrames(window);
        }
    });
    g_SceneNumberText.clear();
}

}  // namespace
