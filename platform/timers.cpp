// Periodic GUI-thread timers: QTimers on wall time, or entries of the
// virtual clock while one is installed.
#include "platform/timers.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/runtime_detail.h"
#include "platform/thread.h"

namespace platform::detail {

QObject* GuiDispatcher();  // gui_app.cpp

namespace {
// Handles come from the pre-increment, so the first is 1 and every handle is positive. One counter
// serves both virtual and real timers, so a handle never names both kinds.
std::atomic<int> g_nextHandle{0};

// GUI thread only.
struct RealTimer {
    QTimer* timer = nullptr;
    // Depth of the timer's own callback on the stack. StopTimer called from inside it must not
    // delete the QTimer that is running the lambda.
    int firing = 0;  // inside its own callback: delete later, not now
};
std::map<int, RealTimer>& RealTimers() {
    static auto* timers = new std::map<int, RealTimer>;
    return *timers;
}
}  // namespace

int StartTimer(unsigned periodMs, std::function<void()> onGui) {
    const int handle = ++g_nextHandle;
    // A zero period would make a virtual Advance fire forever.
    const unsigned period = std::max(periodMs, 1u);
    Runtime& rt = Rt();
    {
        std::lock_guard lk(rt.mu);
        // While the virtual clock is installed, the timer is only an entry due one period ahead.
        // For example, virtualNow 1000 and period 250 give due 1250. The GUI thread is never
        // touched.
        if (rt.virtualInstalled.load()) {
            VirtualTimer& t = rt.virtualTimers[handle];
            t.period = period;
            t.due = rt.virtualNow.load() + period;
            t.fn = std::make_shared<std::function<void()>>(std::move(onGui));
            return handle;
        }
    }
    // Capturing by reference holds because RunOnGuiThread runs the lambda at once or waits for it.
    // Once the GUI has shut down, the call is dropped and the returned handle names no timer.
    RunOnGuiThread([&] {
        QObject* parent = GuiDispatcher();
        if (!parent) return;
        auto* timer = new QTimer(parent);
        timer->setInterval(static_cast<int>(std::min<unsigned>(period, INT32_MAX)));
        QObject::connect(timer, &QTimer::timeout, timer, [handle, fn = std::move(onGui)] {
            auto it = RealTimers().find(handle);
            if (it == RealTimers().end()) return;
            ++it->second.firing;
            fn();
            // The entry is looked up again because fn may have called StopTimer, which erases it
            // and makes the earlier iterator invalid.
            it = RealTimers().find(handle);
            if (it != RealTimers().end()) --it->second.firing;
        });
        RealTimers()[handle].timer = timer;
        timer->start();
    });
    return handle;
}

void StopTimer(int handle) {
    Runtime& rt = Rt();
    {
        std::lock_guard lk(rt.mu);
        // A handle found among the virtual timers is done. Any other handle goes to the real
        // timers on the GUI thread.
        if (rt.virtualTimers.erase(handle)) return;
    }
    RunOnGuiThread([handle] {
        auto it = RealTimers().find(handle);
        if (it == RealTimers().end()) return;
        QTimer* timer = it->second.timer;
        const bool firing = it->second.firing > 0;
        RealTimers().erase(it);
        timer->stop();
        if (firing)
            timer->deleteLater();
        else
            delete timer;
    });
}

// Only the entries go, not the QTimers. A timer still firing finds no entry and returns without
// calling its function.
void ClearRealTimers() { RealTimers().clear(); }

}  // namespace platform::detail
