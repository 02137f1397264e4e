#include "link/net_workers.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/receive_pass.h"
#include "link/serial_receive.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
#include "link/link_state.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "res/build_settings.h"

std::string g_IdentificationTag = VANTOR_IDENTIFICATION_TAG;
const char* const g_MakerDeviceName = VANTOR_MAKER_DEVICE_NAME;
platform::Byte g_DiscoveredDevices[kDiscoveredRows][kDiscoveredRowSize] = {};

namespace {

// Both sockets are waited on with a bound, so an idle link costs nothing and
// a suspend request is seen within one wait.
constexpr int kReceiveWaitMs = 50;
// A closed socket returns at once; pause instead of spinning until the
// worker is suspended or the socket is made again.
constexpr std::uint32_t kClosedSocketPauseMs = 20;

constexpr std::size_t kDiscoveryReplyMax = 1024;
constexpr std::size_t kTagOffset = 24;
constexpr std::size_t kSecondFieldSearchFrom = 30;

// Zeroes the first '&' of text[from, n).
void CutAtSeparator(platform::Byte* text, std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i) {
        if (text[i] == '&') {
            text[i] = 0;
            return;
        }
    }
}

// The text at the tag offset up to its first zero byte, never past n.
bool CarriesIdentificationTag(const platform::Byte* text, std::size_t n) {
    if (n <= kTagOffset) return false;
    const auto* start = reinterpret_cast<const char*>(text + kTagOffset);
    const std::size_t len = strnlen(start, n - kTagOffset);
    return std::string(start, len) == g_IdentificationTag;
}

// The controllers of the discovery under way, row by row of the address
// list.
struct Discovery {
    std::mutex mu;
    std::uint32_t startedAt = 0;
    bool started = false;
    int rows = 0;
    std::uint32_t addrs[kDiscoveredRows] = {};
    bool greeted[kDiscoveredRows] = {};
    // The answer each row was listed or last renewed with.
    std::string answers[kDiscoveredRows];
};
Discovery g_Discovery;
std::atomic<std::uint64_t> g_discoveryHandled{0};
// The controller addressed when the identify last went to it; 0 before.
std::atomic<std::uint32_t> g_identifiedAddr{0};

int RowOfLocked(std::uint32_t addr) {
    for (int r = 0; r < g_Discovery.rows; ++r)
        if (g_Discovery.addrs[r] == addr) return r;
    return -1;
}

struct Placement {
    int row = -1;
    bool added = false;
    bool greet = false;  // the first answer of ours from this row
    bool renewed = false;  // a listed row's controller answers anew
};

// Where an answer goes: its listed row, a new row, or nowhere (outside the
// window, or the list full). While no controller is addressed (none of ours
// has answered and the user has chosen none), the first of ours to answer
// becomes the one addressed; after that only the user changes it.
// A listed row whose controller answers with another text than it was
// listed with (restarted as another model at the same address) is renewed at
// any time: its stored model goes and it is greeted again.
Placement Place(std::uint32_t addr, bool ours, const std::string& answer) {
    std::lock_guard lock(g_Discovery.mu);
    Placement p;
    if (!g_Discovery.started) return p;
    const int listed = RowOfLocked(addr);
    if (listed >= 0 && ours && g_Discovery.answers[listed] != answer) {
        g_Discovery.answers[listed] = answer;
        p.row = listed;
        p.greet = p.renewed = true;
        g_Discovery.greeted[listed] = true;
        return p;
    }
    if (platform::GetTickCount() - g_Discovery.startedAt >= kDiscoveryWindowMs) return p;
    p.row = listed;
    if (p.row < 0) {
        if (g_Discovery.rows == kDiscoveredRows) return p;
        p.row = g_Discovery.rows++;
        g_Discovery.addrs[p.row] = addr;
        g_Discovery.greeted[p.row] = false;
        g_Discovery.answers[p.row] = answer;
        p.added = true;
    }
    p.greet = ours && !g_Discovery.greeted[p.row];
    if (p.greet) g_Discovery.greeted[p.row] = true;
    // From the empty address only: a choice the user made meanwhile stays.
    // The expected value is the one loaded, padding and all, so the
    // exchange fails only when someone addressed a controller meanwhile.
    if (ours) {
        platform::SockAddr seen = g_DeviceAddr.load();
        while (seen.addr == platform::kAnyAddress &&
               !g_DeviceAddr.compare_exchange_weak(seen, platform::SockAddr{addr, kControllerPort})) {
        }
    }
    return p;
}

void HandleDiscoveryReply(LinkEvents& events, platform::Byte* text, std::size_t n, const platform::SockAddr& from) {
    // The second field is cut before the tag is read, as the text is laid out.
    CutAtSeparator(text, kSecondFieldSearchFrom, n);
    CutAtSeparator(text, 0, n);
    const bool ours = CarriesIdentificationTag(text, n);
    const Placement p = Place(from.addr, ours, std::string(reinterpret_cast<const char*>(text), n));
    if (p.row < 0) return;
    if (p.renewed) {
        std::lock_guard frames(FrameLock());
        std::memset(g_DiscoveredDevices[p.row], 0, kDiscoveredRowSize);
    }

    const std::string ip = from.IpText();
    // Addressed before it is listed, so the list selects its row.
    if (p.added) events.ControllerListed(p.row, ip);
    // Every controller of ours is greeted once: its answer names the model
    // of its row, whichever controller is addressed. An answer repeated
    // reuses the row and asks nothing more; an identify left unanswered is
    // asked again by the receive pass.
    // The send socket stays as it is: the parser and the window send on it
    // meanwhile, and a request sent while it was being made anew would be
    // lost.
    if (p.greet) SendIdentifyTo({from.addr, kControllerPort});
}

}  // namespace

void StartDiscovery() {
    {
        // The rows of an earlier connection name nothing of this one.
        std::lock_guard frames(FrameLock());
        std::memset(g_DiscoveredDevices, 0, sizeof g_DiscoveredDevices);
    }
    std::lock_guard lock(g_Discovery.mu);
    g_Discovery.started = true;
    g_Discovery.startedAt = platform::GetTickCount();
    g_Discovery.rows = 0;
    // Nothing is addressed until a controller of ours answers or is chosen.
    g_DeviceAddr = platform::SockAddr{platform::kAnyAddress, kControllerPort};
    g_identifiedAddr = 0;
}

void SendIdentifyTo(const platform::SockAddr& to) {
    g_SendSocket.SendTo(to, kIdentifyFrame, kCommandFrameSize);
    if (to.addr == g_DeviceAddr.load().addr) g_identifiedAddr = to.addr;
}

bool ChooseController(std::uint32_t addr) {
    std::lock_guard lock(g_Discovery.mu);
    const platform::SockAddr before = g_DeviceAddr.exchange(platform::SockAddr{addr, kControllerPort});
    return before.addr != addr;
}

int DiscoveredRowOf(std::uint32_t addr) {
    std::lock_guard lock(g_Discovery.mu);
    return RowOfLocked(addr);
}

bool TakeDatagramFrom(LinkEvents& events, const platform::SockAddr& from, const platform::Byte* datagram, int n) {
    if (from.addr == g_DeviceAddr.load().addr) return true;
    const bool identifyAnswer = n >= kCommandFrame10Size && datagram[0] == 0xFD &&
                                datagram[1] == kCommandFrame10Size && datagram[2] == CMD_IDENTIFY;
    if (!identifyAnswer) return false;
    const int row = DiscoveredRowOf(from.addr);
    if (row >= 0) events.ListedControllerIdentified(row, datagram[3]);
    return false;
}

std::uint64_t DiscoveryAnswersHandled() { return g_discoveryHandled.load(); }

void DiscoveryThreadProc(LinkEvents& events) {
    platform::Byte text[kDiscoveryReplyMax];
    while (platform::WorkerCheckpoint()) {
        std::memset(text, 0, sizeof text);
        platform::SockAddr from;
        const int n = g_DiscoverySocket.RecvFrom(text, sizeof text, &from, kReceiveWaitMs);
        if (n < 0) {
            platform::Sleep(kClosedSocketPauseMs);
            continue;
        }
        if (n == 0) continue;
        // g_LastDataSenderAddr is the data socket's alone: an answer here
        // must not change whose reply the parser is taking meanwhile.
        HandleDiscoveryReply(events, text, static_cast<std::size_t>(n), from);
        g_discoveryHandled.fetch_add(1);
    }
}

namespace {

// The data socket as the receive pass sees it: a datagram is read when the
// pass looks for arrivals and held until the pass reads it, so the pass
// never waits on the socket; it waits in its own pause, on the program's
// clock.
class UdpTransport : public LinkTransport {
public:
    explicit UdpTransport(LinkEvents& events) : events_(events) {}
    bool IsOpen() override { return g_DataSocket.IsOpen(); }
    long Waiting() override {
        if (held_ > 0) return held_;
        platform::SockAddr from;
        const int n = g_DataSocket.RecvFrom(datagram_, sizeof datagram_, &from, -1);
        if (n <= 0) return 0;
        g_LastDataSenderAddr = from;
        if (!TakeDatagramFrom(events_, from, datagram_, n)) return 0;
        held_ = n;
        return held_;
    }
    bool RepliesWhole() const override { return true; }
    int Read(platform::Byte* buffer, int max) override {
        if (held_ <= 0) return -1;
        const int n = held_ < max ? held_ : max;
        std::memcpy(buffer, datagram_, static_cast<std::size_t>(n));
        held_ = 0;
        return n;
    }
    void Drop() override {}
    bool Addressed() override {
        const std::uint32_t addr = g_DeviceAddr.load().addr;
        return addr != 0 && g_identifiedAddr.load() == addr;
    }
    int Speed() const override { return 0; }
    void SetSpeed(int) override {}

private:
    LinkEvents& events_;
    platform::Byte datagram_[kRxBufferSize];
    int held_ = 0;
};

}  // namespace

void NetReceiveThreadProc(LinkEvents& events) {
    // The counters were zeroed by the network connect before the worker
    // started.
    UdpTransport socket(events);
    RunReceivePass(socket, events);
}
