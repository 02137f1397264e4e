// Shared state of the runtime (clock, workers, hand-over to the GUI thread).
// Internal to platform/; Qt-free like the other headers of this folder.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/thread.h"

namespace platform {

struct WorkerThread::State {
    std::thread thread;
    std::mutex joinMu;  // one joiner at a time
    // The rest is guarded by the runtime mutex.
    bool suspendRequested = true;  // created suspended
    bool stopRequested = false;
    bool parked = false;   // waiting at a checkpoint
    bool inSleep = false;  // inside Sleep: counts as parked
    bool inHandOver = false;  // waiting for a call handed to the GUI thread
    std::uint64_t virtualWake = 0;  // deadline of a sleep on the manual virtual clock
    bool ended = false;
};

namespace detail {

// A call handed over to the GUI thread; the caller waits for done.
struct GuiTask {
    const std::function<void()>* fn = nullptr;
    bool fromWorker = false;  // waits while a HandOverHold lives
    bool done = false;
    std::exception_ptr error;
};

struct VirtualTimer {
    std::uint64_t period = 0;
    std::uint64_t due = 0;
    std::shared_ptr<std::function<void()>> fn;
};

struct Runtime {
    std::mutex mu;
    std::condition_variable workerCv;  // parked and sleeping threads, task callers
    std::condition_variable guiCv;     // threads waiting for a worker to park or end
    std::deque<std::shared_ptr<GuiTask>> tasks;
    // Live HandOverHolds of the GUI thread: the workers' tasks wait while
    // any is.
    std::atomic<int> handOverHolds{0};

    std::atomic<std::thread::id> guiThread{};
    std::atomic<bool> guiUp{false};
    std::atomic<bool> guiShutDown{false};

    // Virtual clock.
    std::atomic<bool> virtualInstalled{false};
    bool autoAdvance = false;
    std::atomic<std::uint64_t> virtualNow{0};
    // Bumped by every Install and Uninstall: a sleep begun on one clock ends
    // when that clock goes, even if another is installed before it wakes.
    std::atomic<std::uint64_t> virtualEpoch{0};
    // The clock and deadline of each thread blocked in Sleep: one whose
    // deadline has passed is on its way out, no longer in its pause.
    std::multiset<std::pair<std::uint64_t, std::uint64_t>> sleepers;
    std::map<int, VirtualTimer> virtualTimers;  // by handle: start order breaks ties
    std::uint64_t guiWake = 0;  // deadline of the GUI thread's sleep on the manual virtual clock
    std::set<WorkerThread::State*> workers;  // created and not yet ended
};

// Lives for the whole process: workers are globals destroyed after main.
Runtime& Rt();

// The worker running on this thread, if any.
WorkerThread::State* CurrentWorker();

// Runs the handed-over calls waiting now (GUI thread only).
void DrainGuiTasks();
// Whether a waiting call may run now; under the runtime mutex.
bool HasServableTask();

// Qt side (gui_app.cpp). Both are no-ops when the GUI is not up. PostDrain
// must be called with the runtime mutex held so it cannot race the shutdown.
void PostDrain();
// GUI thread: runs events until done() holds, dropping the user's input to
// the windows already open. With a real deadline it waits for that many
// milliseconds; without one it waits for events (PostDrain wakes it).
void GuiWaitMs(std::uint32_t ms);
void GuiWaitUntil(const std::function<bool()>& done);

// Virtual timers go away with the virtual clock.
void ClearRealTimers();

}  // namespace detail
}  // namespace platform
