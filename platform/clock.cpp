// The millisecond tick, Sleep, and the virtual clock of the tests.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>

#include "platform/runtime_detail.h"
#include "platform/thread.h"

namespace platform {

using detail::Rt;
using detail::Runtime;
using Clock = std::chrono::steady_clock;

namespace {

// Where the virtual clock starts: well clear of zero and of the wrap, like a
// machine that has been up for a while.
constexpr std::uint64_t kVirtualStart = 1'000'000;

std::uint64_t RealMs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// Sleep of a worker: parked for the whole sleep; past the deadline it stays
// parked while suspension is requested. Ends at once when asked to stop.
void WorkerSleep(WorkerThread::State* s, std::uint32_t ms) {
    Runtime& rt = Rt();
    if (rt.virtualInstalled.load()) {
        bool autoMode;
        {
            std::lock_guard lk(rt.mu);
            autoMode = rt.autoAdvance;
            if (s->stopRequested) return;
        }
        if (autoMode) virtual_clock::Advance(ms);
    }
    std::unique_lock lk(rt.mu);
    if (s->stopRequested) return;
    s->inSleep = true;
    rt.guiCv.notify_all();
    if (rt.virtualInstalled.load() && !rt.autoAdvance) {
        const std::uint64_t deadline = rt.virtualNow.load() + ms;
        const std::uint64_t epoch = rt.virtualEpoch.load();
        const auto me = rt.sleepers.emplace(epoch, deadline);
        rt.workerCv.wait(lk, [&] {
            return s->stopRequested || rt.virtualEpoch.load() != epoch ||
                   (rt.virtualNow.load() >= deadline && !s->suspendRequested);
        });
        rt.sleepers.erase(me);
        // Its clock went: a suspension still holds the worker here.
        rt.workerCv.wait(lk, [&] { return s->stopRequested || !s->suspendRequested; });
    } else if (rt.virtualInstalled.load()) {
        // Auto mode: time has moved already; only a suspension holds us.
        rt.workerCv.wait(lk, [&] { return s->stopRequested || !s->suspendRequested; });
    } else {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        rt.workerCv.wait_until(lk, deadline, [&] { return s->stopRequested; });
        rt.workerCv.wait(lk, [&] { return s->stopRequested || !s->suspendRequested; });
    }
    s->inSleep = false;
}

// Sleep of any other thread that is not the GUI thread.
void PlainSleep(std::uint32_t ms) {
    Runtime& rt = Rt();
    if (rt.virtualInstalled.load()) {
        std::unique_lock lk(rt.mu);
        if (rt.autoAdvance) {
            lk.unlock();
            virtual_clock::Advance(ms);
            return;
        }
        const std::uint64_t deadline = rt.virtualNow.load() + ms;
        const std::uint64_t epoch = rt.virtualEpoch.load();
        const auto me = rt.sleepers.emplace(epoch, deadline);
        rt.workerCv.wait(lk, [&] { return rt.virtualEpoch.load() != epoch || rt.virtualNow.load() >= deadline; });
        rt.sleepers.erase(me);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void GuiSleep(std::uint32_t ms) {
    Runtime& rt = Rt();
    if (!rt.virtualInstalled.load()) {
        detail::GuiWaitMs(ms);
        return;
    }
    std::unique_lock lk(rt.mu);
    if (rt.autoAdvance) {
        lk.unlock();
        virtual_clock::Advance(ms);
        return;
    }
    const std::uint64_t deadline = rt.virtualNow.load() + ms;
    const std::uint64_t epoch = rt.virtualEpoch.load();
    const auto me = rt.sleepers.emplace(epoch, deadline);
    lk.unlock();
    detail::GuiWaitUntil([&] { return rt.virtualEpoch.load() != epoch || rt.virtualNow.load() >= deadline; });
    lk.lock();
    rt.sleepers.erase(me);
}

thread_local void (*t_afterSleep)() = nullptr;

}  // namespace

void SetAfterSleepCheck(void (*check)()) { t_afterSleep = check; }

std::uint32_t GetTickCount() {
    Runtime& rt = Rt();
    if (rt.virtualInstalled.load()) return static_cast<std::uint32_t>(rt.virtualNow.load());
    return static_cast<std::uint32_t>(RealMs());
}

void Sleep(std::uint32_t ms) {
    if (WorkerThread::State* s = detail::CurrentWorker()) {
        WorkerSleep(s, ms);
    } else if (IsGuiThread()) {
        GuiSleep(ms);
    } else {
        PlainSleep(ms);
    }
    if (t_afterSleep != nullptr) t_afterSleep();
}

namespace virtual_clock {

void Install(bool autoAdvance) {
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    if (!rt.virtualInstalled.load()) {
        rt.virtualNow.store(kVirtualStart);
        rt.virtualEpoch.fetch_add(1);
    }
    rt.autoAdvance = autoAdvance;
    rt.virtualInstalled.store(true);
}

void Uninstall() {
    Runtime& rt = Rt();
    {
        std::lock_guard lk(rt.mu);
        rt.virtualInstalled.store(false);
        rt.virtualEpoch.fetch_add(1);
        rt.autoAdvance = false;
        rt.virtualTimers.clear();
        detail::PostDrain();  // a GUI thread asleep on virtual time wakes
    }
    rt.workerCv.notify_all();
}

bool Installed() { return Rt().virtualInstalled.load(); }

std::uint32_t Now() { return static_cast<std::uint32_t>(Rt().virtualNow.load()); }

int Sleepers() {
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    // Only the threads still in their pause: one that Advance has woken
    // counts again once it reaches its next sleep.
    int n = 0;
    for (const auto& [epoch, deadline] : rt.sleepers)
        if (epoch == rt.virtualEpoch.load() && deadline > rt.virtualNow.load()) ++n;
    return n;
}

void Advance(std::uint32_t ms) {
    Runtime& rt = Rt();
    std::unique_lock lk(rt.mu);
    if (!rt.virtualInstalled.load()) return;
    const std::uint64_t target = rt.virtualNow.load() + ms;
    // Fire the timers that come due, earliest first, once per period passed;
    // sleepers see the time of each firing as it happens.
    for (;;) {
        auto next = rt.virtualTimers.end();
        for (auto it = rt.virtualTimers.begin(); it != rt.virtualTimers.end(); ++it) {
            if (it->second.due <= target && (next == rt.virtualTimers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == rt.virtualTimers.end()) break;
        rt.virtualNow.store(std::max(rt.virtualNow.load(), next->second.due));
        next->second.due += next->second.period;
        auto fn = next->second.fn;
        detail::PostDrain();
        lk.unlock();
        rt.workerCv.notify_all();
        RunOnGuiThread(*fn);
        lk.lock();
        if (!rt.virtualInstalled.load()) return;
    }
    rt.virtualNow.store(std::max(rt.virtualNow.load(), target));
    detail::PostDrain();
    lk.unlock();
    rt.workerCv.notify_all();
}

}  // namespace virtual_clock
}  // namespace platform
