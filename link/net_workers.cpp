#include "link/net_workers.h"

#include <cstring>
#include <mutex>

#include "link/com_link.h"
#include "link/receive_pass.h"
#include "link/serial_receive.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
#include "link/link_state.h"
#include "protocol/frames.h"
#include "res/build_settings.h"

std::string g_IdentificationTag = VANTOR_IDENTIFICATION_TAG;
const char* const g_MakerDeviceName = VANTOR_MAKER_DEVICE_NAME;
namespace {
std::mutex g_DiscoverySenderLock;
std::string g_DiscoverySenderIp;  // guarded by g_DiscoverySenderLock
}  // namespace

std::string DiscoverySenderIp() {
    std::lock_guard lock(g_DiscoverySenderLock);
    return g_DiscoverySenderIp;
}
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

void HandleDiscoveryReply(LinkEvents& events, platform::Byte* text, std::size_t n, const platform::SockAddr& from) {
    const std::string ip = from.IpText();
    const int row = g_RxFrameCount.load();
    // Listed and selected before the greeting goes out: its answer is stored
    // for the selected row.
    events.ControllerListed(row, ip);

    CutAtSeparator(text, kSecondFieldSearchFrom, n);
    {
        std::lock_guard lock(g_DiscoverySenderLock);
        g_DiscoverySenderIp = ip;
    }
    CutAtSeparator(text, 0, n);

    const platform::SockAddr controller{from.addr, kControllerPort};
    if (CarriesIdentificationTag(text, n)) {
        g_DeviceAddr = controller;
        g_SendSocket.SendTo(controller, kIdentifyFrame, kCommandFrameSize);
    }
    // The last controller that answered is the one addressed.
    g_DeviceAddr = controller;

    g_SendSocket.Close();
    g_SendSocket.Open();
    g_RxFrameCount.fetch_add(1);
}

}  // namespace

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
        g_DiscoverySenderAddr = from;
        HandleDiscoveryReply(events, text, static_cast<std::size_t>(n), from);
    }
}

namespace {

// The data socket as the receive pass sees it: a datagram is read when the
// pass looks for arrivals and held until the pass reads it, so the pass
// never waits on the socket; it waits in its own pause, on the program's
// clock.
class UdpTransport : public LinkTransport {
public:
    bool IsOpen() override { return g_DataSocket.IsOpen(); }
    long Waiting() override {
        if (held_ > 0) return held_;
        platform::SockAddr from;
        const int n = g_DataSocket.RecvFrom(datagram_, sizeof datagram_, &from, -1);
        if (n <= 0) return 0;
        g_DiscoverySenderAddr = from;
        if (!TakesDatagramFrom(from)) return 0;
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
    bool Addressed() override { return g_DeviceAddr.load().addr != 0; }
    int Speed() const override { return 0; }
    void SetSpeed(int) override {}
    std::atomic<int>& Passes() override { return g_NetPassCount; }
    std::atomic<int>& Frames() override { return g_RxLoopCount; }

private:
    platform::Byte datagram_[kRxBufferSize];
    int held_ = 0;
};

}  // namespace

// Only the controller addressed may drive the parser; anything else on the
// segment is dropped.
bool TakesDatagramFrom(const platform::SockAddr& from) { return from.addr == g_DeviceAddr.load().addr; }

void NetReceiveThreadProc(LinkEvents& events) {
    // The counters were zeroed by the network connect before either worker
    // started; zeroing them again here could renumber a row the discovery
    // worker has already listed.
    UdpTransport socket;
    RunReceivePass(socket, events);
}
