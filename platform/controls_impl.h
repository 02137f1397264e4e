// Private to platform/: building the Qt widget of each control kind.
#pragma once
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

#include "platform/dialog_impl.h"

namespace platform::detail {

constexpr int kComboFieldUnits = 13;  // visible height of a combo box's field, in dialog units

QFont TemplateFont(int pixelSize);
// The pixel size texts are drawn at in a font cell of `cell` pixels.
int TextPixels(int cell);
QWidget* CreateControl(Dialog::Impl* d, ControlState& c);
void MoveControl(ControlState& c, const Rect& clientRect);
// A one-line label, at least as tall as its font's line about its middle, so
// that the line's glyphs keep what they draw below the baseline.
void HoldTextLine(ControlState& c);
// A person's choice of item index: it becomes current, then the box reports
// the activation (the OnSelChange of its dialog).
void ChooseComboItem(QComboBox* cb, int index);
// Gives the control of this kind the accessible interface of accessible.cpp.
void MarkAccessible(QWidget* w, Kind kind);
// Gives a dialog's window its role: a top-level one is the application's
// frame or a dialog over it.
void MarkAccessibleWindow(QWidget* w, bool topLevel);
// For each control of a template, the position of the static that captions
// it (in front of it on its row, else above it), or -1.
std::vector<int> FindCaptions(std::span<const ControlTemplate> controls);
// Tells each control of a built dialog its caption.
void LinkCaptions(Dialog::Impl* d);
// Each radio group is one tab stop: its checked radio, else its first one
// that can take the focus.
void SetRadioTabStops(Dialog::Impl* d);
// An arrow key on radio id: the focus goes to the next (or previous) radio
// of its group that can take it, round the group, and chooses it. False
// when id is no radio.
bool MoveInRadioGroup(Dialog::Impl* d, int id, bool forward);

// A slider that tells its dialog about releases and repaints.
class DlgSlider : public QSlider {
public:
    using QSlider::QSlider;
    std::function<void()> onReleased;  // mouse released after a press on it, or a key that moved it
    std::function<void()> onPainted;
    bool showsInverted = false;  // the page shows minimum + maximum - position, filled from the bottom
    void NotifyReleased() {
        if (onReleased) onReleased();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool pressed_ = false;
    bool keyMoved_ = false;  // a key moved it since the last key was let go
};

// A static; with kNotify it reports clicks to its dialog, and a link
// (kLink) is activated by the keyboard and the reader through onActivated.
class DlgLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClicked;
    std::function<void()> onActivated;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// A drop-down list whose open list is no taller than its template's dropped
// height, in whole rows, and scrolls through the entries beyond them.
class DlgCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    int droppedPixels = 0;

    void showPopup() override;

private:
    int popupFrame_ = -1;  // what the open list adds round its rows, once seen
};

// The tab control: a tab row along the top; its pages are child dialogs
// placed by the owner anywhere in the whole control.
class TabHost : public QWidget {
public:
    explicit TabHost(QWidget* parent);
    QTabBar* bar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTabBar* bar_;
};

}  // namespace platform::detail
