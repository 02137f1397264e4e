#include "link/receive_pass.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "link/com_link.h"
#include "link/device_commands.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "protocol/requests.h"
#include "protocol/string_control.h"

namespace {

constexpr std::uint32_t kClosedLinePauseMs = 20;
constexpr std::uint32_t kPassPauseMs = 5;
constexpr std::uint32_t kQuietStepMs = 20;
constexpr std::uint32_t kTransferQuietStepMs = 10;
constexpr std::uint32_t kSlowLineExtraMs = 20;
constexpr std::uint32_t kTimedSendPauseMs = 12;
// Quiet-line steps a frame's rest is waited for beyond its wire time.
constexpr std::uint32_t kRestOfFrameSteps = 5;

constexpr int kAskAgainPasses = 20;
// About two seconds of silence after the second identify: nobody there.
constexpr int kNoAnswerPasses = kAskAgainPasses + 400;
constexpr int kQueryTimeoutPasses = 20;
// On the network a page query is asked again this many times, once per
// answer window, before it times out.
constexpr int kQueryAsksAgain = 1;
// On the network, the silence after the identify asked again by which
// nobody answering is told.
constexpr std::uint32_t kNetSilenceAfterRepeatMs = 2000;

// The parameter read is asked again when this many passes (at least half
// a second) go by without the record, a few times, before it is given up.
constexpr int kParameterAskAgainPasses = 100;
constexpr int kParameterAsksAgain = 3;

constexpr int kNormalLineRate = 9600;
constexpr int kSlowLineRate = 4800;

// A controller that an earlier job's end never brought back answers at none
// of the normal speeds: once the slow line has had its chance, each transfer
// speed is tried in turn, before nobody answering is told.
constexpr int kTransferSpeedsFrom = kAskAgainPasses + 80;
constexpr int kTransferSpeedEvery = 40;
constexpr int kTransferRates[] = {115200, 38400, 56000, 19200, 14400};
constexpr int kTransferRateCount = static_cast<int>(sizeof kTransferRates / sizeof kTransferRates[0]);

// A controller that answers late (a busy USB adapter, up to a second) sent
// its answer while the line was already at another speed: the two normal
// speeds are tried once more, each with a long wait, and only then is
// nobody answering told.
constexpr int kLateTriesFrom = kTransferSpeedsFrom + kTransferRateCount * kTransferSpeedEvery;
constexpr int kLateTryPasses = 250;  // at least 1.25 s
constexpr int kLateRates[] = {kNormalLineRate, kSlowLineRate};
constexpr int kLateRateCount = static_cast<int>(sizeof kLateRates / sizeof kLateRates[0]);
constexpr int kNoAnswerOnSpeedLinePasses = kLateTriesFrom + kLateRateCount * kLateTryPasses;

// Characters that came since the last look at the input. The first look of
// a pass counts anything waiting, so bytes the parser left behind are parsed
// on the next pass.
class ArrivalTest {
public:
    bool Test(long waiting, bool firstOfPass) {
        const std::size_t in = waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
        const bool arrived = firstOfPass ? in > 0 : in > last_;
        last_ = in;
        return arrived;
    }

private:
    std::size_t last_ = 0;
};

// The page queries the watch asks again and times out: a code group's and
// an effect step's.
bool IsWatchedQuery(BYTE command) { return command == CMD_READ_CODE_GROUP || command == CMD_READ_EFFECT_STEP; }

bool InTransfer() {
    const int p = PendingCode();
    return p == TRANSFER_SAVING || p == TRANSFER_LOADING;
}

void WaitForQuietLine(LinkTransport& line, ArrivalTest& arrival) {
    do {
        if (line.Speed() == kSlowLineRate) platform::Sleep(kSlowLineExtraMs);
        platform::Sleep(InTransfer() ? kTransferQuietStepMs : kQuietStepMs);
    } while (arrival.Test(line.Waiting(), false));
}

// A whole frame of the controller: its start byte, its length within what
// came and its sum. Anything else (bytes of another speed, the rest of an
// earlier answer) is parsed as ever but does not show that a controller is
// there.
bool IsControllerFrame(const platform::Byte* bytes, int n) {
    if (n < kCommandFrameSize || bytes[0] != FRAME_START_DEVICE) return false;
    const int length = bytes[1];
    if (length < kCommandFrameSize || length > n) return false;
    platform::Byte frame[256];
    std::copy(bytes, bytes + length, frame);
    g_StringControl.Checksum(frame, length - 1);
    return frame[length - 1] == bytes[length - 1];
}

// The length a frame that starts what came says it has, where it is one of
// the controller's: an FD frame by its length byte, a memory block record by
// its head; 0 when that cannot be told.
int DeclaredLength(const platform::Byte* bytes, int n) {
    if (n >= 1 && bytes[0] == 0xAA) return IsMemoryBlockHead(bytes, n) ? kMemoryBlockSize : 0;
    if (n < 1 || bytes[0] != FRAME_START_DEVICE) return 0;
    // The first byte alone already says a frame has begun: its length byte is
    // still to come.
    if (n < 2) return kCommandFrameSize;
    switch (bytes[1]) {
    case 0x08: case 0x0A: case 0x14: case 0x30: case 0x40: case 0x48: case 0x5A: return bytes[1];
    default: return 0;
    }
}

// A frame whose first bytes came before a pause of the sender (a busy line
// or machine, longer than a quiet-line step) is read whole before it is
// parsed: the rest is waited for, quiet-line step by step, for at most
// twice its wire time and a few steps more.
int ReadRestOfFrame(LinkTransport& line, platform::Byte* reply, int n) {
    const int rate = line.Speed();
    if (rate <= 0) return n;
    std::uint32_t waited = 0;
    for (int want = DeclaredLength(reply, n); n >= 0 && n < want && n <= kRxBufferSize - kSerialReadMax;
         want = std::max(want, DeclaredLength(reply, n))) {
        const std::uint32_t bound =
            kRestOfFrameSteps * kTransferQuietStepMs + static_cast<std::uint32_t>(2 * (want - n) * 10000 / rate);
        if (waited >= bound) break;
        platform::Sleep(kTransferQuietStepMs);
        waited += kTransferQuietStepMs;
        if (line.Waiting() <= 0) continue;
        const int more = line.Read(reply + n, kRxBufferSize - n);
        if (more > 0) n += more;
    }
    return n;
}

// The length of a whole block-transfer frame at the start of what came,
// with more bytes after it; 0 for anything else. A read that holds several
// such answers gives each its turn: the answer to a copy of a request
// already answered must not hide the next answer behind it.
int LeadingTransferFrame(const platform::Byte* bytes, int n) {
    if (n > kMemoryBlockSize && IsMemoryBlockHead(bytes, n)) return kMemoryBlockSize;
    if (n < kCommandFrameSize || bytes[0] != FRAME_START_DEVICE) return 0;
    const BYTE c = bytes[2];
    const bool transfer = c == CMD_READ_BLOCK_COUNT || c == CMD_BLOCK_WRITE_ACK || c == CMD_READ_SMALL_BLOCK ||
                          c == CMD_WRITE_SMALL_BLOCK || c == CMD_READ_SMALL_BLOCK_COUNT || c == CMD_WRITE_PARAMETERS;
    const int length = bytes[1];
    if (!transfer || length >= n || !IsControllerFrame(bytes, length)) return 0;
    return length;
}

// A connect nobody answered yet: the identify once more, at `rate` where the
// line has a speed.
void AskAgain(LinkTransport& line, int rate) {
    if (line.Speed() != 0) line.SetSpeed(rate);
    SendShared(g_CommandFrame, kCommandFrameSize, [] { FillIdentify(g_CommandFrame); });
}

// The speed to try on this pass of an unanswered connect after the slow
// line's turn, 0 for none: the transfer speeds, then the normal speeds again.
int ScanRateToTry(const LinkTransport& line, int sinceAddressed) {
    if (line.Speed() == 0) return 0;
    const int step = sinceAddressed - kTransferSpeedsFrom;
    if (step >= 0 && step % kTransferSpeedEvery == 0 && step / kTransferSpeedEvery < kTransferRateCount)
        return kTransferRates[step / kTransferSpeedEvery];
    const int late = sinceAddressed - kLateTriesFrom;
    if (late >= 0 && late % kLateTryPasses == 0 && late / kLateTryPasses < kLateRateCount)
        return kLateRates[late / kLateTryPasses];
    return 0;
}

// Passes after the identify went out by which nobody answering is told: a
// line with a speed has had every speed's turn by then.
int NoAnswerPasses(const LinkTransport& line) {
    return line.Speed() != 0 ? kNoAnswerOnSpeedLinePasses : kNoAnswerPasses;
}

// Fills the named bytes of g_CommandFrame (fill runs under the frame lock),
// seals and sends it, purges, and clears the pending code if it is still the
// one sent: a request queued meanwhile waits for the next pass. A pause that
// outlives its connection sends nothing.
void TimedSend(int pending, const PendingFill& fill) {
    const unsigned epoch = LinkEpoch();
    platform::Sleep(kTimedSendPauseMs);
    if (LinkEpoch() != epoch) return;
    SendShared(g_CommandFrame, kCommandFrameSize, [&fill] {
        if (fill) fill(g_CommandFrame);
        g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
    });
    ClearPendingIf(pending);
}

// The reads the features registered, in order of their codes: a request
// queued during one's pause goes out later in the same pass if its code
// comes later, else on the next pass.
void SendPendingRequest() {
    if (!MayHavePendingRead(PendingCode())) return;
    // A read left while the controller restarts waits for the restart's end.
    if (RestartTimeLeftMs() > 0) return;
    for (const PendingReadEntry& entry : PendingReads()) {
        const int pending = PendingCode();
        if (pending < entry.first || pending > entry.last || !entry.read) continue;
        TimedSend(pending, entry.read(pending));
    }
}

// The parameter read to watch: its model byte and the link epoch of its
// connection; each arming counts one up.
std::atomic<unsigned> g_parameterArms{0};
std::atomic<platform::Byte> g_parameterModel{0};
std::atomic<unsigned> g_parameterEpoch{0};
std::atomic<std::uint32_t> g_parameterArmedAt{0};
// The tick the last page query's snapshot was taken at; each snapshot
// counts one up.
std::atomic<std::uint32_t> g_queryTick{0};
std::atomic<unsigned> g_queryArms{0};
// The link epoch whose reads were given up on, and whether any were.
std::atomic<bool> g_readsGivenUp{false};
std::atomic<unsigned> g_readsGivenUpEpoch{0};

void GiveUpConnectReads(unsigned epoch) {
    g_readsGivenUpEpoch = epoch;
    g_readsGivenUp = true;
}

}  // namespace

void WatchParameterRead(platform::Byte model) {
    g_readsGivenUp = false;
    g_parameterModel = model;
    g_parameterEpoch = LinkEpoch();
    g_parameterArmedAt = platform::GetTickCount();
    g_parameterArms.fetch_add(1);
}

bool ConnectReadsGivenUp() {
    return g_readsGivenUp.load() && g_readsGivenUpEpoch.load() == LinkEpoch() && !g_ParameterRecordArrived.load();
}

void ParameterReadWatch::Pass(LinkEvents& events, bool timed) {
    const unsigned arms = g_parameterArms.load();
    if (arms != arms_) {
        arms_ = arms;
        watching_ = true;
        passes_ = 0;
        askedAt_ = g_parameterArmedAt.load();
        asked_ = 0;
    }
    if (!watching_) return;
    const unsigned epoch = g_parameterEpoch.load();
    if (g_ParameterRecordArrived.load() || epoch != LinkEpoch()) {
        watching_ = false;
        return;
    }
    if (timed) {
        const std::uint32_t now = platform::GetTickCount();
        if (now - askedAt_ < kNetAnswerWindowMs) return;
        askedAt_ = now;
    } else {
        if (++passes_ < kParameterAskAgainPasses) return;
        passes_ = 0;
    }
    if (asked_ < kParameterAsksAgain) {
        ++asked_;
        const platform::Byte model = g_parameterModel.load();
        SendShared(g_CommandFrame, kCommandFrameSize, [model] { FillParameterRead(g_CommandFrame, model); });
        return;
    }
    watching_ = false;
    GiveUpConnectReads(epoch);
    events.ParametersNotRead();
}

void MarkPageQuery() {
    // The query goes once a restart is over: its watch counts from then.
    WaitOutRestart();
    g_queryTick = platform::GetTickCount();
    g_QueryFrameCount = g_RxFrameCount.load();
    g_QueryLoopCount = g_RxLoopCount.load();
    g_queryArms.fetch_add(1);
}

void QueryWatch::Pass(LinkEvents& events, int frames, int passes, int queryFrames, int queryPasses, bool timed) {
    const unsigned arms = g_queryArms.load();
    if (arms != arms_) {
        arms_ = arms;
        askedAt_ = g_queryTick.load();
        asked_ = 0;
    }
    // A connect restarts the counters: a later query may take the same
    // snapshot as the one that timed out before it.
    if (tripped_ && passes < trippedLoop_) tripped_ = false;
    if (frames != queryFrames) return;
    if (passes - queryPasses <= kQueryTimeoutPasses) return;
    const std::uint32_t now = platform::GetTickCount();
    if (timed && now - askedAt_ < kNetAnswerWindowMs) return;
    if (tripped_ && queryPasses == trippedLoop_ && queryFrames == trippedFrame_) return;
    // A datagram lost or a controller slow to answer: the request the
    // buffer still holds, the query's own, goes once more and its window
    // starts again. A job that took the line since is not cut into.
    if (timed && asked_ < kQueryAsksAgain && !JobOwnsLine()) {
        ++asked_;
        askedAt_ = now;
        if (SendSharedIf(g_CommandFrame, kCommandFrameSize, [] { return IsWatchedQuery(g_CommandFrame[2]); }))
            return;
    }
    tripped_ = true;
    trippedLoop_ = queryPasses;
    trippedFrame_ = queryFrames;
    BYTE command;
    {
        std::lock_guard lock(FrameLock());
        command = g_CommandFrame[2];
    }
    if (IsWatchedQuery(command)) events.QueryTimedOut(command);
}

void RunReceivePass(LinkTransport& line, LinkEvents& events) {
    ArrivalTest arrival;
    QueryWatch queryWatch;
    ParameterReadWatch parameterWatch;
    // Of this connection: the replies that were no controller's frame, the
    // pass before the identify went to a controller (-1 before), and whether
    // nobody answering has been told.
    int strays = 0;
    int addressedAfter = -1;
    bool told = false;
    int lastPasses = 0;
    // On the network: the tick the identify went to the controller
    // addressed, and whether it was asked again.
    std::uint32_t addressedAt = 0;
    bool askedAgain = false;
    unsigned epoch = LinkEpoch();
    platform::Byte reply[kRxBufferSize];
    while (platform::WorkerCheckpoint()) {
        // No line yet (or a failed open): wait for the next connect instead
        // of ending, so that a later Resume finds the worker alive.
        if (!line.IsOpen()) {
            platform::Sleep(kClosedLinePauseMs);
            continue;
        }
        // A connect starts a new epoch or, on the network, restarts the
        // counters.
        if (LinkEpoch() != epoch || g_RxLoopCount.load() < addressedAfter) {
            epoch = LinkEpoch();
            strays = 0;
            addressedAfter = -1;
            told = false;
            askedAgain = false;
        }
        // A line whose device has gone is let go, so the tool does not look
        // connected for ever.
        const long waiting = line.Waiting();
        if (waiting < 0) {
            line.Drop();
            events.PortLost();
            continue;
        }

        if (arrival.Test(waiting, true)) {
            if (!line.RepliesWhole()) {
                MarkReceiveStart();
                WaitForQuietLine(line, arrival);
            }
            int n = line.Read(reply, kRxBufferSize);
            if (!line.RepliesWhole()) n = ReadRestOfFrame(line, reply, n);
            for (int at = 0; n >= 0;) {
                const int whole = LeadingTransferFrame(reply + at, n - at);
                const int piece = whole > 0 ? whole : n - at;
                // A parse ended by a disconnect is no frame of the new
                // connection.
                if (!RunParse([&] { events.ReplyArrived(reply + at, piece); })) break;
                ++g_RxFrameCount;
                if (!IsControllerFrame(reply + at, piece)) ++strays;
                at += piece;
                if (at >= n) break;
                // The rest was read before anything these parses sent:
                // answers to those sends may be arriving, and stay.
                ContinueReceive();
            }
        }

        platform::Sleep(kPassPauseMs);
        const int passes = ++g_RxLoopCount;
        // Another controller chosen restarts the counters: it is asked and
        // told about as after a connect.
        if (passes <= lastPasses) {
            strays = 0;
            addressedAfter = -1;
            told = false;
            askedAgain = false;
        }
        lastPasses = passes;
        const int frames = g_RxFrameCount.load();

        const bool unanswered = frames == strays;
        const bool timed = line.Speed() == 0;
        const std::uint32_t now = platform::GetTickCount();
        if (unanswered && addressedAfter < 0 && line.Addressed()) {
            addressedAfter = passes - 1;
            addressedAt = now;
        }
        if (unanswered && addressedAfter >= 0 && timed) {
            // Once the identify's answer window has gone by.
            if (!askedAgain && now - addressedAt >= kNetAnswerWindowMs) {
                askedAgain = true;
                AskAgain(line, 0);
            }
        } else if (unanswered && addressedAfter >= 0) {
            if (passes == addressedAfter + kAskAgainPasses) AskAgain(line, kSlowLineRate);
            if (const int rate = ScanRateToTry(line, passes - addressedAfter)) AskAgain(line, rate);
        }
        const bool silent = addressedAfter >= 0 && timed
                                ? now - addressedAt >= kNetAnswerWindowMs + kNetSilenceAfterRepeatMs
                                : passes >= (addressedAfter >= 0 ? addressedAfter : 0) + NoAnswerPasses(line);
        if (unanswered && !told && silent) {
            told = true;
            GiveUpConnectReads(epoch);
            events.NoControllerAnswered();
        }

        events.JobPass();
        queryWatch.Pass(events, frames, passes, g_QueryFrameCount.load(), g_QueryLoopCount.load(), line.Speed() == 0);
        parameterWatch.Pass(events, line.Speed() == 0);
        SendPendingRequest();
    }
}
