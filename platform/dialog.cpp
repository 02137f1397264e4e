// Dialogs from templates on Qt widgets: building and tearing down the windows,
// modal loops, timers, the dialog window's own operations and the input
// filter that gives dialogs their PreTranslateMessage.
#include "platform/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QIcon>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/controls_impl.h"
#include "platform/dialog_impl.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "platform/timers.h"

namespace platform {

namespace {

// Which dialog (and which of its controls) a widget belongs to.
struct Owner {
    Dialog::Impl* d = nullptr;
    int id = 0;            // control id; unused for the dialog window
    bool isDialog = false;
    std::weak_ptr<int> life;
};
QHash<const QObject*, Owner>& Owners() {
    static QHash<const QObject*, Owner> owners;
    return owners;
}

void Register(QWidget* w, Dialog::Impl* d, int id, bool isDialog) {
    Owners().insert(w, Owner{d, id, isDialog, d->life});
    QObject::connect(w, &QObject::destroyed, [w] { Owners().remove(w); });
}

std::function<void(Dialog&)>& ModalHook() {
    static std::function<void(Dialog&)> hook;
    return hook;
}

// A dialog font of n points has a cell of n/72 inch at 96 dots per inch:
// the vertical base unit, whichever face draws the texts.
int PixelsOfPoints(int points) { return (points * 96 + 36) / 72; }

// A font's horizontal base unit as dialog templates measure it: the average
// width of the 52 Latin letters, rounded to whole pixels; and its line height.
struct TextMetrics {
    int average = 6, lineHeight = 15;
};
TextMetrics TextMetricsOf(int pixelSize) {
    static std::map<int, TextMetrics> cache;
    TextMetrics m;
    RunOnGuiThread([&] {
        auto it = cache.find(pixelSize);
        if (it == cache.end()) {
            const QFontMetrics fm(detail::TemplateFont(pixelSize));
            const int letters = fm.horizontalAdvance(
                QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
            it = cache.emplace(pixelSize, TextMetrics{(letters / 26 + 1) / 2, fm.height()}).first;
        }
        m = it->second;
    });
    return m;
}

// The base units of a template font of `points`, shrunk by `scale`: a
// horizontal dialog unit is a quarter of the drawn texts' average letter, a
// vertical one an eighth of the cell.
struct Units {
    double x = 6, y = 12;
    int textPx = 10, lineHeight = 15;
};
Units UnitsOf(int points, double scale) {
    const int cell = PixelsOfPoints(points);
    const int textPx = detail::TextPixels(scale < 1.0 ? static_cast<int>(cell * scale) : cell);
    return Units{TextMetricsOf(detail::TextPixels(cell)).average * scale, cell * scale, textPx,
                 TextMetricsOf(textPx).lineHeight};
}
int Scaled(int du, double unit, int per) { return static_cast<int>(std::lround(du * unit / per)); }

// The window manager's frame round a top-level window: the widest a shown
// window has on each side, or, before one is shown or where the platform
// reports none, a title bar and thin borders.
constexpr int kTitleBarPixels = 30, kBorderPixels = 8;
QMargins FrameMargins() {
    QMargins m;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible()) continue;
        const QMargins f = w->frameMargins();
        m = QMargins(std::max(m.left(), f.left()), std::max(m.top(), f.top()), std::max(m.right(), f.right()),
                     std::max(m.bottom(), f.bottom()));
    }
    if (m.isNull()) return QMargins(kBorderPixels, kTitleBarPixels, kBorderPixels, kBorderPixels);
    return m;
}

// The window a new top-level window opens over, if any.
QWidget* WindowOpenedOver() {
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    return over && over->isVisible() ? over : nullptr;
}

// The screen a new top-level window opens on: that of the window it opens
// over, else the one the mouse is on.
QScreen* OpeningScreen() {
    if (QWidget* over = WindowOpenedOver()) return over->screen();
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    return QGuiApplication::primaryScreen();
}

// Below 1 where a top-level window of this template would not fit the
// available area of its screen with its frame at its template's units.
double FitScale(const DialogTemplate& tpl, const QScreen* screen) {
    if (!screen) return 1.0;
    const QRect avail = screen->availableGeometry().marginsRemoved(FrameMargins());
    const Units u = UnitsOf(tpl.fontPoints, 1.0);
    const double w = tpl.cx * u.x / 4, h = tpl.cy * u.y / 8;
    double s = 1.0;
    if (w > avail.width()) s = std::min(s, avail.width() / w);
    if (h > avail.height()) s = std::min(s, avail.height() / h);
    return s;
}

// Puts a new top-level window on its screen, frame and all: centred over the
// window it opens over, or on the screen, and moved in where that would
// reach past the screen's edge.
void PlaceOnScreen(QWidget* win, QScreen* screen) {
    if (!screen) return;
    win->setScreen(screen);
    const QMargins frame = FrameMargins();
    const QRect avail = screen->availableGeometry().marginsRemoved(frame);
    QWidget* over = WindowOpenedOver();
    const QPoint centre = over && over->screen() == screen ? over->geometry().center() : avail.center();
    QRect client(QPoint(), win->size());
    client.moveCenter(centre);
    client.moveLeft(std::max(avail.left(), std::min(client.left(), avail.right() + 1 - client.width())));
    client.moveTop(std::max(avail.top(), std::min(client.top(), avail.bottom() + 1 - client.height())));
    win->move(client.left() - frame.left(), client.top() - frame.top());  // where the frame starts
}

Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

constexpr int kVkApps = 0x5D, kVkF10 = 0x79;

int VirtualKey(const QKeyEvent* k) {
    const int key = k->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Menu: return kVkApps;
    default: return key < 0x80 ? key : 0;
    }
}

unsigned MouseFlags(const QMouseEvent* m) {
    unsigned f = 0;
    if (m->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
    if (m->buttons() & Qt::RightButton) f |= MK_RBUTTON;
    if (m->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Finds the innermost dialog of w and the control w is part of (0: the
// dialog's own surface).
bool Resolve(QWidget* w, Dialog::Impl*& d, int& id, QWidget*& control) {
    id = 0;
    control = nullptr;
    bool haveControl = false;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        auto it = Owners().constFind(p);
        if (it == Owners().constEnd()) continue;
        if (it->life.expired()) return false;
        if (it->isDialog) {
            d = it->d;
            return true;
        }
        if (!haveControl) {
            id = it->id;
            control = p;
            haveControl = true;
        }
    }
    return false;
}

// Application-wide: every key and left-button message aimed at a dialog's
// widget is first offered to the dialogs, innermost first.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (KeyTakenByList(e)) return true;
        if (e->type() == QEvent::WindowBlocked) EndPressUnderModal(o);
        Msg msg;
        switch (e->type()) {
        case QEvent::KeyPress: msg.type = Msg::KeyDown; break;
        case QEvent::KeyRelease: msg.type = Msg::KeyUp; break;
        case QEvent::MouseButtonPress: msg.type = Msg::LButtonDown; break;
        case QEvent::MouseButtonRelease: msg.type = Msg::LButtonUp; break;
        case QEvent::MouseButtonDblClick: msg.type = Msg::LButtonDblClk; break;
        case QEvent::MouseMove: msg.type = Msg::MouseMove; break;
        default: return false;
        }
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const bool isKey = msg.type == Msg::KeyDown || msg.type == Msg::KeyUp;
        if (isKey) {
            // Qt hands an ignored key event on to the parents; take it only
            // where it starts, at the focus widget.
            QWidget* win = w->window();
            QWidget* target = win->focusWidget() ? win->focusWidget() : win;
            if (w != target) return false;
        } else {
            // Propagated copies of a mouse event are not spontaneous.
            if (!e->spontaneous()) return false;
            auto* m = static_cast<QMouseEvent*>(e);
            if (msg.type != Msg::MouseMove && m->button() != Qt::LeftButton) return false;
        }
        Dialog::Impl* d = nullptr;
        QWidget* control = nullptr;
        int id = 0;
        if (!Resolve(w, d, id, control)) return false;
        msg.targetId = id;
        if (msg.type == Msg::KeyDown || msg.type == Msg::LButtonDown) d->TopLevel()->impl()->firstStopWaiting = nullptr;
        if (isKey) {
            msg.key = VirtualKey(static_cast<QKeyEvent*>(e));
        } else {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint p = d->window->mapFromGlobal(m->globalPosition().toPoint());
            msg.pt = Point{p.x(), p.y()};
            msg.flags = MouseFlags(m);
        }
        if (msg.type == Msg::LButtonDown || msg.type == Msg::LButtonDblClk) pressed_ = w;
        if (msg.type == Msg::LButtonUp) pressed_ = nullptr;
        if (msg.type == Msg::KeyDown && ActivateLink(control, static_cast<QKeyEvent*>(e))) return true;
        if (OfferToDialogs(d, msg)) return true;
        if (msg.type == Msg::KeyDown && KeyboardNavigation(w, static_cast<QKeyEvent*>(e), msg, d)) return true;
        return DefaultHandling(e, msg, d, control);
    }

private:
    // Innermost first; true when a dialog took it or its window went away.
    static bool OfferToDialogs(Dialog::Impl* d, const Msg& msg) {
        std::shared_ptr<int> keep = d->life;
        for (Dialog::Impl* p = d; p; p = p->parent ? p->parent->impl() : nullptr) {
            if (p->self->PreTranslateMessage(msg)) return true;
            if (keep.use_count() == 1) return true;  // the window went away meanwhile
        }
        return false;
    }

    // A modal window that opens while the left button is held on a dialog
    // takes the mouse: the release never reaches the window below. The
    // press ends there, as a release ends it, but without a click.
    void EndPressUnderModal(QObject* blocked) {
        QWidget* w = pressed_;
        if (!w || (blocked != w->window() && blocked != w->window()->windowHandle())) return;
        pressed_ = nullptr;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown()) b->setDown(false);
        Dialog::Impl* d = nullptr;
        QWidget* control = nullptr;
        Msg msg;
        msg.type = Msg::LButtonUp;
        if (!Resolve(w, d, msg.targetId, control)) return;
        const QPoint p = w->mapTo(d->window, w->rect().center());
        msg.pt = Point{p.x(), p.y()};
        OfferToDialogs(d, msg);
    }
    QPointer<QWidget> pressed_;  // under a left press that has not been let go

    // Enter and Space on a link that has the focus activate it, before a
    // dialog that swallows Enter sees it.
    static bool ActivateLink(QWidget* control, const QKeyEvent* k) {
        auto* link = dynamic_cast<detail::DlgLabel*>(control);
        if (!link || !link->onActivated || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_Space) return false;
        link->onActivated();
        return true;
    }

    // The context-menu key and Shift+F10 open the menu that a right click
    // opens there; an arrow on a radio moves inside its group.
    static bool KeyboardNavigation(QWidget* w, const QKeyEvent* k, const Msg& msg, Dialog::Impl* d) {
        if (QApplication::activePopupWidget() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const bool shift = k->modifiers() & Qt::ShiftModifier;
        if ((msg.key == kVkApps && !shift) || (msg.key == kVkF10 && shift)) {
            const QRect cursor = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const QPoint at = cursor.isValid() ? cursor.center() : w->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at), k->modifiers());
            QApplication::sendEvent(w, &menu);
            return true;
        }
        if (shift || msg.targetId == 0) return false;
        switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Left: return detail::MoveInRadioGroup(d, msg.targetId, false);
        case Qt::Key_Down: case Qt::Key_Right: return detail::MoveInRadioGroup(d, msg.targetId, true);
        default: return false;
        }
    }

    // An open drop-down list takes Return (pick the entry) and Esc (keep the
    // old one) as its shortcut override and closes; the key press that
    // follows must not reach the dialog as that key on the box (its default
    // OnOK or OnCancel would end the dialog).
    bool KeyTakenByList(QEvent* e) {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool listKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        if (e->type() == QEvent::ShortcutOverride) {
            // Seen again by the list's parents once it has closed.
            if (listKey && QApplication::activePopupWidget()) keyInOpenList_ = key;
            return false;
        }
        const int taken = std::exchange(keyInOpenList_, 0);
        return taken == key && listKey && !QApplication::activePopupWidget();
    }
    int keyInOpenList_ = 0;

    // A label the mouse passes through cannot show its own cursor; the
    // dialog shows the hand while the mouse is over such a label.
    static void ShowHandCursor(Dialog::Impl* d, Point pt) {
        bool any = false, over = false;
        for (const ControlState& c : d->ctl) {
            if (!c.handCursor || !c.w) continue;
            any = true;
            over = over || (c.w->isVisible() && c.w->geometry().contains(pt.x, pt.y));
        }
        if (!any) return;
        if (over) d->window->setCursor(Qt::PointingHandCursor);
        else d->window->unsetCursor();
    }

    // The default button: the one the template marks, else OK (id 1), in
    // the dialog of the control or in a dialog that holds it. Return does
    // nothing while it is disabled.
    static bool DefaultButtonDisabled(Dialog::Impl* d) {
        const auto find = [d](auto&& match) -> ControlState* {
            for (Dialog::Impl* p = d; p; p = p->parent ? p->parent->impl() : nullptr)
                for (ControlState& c : p->ctl)
                    if (c.w && c.t->kind == Kind::PushButton && match(*c.t)) return &c;
            return nullptr;
        };
        ControlState* def = find([](const ControlTemplate& t) { return (t.style & style::kDefault) != 0; });
        if (!def) def = find([](const ControlTemplate& t) { return t.id == IDOK; });
        return def && !def->w->isEnabled();
    }

    static bool DefaultHandling(QEvent* e, const Msg& msg, Dialog::Impl* d, QWidget* control) {
        if (msg.type == Msg::KeyDown && !QApplication::activePopupWidget()) {
            Dialog* top = d->TopLevel();
            if (msg.key == VK_RETURN) {
                ControlState* c = msg.targetId ? d->Find(msg.targetId) : nullptr;
                if (c && (c->t->kind == Kind::PushButton || c->t->kind == Kind::IconButton) && control)
                    static_cast<QAbstractButton*>(control)->click();
                else if (!DefaultButtonDisabled(d))
                    top->OnOK();
                return true;
            }
            if (msg.key == VK_ESCAPE) {
                top->OnCancel();
                return true;
            }
            return false;
        }
        bool toDialog = msg.targetId == 0 && control == nullptr;
        if (!toDialog && msg.targetId != 0) {
            ControlState* c = d->Find(msg.targetId);
            toDialog = c && c->t->kind == Kind::Static && (c->t->style & style::kNotify);
        }
        if (!toDialog) return false;
        if (msg.type == Msg::MouseMove) {
            ShowHandCursor(d, msg.pt);
            d->self->OnMouseMove(msg.flags, msg.pt);
        }
        else if (msg.type == Msg::LButtonDown) d->self->OnLButtonDown(msg.flags, msg.pt);
        (void)e;
        return false;
    }
};

void InstallInputFilter() {
    static InputFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new InputFilter;
        qApp->installEventFilter(filter);
    }
}

// The radio groups of every dialog open in a window (its own and its pages')
// as tab stops, as they are now.
void SetRadioTabStopsWithin(QWidget* top) {
    for (auto it = Owners().constBegin(); it != Owners().constEnd(); ++it) {
        auto* w = static_cast<const QWidget*>(it.key());
        if (it->isDialog && !it->life.expired() && (w == top || top->isAncestorOf(w))) detail::SetRadioTabStops(it->d);
    }
}

// The window of a dialog or page.
class DialogWindow : public QWidget {
public:
    DialogWindow(Dialog::Impl* d, QWidget* parent) : QWidget(parent), d_(d), life_(d->life) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // Only a person closes a window this way; the program ends dialogs
        // with EndDialog.
        e->ignore();
        if (!life_.expired()) d_->self->OnClose();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (!life_.expired()) d_->self->OnSize(width(), height());
    }
    // Tab and Shift+Tab: each radio group of the window's dialogs is one stop.
    bool focusNextPrevChild(bool next) override {
        if (isWindow()) SetRadioTabStopsWithin(this);
        return QWidget::focusNextPrevChild(next);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (life_.expired() || d_->menu.empty()) {
            e->ignore();
            return;
        }
        QMenu menu;
        for (const auto& [command, text] : d_->menu)
            menu.addAction(QString::fromUtf8(text))->setData(command);
        QAction* chosen = menu.exec(e->globalPos());
        if (chosen && !life_.expired()) d_->self->OnMenuCommand(chosen->data().toInt());
    }

private:
    Dialog::Impl* d_;
    std::weak_ptr<int> life_;
};

}  // namespace

// ---- Impl ----------------------------------------------------------------

const std::map<int, std::size_t>& Dialog::Impl::Index() {
    std::call_once(indexOnce, [this] {
        for (std::size_t i = 0; i < tpl->controls.size(); ++i)
            if (tpl->controls[i].id != kNoId) index.emplace(tpl->controls[i].id, i);
    });
    return index;
}

ControlState* Dialog::Impl::Find(int id) {
    if (!Open()) return nullptr;
    auto it = Index().find(id);
    if (it == Index().end() || it->second >= ctl.size()) return nullptr;
    ControlState& c = ctl[it->second];
    return c.w ? &c : nullptr;
}

int Dialog::Impl::PxX(int du) const { return Scaled(du, unitX, 4); }
int Dialog::Impl::PxY(int du) const { return Scaled(du, unitY, 8); }

Dialog* Dialog::Impl::TopLevel() {
    Dialog* d = self;
    while (d->impl()->parent) d = d->impl()->parent;
    return d;
}

void Dialog::Impl::Fire(const std::map<int, Handler>& map, int id) {
    auto it = map.find(id);
    if (it == map.end() || !it->second) return;
    Handler h = it->second;  // the handler may replace itself
    h();
}

void Dialog::Impl::Clicked(int id) {
    if (auto it = clicked.find(id); it != clicked.end() && it->second) {
        Fire(clicked, id);
    } else if (id == IDOK) {
        self->OnOK();
    } else if (id == IDCANCEL) {
        self->OnCancel();
    }
}

void Dialog::Impl::ApplyCtlColor(ControlState& c) {
    if (!c.w || c.t->kind != Kind::Static) return;
    std::optional<Color> color = self->OnCtlColor(c.t->id);
    QPalette pal = window->palette();
    if (color) pal.setColor(QPalette::WindowText, QColor(color->r, color->g, color->b));
    c.w->setPalette(pal);
}

void Dialog::Impl::Build(QWidget* parentWidget, bool topLevel) {
    InstallInputFilter();
    life = std::make_shared<int>(0);
    endRequested = false;
    result = 0;
    menu.clear();  // entries belong to one opening of the window
    // A page shrinks with the window that holds it.
    QScreen* screen = topLevel ? OpeningScreen() : nullptr;
    scale = topLevel ? FitScale(*tpl, screen) : (parent ? parent->impl()->scale : 1.0);
    const Units u = UnitsOf(tpl->fontPoints, scale);
    unitX = u.x;
    unitY = u.y;
    textPx = u.textPx;
    lineHeight = u.lineHeight;

    auto* win = new DialogWindow(this, parentWidget);
    window = win;
    detail::MarkAccessibleWindow(win, topLevel);
    Register(win, this, 0, true);
    if (topLevel) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (tpl->style & dlgstyle::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (tpl->style & dlgstyle::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
        if (tpl->style & dlgstyle::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
        win->setWindowFlags(flags);
        win->setWindowTitle(QString::fromUtf8(tpl->caption));
    }
    win->setFont(detail::TemplateFont(textPx));
    const QSize client(PxX(tpl->cx), PxY(tpl->cy));
    if (topLevel && !(tpl->style & dlgstyle::kResizable))
        win->setFixedSize(client);
    else
        win->resize(client);
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    if (topLevel) PlaceOnScreen(win, screen);
    // The window rectangle includes the frame the platform knows of from the
    // start, as code that records it in OnInitDialog and lays out children
    // by it on resizing expects.
    if (topLevel) win->winId();

    ctl.assign(tpl->controls.size(), ControlState{});
    bool inGroup = false;
    radioGroups.clear();
    std::vector<QWidget*> groupBoxes;
    for (std::size_t i = 0; i < tpl->controls.size(); ++i) {
        const ControlTemplate& t = tpl->controls[i];
        ControlState& c = ctl[i];
        c.t = &t;
        c.text = t.text;
        c.image = t.image;
        // A radio group starts at kGroup (or the first radio after another
        // control) and runs up to the next kGroup or non-radio control.
        if (t.kind == Kind::RadioButton) {
            if (!inGroup || (t.style & style::kGroup)) radioGroups.emplace_back();
            radioGroups.back().push_back(i);
            c.radioGroup = static_cast<int>(radioGroups.size()) - 1;
            inGroup = true;
        } else {
            inGroup = false;
        }
        c.w = detail::CreateControl(this, c);
        QWidget* w = c.w;
        if (t.id != kNoId) w->setObjectName(QStringLiteral("id%1").arg(t.id));
        Register(w, this, t.id, false);
        if (t.style & style::kHidden) w->hide();
        if (t.style & style::kDisabled) w->setEnabled(false);
        if (t.kind == Kind::GroupBox) groupBoxes.push_back(w);
    }
    // Group boxes are drawn under the controls they frame.
    for (auto it = groupBoxes.rbegin(); it != groupBoxes.rend(); ++it) (*it)->lower();
    for (ControlState& c : ctl) ApplyCtlColor(c);
    detail::LinkCaptions(this);
    detail::SetRadioTabStops(this);

    std::weak_ptr<int> wl = life;
    QObject::connect(win, &QObject::destroyed, [this, wl] {
        if (!wl.expired()) Teardown();
    });
}

void Dialog::Impl::Teardown() {
    for (auto& [id, handle] : timers) detail::StopTimer(handle);
    timers.clear();
    life.reset();
    ctl.clear();
    radioGroups.clear();
    window = nullptr;
    loop = nullptr;
}

// ---- Dialog ----------------------------------------------------------------

Dialog::Dialog(const DialogTemplate& tpl) : tpl_(&tpl), impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->tpl = &tpl;
}

Dialog::~Dialog() {
    QWidget* w = impl_->window;
    impl_->Teardown();
    if (w && qApp) delete w;
}

bool Dialog::Create(Dialog& parent, int hostId) {
    bool ok = false;
    RunOnGuiThread([&] {
        if (impl_->Open()) {
            ReportProgrammingError("Create: the dialog is open already");
            return;
        }
        Impl* p = parent.impl();
        QWidget* host = nullptr;
        if (hostId == 0) {
            host = p->window;
        } else if (!parent.HasItem(hostId)) {
            ReportProgrammingError("Create: the parent has no control " + std::to_string(hostId));
            return;
        } else if (ControlState* c = p->Find(hostId)) {
            host = c->w;
        }
        if (!host) {
            ReportProgrammingError("Create: the parent dialog is not open");
            return;
        }
        impl_->parent = &parent;
        impl_->Build(host, false);
        impl_->window->hide();  // the owner shows the page it wants
        OnInitDialog();
        ok = impl_->Open();
    });
    return ok;
}

int Dialog::DoModal() {
    int r = -1;
    RunOnGuiThread([&] {
        if (impl_->Open()) {
            ReportProgrammingError("DoModal: the dialog is open already");
            return;
        }
        impl_->parent = nullptr;
        impl_->Build(nullptr, true);
        QPointer<QWidget> win = impl_->window;
        win->setWindowModality(Qt::ApplicationModal);
        OnInitDialog();
        impl_->firstStopWaiting = nullptr;
        for (const ControlState& c : impl_->ctl) {
            if (!c.w || c.w->isHidden() || !(c.w->focusPolicy() & Qt::TabFocus)) continue;
            if (!c.w->isEnabled()) impl_->firstStopWaiting = c.w;
            break;
        }
        // Meanwhile the window itself holds the focus, not a control after it
        // (a key pressed then acts on no control).
        if (impl_->firstStopWaiting) win->setFocus(Qt::OtherFocusReason);
        if (!impl_->endRequested && impl_->Open()) {
            win->show();
            if (auto hook = std::exchange(ModalHook(), nullptr))
                QTimer::singleShot(0, win, [this, hook] { hook(*this); });
            QEventLoop loop;
            impl_->loop = &loop;
            if (!impl_->endRequested) loop.exec(QEventLoop::DialogExec);
            impl_->loop = nullptr;
        }
        r = impl_->result;
        impl_->Teardown();
        delete win.data();
    });
    return r;
}

void Dialog::EndDialog(int result) {
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        impl_->result = result;
        impl_->endRequested = true;
        if (impl_->loop) impl_->loop->exit(0);
        else if (impl_->parent) impl_->window->hide();
    });
}

void Dialog::DestroyWindow() {
    RunOnGuiThread([&] {
        QWidget* w = impl_->window;
        if (!w) return;
        if (impl_->loop) {  // a modal dialog ends through its loop
            EndDialog(IDCANCEL_RESULT);
            return;
        }
        w->hide();
        impl_->Teardown();
        w->deleteLater();  // may be inside one of its own signals
    });
}

bool Dialog::IsOpen() const {
    bool open = false;
    RunOnGuiThread([&] { open = impl_->Open(); });
    return open;
}

bool Dialog::HasItem(int id) const { return impl_->Index().count(id) != 0; }

Control Dialog::Item(int id) {
    if (!HasItem(id)) {
        ReportProgrammingError("dialog " + std::to_string(tpl_->id) + " has no control " + std::to_string(id));
        return Control();
    }
    return Control(this, id);
}

void Dialog::SetWindowText(std::string_view text) {
    RunOnGuiThread([&] {
        if (impl_->Open()) impl_->window->setWindowTitle(QString::fromUtf8(text.data(), text.size()));
    });
}

std::string Dialog::GetWindowText() const {
    std::string s;
    RunOnGuiThread([&] {
        if (impl_->Open()) s = impl_->window->windowTitle().toStdString();
    });
    return s;
}

void Dialog::SetIcon(int iconResource) {
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        const QString path = QStringLiteral(":/res/images/%1.png").arg(iconResource);
        if (!QFile::exists(path)) {
            ReportProgrammingError("no icon " + std::to_string(iconResource));
            return;
        }
        impl_->window->setWindowIcon(QIcon(path));
    });
}

void Dialog::ShowWindow(bool show) {
    RunOnGuiThread([&] {
        if (impl_->Open()) impl_->window->setVisible(show);
    });
}

void Dialog::EnableWindow(bool enable) {
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        QWidget* w = impl_->window;
        if (!enable) {
            QWidget* focus = QApplication::focusWidget();
            impl_->focusBeforeDisable = focus != nullptr && w->isAncestorOf(focus) ? focus : nullptr;
            w->setEnabled(false);
            return;
        }
        w->setEnabled(true);
        if (impl_->focusBeforeDisable && impl_->focusBeforeDisable->isEnabled())
            impl_->focusBeforeDisable->setFocus(Qt::OtherFocusReason);
        impl_->focusBeforeDisable = nullptr;
    });
}

bool Dialog::IsWindowEnabled() const {
    bool e = false;
    RunOnGuiThread([&] { e = impl_->Open() && impl_->window->isEnabled(); });
    return e;
}

bool Dialog::IsWindowVisible() const {
    bool v = false;
    RunOnGuiThread([&] { v = impl_->Open() && impl_->window->isVisible(); });
    return v;
}

Rect Dialog::GetWindowRect() const {
    Rect r;
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        QWidget* w = impl_->window;
        if (w->isWindow()) {
            r = ToRect(w->frameGeometry());
        } else {
            const QPoint g = w->mapToGlobal(QPoint(0, 0));
            r = Rect{g.x(), g.y(), g.x() + w->width(), g.y() + w->height()};
        }
    });
    return r;
}

Rect Dialog::GetClientRect() const {
    Rect r;
    RunOnGuiThread([&] {
        if (impl_->Open()) r = Rect{0, 0, impl_->window->width(), impl_->window->height()};
    });
    return r;
}

void Dialog::MoveWindow(const Rect& rect, bool /*repaint*/) {
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        QWidget* w = impl_->window;
        if (!w->isWindow()) {
            w->setGeometry(ToQRect(rect));
            return;
        }
        // A top-level rectangle includes the frame.
        const QRect fg = w->frameGeometry(), g = w->geometry();
        const QSize client(rect.Width() - (fg.width() - g.width()), rect.Height() - (fg.height() - g.height()));
        w->move(rect.left, rect.top);
        if (w->minimumSize() == w->maximumSize()) w->setFixedSize(client);
        else w->resize(client);
    });
}

Rect Dialog::ScreenToClient(const Rect& screen) const {
    Rect r = screen;
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        const QPoint tl = impl_->window->mapFromGlobal(QPoint(screen.left, screen.top));
        r = Rect{tl.x(), tl.y(), tl.x() + screen.Width(), tl.y() + screen.Height()};
    });
    return r;
}

Rect Dialog::MapDialogRect(const Rect& units) const {
    double x = 0, y = 0;
    RunOnGuiThread([&] {
        if (impl_->Open()) {
            x = impl_->unitX;
            y = impl_->unitY;
        } else {
            const Units u = UnitsOf(tpl_->fontPoints, 1.0);
            x = u.x;
            y = u.y;
        }
    });
    return Rect{Scaled(units.left, x, 4), Scaled(units.top, y, 8), Scaled(units.right, x, 4), Scaled(units.bottom, y, 8)};
}

std::vector<int> Dialog::ChildOrder() const {
    std::vector<int> ids;
    for (const ControlTemplate& t : tpl_->controls) ids.push_back(t.id);
    return ids;
}

Rect Dialog::ChildWindowRect(int index) const {
    if (index < 0 || index >= static_cast<int>(tpl_->controls.size())) {
        ReportProgrammingError("ChildWindowRect: no child " + std::to_string(index));
        return Rect{};
    }
    Rect r;
    RunOnGuiThread([&] {
        if (!impl_->Open() || !impl_->ctl[index].w) return;
        QWidget* w = impl_->ctl[index].w;
        const QPoint g = w->mapToGlobal(QPoint(0, 0));
        r = Rect{g.x(), g.y(), g.x() + w->width(), g.y() + w->height()};
    });
    return r;
}

void Dialog::MoveChild(int index, const Rect& clientRect, bool /*repaint*/) {
    if (index < 0 || index >= static_cast<int>(tpl_->controls.size())) {
        ReportProgrammingError("MoveChild: no child " + std::to_string(index));
        return;
    }
    RunOnGuiThread([&] {
        if (impl_->Open() && impl_->ctl[index].w) detail::MoveControl(impl_->ctl[index], clientRect);
    });
}

void Dialog::SetTimer(int id, unsigned ms) {
    RunOnGuiThread([&] {
        if (!impl_->Open()) return;
        auto it = impl_->timers.find(id);
        if (it != impl_->timers.end()) {
            detail::StopTimer(it->second);
            impl_->timers.erase(it);
        }
        std::weak_ptr<int> wl = impl_->life;
        impl_->timers[id] = detail::StartTimer(ms, [this, wl, id] {
            if (!wl.expired()) OnTimer(id);
        });
    });
}

void Dialog::KillTimer(int id) {
    RunOnGuiThread([&] {
        auto it = impl_->timers.find(id);
        if (it == impl_->timers.end()) return;
        detail::StopTimer(it->second);
        impl_->timers.erase(it);
    });
}

void Dialog::AddMenuItem(int command, std::string_view text) {
    RunOnGuiThread([&] { impl_->menu.emplace_back(command, std::string(text)); });
}

void Dialog::OnClicked(int id, Handler h) { impl_->clicked[id] = std::move(h); }
void Dialog::OnSelChange(int id, Handler h) { impl_->selChange[id] = std::move(h); }
void Dialog::OnReleasedCapture(int id, Handler h) { impl_->released[id] = std::move(h); }
void Dialog::OnCustomDraw(int id, Handler h) { impl_->customDraw[id] = std::move(h); }
void Dialog::OnEditChange(int id, Handler h) { impl_->editChange[id] = std::move(h); }

namespace detail {

namespace {
// How many pixel rows a line of `text` inks in `font`: drawn and counted, as
// the metrics' glyph boxes round out by a row.
int InkedRows(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(text) + 4, 2 * fm.height(), QImage::Format_Grayscale8);
    img.fill(255);
    {
        QPainter p(&img);
        p.setFont(font);
        p.drawText(2, fm.height(), text);
    }
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        if (std::all_of(row, row + img.width(), [](uchar v) { return v == 255; })) continue;
        if (first < 0) first = y;
        last = y;
    }
    return first < 0 ? 0 : last - first + 1;
}
}  // namespace

// The pixel size the texts of a cell are drawn at: the largest whose glyphs,
// from the top of the tallest ideograph to the bottom of a descender or
// bracket, stay within the cell. The CJK face's line spacing is far taller
// than its glyphs; the cell is what the templates were laid out in.
int TextPixels(int cell) {
    static std::map<int, int> cache;
    int px = cell;
    RunOnGuiThread([&] {
        auto it = cache.find(cell);
        if (it == cache.end()) {
            const QString probe = QStringLiteral("(国圆啊复制gjpqy)");
            int p = std::max(1, cell);
            while (p > 1 && InkedRows(detail::TemplateFont(p), probe) > cell) --p;
            it = cache.emplace(cell, p).first;
        }
        px = it->second;
    });
    return px;
}

QWidget* ControlWidget(Dialog& dlg, int id) {
    ControlState* c = dlg.impl()->Find(id);
    return c ? c->w.data() : nullptr;
}

QWidget* DialogWidget(Dialog& dlg) { return dlg.impl()->window; }

void SetModalHook(std::function<void(Dialog&)> fn) { ModalHook() = std::move(fn); }

}  // namespace detail

}  // namespace platform
