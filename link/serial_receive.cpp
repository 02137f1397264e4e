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

constexpr std::uint32_t kLoadResendPauseMs = 200;

constexpr std::int32_t kSaveResendFrom = 251, kSaveResendTo = 599;
constexpr std::int32_t kLoadResendFrom = 301, kLoadResendTo = 999;
constexpr std::int32_t kTransferGiveUpAfter = 10000;
// The request back to the normal speed is sent again after this long without
// an answer, up to six sends in all, the first three at the job's speed.
constexpr std::int32_t kSpeedBackResendAfter = 300;
constexpr int kSpeedBackSends = 6;
constexpr int kSpeedBackSendsAtJobSpeed = 3;
// The start's request to the transfer speed: the same pace and bound.
constexpr std::int32_t kSpeedStartResendAfter = 300;
constexpr int kSpeedStartSends = 6;

// Milliseconds since a tick stored in a watchdog clock, safe across the
// 32-bit wrap of the tick.
std::int32_t ElapsedSince(std::int64_t tick) {
    return static_cast<std::int32_t>(platform::GetTickCount() - static_cast<std::uint32_t>(tick));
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
    ClearJobPending();
    events.TransferAbandoned();
}

// A request unanswered past its re-send window is asked once more in each
// window of the same length after it, until the give-up: one copy lost
// with the first re-sends does not leave the job waiting for nothing.
class LateResends {
public:
    LateResends(std::int32_t from, std::int32_t period) : from_(from), period_(period) {}
    bool Due(std::int64_t since, std::int32_t elapsed) {
        if (since_ != since) {
            since_ = since;
            sent_ = 0;
        }
        const std::int32_t window = (elapsed - from_) / period_;
        if (window <= sent_) return false;
        sent_ = window;
        return true;
    }

private:
    const std::int32_t from_, period_;
    std::int64_t since_ = 0;
    std::int32_t sent_ = 0;
};
// Only the receive worker of the link in use watches.
LateResends g_lateSaveResends(kSaveResendFrom, kSaveResendTo + 1);
LateResends g_lateLoadResends(kLoadResendFrom, kLoadResendTo + 1);

void WatchSave(LinkEvents& events) {
    const std::int64_t since = g_SaveRequestTime.load();
    // Until the start's answer the start's own watch asks and gives up.
    if (since <= 0 || since == kNoSaveWatch || g_SpeedStartTime.load() != 0) return;
    const std::int32_t elapsed = ElapsedSince(since);
    g_SaveElapsed = elapsed;
    const bool inWindow = elapsed >= kSaveResendFrom && elapsed <= kSaveResendTo;
    if (elapsed <= kTransferGiveUpAfter && (inWindow || (elapsed > kSaveResendTo && g_lateSaveResends.Due(since, elapsed)))) {
        // Only while the job still watches it: an ended job sends nothing.
        const auto sent = SendSharedIf(
            g_CommandFrame, kCommandFrameSize, [since] { return g_SaveRequestTime.load() == since; }, false);
        if (sent) ++g_SaveResends;
    } else if (elapsed > kTransferGiveUpAfter) {
        // The job's traces go before the message is shown, in the job's
        // own words.
        const char* text = JobOnLine() == LineJob::Programme ? kProgrammeSaveFailedText : kSaveFailedText;
        g_SaveRequestTime = kNoSaveWatch;
        AbandonTransfer(events);
        platform::MessageBox(text);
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
    if (since <= 0 || since == kNoLoadWatch || g_SpeedStartTime.load() != 0) return;
    const std::int32_t elapsed = ElapsedSince(since);
    g_SaveElapsed = elapsed;
    const bool inWindow = elapsed >= kLoadResendFrom && elapsed <= kLoadResendTo;
    if (elapsed <= kTransferGiveUpAfter && (inWindow || (elapsed > kLoadResendTo && g_lateLoadResends.Due(since, elapsed)))) {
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
        const char* text = JobOnLine() == LineJob::Programme ? kProgrammeLoadFailedText : kLoadFailedText;
        g_LoadRequestTime = kNoLoadWatch;
        AbandonTransfer(events);
        platform::MessageBox(text);
    }
}

// A speed request sent once more by the watch whose clock is `clock`, unless
// the wait ended meanwhile (an answer, a disconnect).
void AskSpeedAgain(std::atomic<std::int64_t>& clock, std::atomic<int>& sendCount, std::int64_t since, int sends,
                   BYTE code) {
    SendSharedIf(g_ParameterRecord, kRecord20Size, [&clock, &sendCount, code, since, sends] {
        if (clock.load() != since) return false;
        sendCount = sends + 1;
        clock = WatchClockNow();
        FillSpeedRequest(g_ParameterRecord, code);
        return true;
    });
}

int NormalRateOf(BYTE code) { return code == LINK_SPEED_4800 ? 4800 : 9600; }

// A job's end waits for the controller's answer to the normal speed and asks
// again while none comes. On serial the controller is at the job's speed if
// the request was lost, or at the normal one already if only its answer
// was: the first sends go at the job's speed, the rest at the normal speed.
// When every send went unanswered, the end gives up.
void WatchSpeedBack(LinkTransport& line, LinkEvents& events) {
    const std::int64_t since = g_SpeedBackTime.load();
    if (since <= 0 || ElapsedSince(since) < kSpeedBackResendAfter) return;
    const int sends = g_SpeedBackSends.load();
    if (sends >= kSpeedBackSends) {
        g_SpeedBackTime = 0;
        events.TransferAbandoned();
        return;
    }
    const BYTE code = g_SpeedBackCode.load();
    const int jobRate = g_TransferLineRate.load();
    const int rate = sends < kSpeedBackSendsAtJobSpeed && jobRate > 0 ? jobRate : NormalRateOf(code);
    if (line.Speed() != rate) line.SetSpeed(rate);
    AskSpeedAgain(g_SpeedBackTime, g_SpeedBackSends, since, sends, code);
}

// A job's start asks the controller for the transfer speed again while no
// answer comes, up to six sends in all, 300 ms apart; a sum-damaged answer
// counts as none. On serial a lost request leaves the controller at the
// normal speed, a lost answer at the transfer speed already: the sends
// alternate between the two, from the normal one. When every send went
// unanswered the job fails, and its end brings the controller back.
void WatchSpeedStart(LinkTransport& line, LinkEvents& events) {
    const std::int64_t since = g_SpeedStartTime.load();
    if (since <= 0 || ElapsedSince(since) < kSpeedStartResendAfter) return;
    const int sends = g_SpeedStartSends.load();
    if (sends >= kSpeedStartSends) {
        {
            std::lock_guard lock(FrameLock());
            if (g_SpeedStartTime.load() != since) return;
            g_SpeedStartTime = 0;
        }
        const bool saving = g_SpeedStartSaving.load();
        // The job's watch goes with it: the word below is the only one.
        if (saving)
            g_SaveRequestTime = kNoSaveWatch;
        else
            g_LoadRequestTime = kNoLoadWatch;
        const bool programme = JobOnLine() == LineJob::Programme;
        line.SetSpeed(g_SpeedStartNormalRate.load());
        AbandonTransfer(events);
        platform::MessageBox(saving ? (programme ? kProgrammeSaveFailedText : kSaveFailedText)
                                    : (programme ? kProgrammeLoadFailedText : kLoadFailedText));
        return;
    }
    const BYTE code = g_SpeedStartCode.load();
    const int jobRate = g_TransferLineRate.load();
    const int rate = sends % 2 == 1 && jobRate > 0 ? jobRate : g_SpeedStartNormalRate.load();
    if (line.Speed() != rate) line.SetSpeed(rate);
    AskSpeedAgain(g_SpeedStartTime, g_SpeedStartSends, since, sends, code);
}

}  // namespace

void WatchTransfers(LinkTransport& line, LinkEvents& events) {
    WatchSpeedStart(line, events);
    WatchSave(events);
    WatchLoad(events);
    WatchSpeedBack(line, events);
}

namespace {

// The serial port as the receive pass sees it.
class SerialTransport : public LinkTransport {
public:
    bool IsOpen() override { return g_ComPort.IsOpen(); }
    // One look at the port while nothing arrives (an idle pass costs next
    // to nothing); the counts once something has.
    long Waiting() override {
        if (!g_ComPort.WaitReadable(0)) return g_ComPort.IsLost() ? -1 : 0;
        std::size_t in = 0, out = 0;
        if (!g_ComPort.QueueCounts(&in, &out) || g_ComPort.IsLost()) return -1;
        return static_cast<long>(in);
    }
    bool RepliesWhole() const override { return false; }
    int Read(platform::Byte* buffer, int) override { return g_ComLink.Read(buffer); }
    void Drop() override {
        g_PortOpen = 0;
        g_ComPort.Close();
    }
    bool Addressed() override { return true; }
    int Speed() const override { return g_ComLink.BaudRate(); }
    void SetSpeed(int rate) override { g_ComLink.SetBaudRate(rate); }
};

}  // namespace

void SerialReceiveThreadProc(LinkEvents& events) {
    SerialTransport port;
    RunReceivePass(port, events);
}
