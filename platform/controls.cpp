// The controls: one Qt widget per template entry, and the Control operations
// on them. Values set by the program go in under a signal blocker so that only
// a person's actions reach the handlers.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTextCursor>

#include <algorithm>
#include <utility>

#include "platform/controls_impl.h"
#include "platform/dialog_impl.h"
#include "platform/message_box.h"
#include "platform/template_style.h"
#include "platform/thread.h"

namespace platform {
namespace detail {

namespace {

// Converts with the view's explicit length, so the text need not end in a null character and may
// hold embedded ones.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// "重启设备(&R)" reads "重启设备(R)"; "&&" is a literal ampersand.
QString StripMnemonic(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Each '&' that has a character after it is dropped and that character is kept as it is,
        // so "&&" yields one '&' and "(&R)" yields "(R)"; a lone '&' at the very end has nothing
        // after it and stays.
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
        }
        out += s[i];
    }
    return out;
}

int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

Qt::Alignment TextAlignment(std::uint32_t s) {
    // Centre is tested before right, so a style with both bits set is centred; with neither bit
    // the text is left-aligned.
    if (s & style::kCenter) return Qt::AlignHCenter;
    if (s & style::kRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

enum class ImageForm { None, Still, Animated };

ImageForm FindImage(int n, QString& path) {
    // The GIF is looked for before the PNG, so when both exist the animated one is shown.
    path = QStringLiteral(":/res/images/%1.gif").arg(n);
    if (QFile::exists(path)) return ImageForm::Animated;
    path = QStringLiteral(":/res/images/%1.png").arg(n);
    if (QFile::exists(path)) return ImageForm::Still;
    return ImageForm::None;
}

// Records n before checking that the image exists, so GetImage reports the number asked for even
// when it was refused. An n of 0 skips the lookup and leaves the path empty: the button gets an
// icon from a null pixmap and the label is only cleared.
void ShowImage(ControlState& c, int n) {
    c.image = n;
    QString path;
    const ImageForm form = n ? FindImage(n, path) : ImageForm::None;
    if (n && form == ImageForm::None) {
        ReportProgrammingError("no image " + std::to_string(n) + " (.gif or .png)");
        return;
    }
    if (c.t->kind == Kind::IconButton) {
        auto* b = static_cast<QPushButton*>(c.w.data());
        QPixmap pm(path);  // a GIF shows its first frame on a button
        b->setIcon(QIcon(pm));
        // boundedTo takes the smaller of each dimension, so a large image is shrunk to the button
        // and a small one keeps its own size; this relies on the button's geometry having been set
        // already, which CreateControl does before it calls here.
        b->setIconSize(pm.size().boundedTo(b->size()));
        return;
    }
    auto* label = static_cast<QLabel*>(c.w.data());
    // The old movie is taken before clear() and deleted after it, so the label no longer refers to
    // it at the moment it is freed.
    QMovie* old = label->movie();
    label->clear();
    delete old;
    if (form == ImageForm::Animated) {
        // Parented to the label, so a movie that is never replaced is freed along with the label.
        auto* movie = new QMovie(path, QByteArray(), label);
        label->setMovie(movie);
        movie->start();
    } else if (form == ImageForm::Still) {
        label->setPixmap(QPixmap(path));
    }
}

// A caption names its control; an edit's or a list's text is its value, not
// its name. A template's name stands where no caption shows one.
void SetAccessible(ControlState& c) {
    const Kind k = c.t->kind;
    // A template name always wins and is applied as given, even over the visible text.
    if (c.t->name) {
        c.w->setAccessibleName(Q(c.t->name));
        return;
    }
    if (k == Kind::Edit || k == Kind::ComboList || k == Kind::ComboEdit) return;
    if (k == Kind::IconButton) return;  // its text is not shown: the page names it
    c.w->setAccessibleName(StripMnemonic(Q(c.text)));
}

}  // namespace

// Sized in pixels rather than points, so text is measured in the same pixel units that the
// template geometry is converted to.
QFont TemplateFont(int pixelSize) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    return f;
}

// ---- DlgLabel, DlgSlider, TabHost ----------------------------------------

void DlgLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Runs the base handling first, then reports a click only for a left-button release that ends
    // inside the label; dragging off before release cancels it, and an empty onClicked is skipped.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClicked) onClicked();
}

void DlgLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    // A link with the keyboard's focus shows it.
    QStylePainter p(this);
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, opt);
}

void DlgSlider::mousePressEvent(QMouseEvent* e) {
    QSlider::mousePressEvent(e);
    // Remembers a left press on the slider so that a release arriving without one (a press begun
    // elsewhere) sends nothing.
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void DlgSlider::mouseReleaseEvent(QMouseEvent* e) {
    QSlider::mouseReleaseEvent(e);
    // pressed_ is cleared before NotifyReleased, so a handler that re-enters the slider sees no
    // press still pending.
    if (e->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        NotifyReleased();
    }
}

// A level set by the keyboard is sent like one set by the mouse: once, when
// the key is let go (a held key's repeats send nothing).
void DlgSlider::keyPressEvent(QKeyEvent* e) {
    // The value is compared around the base handler so that keys that move nothing (a key at the
    // end of the range, or one the slider ignores) leave keyMoved_ unset.
    const int before = value();
    QSlider::keyPressEvent(e);
    if (value() != before) keyMoved_ = true;
}

void DlgSlider::keyReleaseEvent(QKeyEvent* e) {
    QSlider::keyReleaseEvent(e);
    // std::exchange reads and clears keyMoved_ in one step: a run of moves reports once on the
    // real release, while auto-repeat releases keep the flag set for the final one.
    if (e->isAutoRepeat() || !std::exchange(keyMoved_, false)) return;
    NotifyReleased();
}

void DlgSlider::paintEvent(QPaintEvent* e) {
    if (!showsInverted) {
        QSlider::paintEvent(e);
    } else {
        // The style fills the groove from the minimum's end, here the top; a
        // level fills from its bottom (0) up to the thumb. Drawn as the
        // upright slider of the level shown, the thumb stays where it is.
        QStylePainter p(this);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        if (tickPosition() != NoTicks) opt.subControls |= QStyle::SC_SliderTickmarks;
        opt.upsideDown = !opt.upsideDown;
        // Mirrors the value about the middle of the range: with 0..100, a value of 30 is drawn at
        // the 70 position, so that with upsideDown flipped the thumb lands where the inverted
        // slider would put it.
        opt.sliderPosition = minimum() + maximum() - opt.sliderPosition;
        opt.sliderValue = minimum() + maximum() - opt.sliderValue;
        p.drawComplexControl(QStyle::CC_Slider, opt);
    }
    // Called after every paint in either branch, so the dialog's custom-draw runs each time the
    // slider is redrawn.
    if (onPainted) onPainted();
}

TabHost::TabHost(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    // The bar spans the host's top edge at its preferred height; resizeEvent repeats this and
    // raise() keeps the bar above any other children of the host.
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void TabHost::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
    bar_->raise();
}

// ---- creation ----------------------------------------------------------

QWidget* CreateControl(Dialog::Impl* d, ControlState& c) {
    const ControlTemplate& t = *c.t;
    QWidget* parent = d->window;
    const QString text = Q(t.text);
    const int id = t.id;
    // Each handler holds only a weak reference to the dialog's life token and checks it first, so
    // a signal that arrives after the token is gone reaches no handler.
    std::weak_ptr<int> wl = d->life;
    auto fire = [d, wl, id](std::map<int, Dialog::Handler> Dialog::Impl::*m) {
        if (!wl.expired()) d->Fire(d->*m, id);
    };
    // Each edge converted on its own, so that controls that meet in the
    // template meet on the screen.
    QRect geo(QPoint(d->PxX(t.x), d->PxY(t.y)), QPoint(d->PxX(t.x + t.cx) - 1, d->PxY(t.y + t.cy) - 1));
    QWidget* w = nullptr;

    switch (t.kind) {
    case Kind::PushButton:
    case Kind::IconButton: {
        auto* b = new QPushButton(t.kind == Kind::PushButton ? text : QString(), parent);
        // With auto-default off, the focused button never becomes the default; only a template
        // kDefault button answers Enter.
        b->setAutoDefault(false);
        b->setDefault(t.style & style::kDefault);
        // A push button's click goes to the dialog's Clicked routine rather than through fire and
        // the clicked map.
        QObject::connect(b, &QAbstractButton::clicked, b, [d, wl, id] {
            if (!wl.expired()) d->Clicked(id);
        });
        w = b;
        break;
    }
    case Kind::CheckBox: {
        QAbstractButton* b;
        if (t.style & style::kPushLike) {
            auto* pb = new QPushButton(text, parent);
            pb->setCheckable(true);
            pb->setAutoDefault(false);
            b = pb;
        } else {
            b = new QCheckBox(text, parent);
        }
        QObject::connect(b, &QAbstractButton::clicked, b, [fire] { fire(&Dialog::Impl::clicked); });
        w = b;
        break;
    }
    case Kind::RadioButton: {
        auto* b = new QRadioButton(text, parent);
        // Qt's own exclusivity is switched off because it works between sibling widgets; the
        // handler below keeps exclusivity within the template's group instead. It also re-checks a
        // radio that a click on a checked button would otherwise have unchecked.
        b->setAutoExclusive(false);
        const int group = c.radioGroup;
        // An automatic radio button: a click checks it and clears the
        // others of its group, then the dialog hears of it.
        QObject::connect(b, &QAbstractButton::clicked, b, [d, wl, b, group, fire] {
            if (wl.expired()) return;
            b->setChecked(true);
            for (std::size_t i : d->radioGroups[group])
                if (d->ctl[i].w && d->ctl[i].w != b) static_cast<QAbstractButton*>(d->ctl[i].w.data())->setChecked(false);
            fire(&Dialog::Impl::clicked);
        });
        w = b;
        break;
    }
    case Kind::GroupBox: {
        auto* g = new QGroupBox(text, parent);
        g->setStyle(TemplateStyle());
        // The frame only draws: clicks pass through to whatever lies beneath, and it never takes
        // the focus.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->setFocusPolicy(Qt::NoFocus);
        w = g;
        break;
    }
    case Kind::Static:
    case Kind::Picture: {
        auto* l = new DlgLabel(t.kind == Kind::Static ? StripMnemonic(text) : QString(), parent);
        if (t.kind == Kind::Static) {
            l->setAlignment(TextAlignment(t.style) | Qt::AlignVCenter);
            // Only a label of two lines or more wraps; a one-line label keeps
            // its text on one line as drawn.
            l->setWordWrap(geo.height() >= 2 * d->lineHeight);
        } else {
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        if (t.style & style::kBorder) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (t.style & style::kNotify)
            l->onClicked = [fire] { fire(&Dialog::Impl::clicked); };
        else
            l->setAttribute(Qt::WA_TransparentForMouseEvents);  // the dialog gets the mouse
        if (t.style & style::kLink) {
            l->setFocusPolicy(Qt::StrongFocus);
            // What a plain left click on its middle does: the dialog hears
            // the press, then the static its click.
            l->onActivated = [d, wl, l] {
                // A disabled or hidden link does nothing. Life is checked again after
                // OnLButtonDown because that handler may end the dialog before the click is sent.
                if (wl.expired() || !l->isEnabled() || !l->isVisible()) return;
                // OnLButtonDown takes dialog-window coordinates, so the label's centre is mapped
                // up to d->window rather than given in the label's own coordinates.
                const QPoint mid = l->mapTo(d->window, l->rect().center());
                d->self->OnLButtonDown(MK_LBUTTON, Point{mid.x(), mid.y()});
                if (!wl.expired() && l->onClicked) l->onClicked();
            };
        }
        w = l;
        break;
    }
    case Kind::Edit: {
        if (t.style & style::kMultiline) {
            auto* e = new QPlainTextEdit(parent);
            {
                // textChanged fires for program changes as well as typing, so the initial text
                // goes in blocked and no editChange is sent during creation.
                QSignalBlocker block(e);
                e->setPlainText(text);
            }
            e->setReadOnly(t.style & style::kReadOnly);
            e->setVerticalScrollBarPolicy((t.style & style::kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [fire] { fire(&Dialog::Impl::editChange); });
            w = e;
        } else {
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly(t.style & style::kReadOnly);
            e->setAlignment(TextAlignment(t.style) | Qt::AlignVCenter);
            if (t.style & style::kNumber)
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            // textEdited, unlike textChanged, fires only for a person's edits, so setText on a
            // single-line edit needs no signal blocker.
            QObject::connect(e, &QLineEdit::textEdited, e, [fire] { fire(&Dialog::Impl::editChange); });
            w = e;
        }
        break;
    }
    case Kind::ComboList:
    case Kind::ComboEdit: {
        auto* cb = new DlgCombo(parent);
        cb->setStyle(TemplateStyle());
        if (t.kind == Kind::ComboEdit) {
            cb->setEditable(true);
            // NoInsert keeps Enter from adding the typed text to the list, and without a completer
            // typing does not auto-fill from the items.
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setCompleter(nullptr);
            QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb, [fire] { fire(&Dialog::Impl::editChange); });
        }
        QObject::connect(cb, &QComboBox::activated, cb, [fire] { fire(&Dialog::Impl::selChange); });
        // The template's height holds the field and the list dropped below
        // it; the field is one line.
        const int field = d->PxY(std::min(t.cy, kComboFieldUnits));
        // For example, a 100 px template height with a 20 px field leaves 80 dropped pixels, and
        // with a 14 px line height that gives 80 / 16 = 5 visible rows; showPopup refines this
        // once the real row and frame sizes are known.
        cb->droppedPixels = std::max(0, geo.height() - field);
        cb->setMaxVisibleItems(std::max(1, cb->droppedPixels / (d->lineHeight + 2)));
        geo.setHeight(field);
        w = cb;
        break;
    }
    case Kind::Slider: {
        auto* s = new DlgSlider((t.style & style::kVertical) ? Qt::Vertical : Qt::Horizontal, parent);
        // The range and page step match what SetRange(0, 100) would set, since it also uses a
        // fifth of the range.
        s->setRange(0, 100);
        s->setPageStep(20);
        if (t.style & style::kVertical) {
            // Minimum at the top, and the keys move the thumb the way it looks.
            s->setInvertedAppearance(true);
            s->setInvertedControls(true);
            s->showsInverted = true;  // a level: the page shows it growing upwards
        }
        if (t.style & style::kTicksBoth) s->setTickPosition(QSlider::TicksBothSides);
        else if (t.style & style::kTicks) s->setTickPosition(QSlider::TicksBelow);  // right of a vertical one
        s->onReleased = [fire] { fire(&Dialog::Impl::released); };
        s->onPainted = [fire] { fire(&Dialog::Impl::customDraw); };
        // Custom-draw is fired on every value change as well as on every paint; SetRanged blocks
        // this signal and fires it once itself.
        QObject::connect(s, &QSlider::valueChanged, s, [fire] { fire(&Dialog::Impl::customDraw); });
        w = s;
        break;
    }
    case Kind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        if (t.style & style::kVertical) p->setOrientation(Qt::Vertical);
        w = p;
        break;
    }
    case Kind::Tab: {
        auto* h = new TabHost(parent);
        QObject::connect(h->bar(), &QTabBar::currentChanged, h, [fire] { fire(&Dialog::Impl::selChange); });
        w = h;
        break;
    }
    }
    // Geometry is set before HoldTextLine and ShowImage because both read the widget's current
    // size.
    w->setGeometry(geo);
    c.w = w;
    HoldTextLine(c);
    if (t.image && (t.kind == Kind::Picture || t.kind == Kind::IconButton)) ShowImage(c, t.image);
    MarkAccessible(w, t.kind);
    SetAccessible(c);
    return w;
}

// ---- radio groups: one tab stop, arrows inside -------------------------

namespace {
// isHidden reads only the widget's own flag, so a control hidden with Show(false) is skipped while
// one in a window not yet shown still counts.
bool Reachable(const ControlState& c) { return c.w && c.w->isEnabled() && !c.w->isHidden(); }
QAbstractButton* RadioOf(const ControlState& c) { return static_cast<QAbstractButton*>(c.w.data()); }
}  // namespace

// Exactly one reachable radio per group keeps StrongFocus and is the group's Tab stop; the rest
// take ClickFocus, so Tab skips them but a click still focuses them. When no member is reachable,
// stop stays null and every member gets ClickFocus.
void SetRadioTabStops(Dialog::Impl* d) {
    for (const std::vector<std::size_t>& group : d->radioGroups) {
        // The checked radio, else the first that can take the focus.
        QWidget* stop = nullptr;
        for (std::size_t i : group)
            if (!stop && Reachable(d->ctl[i]) && RadioOf(d->ctl[i])->isChecked()) stop = d->ctl[i].w;
        for (std::size_t i : group)
            if (!stop && Reachable(d->ctl[i])) stop = d->ctl[i].w;
        for (std::size_t i : group)
            if (QWidget* w = d->ctl[i].w) w->setFocusPolicy(w == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool MoveInRadioGroup(Dialog::Impl* d, int id, bool forward) {
    ControlState* c = d->Find(id);
    // Returns false only for an unknown id or a control outside any radio group; otherwise true,
    // even when no other member can take the focus.
    if (!c || c->radioGroup < 0) return false;
    const std::vector<std::size_t>& group = d->radioGroups[c->radioGroup];
    const std::size_t n = group.size();
    const std::size_t at = static_cast<std::size_t>(
        std::find_if(group.begin(), group.end(), [&](std::size_t i) { return &d->ctl[i] == c; }) - group.begin());
    for (std::size_t step = 1; step < n; ++step) {
        // Wraps around the group: with 4 members at position 3, forward step 1 gives (3 + 1) % 4 =
        // 0; at position 0, backward gives (0 + 4 - 1) % 4 = 3. Adding n before subtracting keeps
        // the unsigned value from wrapping below zero.
        const ControlState& next = d->ctl[group[forward ? (at + step) % n : (at + n - step) % n]];
        if (!Reachable(next)) continue;
        QAbstractButton* b = RadioOf(next);
        b->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // An automatic radio button is chosen as the focus comes to it.
        if (!b->isChecked()) b->click();
        break;
    }
    return true;
}

void DlgCombo::showPopup() {
    // The height of the first row stands for every row, at least 1 so that the divisions below
    // cannot divide by zero; an empty list uses 1.
    const int row = count() > 0 ? std::max(1, view()->sizeHintForRow(0)) : 1;
    // A negative popupFrame_ means the list's frame has not been measured yet; once it has, every
    // open recomputes the rows that fit.
    if (popupFrame_ >= 0) setMaxVisibleItems(std::max(1, (droppedPixels - popupFrame_) / row));
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // Nothing is measured when the list opens inside the combo's own window rather than as a
    // separate popup, or when there are no rows to subtract.
    if (popupFrame_ >= 0 || popup == window() || count() == 0) return;
    // The first time open: now the list's frame is known.
    popupFrame_ = std::max(0, popup->height() - std::min(count(), maxVisibleItems()) * row);
    const int rows = std::max(1, (droppedPixels - popupFrame_) / row);
    if (rows != maxVisibleItems()) {
        setMaxVisibleItems(rows);
        QComboBox::showPopup();
    }
}

void HoldTextLine(ControlState& c) {
    if (c.t->kind != Kind::Static) return;
    auto* l = static_cast<QLabel*>(c.w.data());
    if (l->wordWrap()) return;
    const int line = QFontMetrics(l->font()).height() + 2 * l->frameWidth();
    const QRect r = l->geometry();
    if (r.height() >= line) return;
    int top = r.top() - (line - r.height()) / 2;
    // Keeps the grown label's bottom inside the parent and its top at or below 0, unless it
    // already began above 0: in a 60 px parent, a top of 46 with an 18 px line becomes min(46, 42)
    // = 42.
    if (const QWidget* p = l->parentWidget()) top = std::max(std::min(top, p->height() - line), std::min(r.top(), 0));
    l->setGeometry(r.left(), top, r.width(), line);
}

// Sets the index and then emits activated and textActivated itself, which QComboBox emits only for
// a person's choice, so the dialog's selChange handler runs as if the item had been picked.
void ChooseComboItem(QComboBox* cb, int index) {
    cb->setCurrentIndex(index);
    emit cb->activated(index);
    emit cb->textActivated(cb->itemText(index));
}

void MoveControl(ControlState& c, const Rect& r) {
    int height = r.bottom - r.top;
    // A combo's widget is only the field; droppedPixels was fixed at creation, so a move changes
    // the position and width but not the drop-down extent.
    if (c.t->kind == Kind::ComboList || c.t->kind == Kind::ComboEdit) height = c.w->height();  // the field keeps its height
    c.w->setGeometry(r.left, r.top, r.right - r.left, height);
    HoldTextLine(c);
}

QTabBar* TabBarOf(QWidget* tabControl) {
    // Returns null for any widget that is not a TabHost, so callers test the kind or the result
    // before using the bar.
    auto* h = dynamic_cast<TabHost*>(tabControl);
    return h ? h->bar() : nullptr;
}

}  // namespace detail

// ---- Control ---------------------------------------------------------------

namespace {

using detail::Q;

template <class R, class F>
R On(Dialog* d, int id, R fallback, F&& f) {
    // The fallback is returned when there is no dialog or no control with this id; otherwise the
    // result comes from f, run with the control on the GUI thread.
    R r = fallback;
    if (!d) return r;
    RunOnGuiThread([&] {
        if (ControlState* c = d->impl()->Find(id)) r = f(*c);
    });
    return r;
}

template <class F>
void Do(Dialog* d, int id, F&& f) {
    if (!d) return;
    RunOnGuiThread([&] {
        if (ControlState* c = d->impl()->Find(id)) f(*c);
    });
}

bool IsButton(Kind k) {
    return k == Kind::PushButton || k == Kind::IconButton || k == Kind::CheckBox || k == Kind::RadioButton;
}
bool IsCombo(Kind k) { return k == Kind::ComboList || k == Kind::ComboEdit; }

// Fires without checking the dialog's life token; SetRanged calls it straight after the control
// was found.
void FireCustomDraw(Dialog* d, int id) { d->impl()->Fire(d->impl()->customDraw, id); }

}  // namespace

bool Control::IsValid() const {
    // True only when the dialog is set and a control with this id exists in it.
    return On(dialog_, id_, false, [](ControlState&) { return true; });
}

Kind Control::GetKind() const {
    // Read from the template rather than the widget, so it does not go through the GUI thread;
    // with no dialog it reports Static.
    if (!dialog_) return Kind::Static;
    return dialog_->Template().controls[dialog_->impl()->Index().at(id_)].kind;
}

void Control::Enable(bool enable) {
    Dialog* d = dialog_;
    Do(d, id_, [&](ControlState& c) {
        c.w->setEnabled(enable);
        // The focus a dialog opens with: its first control, once it can take it.
        Dialog::Impl* top = d->impl()->TopLevel()->impl();
        // The top-level dialog holds the first control that is waiting to get the focus while it
        // cannot take it; enabling that control clears the wait and gives it the focus, so this
        // happens once.
        if (enable && top->firstStopWaiting == c.w) {
            top->firstStopWaiting = nullptr;
            c.w->setFocus(Qt::OtherFocusReason);
        }
    });
}

bool Control::IsEnabled() const {
    // isEnabledTo(parent) reads only the control's own flag, so a control inside a disabled window
    // still reports enabled.
    return On(dialog_, id_, false, [](ControlState& c) { return c.w->isEnabledTo(c.w->parentWidget()); });
}

void Control::Show(bool show) {
    Do(dialog_, id_, [&](ControlState& c) { c.w->setVisible(show); });
}

bool Control::IsVisible() const {
    return On(dialog_, id_, false, [](ControlState& c) { return !c.w->isHidden(); });
}

void Control::SetText(std::string_view text) {
    Dialog* d = dialog_;
    Do(d, id_, [&](ControlState& c) {
        const QString q = Q(text);
        // The raw text is stored for every kind, mnemonics and CR LF included; GetText falls back
        // to it for kinds whose widget holds no text, and SetAccessible names the control from it.
        c.text = std::string(text);
        switch (c.t->kind) {
        case Kind::PushButton:
        case Kind::CheckBox:
        case Kind::RadioButton:
            static_cast<QAbstractButton*>(c.w.data())->setText(q);
            break;
        case Kind::Static:
            static_cast<QLabel*>(c.w.data())->setText(detail::StripMnemonic(q));
            // The control colour is applied again after the label's text changes.
            d->impl()->ApplyCtlColor(c);
            break;
        case Kind::GroupBox:
            static_cast<QGroupBox*>(c.w.data())->setTitle(q);
            break;
        case Kind::Edit:
            if (auto* e = qobject_cast<QLineEdit*>(c.w.data())) {
                e->setText(q);
            } else {
                auto* pe = static_cast<QPlainTextEdit*>(c.w.data());
                QSignalBlocker block(pe);
                QString plain = q;
                // Stored CR LF line ends become the LF that QPlainTextEdit uses; GetText turns
                // them back.
                pe->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            }
            break;
        case Kind::ComboEdit: {
            auto* cb = static_cast<QComboBox*>(c.w.data());
            QSignalBlocker block(cb);
            // The blocker keeps the program's text from reaching the edit-change handler through
            // the combo's line edit.
            cb->setEditText(q);
            break;
        }
        default:
            break;  // a drop-down list, slider, picture, tab control has no text of its own
        }
        // The accessible name is derived again from the new text, unless the template gives the
        // control a name.
        detail::SetAccessible(c);
    });
}

void Control::AppendText(std::string_view text) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Only a multi-line edit takes appended text; every other kind is left unchanged.
        auto* pe = qobject_cast<QPlainTextEdit*>(c.w.data());
        if (!pe) return;
        QSignalBlocker block(pe);
        // A separate cursor on the document inserts at the end without moving the edit's own
        // cursor or selection; the scroll bar is then moved to its maximum to show the new text.
        QTextCursor end(pe->document());
        end.movePosition(QTextCursor::End);
        end.insertText(Q(text));
        pe->verticalScrollBar()->setValue(pe->verticalScrollBar()->maximum());
    });
}

std::string Control::GetText() const {
    return On(dialog_, id_, std::string(), [](ControlState& c) -> std::string {
        switch (c.t->kind) {
        case Kind::PushButton:
        case Kind::CheckBox:
        case Kind::RadioButton:
            return static_cast<QAbstractButton*>(c.w.data())->text().toStdString();
        case Kind::Edit:
            if (auto* e = qobject_cast<QLineEdit*>(c.w.data())) return e->text().toStdString();
            // A multi-line box reads back with CR LF line ends, the form SetText
            // takes them in.
            return static_cast<QPlainTextEdit*>(c.w.data())->toPlainText()
                .replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
        case Kind::ComboList:
        case Kind::ComboEdit:
            return static_cast<QComboBox*>(c.w.data())->currentText().toStdString();
        case Kind::GroupBox:
            return static_cast<QGroupBox*>(c.w.data())->title().toStdString();
        default:
            return c.text;
        }
    });
}

void Control::LimitText(int max) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Applies only to a single-line edit; a multi-line edit is left without a limit.
        if (auto* e = qobject_cast<QLineEdit*>(c.w.data())) e->setMaxLength(max);
    });
}

void Control::SetFont(int points, bool bold, bool underline) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Points become pixels at 96 per inch, then TextPixels adjusts them before the font is
        // made; HoldTextLine then regrows a one-line static that a larger font no longer fits.
        QFont f = detail::TemplateFont(detail::TextPixels(detail::PointsToPixels(points)));
        f.setBold(bold);
        f.setUnderline(underline);
        c.w->setFont(f);
        detail::HoldTextLine(c);
    });
}

void Control::SetFont(const FontStyle& font) {
    Do(dialog_, id_, [&](ControlState& c) {
        QFont f = detail::TemplateFont(font.pixelHeight);
        // An empty face keeps the family that TemplateFont set.
        if (!font.face.empty()) f.setFamily(Q(font.face));
        if (font.swiss) f.setStyleHint(QFont::SansSerif);
        f.setWeight(static_cast<QFont::Weight>(font.weight));
        f.setItalic(font.italic);
        f.setUnderline(font.underline);
        c.w->setFont(f);
        detail::HoldTextLine(c);
    });
}

FontStyle Control::GetFont() const {
    return On(dialog_, id_, FontStyle{}, [](ControlState& c) {
        const QFont f = c.w->font();
        return FontStyle{f.pixelSize(), static_cast<int>(f.weight()), f.italic(), f.underline(),
                        f.styleHint() == QFont::SansSerif, f.family().toStdString()};
    });
}

void Control::SetFocus() {
    Do(dialog_, id_, [](ControlState& c) { c.w->setFocus(Qt::OtherFocusReason); });
}

void Control::SetCheck(int state) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Any nonzero state checks the button. setChecked emits no clicked, so no handler runs and
        // the other radios of a group keep their state.
        if (IsButton(c.t->kind)) static_cast<QAbstractButton*>(c.w.data())->setChecked(state != 0);
    });
}

int Control::GetCheck() const {
    return On(dialog_, id_, 0, [](ControlState& c) {
        return IsButton(c.t->kind) && static_cast<QAbstractButton*>(c.w.data())->isChecked() ? 1 : 0;
    });
}

void Control::ResetContent() {
    Do(dialog_, id_, [](ControlState& c) {
        if (!IsCombo(c.t->kind)) return;
        auto* cb = static_cast<QComboBox*>(c.w.data());
        // Blocked so that emptying the list sends no change of the current item.
        QSignalBlocker block(cb);
        cb->clear();
    });
}

int Control::InsertString(int index, std::string_view text) {
    return On(dialog_, id_, -1, [&](ControlState& c) {
        if (!IsCombo(c.t->kind)) return -1;
        auto* cb = static_cast<QComboBox*>(c.w.data());
        // An index past the end fails with -1; any negative index appends, and the index used is
        // returned.
        if (index > cb->count()) return -1;
        const int at = index < 0 ? cb->count() : index;
        QSignalBlocker block(cb);
        const bool none = cb->currentIndex() < 0;
        const QString edit = cb->isEditable() ? cb->currentText() : QString();
        cb->insertItem(at, Q(text));
        if (none) {
            // Qt selects the first item added; the list keeps no selection.
            cb->setCurrentIndex(-1);
            if (cb->isEditable()) cb->setEditText(edit);
        }
        return at;
    });
}

int Control::AddString(std::string_view text) { return InsertString(-1, text); }

int Control::GetCount() const {
    return On(dialog_, id_, 0, [](ControlState& c) {
        return IsCombo(c.t->kind) ? static_cast<QComboBox*>(c.w.data())->count() : 0;
    });
}

int Control::GetCurSel() const {
    return On(dialog_, id_, -1, [](ControlState& c) {
        if (IsCombo(c.t->kind)) return static_cast<QComboBox*>(c.w.data())->currentIndex();
        // A tab control reports its bar's current tab; kinds other than combos and tabs give -1.
        if (c.t->kind == Kind::Tab) return detail::TabBarOf(c.w)->currentIndex();
        return -1;
    });
}

void Control::SetCurSel(int index) {
    Do(dialog_, id_, [&](ControlState& c) {
        if (IsCombo(c.t->kind)) {
            auto* cb = static_cast<QComboBox*>(c.w.data());
            QSignalBlocker block(cb);
            // An out-of-range index clears a combo's selection, while a tab control ignores it;
            // signals are blocked in both cases, so unlike ChooseComboItem no selChange is sent.
            cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
        } else if (c.t->kind == Kind::Tab) {
            QTabBar* bar = detail::TabBarOf(c.w);
            QSignalBlocker block(bar);
            if (index >= 0 && index < bar->count()) bar->setCurrentIndex(index);
        }
    });
}

std::string Control::GetLBText(int index) const {
    return On(dialog_, id_, std::string(), [&](ControlState& c) {
        if (!IsCombo(c.t->kind)) return std::string();
        auto* cb = static_cast<QComboBox*>(c.w.data());
        return index >= 0 && index < cb->count() ? cb->itemText(index).toStdString() : std::string();
    });
}

namespace {

// A slider and the progress bar have a range and a position; a slider's
// custom-draw runs after the program sets either, so the mirror does not
// depend on the window being painted.
template <class OnSlider, class OnBar>
void SetRanged(Dialog* d, int id, OnSlider&& onSlider, OnBar&& onBar) {
    bool slider = false;
    Do(d, id, [&](ControlState& c) {
        if (auto* s = qobject_cast<QSlider*>(c.w.data())) {
            // The blocker stops valueChanged from firing custom-draw during the change; it is
            // fired once, after the change, in a separate GUI-thread run and only for a slider.
            QSignalBlocker block(s);
            onSlider(s);
            slider = true;
        } else if (auto* p = qobject_cast<QProgressBar*>(c.w.data())) {
            onBar(p);
        }
    });
    if (slider) RunOnGuiThread([&] { FireCustomDraw(d, id); });
}

int GetRanged(Dialog* d, int id, int (QAbstractSlider::*ofSlider)() const, int (QProgressBar::*ofBar)() const) {
    return On(d, id, 0, [&](ControlState& c) {
        if (auto* s = qobject_cast<QSlider*>(c.w.data())) return (s->*ofSlider)();
        if (auto* p = qobject_cast<QProgressBar*>(c.w.data())) return (p->*ofBar)();
        // Kinds other than sliders and progress bars read as 0.
        return 0;
    });
}

}  // namespace

void Control::SetRange(int min, int max) {
    SetRanged(
        dialog_, id_,
        [&](QSlider* s) {
            s->setRange(min, max);
            // The page step is a fifth of the range, at least 1: 0..100 gives 20, and 0..3 gives 3
            // / 5 = 0, raised to 1.
            s->setPageStep(std::max(1, (max - min) / 5));
        },
        [&](QProgressBar* p) { p->setRange(min, max); });
}

int Control::GetRangeMin() const { return GetRanged(dialog_, id_, &QAbstractSlider::minimum, &QProgressBar::minimum); }

int Control::GetRangeMax() const { return GetRanged(dialog_, id_, &QAbstractSlider::maximum, &QProgressBar::maximum); }

void Control::SetPos(int pos) {
    SetRanged(
        dialog_, id_, [&](QSlider* s) { s->setValue(pos); },
        [&](QProgressBar* p) { p->setValue(std::clamp(pos, p->minimum(), p->maximum())); });
}

int Control::GetPos() const { return GetRanged(dialog_, id_, &QAbstractSlider::value, &QProgressBar::value); }

void Control::SetTicFreq(int freq) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Only a slider takes a tick interval; ticks show only where the template asked for them.
        if (auto* s = qobject_cast<QSlider*>(c.w.data())) s->setTickInterval(freq);
    });
}

void Control::InsertItem(int index, std::string_view caption) {
    Do(dialog_, id_, [&](ControlState& c) {
        QTabBar* bar = c.t->kind == Kind::Tab ? detail::TabBarOf(c.w) : nullptr;
        if (!bar) return;
        QSignalBlocker block(bar);
        // An index that is negative or past the end appends the tab; afterwards the bar is resized
        // to the host's width at its new preferred height.
        bar->insertTab(index < 0 || index > bar->count() ? bar->count() : index, Q(caption));
        bar->resize(bar->parentWidget()->width(), bar->sizeHint().height());
    });
}

int Control::GetItemCount() const {
    return On(dialog_, id_, 0, [](ControlState& c) {
        QTabBar* bar = c.t->kind == Kind::Tab ? detail::TabBarOf(c.w) : nullptr;
        return bar ? bar->count() : 0;
    });
}

std::string Control::GetItemText(int index) const {
    return On(dialog_, id_, std::string(), [&](ControlState& c) {
        QTabBar* bar = c.t->kind == Kind::Tab ? detail::TabBarOf(c.w) : nullptr;
        return bar && index >= 0 && index < bar->count() ? bar->tabText(index).toStdString() : std::string();
    });
}

void Control::SetImage(int imageResource) {
    Do(dialog_, id_, [&](ControlState& c) {
        // Only pictures and icon buttons show images; the request is ignored for any other kind.
        if (c.t->kind == Kind::Picture || c.t->kind == Kind::IconButton) detail::ShowImage(c, imageResource);
    });
}

int Control::GetImage() const {
    // Returns the number last asked for, even when ShowImage could not find it, or 0 when there is
    // no such control.
    return On(dialog_, id_, 0, [](ControlState& c) { return c.image; });
}

bool Control::IsAnimating() const {
    return On(dialog_, id_, false, [](ControlState& c) {
        auto* l = c.t->kind == Kind::Picture ? static_cast<QLabel*>(c.w.data()) : nullptr;
        // True only for a picture whose label is playing a GIF movie; a PNG, an icon button or a
        // stopped movie gives false.
        return l && l->movie() && l->movie()->state() == QMovie::Running;
    });
}

void Control::SetHandCursor() {
    Do(dialog_, id_, [](ControlState& c) {
        c.handCursor = true;  // over a label the mouse passes through, the dialog shows it
        c.w->setCursor(Qt::PointingHandCursor);
    });
}

void Control::SetHoverColor(int red, int green, int blue) {
    Do(dialog_, id_, [=](ControlState& c) {
        // Packs the colour as 0xRRGGBB, each part taken modulo 256: (255, 128, 0) gives 0xFF8000
        // and 300 becomes 44. GetHoverColor returns -1 when there is no control.
        c.hoverColor = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
        // The style sheet replaces any the widget had and names only QPushButton, so it takes
        // effect on push-button widgets.
        c.w->setStyleSheet(QStringLiteral("QPushButton:hover { background-color: rgb(%1, %2, %3); }")
                               .arg(red & 0xFF)
                               .arg(green & 0xFF)
                               .arg(blue & 0xFF));
    });
}

int Control::GetHoverColor() const {
    return On(dialog_, id_, -1, [](ControlState& c) { return c.hoverColor; });
}

void Control::SetAccessibleName(std::string_view name) {
    Do(dialog_, id_, [&](ControlState& c) { c.w->setAccessibleName(Q(name)); });
}

Rect Control::GetWindowRect() const {
    return On(dialog_, id_, Rect{}, [](ControlState& c) {
        const QPoint g = c.w->mapToGlobal(QPoint(0, 0));
        // Screen coordinates with right and bottom one past the last pixel, so right - left is the
        // width.
        return Rect{g.x(), g.y(), g.x() + c.w->width(), g.y() + c.w->height()};
    });
}

Rect Control::GetClientRect() const {
    return On(dialog_, id_, Rect{}, [](ControlState& c) { return Rect{0, 0, c.w->width(), c.w->height()}; });
}

// The repaint flag is ignored; MoveControl keeps a combo's field height and re-fits a one-line
// static.
void Control::MoveWindow(const Rect& rect, bool /*repaint*/) {
    Do(dialog_, id_, [&](ControlState& c) { detail::MoveControl(c, rect); });
}

}  // namespace platform
