// Private to platform/: the Qt side of Dialog, shared by the dialog code and
// the test driver.
#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dialog.h"

class QComboBox;
class QTabBar;
class QSlider;

namespace platform {

struct ControlState {
    const ControlTemplate* t = nullptr;
    QPointer<QWidget> w;
    std::string text;  // last text set, as given (mnemonic '&' kept)
    int image = 0;
    int radioGroup = -1;      // radio buttons: index into Impl::radioGroups
    bool handCursor = false;  // SetHandCursor: a hand while the mouse is over it
    int hoverColor = -1;      // SetHoverColor: 0xRRGGBB, -1 none
};

struct Dialog::Impl {
    Dialog* self = nullptr;
    const DialogTemplate* tpl = nullptr;
    QPointer<QWidget> window;
    QPointer<QWidget> focusBeforeDisable;  // EnableWindow(false) to EnableWindow(true)
    // A modal dialog's first tab stop, disabled when it opened: it takes the
    // focus once enabled, unless a person has pressed a key or the mouse in
    // the dialog meanwhile.
    QPointer<QWidget> firstStopWaiting;
    Dialog* parent = nullptr;           // enclosing dialog of a page
    std::vector<ControlState> ctl;      // template order; empty while closed
    // id -> template position, built on first use: page objects are globals
    // and may be constructed before their templates (other translation units).
    std::map<int, std::size_t> index;
    std::once_flag indexOnce;
    const std::map<int, std::size_t>& Index();
    std::map<int, Handler> clicked, selChange, released, customDraw, editChange;
    std::map<int, int> timers;          // timer id -> platform timer handle
    std::vector<std::pair<int, std::string>> menu;
    std::vector<std::vector<std::size_t>> radioGroups;  // positions in ctl
    std::shared_ptr<int> life;          // reset when the window goes; signal lambdas hold a weak copy
    class QEventLoop* loop = nullptr;
    bool endRequested = false;
    int result = 0;
    double scale = 1.0;                 // below 1 where the window would not fit its screen
    int textPx = 10;                    // pixel size the texts are drawn at
    double unitX = 6, unitY = 12;       // base units in pixels: a quarter and an eighth of a dialog unit
    int lineHeight = 15;                // line height of the texts, pixels

    bool Open() const { return window != nullptr && life != nullptr; }
    ControlState* Find(int id);         // null when closed or unknown
    void Build(QWidget* parentWidget, bool topLevel);
    void Teardown();
    void Fire(const std::map<int, Handler>& map, int id);
    void ApplyCtlColor(ControlState& c);
    int PxX(int du) const;              // horizontal dialog units to pixels
    int PxY(int du) const;              // vertical dialog units to pixels
    void Clicked(int id);               // a push button's click: its handler, or OK / Cancel
    Dialog* TopLevel();
};

namespace detail {
// The widget of control id of an open dialog (null when closed).
QWidget* ControlWidget(Dialog& dlg, int id);
QWidget* DialogWidget(Dialog& dlg);
QTabBar* TabBarOf(QWidget* tabControl);
// Runs fn inside the next modal loop, after its OnInitDialog.
void SetModalHook(std::function<void(Dialog&)> fn);
}  // namespace detail

}  // namespace platform
