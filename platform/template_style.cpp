// The look the dialog templates were laid out for, on top of the
// application's own style.
#include "platform/template_style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace platform::detail {

namespace {

class TemplateLook : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        // A list that opens over its field, the current entry on it, grows
        // to the whole screen's height; the templates drop it below.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* w) const override {
        if (cc == CC_GroupBox) {
            if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(opt))
                return GroupBoxRect(*box, sc);
        }
        const QRect r = QProxyStyle::subControlRect(cc, opt, sc, w);
        if (cc != CC_ComboBox || (sc != SC_ComboBoxArrow && sc != SC_ComboBoxEditField)) return r;
        // The lists were laid out for a narrow arrow button beside the field;
        // the style's own takes a few pixels more than their entries can spare.
        const QRect arrow = QProxyStyle::subControlRect(cc, opt, SC_ComboBoxArrow, w);
        const int spare = std::max(0, arrow.width() - kArrowPixels);
        const bool rtl = opt->direction == Qt::RightToLeft;
        if (sc == SC_ComboBoxArrow) return rtl ? r.adjusted(0, 0, -spare, 0) : r.adjusted(spare, 0, 0, 0);
        return rtl ? r.adjusted(-spare, 0, 0, 0) : r.adjusted(0, 0, spare, 0);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* box = cc == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox*>(opt) : nullptr;
        if (!box) return QProxyStyle::drawComplexControl(cc, opt, p, w);
        const QRect label = GroupBoxRect(*box, SC_GroupBoxLabel);
        p->save();
        if (box->subControls & SC_GroupBoxFrame) {
            QRegion around(box->rect);
            if (!label.isEmpty()) around -= label;
            p->setClipRegion(around);
            p->setPen(box->palette.window().color().darker(140));
            p->setBrush(Qt::NoBrush);
            p->drawRect(GroupBoxRect(*box, SC_GroupBoxFrame).adjusted(0, 0, -1, -1));
            p->setClipping(false);
        }
        if ((box->subControls & SC_GroupBoxLabel) && !label.isEmpty())
            drawItemText(p, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, box->palette,
                         (box->state & State_Enabled) != 0, box->text, QPalette::WindowText);
        p->restore();
    }

private:
    static constexpr int kArrowPixels = 15;

    // The caption's line at the top, the frame's top line through its
    // middle, the caption a little in from the left with a little space on
    // each side, where the line breaks for it.
    static QRect GroupBoxRect(const QStyleOptionGroupBox& box, SubControl sc) {
        const QFontMetrics& fm = box.fontMetrics;
        const int line = fm.height();
        const QRect& r = box.rect;
        switch (sc) {
        case SC_GroupBoxFrame:
            return QRect(r.left(), r.top() + line / 2, r.width(), r.height() - line / 2);
        case SC_GroupBoxContents:
            return QRect(r.left() + 1, r.top() + line, r.width() - 2, r.height() - line - 1);
        case SC_GroupBoxLabel: {
            if (box.text.isEmpty()) return QRect();
            const int indent = line / 2, space = std::max(1, line / 6);
            const int width = std::min(fm.size(Qt::TextShowMnemonic, box.text).width() + 2 * space,
                                       r.width() - indent);
            return QStyle::visualRect(box.direction, r, QRect(r.left() + indent, r.top(), width, line));
        }
        default:
            return QRect();
        }
    }
};

}  // namespace

QStyle* TemplateStyle() {
    static QStyle* style = new TemplateLook;
    return style;
}

}  // namespace platform::detail
