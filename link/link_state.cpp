/*
 * Keeps the pending-request slot and the copy state as private atomics that change only by
 * compare-and-exchange, so a page, a job and the receive worker each move only the code they
 * expect to find. A job owns the line when the installed test reports one, or when a job's code
 * holds the slot. Page actions and GUI-thread sends check this before they go out.
 */
#include "link/link_state.h"

#include "link/awaited_replies.h"
#include "link/link_test_hooks.h"

#include <algorithm>

#include "platform/message_box.h"
#include "platform/thread.h"


namespace {
// Reached only through the functions below, which say who takes them.
std::atomic<int> g_PendingCommand{PENDING_IDLE};
std::atomic<int> g_CopyState{COPY_IDLE};
}  // namespace

std::atomic<int> g_RxLoopCount{0};
std::atomic<int> g_RxFrameCount{0};
std::atomic<int> g_QueryLoopCount{0};
std::atomic<int> g_QueryFrameCount{kNoQuery};
std::atomic<platform::Byte> g_DeviceType{0};
std::atomic<int> g_CentralOnlyMode{0};
std::atomic<platform::Byte> g_CurrentCodeGroup{0};

// The loop retries while the loaded code is still one of from: compare_exchange_weak may fail
// spuriously, or reload p with a code another thread left meanwhile, which ends the loop when it
// is outside from. Example: from {300} with the slot at 1005 returns false and leaves 1005.
bool MovePending(std::initializer_list<int> from, int to) {
    int p = g_PendingCommand.load();
    while (std::find(from.begin(), from.end(), p) != from.end())
        if (g_PendingCommand.compare_exchange_weak(p, to)) return true;
    return false;
}

int PendingCode() { return g_PendingCommand.load(); }

// Takes the slot from any code but a job's. It checks no line test and tells no one.
bool TakePendingForJob(int code) {
    int p = g_PendingCommand.load();
    while (!IsJobPending(p))
        if (g_PendingCommand.compare_exchange_weak(p, code)) return true;
    return false;
}

void ResetPendingForNewController() {
    g_PendingCommand = PENDING_IDLE;
    ResetCopy();
    ForgetAwaitedReplies();
}

int CopyCode() { return g_CopyState.load(); }

bool StartCopy(int code) {
    int idle = COPY_IDLE;
    return g_CopyState.compare_exchange_strong(idle, code);
}

bool MoveCopy(int from, int to) { return g_CopyState.compare_exchange_strong(from, to); }

void ResetCopy() { g_CopyState = COPY_IDLE; }

namespace {
std::atomic<LineJob (*)()> g_lineJobTest{nullptr};

// The nesting depth of open OwnSendScopes on this thread; sends pass while any is open.
thread_local int t_ownSends = 0;

void TellLineBusy() { platform::MessageBox(kJobRunningText, kJobRunningTitle); }
}  // namespace

void SetLineJobTest(LineJob (*test)()) { g_lineJobTest = test; }

LineJob JobOnLine() {
    const auto test = g_lineJobTest.load();
    return test != nullptr ? test() : LineJob::None;
}

bool JobOwnsLine() { return JobOnLine() != LineJob::None || IsJobPending(g_PendingCommand.load()); }

bool IsJobPending(int code) {
    return code == TRANSFER_SAVING || code == TRANSFER_LOADING || code == TRANSFER_LOAD_FINISHING;
}

bool LineFreeForPage() {
    if (!JobOwnsLine()) return true;
    TellLineBusy();
    return false;
}

bool TakePendingForPage(int code) {
    if (!LineFreeForPage()) return false;
    int p = g_PendingCommand.load();
    while (!IsJobPending(p))
        if (g_PendingCommand.compare_exchange_weak(p, code)) return true;
    TellLineBusy();
    return false;
}

OwnSendScope::OwnSendScope() { ++t_ownSends; }
OwnSendScope::~OwnSendScope() { --t_ownSends; }

// Sends made off the GUI thread always pass.
bool SendMayTakeLine() {
    if (t_ownSends > 0 || !platform::IsGuiThread() || !JobOwnsLine()) return true;
    platform::ReportProgrammingError("a page sent a frame while a job owns the line");
    return false;
}

namespace link_test {
void SetPending(int code) { g_PendingCommand = code; }
void SetCopy(int code) { g_CopyState = code; }
}  // namespace link_test
