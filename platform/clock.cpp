// The millisecond tick, Sleep, and the virtual clock of the tests.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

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

// Auto mode: a sleep moves the virtual time on by its length at once.
// Returns whether it did; lk is held again on return.
bool AdvancedAtOnce(std::unique_lock<std::mutex>& lk, std::uint32_t ms) {
    Runtime& rt = Rt();
    if (!rt.virtualInstalled.load() || !rt.autoAdvance) return false;
    lk.unlock();
    virtual_clock::Advance(ms);
    lk.lock();
    return true;
}

// Manual mode: the caller is listed among the sleepers, its wake time in
// *wake, until the clock reaches its deadline or goes; block(due) does the
// waiting (lk held), due() telling when it may end.
template <class Block>
void SleepOnVirtualClock(std::uint32_t ms, std::uint64_t* wake, Block block) {
    Runtime& rt = Rt();
    const std::uint64_t deadline = rt.virtualNow.load() + ms;
    const std::uint64_t epoch = rt.virtualEpoch.load();
    const auto me = rt.sleepers.emplace(epoch, deadline);
    *wake = deadline;
    block([&rt, epoch, deadline] { return rt.virtualEpoch.load() != epoch || rt.virtualNow.load() >= deadline; });
    *wake = 0;
    rt.sleepers.erase(me);
}

// Sleep of a worker: parked for the whole sleep; past the deadline it stays
// parked while suspension is requested. Ends at once when asked to stop.
void WorkerSleep(WorkerThread::State* s, std::uint32_t ms) {
    Runtime& rt = Rt();
    std::unique_lock lk(rt.mu);
    if (s->stopRequested) return;
    const bool advanced = AdvancedAtOnce(lk, ms);
    if (s->stopRequested) return;
    s->inSleep = true;
    rt.guiCv.notify_all();
    if (advanced) {
        // Time has moved already.
    } else if (rt.virtualInstalled.load()) {
        SleepOnVirtualClock(ms, &s->virtualWake, [&](const auto& due) {
            rt.workerCv.wait(lk, [&] { return s->stopRequested || (due() && !s->suspendRequested); });
        });
    } else {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        rt.workerCv.wait_until(lk, deadline, [&] { return s->stopRequested; });
    }
    // Past its deadline, or with its clock gone, a suspension still holds
    // the worker here.
    rt.workerCv.wait(lk, [&] { return s->stopRequested || !s->suspendRequested; });
    s->inSleep = false;
}

// Sleep of any other thread that is not the GUI thread.
void PlainSleep(std::uint32_t ms) {
    Runtime& rt = Rt();
    if (!rt.virtualInstalled.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    std::unique_lock lk(rt.mu);
    if (AdvancedAtOnce(lk, ms) || !rt.virtualInstalled.load()) return;
    std::uint64_t wake = 0;
    SleepOnVirtualClock(ms, &wake, [&](const auto& due) { rt.workerCv.wait(lk, due); });
}

void GuiSleep(std::uint32_t ms) {
    Runtime& rt = Rt();
    if (!rt.virtualInstalled.load()) {
        detail::GuiWaitMs(ms);
        return;
    }
    std::unique_lock lk(rt.mu);
    if (AdvancedAtOnce(lk, ms) || !rt.virtualInstalled.load()) return;
    SleepOnVirtualClock(ms, &rt.guiWake, [&](const auto& due) {
        lk.unlock();
        detail::GuiWaitUntil(due);
        lk.lock();
    });
}

// A new epoch makes every sleep on the clock before it due: no worker's wake
// stays ahead of the new clock (Quiet). rt.mu held.
void ForgetWorkerWakes(Runtime& rt) {
    for (WorkerThread::State* s : rt.workers) s->virtualWake = 0;
}

}  // namespace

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
}

namespace virtual_clock {

void Install(bool autoAdvance) {
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    if (!rt.virtualInstalled.load()) {
        rt.virtualNow.store(kVirtualStart);
        rt.virtualEpoch.fetch_add(1);
        ForgetWorkerWakes(rt);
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
        ForgetWorkerWakes(rt);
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

bool Quiet(std::uint32_t* guiWake) {
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    const std::uint64_t now = rt.virtualNow.load();
    if (guiWake != nullptr) *guiWake = rt.guiWake > now ? static_cast<std::uint32_t>(rt.guiWake) : 0;
    if (!rt.virtualInstalled.load() || rt.autoAdvance) return false;
    // A call waiting for the GUI thread runs unless a hold keeps it waiting.
    if (!rt.tasks.empty() && rt.handOverHolds.load() == 0) return false;
    for (const WorkerThread::State* s : rt.workers) {
        if (s->ended) continue;
        // Held by a suspension for as long as it lasts: one resumed (or
        // asked to stop) runs as soon as it wakes.
        const bool held = s->suspendRequested && !s->stopRequested;
        if (s->parked && held) continue;
        // Asleep with its wake ahead, or held in or past its sleep (its wake
        // passed, or of a clock since gone) until it is resumed.
        if (s->inSleep && (s->virtualWake > now || held)) continue;
        // Waiting for its call to the windows while the GUI thread sleeps on
        // this clock (inside that call), or while a hold, which ends with
        // such a sleep, keeps the call waiting; a call not yet taken
        // otherwise is one of the tasks looked at above.
        if (s->inHandOver && (rt.handOverHolds.load() > 0 || rt.guiWake > now)) continue;
        return false;
    }
    return true;
}

bool NextWake(std::uint32_t* at) {
    Runtime& rt = Rt();
    std::lock_guard lk(rt.mu);
    const std::uint64_t now = rt.virtualNow.load();
    std::uint64_t best = UINT64_MAX;
    for (const auto& [epoch, deadline] : rt.sleepers)
        if (epoch == rt.virtualEpoch.load() && deadline > now) best = std::min(best, deadline);
    for (const auto& [handle, timer] : rt.virtualTimers)
        if (timer.due > now) best = std::min(best, timer.due);
    if (best == UINT64_MAX) return false;
    *at = static_cast<std::uint32_t>(best);
    return true;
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
