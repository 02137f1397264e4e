// Worker threads as the design expects them: created suspended, resumed and
// suspended by their owner, and a rule for control calls made off the GUI
// thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A worker runs its procedure once; the procedure loops on
// WorkerCheckpoint(), which parks the thread while it is suspended and
// returns false when the thread is to end (program exit).
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();  // asks the procedure to end and joins it
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread suspended: the procedure runs up to its first
    // checkpoint only after Resume. Creating twice is a programming error.
    void Create(std::function<void()> proc);
    bool IsCreated() const;

    void Resume();
    // Returns once the worker is parked at a checkpoint (or a Sleep) or has
    // ended. Called on the GUI thread it keeps running control calls that
    // the worker hands over meanwhile, so it cannot deadlock against them.
    // Called by the worker itself it only marks the request; the worker
    // parks at its next checkpoint.
    void Suspend();
    bool IsSuspended() const;  // suspension requested and not resumed

    // Asks the procedure to end and waits for it (used at exit and in tests).
    void Stop();

    struct State;
private:
    std::shared_ptr<State> state_;
};

// Suspension point for the calling worker; see WorkerThread. Returns true on
// a thread that is not a WorkerThread.
bool WorkerCheckpoint();

// True on the thread that runs the windows.
bool IsGuiThread();

// Runs fn on the GUI thread: at once when called there, otherwise handed
// over and waited for. Once the GUI has shut down, calls from other threads
// are dropped (they return without running fn).
void RunOnGuiThread(const std::function<void()>& fn);

// Made on the GUI thread around a pause of a handler: while one lives, the
// GUI thread's sleeps serve no hand-over of a WorkerThread, so no worker's
// call to the windows runs inside that handler; the calls wait and run once
// the last hold ends. Hold only around a sleep, never around a wait for a
// worker.
class HandOverHold {
public:
    HandOverHold();
    ~HandOverHold();
    HandOverHold(const HandOverHold&) = delete;
    HandOverHold& operator=(const HandOverHold&) = delete;
};

// How many calls have been handed over to the GUI thread so far (each
// control call made off it is one); for measurements and tests.
std::uint64_t HandOverCount();

}  // namespace platform
