// A person at the keyboard and mouse, for tests: every action is a real input
// event on the real widget, so the input filter, PreTranslateMessage and the
// widgets' own handling all see it as they would see a person.
#include "platform/testing.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <thread>

#include "platform/controls_impl.h"
#include "platform/dialog_impl.h"
#include "platform/message_box.h"

namespace platform::testing {

namespace {

// Every public action below looks up its control here first: on a null result the error is already
// reported, so callers just return without acting.
QWidget* WidgetOf(Dialog& dlg, int id) {
    QWidget* w = detail::ControlWidget(dlg, id);
    if (!w) ReportProgrammingError("testing: control " + std::to_string(id) + " is not open");
    return w;
}

// Only MK_SHIFT and MK_CONTROL are carried over; any other bits in flags are ignored, so these
// helpers cannot send Alt through their flags.
Qt::KeyboardModifiers Modifiers(unsigned flags) {
    Qt::KeyboardModifiers m;
    if (flags & MK_SHIFT) m |= Qt::ShiftModifier;
    if (flags & MK_CONTROL) m |= Qt::ControlModifier;
    return m;
}

// Letters and digits map by offset, so 'C' becomes Key_A + 2 and '7' becomes Key_0 + 7. The listed
// codes map as written, and anything else becomes Key_unknown rather than an error.
Qt::Key QtKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return Qt::Key(Qt::Key_0 + (vk - '0'));
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2E: return Qt::Key_Delete;
    case 0x5D: return Qt::Key_Menu;
    case 0x79: return Qt::Key_F10;
    default: return Qt::Key_unknown;
    }
}

// Keys go to the focus widget, as the filter expects them.
QWidget* FocusFor(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    // The window's focus widget can differ from w, for instance when w hands its focus to a proxy
    // or does not take focus; the fallback to w covers a window with no focus widget at all.
    QWidget* f = w->window()->focusWidget();
    return f ? f : w;
}

// Rebuilds the option the slider paints itself with, so the style reports the handle exactly where
// it is drawn and the drag starts on the thumb rather than on the groove.
QRect HandleRect(QSlider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    // Horizontal handles flip when inverted appearance and right-to-left layout disagree; vertical
    // ones are upside down unless inverted, since their values grow upwards.
    opt.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() != (s->layoutDirection() == Qt::RightToLeft)
                                                         : !s->invertedAppearance();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    opt.pageStep = s->pageStep();
    opt.singleStep = s->singleStep();
    opt.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

}  // namespace

void Click(Dialog& dlg, int id) {
    // QTest clicks the widget's centre when no position is given, so the press and release both
    // land inside the control.
    if (QWidget* w = WidgetOf(dlg, id)) QTest::mouseClick(w, Qt::LeftButton);
}

void ChooseItem(Dialog& dlg, int id, int index) {
    auto* cb = qobject_cast<QComboBox*>(WidgetOf(dlg, id));
    if (!cb) return;
    // A bad index is reported instead of being clamped, so a test that picks a missing item fails
    // visibly.
    if (index < 0 || index >= cb->count()) {
        ReportProgrammingError("testing: combo " + std::to_string(id) + " has no item " + std::to_string(index));
        return;
    }
    // What the drop-down's view does when a person picks a row. Driving the
    // popup itself depends on the window system, so its steps are taken here
    // directly.
    cb->setFocus(Qt::MouseFocusReason);
    detail::ChooseComboItem(cb, index);
}

void TypeText(Dialog& dlg, int id, const std::string& text) {
    QWidget* w = WidgetOf(dlg, id);
    if (!w) return;
    QWidget* target = w;
    if (auto* cb = qobject_cast<QComboBox*>(w)) target = cb->lineEdit();
    if (!target) {
        ReportProgrammingError("testing: control " + std::to_string(id) + " takes no typing");
        return;
    }
    QWidget* f = FocusFor(target);
    // Selecting everything first makes the typed characters replace the old text rather than add
    // to it.
    if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
    // An editable combo box keeps the focus itself and hands keys to its edit.
    else if (auto* cb = qobject_cast<QComboBox*>(f); cb && cb->lineEdit()) cb->lineEdit()->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(f->parentWidget())) pe->selectAll();
    else if (auto* pe2 = qobject_cast<QPlainTextEdit*>(f)) pe2->selectAll();
    const QString q = QString::fromStdString(text);
    // With nothing to type, a Delete on the full selection empties the field.
    if (q.isEmpty()) {
        QTest::keyClick(f, Qt::Key_Delete);
        return;
    }
    for (QChar ch : q) {
        // A key event carrying the character: what an input method delivers.
        const ushort u = ch.unicode();
        // Upper and lower case share a key code, as on a keyboard; the event's text carries the
        // case, and any other character goes with Key_unknown and its text alone.
        const Qt::Key key = (u >= '0' && u <= '9') ? Qt::Key(Qt::Key_0 + (u - '0'))
                            : (u >= 'a' && u <= 'z') ? Qt::Key(Qt::Key_A + (u - 'a'))
                            : (u >= 'A' && u <= 'Z') ? Qt::Key(Qt::Key_A + (u - 'A'))
                                                     : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(f, &press);
        QApplication::sendEvent(f, &release);
    }
}

void DragSlider(Dialog& dlg, int id, int pos) {
    auto* s = qobject_cast<QSlider*>(WidgetOf(dlg, id));
    if (!s) return;
    const QPoint start = HandleRect(s).center();
    QTest::mousePress(s, Qt::LeftButton, {}, start);
    // Move the thumb in steps until it sits at pos (the style maps pixels to
    // values; a few extra steps absorb the rounding).
    const bool vertical = s->orientation() == Qt::Vertical;
    const int length = vertical ? s->height() : s->width();
    const int span = std::max(1, s->maximum() - s->minimum());
    QPoint at = start;
    // The cap of 4 moves per pixel of length keeps a value the thumb cannot reach from looping
    // forever.
    for (int i = 0; i < 4 * length && s->sliderPosition() != pos; ++i) {
        const bool increase = s->sliderPosition() < pos;
        // Visual direction of growth: right for a horizontal slider, down for
        // a vertical one with its minimum at the top.
        int dir = increase ? 1 : -1;
        if (vertical && !s->invertedAppearance()) dir = -dir;
        // Half the pixel distance, so the thumb closes in without overshooting: length 200, span
        // 100 and 50 values to go give 50*200/100/2 = 50 pixels, and once the remaining gap is
        // small the step falls to 1.
        const int step = std::max(1, std::abs(pos - s->sliderPosition()) * length / span / 2);
        if (vertical) at.ry() += dir * step;
        else at.rx() += dir * step;
        QTest::mouseMove(s, at);
    }
    // The release comes at the last point moved to, even if pos was not reached.
    QTest::mouseRelease(s, Qt::LeftButton, {}, at);
}

void ChooseTab(Dialog& dlg, int id, int index) {
    QTabBar* bar = detail::TabBarOf(WidgetOf(dlg, id));
    // A missing bar and an index out of range are reported with the same message.
    if (!bar || index < 0 || index >= bar->count()) {
        ReportProgrammingError("testing: no tab " + std::to_string(index) + " in control " + std::to_string(id));
        return;
    }
    // tabRect is in the bar's own coordinates, which is what QTest expects for the click position.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void PressKey(Dialog& dlg, int id, int vk) {
    // Id 0 means the dialog itself; any other id must name an open control.
    QWidget* w = id == 0 ? detail::DialogWidget(dlg) : WidgetOf(dlg, id);
    if (!w) return;
    QTest::keyClick(FocusFor(w), QtKey(vk));
}

void HoldKey(Dialog& dlg, int id, int vk, int repeats) {
    QWidget* w = id == 0 ? detail::DialogWidget(dlg) : WidgetOf(dlg, id);
    if (!w) return;
    QWidget* f = FocusFor(w);
    const Qt::Key key = QtKey(vk);
    // These events are sent directly, bypassing QTest, so that the auto-repeat flag can be set.
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(f, &e);
    };
    send(QEvent::KeyPress, false);
    // With repeats = 2 the focus widget gets press, release*, press*, release*, press*, release
    // (six events; * marks auto-repeats), so it sees repeats + 1 presses.
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

void MouseDown(Dialog& dlg, int id, unsigned flags) {
    if (QWidget* w = WidgetOf(dlg, id)) QTest::mousePress(w, Qt::LeftButton, Modifiers(flags));
}

void MouseUp(Dialog& dlg, int id) {
    if (QWidget* w = WidgetOf(dlg, id)) QTest::mouseRelease(w, Qt::LeftButton);
}

void MouseAt(Dialog& dlg, Point clientPt, unsigned flags, bool press) {
    QWidget* w = detail::DialogWidget(dlg);
    if (!w) return;
    // Through the window, so that the widget under the point gets it (the
    // dialog itself over a plain label).
    QWidget* top = w->window();
    QWindow* win = top->windowHandle();
    if (!win) {
        ReportProgrammingError("testing: MouseAt on a window that is not shown");
        return;
    }
    // Client coordinates become window coordinates, which is what a mouse event on the QWindow
    // takes.
    const QPoint p = w->mapTo(top, QPoint(clientPt.x, clientPt.y));
    QTest::mouseMove(win, p);
    if (press) {
        // A press is always followed by its release at the same point; a press that stays held
        // goes through MouseDown.
        QTest::mousePress(win, Qt::LeftButton, Modifiers(flags), p);
        QTest::mouseRelease(win, Qt::LeftButton, Modifiers(flags), p);
    }
}

namespace {
// A button of the mouse pressed or let go over the middle of a control,
// queued as the window system hands it in.
void QueueButton(Dialog& dlg, int id, Qt::MouseButton button, QEvent::Type type) {
    QWidget* w = WidgetOf(dlg, id);
    if (!w) return;
    QWindow* win = w->window()->windowHandle();
    if (!win) {
        ReportProgrammingError("testing: queued mouse input to a window that is not shown");
        return;
    }
    // The centre of the control in window coordinates; the global point is derived from it so both
    // describe the same spot.
    const QPointF local = w->mapTo(w->window(), w->rect().center());
    const QPointF global = win->mapToGlobal(local.toPoint());
    // A press reports its button as held and a release reports none, matching the button state the
    // window system hands in after each.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    // Asynchronous delivery only queues the event; it reaches the widget when the GUI thread next
    // processes window system events.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(win, local, global, held,
                                                                                          button, type);
}
}  // namespace

void QueueClick(Dialog& dlg, int id) {
    QueueButton(dlg, id, Qt::LeftButton, QEvent::MouseButtonPress);
    QueueButton(dlg, id, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void QueueMouseDown(Dialog& dlg, int id) { QueueButton(dlg, id, Qt::LeftButton, QEvent::MouseButtonPress); }
void QueueMouseUp(Dialog& dlg, int id) { QueueButton(dlg, id, Qt::LeftButton, QEvent::MouseButtonRelease); }

void QueueRightClick(Dialog& dlg, int id) {
    QueueButton(dlg, id, Qt::RightButton, QEvent::MouseButtonPress);
    QueueButton(dlg, id, Qt::RightButton, QEvent::MouseButtonRelease);
}

void QueueKey(Dialog& dlg, int vk, unsigned flags) {
    QWidget* w = detail::DialogWidget(dlg);
    QWindow* win = w ? w->window()->windowHandle() : nullptr;
    if (!win) {
        ReportProgrammingError("testing: QueueKey on a window that is not shown");
        return;
    }
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    // Tab with Shift becomes Backtab, the key Qt delivers for that combination.
    const Qt::Key key = (vk == 0x09 && (flags & MK_SHIFT)) ? Qt::Key_Backtab : QtKey(vk);
    QWindowSystemInterface::handleKeyEvent<Queued>(win, QEvent::KeyPress, key, Modifiers(flags));
    QWindowSystemInterface::handleKeyEvent<Queued>(win, QEvent::KeyRelease, key, Modifiers(flags));
}

bool QueuedInputTaken() { return QWindowSystemInterface::windowSystemEventsQueued() == 0; }

int FocusedControl(Dialog& dlg) {
    QWidget* w = detail::DialogWidget(dlg);
    QWidget* f = w ? w->window()->focusWidget() : nullptr;
    // The widget itself or the control it is part of (a drop-down's edit
    // field, a tab control's row).
    for (int up = 0; f && f != w && up < 2; f = f->parentWidget(), ++up)
        for (const ControlTemplate& t : dlg.Template().controls)
            if (t.id != kNoId && detail::ControlWidget(dlg, t.id) == f) return t.id;
    return 0;
}

void QueueAltKey(Dialog& dlg, int vk) {
    QWidget* w = detail::DialogWidget(dlg);
    QWindow* win = w ? w->window()->windowHandle() : nullptr;
    if (!win) {
        ReportProgrammingError("testing: QueueAltKey on a window that is not shown");
        return;
    }
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    // The text is the lower-case letter, e.g. 'S' gives "s", matching the text a key press sends
    // when Shift is not held.
    const QString text = QString(QChar(vk)).toLower();
    QWindowSystemInterface::handleKeyEvent<Queued>(win, QEvent::KeyPress, QtKey(vk), Qt::AltModifier, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(win, QEvent::KeyRelease, QtKey(vk), Qt::AltModifier, text);
}

void CloseBox(Dialog& dlg) {
    QWidget* w = detail::DialogWidget(dlg);
    if (!w) return;
    QCloseEvent e;
    // Sent synchronously to the top-level window, so the dialog's close handling has already run
    // when this returns.
    QApplication::sendEvent(w->window(), &e);
}

void ChooseMenuItem(Dialog& dlg, int command) {
    // Only commands present in the dialog's menu are accepted; the handler is called directly,
    // without opening any menu.
    for (const auto& [cmd, text] : dlg.impl()->menu) {
        if (cmd == command) {
            dlg.OnMenuCommand(command);
            return;
        }
    }
    ReportProgrammingError("testing: no menu command " + std::to_string(command));
}

namespace {
std::function<bool()>& GiveUpCheck() {
    // A function-local static, created on first use; it stays empty until SetGiveUpCheck, and
    // while empty no dialog is ended.
    static std::function<bool()> check;
    return check;
}
}  // namespace

void SetGiveUpCheck(std::function<bool()> check) { GiveUpCheck() = std::move(check); }

void WhenModal(std::function<void(Dialog&)> fn) {
    detail::SetModalHook([fn = std::move(fn)](Dialog& dlg) {
        fn(dlg);
        // Ends only a dialog that is still open and not already ending, so a fn that closed the
        // dialog itself does not get a second EndDialog.
        if (GiveUpCheck() && GiveUpCheck()() && dlg.impl()->Open() && !dlg.impl()->endRequested)
            dlg.EndDialog(Dialog::IDCANCEL_RESULT);
    });
}

bool EndRequested(Dialog& dlg) { return dlg.impl()->Open() && dlg.impl()->endRequested; }

bool WaitUntil(const std::function<bool()>& pred, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        // At the deadline pred is tested once more, so a condition met during the last round still
        // counts; with ms of 0 pred is tested just twice.
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        // Events are processed between checks so that queued input, handed-over calls and timers
        // can bring pred about.
        ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string AccessibleName(Dialog& dlg, int id) {
    QWidget* w = WidgetOf(dlg, id);
    return w ? w->accessibleName().toStdString() : std::string();
}

QAccessibleInterface* Accessible(Dialog& dlg, int id) {
    QWidget* w = WidgetOf(dlg, id);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

bool PressKeyInOpenList(int vk) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return false;
    // Keys go to the popup's focus widget, such as its list view, when it has one, otherwise to
    // the popup itself.
    QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(target, QtKey(vk));
    return true;
}

bool SaveScreenshot(Dialog& dlg, const std::string& path) {
    QWidget* w = detail::DialogWidget(dlg);
    if (!w) return false;
    QWidget* top = w->window();
    // Let pending layout and paint events settle first.
    QApplication::processEvents();
    // The format is always PNG, whatever the extension of path; the result is false when the file
    // cannot be written.
    return top->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::testing
