// State shared by the receive workers, the parser and the pages: the pending
// request code and the receive counters.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "platform/types.h"

// Codes of the pending-request slot (private to link_state.cpp).
constexpr int PENDING_IDLE = 0;
constexpr int TRANSFER_SAVING = 30;
constexpr int TRANSFER_LOADING = 31;
constexpr int TRANSFER_LOAD_FINISHING = 50;
constexpr int DIMMING_WAIT_UPPER = 100;
constexpr int PENDING_NONE = 300;
constexpr int PENDING_READ_SCENE = 1000;  // + scene number 0..36
constexpr int PENDING_MH_READ = 3000;
constexpr int PENDING_SC_READ = 3001;
constexpr int PENDING_CHEER_BOO_READ = 3005;
constexpr int PENDING_CODE_TABLE_READ = 3006;

// The pending code as it is now.
int PendingCode();

// A page may leave a new code at any moment, also while a reply is being
// parsed: a reply clears or moves only the code it answers, in one atomic
// step, and a code left meanwhile stays for the worker.
// Moves the pending code to `to` if it is one of `from`; true if it did.
bool MovePending(std::initializer_list<int> from, int to);
// Clears the pending code if it is still `code`.
inline bool ClearPendingIf(int code) { return MovePending({code}, PENDING_IDLE); }
// The end of a reply that answers a request its page sent itself: the mark
// PENDING_NONE goes. The worker clears a read's code as it sends it, so a
// read code still pending is a request not yet sent, and it stays.
inline void ClearAnsweredPending() { ClearPendingIf(PENDING_NONE); }

// A configuration or programme job owns the line from its first speed
// request until the line is back at the normal speed. The transfer installs
// the test that tells which; without one no job runs.
enum class LineJob { None, Configuration, Programme };
void SetLineJobTest(LineJob (*test)());
LineJob JobOnLine();
bool JobOwnsLine();
// The codes a job holds the slot with; no page takes it from one.
bool IsJobPending(int code);
// A job's end clears the slot only while one of its own codes holds it.
inline bool ClearJobPending() {
    return MovePending({TRANSFER_SAVING, TRANSFER_LOADING, TRANSFER_LOAD_FINISHING}, PENDING_IDLE);
}
// A job takes the slot for its code from idle or a page's code (a page's
// answered mark or a read it left); false while another job holds it.
bool TakePendingForJob(int code);
// A new controller (a connect, a lost port, another listed controller):
// nothing asked of the one before is pending or awaited, and no copy runs.
void ResetPendingForNewController();
// A page action that would send a request: false, after telling the user,
// while a job owns the line; it then changes nothing.
bool LineFreeForPage();
// A page takes the slot for its code, from idle or from another page's code
// only; false, after telling the user, while a job owns the line or holds
// the slot.
bool TakePendingForPage(int code);
// While a job owns the line the link lets a GUI-thread send through only
// inside one of these: the job's own (its speed requests and frames), and
// what a reply's parse sends in answer to it. Any other is a page's send
// that slipped past its refusal, and a programming error.
class OwnSendScope {
public:
    OwnSendScope();
    ~OwnSendScope();
    OwnSendScope(const OwnSendScope&) = delete;
    OwnSendScope& operator=(const OwnSendScope&) = delete;
};
// Whether a send made now may go out (reported when it may not).
bool SendMayTakeLine();
inline constexpr const char* kJobRunningText = "正在传输数据，请等待当前任务结束！";
inline constexpr const char* kJobRunningTitle = "提示";

// Multi-frame copies driven by the parser; the moving-head copies use 3 and
// 4. A scene copy: 11 from its request until the source's record, 10 while
// the record written waits for its echo, 12 while the source's effects are
// read, 13 while the effects written wait for their echo.
constexpr int COPY_IDLE = 0;
constexpr int COPY_SCENE_EFFECTS = 10;
constexpr int COPY_SCENE_SOURCE = 11;
constexpr int COPY_SCENE_SOURCE_EFFECTS = 12;
constexpr int COPY_SCENE_EFFECTS_ECHO = 13;
// The copy code as it is now.
int CopyCode();
// A copy starts from idle only; false while another copy runs.
bool StartCopy(int code);
// A copy moves on only from the step it is at; false otherwise.
bool MoveCopy(int from, int to);
// A copy ends only while it is still at `code`.
inline bool EndCopy(int code) { return MoveCopy(code, COPY_IDLE); }
// Whatever copy runs ends (its editor closed, another controller).
void ResetCopy();
// Since the last connect, on whichever link is up: the passes of its
// receive worker, and the replies that worker handed to the parser.
extern std::atomic<int> g_RxLoopCount;
extern std::atomic<int> g_RxFrameCount;
// The two as they were when a page sent a query whose answer it waits for.
extern std::atomic<int> g_QueryLoopCount;
extern std::atomic<int> g_QueryFrameCount;
// A query snapshot no frame count can equal: nothing to time out.
constexpr int kNoQuery = -1;

// The connected controller's model code, and central-only mode.
extern std::atomic<platform::Byte> g_DeviceType;
extern std::atomic<int> g_CentralOnlyMode;

// Code group of the last code-group request, whoever sent it.
extern std::atomic<platform::Byte> g_CurrentCodeGroup;
