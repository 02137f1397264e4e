// Worker threads that start suspended and park cooperatively, and the
// hand-over of calls to the GUI thread.
#include "platform/thread.h"

#include <atomic>
#include <cstdint>

#include "platform/message_box.h"
#include "platform/runtime_detail.h"

namespace platform {
namespace detail {

Runtime& Rt() {
    // Never destroyed: worker globals outlive every other static.
    static Runtime* rt = new Runtime;
    return *rt;
}

namespace {
thread_local WorkerThread::State* t_worker = nullptr;

// Waits under lk until pred holds. On the live GUI thread the handed-over
// calls keep running meanwhile, so a worker blocked in RunOnGuiThread can
// still reach the point the caller waits for.
template <class Pred>
void WaitServingGui(std::unique_lock<std::mutex>& lk, Pred pred) {
    Runtime& rt = Rt();
    const bool serve = IsGuiThread();
    while (!pred()) {
        if (serve && HasServableTask() && !rt.guiShutDown.load()) {
            lk.unlock();
            DrainGuiTasks();
            lk.lock();
            continue;
        }
        rt.guiCv.wait(lk);
    }
}
}  // namespace

WorkerThread::State* CurrentWorker() { return t_worker; }

bool HasServableTask() {
    Runtime& rt = Rt();
    if (rt.handOverHolds.load() == 0) return !rt.tasks.empty();
    for (const auto& task : rt.tasks)
        if (!task->fromWorker) return true;
    return false;
}

void DrainGuiTasks() {
    Runtime& rt = Rt();
    for (;;) {
        std::shared_ptr<GuiTask> task;
        {
            std::lock_guard lk(rt.mu);
            if (rt.guiShutDown.load()) return;
            // Under a hold the workers' calls keep their places; others run.
            const bool held = rt.handOverHolds.load() > 0;
            auto it = rt.tasks.begin();
            while (it != rt.tasks.end() && held && (*it)->fromWorker) ++it;
            if (it == rt.tasks.end()) return;
            task = std::move(*it);
            rt.tasks.erase(it);
        }
        std::exception_ptr error;
        try {
            (*task->fn)();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lk(rt.mu);
            task->error = error;
            task->done = true;
        }
        rt.workerCv.notify_all();
    }
}

}  // namespace detail

using detail::Rt;

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Create(std::function<void()> proc) {
    if (state_) {
        ReportProgrammingError("WorkerThread::Create called twice");
        return;
    }
    auto state = std::make_shared<State>();
    state_ = state;
    {
        std::lock_guard lk(Rt().mu);
        Rt().workers.insert(state.get());
    }
    state->thread = std::thread([state, proc = std::move(proc)] {
        detail::t_worker = state.get();
        // The procedure starts only after the first Resume.
        if (WorkerCheckpoint()) proc();
        {
            std::lock_guard lk(Rt().mu);
            state->ended = true;
            Rt().workers.erase(state.get());
        }
        Rt().guiCv.notify_all();
    });
}

bool WorkerThread::IsCreated() const { return state_ != nullptr; }

void WorkerThread::Resume() {
    if (!state_) return;
    {
        std::lock_guard lk(Rt().mu);
        state_->suspendRequested = false;
    }
    Rt().workerCv.notify_all();
}

void WorkerThread::Suspend() {
    if (!state_) return;
    std::unique_lock lk(Rt().mu);
    state_->suspendRequested = true;
    if (detail::t_worker == state_.get()) return;  // parks at its next checkpoint
    State* s = state_.get();
    detail::WaitServingGui(lk, [s] { return s->parked || s->inSleep || s->ended; });
}

bool WorkerThread::IsSuspended() const {
    if (!state_) return false;
    std::lock_guard lk(Rt().mu);
    return state_->suspendRequested;
}

void WorkerThread::Stop() {
    if (!state_) return;
    State* s = state_.get();
    {
        std::unique_lock lk(Rt().mu);
        s->stopRequested = true;
        Rt().workerCv.notify_all();
        if (detail::t_worker == s) return;  // a thread cannot join itself
        detail::WaitServingGui(lk, [s] { return s->ended; });
    }
    std::lock_guard jl(s->joinMu);
    if (s->thread.joinable()) s->thread.join();
}

bool WorkerCheckpoint() {
    WorkerThread::State* s = detail::t_worker;
    if (!s) return true;
    detail::Runtime& rt = Rt();
    std::unique_lock lk(rt.mu);
    if (s->suspendRequested && !s->stopRequested) {
        s->parked = true;
        rt.guiCv.notify_all();
        rt.workerCv.wait(lk, [s] { return !s->suspendRequested || s->stopRequested; });
        s->parked = false;
    }
    return !s->stopRequested;
}

bool IsGuiThread() {
    detail::Runtime& rt = Rt();
    return rt.guiUp.load() && rt.guiThread.load() == std::this_thread::get_id();
}

namespace {
std::atomic<std::uint64_t> g_handOvers{0};
}  // namespace

std::uint64_t HandOverCount() { return g_handOvers.load(); }

HandOverHold::HandOverHold() { Rt().handOverHolds.fetch_add(1); }

HandOverHold::~HandOverHold() {
    detail::Runtime& rt = Rt();
    if (rt.handOverHolds.fetch_sub(1) != 1) return;
    // What waited is served from the event loop, after the handler.
    std::lock_guard lk(rt.mu);
    if (!rt.tasks.empty()) detail::PostDrain();
}

void RunOnGuiThread(const std::function<void()>& fn) {
    detail::Runtime& rt = Rt();
    if (rt.guiShutDown.load()) return;
    // Nothing to hand over to before the GUI starts.
    if (!rt.guiUp.load() || IsGuiThread()) {
        fn();
        return;
    }
    g_handOvers.fetch_add(1);
    auto task = std::make_shared<detail::GuiTask>();
    task->fn = &fn;
    WorkerThread::State* worker = detail::CurrentWorker();
    task->fromWorker = worker != nullptr;
    std::unique_lock lk(rt.mu);
    if (rt.guiShutDown.load()) return;
    rt.tasks.push_back(task);
    detail::PostDrain();
    rt.guiCv.notify_all();  // a GUI thread waiting for a worker serves it
    if (worker != nullptr) worker->inHandOver = true;
    rt.workerCv.wait(lk, [&] { return task->done; });
    if (worker != nullptr) worker->inHandOver = false;
    if (task->error) std::rethrow_exception(task->error);
}

}  // namespace platform
