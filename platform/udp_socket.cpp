#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <mutex>

namespace platform {

namespace {

std::atomic<bool> g_startupFails{false};

sockaddr_in ToSockaddr(std::uint32_t addr, std::uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(addr);
    return sa;
}

}  // namespace

std::uint32_t SockAddr::ParseIp(const std::string& text) {
    // Only the four-part dotted form: "1.2.3" or "0x7f.1" are typing
    // mistakes in an address box, not addresses.
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return kBroadcastAddress;
    return ntohl(a.s_addr);
}

std::string SockAddr::IpText() const {
    in_addr a{};
    a.s_addr = htonl(addr);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

UdpSocket::~UdpSocket() { Close(); }

namespace {
bool Fail(int err, std::string* reason) {
    if (reason) *reason = std::strerror(err);
    return false;
}
}  // namespace

bool UdpSocket::Open(std::string* reason) {
    std::lock_guard life(life_);
    CloseLocked();
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(errno, reason);
    std::unique_lock lock(use_);
    fd_.store(fd);
    return true;
}

bool UdpSocket::Bind(std::uint16_t port, std::uint32_t addr, std::string* reason) {
    std::shared_lock lock(use_);
    int fd = fd_.load();
    if (fd < 0) return Fail(EBADF, reason);
    sockaddr_in sa = ToSockaddr(addr, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return Fail(errno, reason);
    return true;
}

bool UdpSocket::EnableBroadcast() {
    std::shared_lock lock(use_);
    int fd = fd_.load();
    if (fd < 0) return false;
    int on = 1;
    return ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

void UdpSocket::Close() {
    std::lock_guard life(life_);
    CloseLocked();
}

void UdpSocket::CloseLocked() {
    int fd = fd_.exchange(-1);
    if (fd < 0) return;
    // Wakes a RecvFrom parked in poll() (the socket reports a hang-up), so
    // the exclusive lock below is granted at once rather than after its wait.
    ::shutdown(fd, SHUT_RDWR);
    std::unique_lock lock(use_);
    ::close(fd);
}

bool UdpSocket::IsOpen() const { return fd_.load() >= 0; }

namespace {
std::atomic<std::uint64_t> g_broadcastsSent{0};
}  // namespace

std::uint64_t UdpSocket::BroadcastsSent() { return g_broadcastsSent.load(); }

int UdpSocket::SendTo(const SockAddr& to, const std::uint8_t* data, std::size_t len) {
    std::shared_lock lock(use_);
    int fd = fd_.load();
    if (fd < 0 || (data == nullptr && len != 0)) return 0;
    sockaddr_in sa = ToSockaddr(to.addr, to.port);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ssize_t n;
        int err;
        do {
            n = ::sendto(fd, data, len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
            err = n < 0 ? errno : 0;
        } while (err == EINTR);
        if (n >= 0) {
            sent_.fetch_add(1);
            if (to.addr == kBroadcastAddress) g_broadcastsSent.fetch_add(1);
            return static_cast<int>(n);
        }
        if (err != EAGAIN && err != EWOULDBLOCK) return 0;
        // A full send buffer on a non-blocking socket: give it a short,
        // bounded chance to drain, as a blocking send would have.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0) return 0;
    }
    return 0;
}

int UdpSocket::RecvFrom(std::uint8_t* buf, std::size_t max, SockAddr* from, int timeoutMs) {
    if (fd_.load() < 0) return -1;  // a worker polling a closed socket keeps off a waiting Close
    std::shared_lock lock(use_);
    int fd = fd_.load();
    if (fd < 0 || buf == nullptr || max == 0) return -1;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        // Rounded up, so the wait never ends before its bound.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) left = 0;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0) {
            if (errno != EINTR) return -1;
        } else if (r == 0) {
            return 0;
        } else {
            if (fd_.load() != fd || (p.revents & (POLLHUP | POLLNVAL))) return -1;
            sockaddr_in sa{};
            socklen_t salen = sizeof sa;
            // Without MSG_TRUNC the kernel copies at most max bytes and drops
            // the rest of a longer datagram.
            const ssize_t n = ::recvfrom(fd, buf, max, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sa), &salen);
            const int err = n < 0 ? errno : 0;
            if (n > 0) {
                read_.fetch_add(1);
                if (from) {
                    from->addr = ntohl(sa.sin_addr.s_addr);
                    from->port = ntohs(sa.sin_port);
                }
                return static_cast<int>(n);
            }
            if (n < 0 && err != EAGAIN && err != EWOULDBLOCK && err != EINTR) return -1;
            // An empty datagram or a wake-up with nothing to read: keep
            // waiting for what is left of the bound.
        }
        if (Clock::now() >= deadline) return 0;
    }
}

bool StartSockets() { return !g_startupFails.load(); }

void SetSocketStartupFails(bool fails) { g_startupFails.store(fails); }

}  // namespace platform
