#include "link/serial_receive.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "protocol/string_control.h"

namespace {

constexpr std::uint32_t kClosedPortPauseMs = 20;
constexpr std::uint32_t kPassPauseMs = 5;
constexpr std::uint32_t kQuietStepMs = 20;
constexpr std::uint32_t kTransferQuietStepMs = 10;
constexpr std::uint32_t kSlowLineExtraMs = 20;
constexpr std::uint32_t kTimedSendPauseMs = 12;
constexpr std::uint32_t kLoadResendPauseMs = 200;

constexpr int kFallBackPass = 20;
// About two seconds of silence after the slow-line identify: nobody there.
constexpr int kNoAnswerPass = kFallBackPass + 400;
constexpr int kQueryTimeoutPasses = 20;

constexpr std::int32_t kSaveResendFrom = 251, kSaveResendTo = 599;
constexpr std::int32_t kLoadResendFrom = 301, kLoadResendTo = 999;
constexpr std::int32_t kTransferGiveUpAfter = 10000;
// The request back to the normal speed is sent again after this long without
// an answer, up to six sends in all, the first three at the job's speed.
constexpr std::int32_t kSpeedBackResendAfter = 300;
constexpr int kSpeedBackSends = 6;
constexpr int kSpeedBackSendsAtJobSpeed = 3;

// Characters that came since the last look at the input queue. The first look
// of a pass counts anything waiting, so bytes the parser left behind are
// parsed on the next pass.
class ArrivalTest {
public:
    bool Test(bool firstOfPass) {
        std::size_t in = 0, out = 0;
        if (!g_ComPort.QueueCounts(&in, &out)) in = 0;
        const bool arrived = firstOfPass ? in > 0 : in > last_;
        last_ = in;
        return arrived;
    }

private:
    std::size_t last_ = 0;
};

// Milliseconds since a tick stored in a watchdog clock, safe across the
// 32-bit wrap of the tick.
std::int32_t ElapsedSince(std::int64_t tick) {
    return static_cast<std::int32_t>(platform::GetTickCount() - static_cast<std::uint32_t>(tick));
}

bool InTransfer() {
    const int p = g_PendingCommand.load();
    return p == TRANSFER_SAVING || p == TRANSFER_LOADING;
}

void WaitForQuietLine(ArrivalTest& arrival) {
    do {
        if (g_ComLink.BaudRate() == 4800) platform::Sleep(kSlowLineExtraMs);
        platform::Sleep(InTransfer() ? kTransferQuietStepMs : kQuietStepMs);
    } while (arrival.Test(false));
}

void FallBackToSlowLine() {
    g_ComLink.SetBaudRate(4800);
    SendShared(g_CommandFrame, kCommandFrameSize, [] { FillIdentify(g_CommandFrame); });
}

// A watchdog clock value: positive and none of the "no watch" codes.
std::int64_t WatchClockNow() {
    std::int64_t t = platform::GetTickCount();
    while (t <= 0 || t == kNoSaveWatch || t == kNoLoadWatch) ++t;
    return t;
}

// A transfer that got no answer: the job ends, and its end asks the
// controller back to the normal speed.
void AbandonTransfer(LinkEvents& events) {
    g_PendingCommand = PENDING_IDLE;
    events.TransferAbandoned();
}

void WatchSave(LinkEvents& events) {
    const std::int64_t since = g_SaveRequestTime.load();
    if (since <= 0 || since == kNoSaveWatch) return;
    const std::int32_t elapsed = ElapsedSince(since);
    g_SaveElapsed = elapsed;
    if (elapsed >= kSaveResendFrom && elapsed <= kSaveResendTo) {
        // Only while the job still watches it: an ended job sends nothing.
        SendSharedIf(g_CommandFrame, kCommandFrameSize, [since] { return g_SaveRequestTime.load() == since; }, false);
    } else if (elapsed > kTransferGiveUpAfter) {
        // The job's traces go before the message is shown.
        g_SaveRequestTime = kNoSaveWatch;
        AbandonTransfer(events);
        platform::MessageBox(kSaveFailedText);
    }
}

// The record a load sends: a small-block load's 72-byte record, not a stale
// memory block.
struct LoadRecord {
    BYTE* bytes;
    int size, modelAt;
};
LoadRecord CurrentLoadRecord() {
    if (g_TransferRecordSize.load() == kSmallBlockSize) return {g_SmallBlockRecord, kSmallBlockSize, small_block::kModel};
    return {g_MemoryBlockRecord, kMemoryBlockSize, memory_block::kModel};
}

// A record held back (see g_LoadHeldSince) goes once no answer to the record
// before has come for the hold's time. True while one is held.
bool WatchHeldRecord() {
    const std::int64_t held = g_LoadHeldSince.load();
    if (held == 0) return false;
    if (ElapsedSince(held) < g_LoadHoldMs.load()) return true;
    const LoadRecord r = CurrentLoadRecord();
    SendSharedIf(r.bytes, r.size, [] {
        if (g_LoadHeldSince.load() == 0) return false;
        g_LoadHeldSince = 0;
        g_LoadResends = 0;
        g_LoadRequestTime = WatchClockNow();
        return true;
    });
    return true;
}

void WatchLoad(LinkEvents& events) {
    if (WatchHeldRecord()) return;
    const std::int64_t since = g_LoadRequestTime.load();
    if (since <= 0 || since == kNoLoadWatch) return;
    const std::int32_t elapsed = ElapsedSince(since);
    g_SaveElapsed = elapsed;
    if (elapsed >= kLoadResendFrom && elapsed <= kLoadResendTo) {
        const LoadRecord r = CurrentLoadRecord();
        const auto sent = SendSharedIf(
            r.bytes, r.size,
            [r, since] {
                if (g_LoadRequestTime.load() != since) return false;
                r.bytes[r.modelAt] = g_DeviceType.load();
                return true;
            },
            false);
        if (sent) ++g_LoadResends;
        platform::Sleep(kLoadResendPauseMs);
    } else if (elapsed > kTransferGiveUpAfter) {
        g_LoadRequestTime = kNoLoadWatch;
        AbandonTransfer(events);
        platform::MessageBox(kLoadFailedText);
    }
}

int NormalRateOf(BYTE code) { return code == LINK_SPEED_4800 ? 4800 : 9600; }

// A job's end waits for the controller's answer to the normal speed and asks
// again while none comes. On serial the controller is at the job's speed if
// the request was lost, or at the normal one already if only its answer
// was: the first sends go at the job's speed, the rest at the normal speed.
// When every send went unanswered, the end gives up.
void WatchSpeedBack(LinkEvents& events) {
    const std::int64_t since = g_SpeedBackTime.load();
    if (since <= 0 || ElapsedSince(since) < kSpeedBackResendAfter) return;
    const int sends = g_SpeedBackSends.load();
    if (sends >= kSpeedBackSends) {
        g_SpeedBackTime = 0;
        events.TransferAbandoned();
        return;
    }
    const BYTE code = g_SpeedBackCode.load();
    if (g_LinkKind == kLinkSerial) {
        const int jobRate = g_TransferLineRate.load();
        const int rate = sends < kSpeedBackSendsAtJobSpeed && jobRate > 0 ? jobRate : NormalRateOf(code);
        if (g_ComLink.BaudRate() != rate) g_ComLink.SetBaudRate(rate);
    }
    // Unless the wait ended meanwhile (an answer, a disconnect).
    SendSharedIf(g_ParameterRecord, kRecord20Size, [code, since, sends] {
        if (g_SpeedBackTime.load() != since) return false;
        g_SpeedBackSends = sends + 1;
        g_SpeedBackTime = WatchClockNow();
        FillSpeedRequest(g_ParameterRecord, code);
        return true;
    });
}

}  // namespace

void QueryWatch::Pass(LinkEvents& events, int frames, int passes, int queryFrames, int queryPasses) {
    // A connect restarts the counters: a later query may take the same
    // snapshot as the one that timed out before it.
    if (tripped_ && passes < trippedLoop_) tripped_ = false;
    if (frames != queryFrames) return;
    if (passes - queryPasses <= kQueryTimeoutPasses) return;
    if (tripped_ && queryPasses == trippedLoop_ && queryFrames == trippedFrame_) return;
    tripped_ = true;
    trippedLoop_ = queryPasses;
    trippedFrame_ = queryFrames;
    BYTE command;
    {
        std::lock_guard lock(FrameLock());
        command = g_CommandFrame[2];
    }
    if (command == CMD_READ_CODE_GROUP || command == CMD_READ_EFFECT_STEP) events.QueryTimedOut(command);
}

namespace {

// Fills the named bytes of g_CommandFrame (fill runs under the frame lock),
// seals and sends it, purges, and clears the pending code if it is still the one
// sent: a request queued meanwhile waits for the next pass. A pause that
// outlives its connection sends nothing.
void TimedSend(int pending, const PendingFill& fill) {
    const unsigned epoch = LinkEpoch();
    platform::Sleep(kTimedSendPauseMs);
    if (LinkEpoch() != epoch) return;
    SendShared(g_CommandFrame, kCommandFrameSize, [&fill] {
        if (fill) fill(g_CommandFrame);
        g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
    });
    g_PendingCommand.compare_exchange_strong(pending, PENDING_IDLE);
}

// The reads the features registered, in order of their codes: a request
// queued during one's pause goes out later in the same pass if its code
// comes later, else on the next pass.
void SendPendingRequest() {
    for (const PendingReadEntry& entry : PendingReads()) {
        const int pending = g_PendingCommand.load();
        if (pending < entry.first || pending > entry.last || !entry.read) continue;
        TimedSend(pending, entry.read(pending));
    }
}

}  // namespace

void WatchTransfers(LinkEvents& events) {
    WatchSave(events);
    WatchLoad(events);
    WatchSpeedBack(events);
}

void SerialReceiveThreadProc(LinkEvents& events) {
    ArrivalTest arrival;
    QueryWatch queryWatch;
    while (platform::WorkerCheckpoint()) {
        // No port yet (or a failed open): wait for the next connect instead
        // of ending, so that a later Resume finds the worker alive.
        if (!g_ComPort.IsOpen()) {
            platform::Sleep(kClosedPortPauseMs);
            continue;
        }
        // An open port whose device has gone (an adapter pulled) is let go,
        // so the tool does not look connected for ever.
        std::size_t in = 0, out = 0;
        if (!g_ComPort.QueueCounts(&in, &out) || g_ComPort.IsLost()) {
            g_PortOpen = 0;
            g_ComPort.Close();
            events.PortLost();
            continue;
        }

        if (arrival.Test(true)) {
            MarkReceiveStart();
            WaitForQuietLine(arrival);
            BYTE reply[kSerialReadMax];
            const int n = g_ComLink.Read(reply);
            // A parse ended by a disconnect is no frame of the new connection.
            if (RunParse([&] { events.ReplyArrived(reply, n); })) ++g_RxFrameCount;
        }

        platform::Sleep(kPassPauseMs);
        const int passes = ++g_RxLoopCount;

        if (g_RxFrameCount.load() == 0 && passes == kFallBackPass) FallBackToSlowLine();
        if (g_RxFrameCount.load() == 0 && passes == kNoAnswerPass) events.NoControllerAnswered();

        WatchTransfers(events);
        queryWatch.Pass(events, g_RxFrameCount.load(), g_RxLoopCount.load(), g_QueryFrameCount.load(),
                        g_QueryLoopCount.load());
        SendPendingRequest();
    }
}
