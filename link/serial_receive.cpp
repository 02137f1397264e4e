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
// A controller that does not answer the request back to the normal speed is
// taken to be there already.
constexpr std::int32_t kSpeedBackGiveUpAfter = 1000;

// Milliseconds since a tick stored in a watchdog clock, safe across the
// 32-bit wrap of the tick.
std::int32_t ElapsedSince(std::int64_t tick) {
    return static_cast<std::int32_t>(platform::GetTickCount() - static_cast<std::uint32_t>(tick));
}

// The end of a transfer that got no answer: the controller is back at its
// normal speed by now, so the port follows it.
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
        SendShared(g_CommandFrame, kCommandFrameSize, [] {}, false);
    } else if (elapsed > kTransferGiveUpAfter) {
        // The job's traces go before the message is shown.
        g_SaveRequestTime = kNoSaveWatch;
        AbandonTransfer(events);
        platform::MessageBox(kSaveFailedText);
    }
}

void WatchLoad(LinkEvents& events) {
    const std::int64_t since = g_LoadRequestTime.load();
    if (since <= 0 || since == kNoLoadWatch) return;
    const std::int32_t elapsed = ElapsedSince(since);
    g_SaveElapsed = elapsed;
    if (elapsed >= kLoadResendFrom && elapsed <= kLoadResendTo) {
        // The record of the protocol in use: a small-block load re-sends its
        // 72-byte record, not a stale memory block.
        const bool small = g_TransferRecordSize.load() == kSmallBlockSize;
        BYTE* record = small ? g_SmallBlockRecord : g_MemoryBlockRecord;
        const int modelAt = small ? small_block::kModel : memory_block::kModel;
        SendShared(
            record, small ? kSmallBlockSize : kMemoryBlockSize,
            [record, modelAt] { record[modelAt] = g_DeviceType.load(); }, false);
        ++g_LoadResends;
        platform::Sleep(kLoadResendPauseMs);
    } else if (elapsed > kTransferGiveUpAfter) {
        g_LoadRequestTime = kNoLoadWatch;
        AbandonTransfer(events);
        platform::MessageBox(kLoadFailedText);
    }
}

void WatchSpeedBack(LinkEvents& events) {
    const std::int64_t since = g_SpeedBackTime.load();
    if (since <= 0 || ElapsedSince(since) <= kSpeedBackGiveUpAfter) return;
    g_SpeedBackTime = 0;
    events.TransferAbandoned();
}

}  // namespace

void WatchTransfers(LinkEvents& events) {
    WatchSave(events);
    WatchLoad(events);
    WatchSpeedBack(events);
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
    std::atomic<int>& Passes() override { return g_RxLoopCount; }
    std::atomic<int>& Frames() override { return g_RxFrameCount; }
};

}  // namespace

void SerialReceiveThreadProc(LinkEvents& events) {
    SerialTransport port;
    RunReceivePass(port, events);
}
