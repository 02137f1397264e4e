// Every caption, button text and list entry of every window fits its control
// at the font the control shows: measured on the real widgets once each
// window has filled its lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <string>
#include <vector>

#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "sound/cheer_boo_dialog.h"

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

// The texts of every control in the window of w that do not fit.
std::vector<std::string> TextsCut(QWidget* window) {
    std::vector<std::string> cut;
    const auto check = [&](const QWidget* w, const QString& text, int have) {
        const int need = QFontMetrics(w->font()).horizontalAdvance(text);
        if (!text.isEmpty() && need > have) cut.push_back(Where(w, text, need, have));
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->wordWrap()) continue;
        check(l, l->text(), l->contentsRect().width());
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
        check(b, Shown(b->text()), b->style()->subElementRect(area, &opt, b).width());
    }
    for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
        // The caption starts a little in from the frame and ends before its far side.
        check(g, g->title(), g->width() - 2 * g->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, g));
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
        for (int i = 0; i < cb->count(); ++i) check(cb, cb->itemText(i), have);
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
TEST(TextsFit, EveryCaptionAndListEntryOfEveryWindow) {
    std::vector<int> seen;
    pt::WhenModal([&](platform::Dialog& main) {
        seen.push_back(main.Template().id);
        ExpectTextsFit(main);
        platform::Dialog* modals[] = {&g_Dialog6, &g_Dialog5, &g_Dialog10, &g_Dialog7, &g_Dialog8,
                                      &g_Dialog9, &g_AirtestDialog, &g_InstructDialog};
        for (platform::Dialog* d : modals) {
            pt::WhenModal([&](platform::Dialog& open) {
                seen.push_back(open.Template().id);
                ExpectTextsFit(open);
                open.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            d->DoModal();
        }
        pt::WhenModal([&](platform::Dialog& about) {
            seen.push_back(about.Template().id);
            ExpectTextsFit(about);
            about.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::ChooseMenuItem(main, 0x10);
        main.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    g_AirtestLineCount = 0;
    g_MainDlg.DoModal();
    EXPECT_EQ(seen.size(), 10u);
}

}  // namespace
