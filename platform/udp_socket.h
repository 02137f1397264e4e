// UDP over BSD sockets, with the bounded waits the receive workers need.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace platform {

// IPv4 address and port, both in host byte order.
struct SockAddr {
    std::uint32_t addr = 0;
    std::uint16_t port = 0;

    // Dotted text to address like inet_addr: text that is not an address
    // gives 255.255.255.255 (INADDR_NONE).
    static std::uint32_t ParseIp(const std::string& text);
    std::string IpText() const;  // "192.168.1.20"
    bool operator==(const SockAddr&) const = default;
};

constexpr std::uint32_t kAnyAddress = 0;
constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFFu;

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // A fresh non-blocking datagram socket (an open one is closed first).
    // On failure false and, when reason is given, the system's reason in
    // words.
    bool Open(std::string* reason = nullptr);
    // Binds the local port. A port another socket holds is refused
    // ("Address already in use"): two programs on one port would each see
    // only some of the replies.
    bool Bind(std::uint16_t port, std::uint32_t addr = kAnyAddress, std::string* reason = nullptr);
    bool EnableBroadcast();
    // Wakes a RecvFrom waiting on another thread and waits for the calls
    // using the descriptor to leave before closing it.
    void Close();
    bool IsOpen() const;

    // Returns the bytes sent, 0 on failure.
    int SendTo(const SockAddr& to, const std::uint8_t* data, std::size_t len);
    // Waits at most timeoutMs for a datagram; returns its length (cut to
    // max), 0 when none came in time, -1 when the socket is closed or failed.
    // A negative timeout waits not at all. Close from another thread wakes
    // a waiting RecvFrom, which then returns -1.
    int RecvFrom(std::uint8_t* buf, std::size_t max, SockAddr* from, int timeoutMs);

    int Fd() const { return fd_.load(); }
    // Datagrams this object has sent and read so far, over all its opens; a
    // test waits on them for the network to go quiet.
    std::uint64_t DatagramsSent() const { return sent_.load(); }
    std::uint64_t DatagramsRead() const { return read_.load(); }
    // Broadcasts every socket of the process has sent.
    static std::uint64_t BroadcastsSent();
private:
    void CloseLocked();

    // Readers and senders hold the lock shared while they use the
    // descriptor; Close takes it exclusively before close(), so nobody can
    // end up on a number the system has already handed to a new socket.
    std::atomic<int> fd_{-1};
    mutable std::shared_mutex use_;
    std::mutex life_;  // one Open or Close at a time
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<std::uint64_t> read_{0};
};

// Whether sockets can be used at all: always, unless a test made it fail
// with SetSocketStartupFails.
bool StartSockets();
void SetSocketStartupFails(bool fails);

}  // namespace platform
