// Every caption, button text and list entry of every window fits its control
// at the font the control shows, across and down: measured on the real
// widgets once each window has filled its lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "tests/platform/tool_windows/every_window.h"

namespace {

namespace pt = platform::testing;

QString Shown(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

std::string Where(const QWidget* w, const QString& text, int need, int have) {
    return (w->window()->windowTitle() + u'/' + w->objectName() + QStringLiteral(" \"") + text +
            QStringLiteral("\": %1 px in %2").arg(need).arg(have))
        .toStdString();
}

std::string Box(const QRect& r) {
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
}

// The rows a line of text inks, from its baseline (negative above it): drawn
// and scanned, as the metrics' boxes round out by a row. Drawn unhinted, as
// the glyphs' outlines reach: a hinted descender may be pulled up a row that
// another renderer draws.
std::pair<int, int> InkRows(QFont font, const QString& text) {
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetrics fm(font);
    const int margin = fm.height();
    QImage img(fm.horizontalAdvance(text) + 2 * margin, 3 * margin, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(font);
        p.drawText(margin, 2 * margin, text);
    }
    int top = 0, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == qRgb(255, 255, 255)) continue;
            if (bottom < top) top = y;
            bottom = y;
            break;
        }
    }
    return {top - 2 * margin, bottom - 2 * margin};
}

// The texts of every control in the window of w that do not fit.
std::vector<std::string> TextsCut(QWidget* window) {
    std::vector<std::string> cut;
    const auto checkWidth = [&](const QWidget* w, const QString& text, int have) {
        const int need = QFontMetrics(w->font()).horizontalAdvance(text);
        if (!text.isEmpty() && need > have) cut.push_back(Where(w, text, need, have));
    };
    // One line drawn in `area` (centred down it, or from its top) must keep
    // every glyph, from the top of the tallest to the bottom of a descender,
    // on the control: what falls outside is clipped away.
    const auto checkHeight = [&](const QWidget* w, const QString& text, const QRect& area, bool centred) {
        if (text.isEmpty()) return;
        const QFontMetrics fm(w->font());
        const auto [inkTop, inkBottom] = InkRows(w->font(), text);
        // The line's baseline falls on a whole pixel row, rounded down.
        const double lineTop = area.top() + (centred ? (area.height() - fm.height()) / 2.0 : 0.0);
        const int baseline = static_cast<int>(std::floor(lineTop + fm.ascent()));
        const int top = baseline + inkTop, bottom = baseline + inkBottom;
        if (top < 0 || bottom >= w->height())
            cut.push_back(Where(w, text, bottom - top + 1, w->height()) +
                          QStringLiteral(" high: rows %1..%2").arg(top).arg(bottom).toStdString());
    };
    const auto check = [&](const QWidget* w, const QString& text, const QRect& area) {
        checkWidth(w, text, area.width());
        checkHeight(w, text, area, true);
    };
    // A label shows whatever it is given: the descenders of any text must fit.
    const QString descenders = QStringLiteral("gjpqy");
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        if (l->wordWrap()) {
            // Wrapped into the label's width, all its lines must fit its height.
            const QRect r = l->contentsRect();
            const int need = QFontMetrics(l->font()).boundingRect(r, Qt::TextWordWrap, l->text()).height();
            if (need > r.height()) cut.push_back(Where(l, l->text(), need, r.height()) + " high");
            continue;
        }
        check(l, l->text(), l->contentsRect());
        checkHeight(l, l->text() + descenders, l->contentsRect(), true);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement area = QStyle::SE_PushButtonContents;
        if (qobject_cast<QRadioButton*>(b)) area = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QCheckBox*>(b)) area = QStyle::SE_CheckBoxContents;
        else if (!qobject_cast<QPushButton*>(b)) continue;  // the style's own buttons
        check(b, Shown(b->text()), b->style()->subElementRect(area, &opt, b));
    }
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        // The caption starts a little in from the frame and ends before its far side.
        checkWidth(g, g->title(), g->width() - 2 * g->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, g));
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        checkHeight(g, g->title(),
                    g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g), false);
    }
    for (QComboBox* cb : window->findChildren<QComboBox*>()) {
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        // The entry is drawn a pixel in from each side of the field (the
        // edit field of an editable list keeps two).
        const int have = field.width() - (cb->isEditable() ? 4 : 2);
        for (int i = 0; i < cb->count(); ++i) {
            checkWidth(cb, cb->itemText(i), have);
            checkHeight(cb, cb->itemText(i), field, true);
        }
    }
    // A control that reaches past the window or page holding it is cut as
    // surely as a text is (a page wider than its place in the tab control).
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (!w->isVisibleTo(window) || w->isWindow() || !parent) continue;
        // A group box's caption may rise a few pixels above its frame's place.
        if (!parent->rect().adjusted(0, -3, 0, 0).contains(w->geometry()))
            cut.push_back(Where(w, QString::fromLatin1(w->metaObject()->className()), 0, 0) + " at " +
                          Box(w->geometry()) + " reaches past its parent's " + Box(parent->rect()));
    }
    return cut;
}

void ExpectTextsFit(platform::Dialog& d) {
    SCOPED_TRACE("dialog " + std::to_string(d.Template().id));
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    for (const std::string& s : TextsCut(window)) ADD_FAILURE() << s;
}

// The main window with its seven pages, then each modal window the tool
// opens, as it opens them.
TEST(TextsFit, EveryCaptionAndListEntryOfEveryWindow) { testwindows::OpenEveryWindow(ExpectTextsFit); }

}  // namespace
