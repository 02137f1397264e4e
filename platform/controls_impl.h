// Private to platform/: building the Qt widget of each control kind.
#pragma once
#include <QComboBox>
#include <QFont>
#include <QSlider>
#include <QTabBar>
#include <QWidget>

#include <functional>

#include "platform/dialog_impl.h"

namespace platform::detail {

QFont TemplateFont(int pixelSize);
QWidget* CreateControl(Dialog::Impl* d, ControlState& c);
void MoveControl(ControlState& c, const Rect& clientRect);
// A person's choice of item index: it becomes current, then the box reports
// the activation (the OnSelChange of its dialog).
void ChooseComboItem(QComboBox* cb, int index);
// Gives the control of this kind the accessible interface of accessible.cpp.
void MarkAccessible(QWidget* w, Kind kind);

// A slider that tells its dialog about releases and repaints.
class DlgSlider : public QSlider {
public:
    using QSlider::QSlider;
    std::function<void()> onReleased;  // mouse released after a press on it
    std::function<void()> onPainted;
    void NotifyReleased() {
        if (onReleased) onReleased();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool pressed_ = false;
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
