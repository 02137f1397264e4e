// The one link object of the program: the serial port or UDP to the
// controller, chosen by g_LinkKind, and the globals shared with the
// connection handlers and the receive workers.
#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/frame_buffers.h"
#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "platform/types.h"
#include "protocol/frames.h"

class ComLink {
public:
    ComLink() = default;
    virtual ~ComLink() = default;

    // 1 on success, 0 on failure ("串口打开失败！" shown). A successful open
    // resumes the serial receive worker.
    int OpenSerial(const std::string& portName);
    // Stops the serial receive worker, then closes the port.
    void CloseSerial();
    // Sends the whole buffer on the link g_LinkKind names; returns the bytes
    // sent, 0 on failure.
    int Send(const platform::Byte* buffer, int length);
    // What the serial port holds, at most 1024 bytes; 0 when nothing waits.
    int Read(platform::Byte* buffer);
    // Stores the rate and applies it to the open port; nothing on the
    // network link, which has no line speed.
    void SetBaudRate(int rate);
    int BaudRate() const { return baudRate_.load(); }
    // Whether the link has a line speed a job moves: serial has, UDP not.
    bool HasLineSpeed() const;
    // Whether the link is UDP: requests take their network forms (the
    // 10-byte device-information read and restart) and the network model
    // rules apply.
    bool IsNetwork() const;
    // Whether a link is up: a serial port open, or the network connected.
    bool IsOpen() const;
    // Appends the serial ports the system has; returns the array's size.
    int EnumSerialPorts(std::vector<std::string>& ports);
    // Broadcasts the discovery probe and starts the discovery worker.
    void OpenNet();
    // Stops both network workers and closes the three sockets.
    void CloseNet();

private:
    std::atomic<int> baudRate_{9600};
};

// Purges of the serial queues after a send; no effect on the network link.
// The transmit purge never cuts a frame already written.
void PurgeTransmit();

// The parse of one reply on this thread. Its first serial send flushes the
// input queue before it goes out, so the answer to that send is never thrown
// away by the parse's common end; the common end (commonEnd true) then
// flushes input only if no send did, on this thread or another, and waits
// for written bytes. An early end leaves the queues alone.
void BeginReplyParse();
// Called by the receive worker when a reply starts to arrive: sends from then
// on count as "another thread sent" for the parse that follows.
void MarkReceiveStart();
// The next parse on this thread takes more of the same read: sends since the
// first parse of that read count for it too.
void ContinueReceive();
void EndReplyParse(bool commonEnd);

// Every connect and disconnect starts a new link epoch. A parse belongs to
// the epoch it began in: a pause of it that ends in a later epoch ends it
// there, so no parse resumes against another connection's buffers.
void NewLinkEpoch();
unsigned LinkEpoch();
// Runs one parse on the calling worker; false when it was ended that way.
bool RunParse(const std::function<void()>& parse);
// Every pause a parse makes, and the only place where one ends early: false
// when the parse's link has gone by the end of the pause, and the parse then
// returns at once, sending nothing more and without its common end. Outside
// a parse, a plain sleep that returns true.
[[nodiscard]] bool SleepOrEndParse(std::uint32_t ms);

// Fills a shared frame buffer under the frame lock and copies its n bytes
// (at most a memory block); the copy is written once the lock is let go, and
// the transmit purge (purge true) follows it, since both may wait for the
// wire. Returns the bytes sent.
template <class Fill>
int SendShared(const platform::Byte* frame, int n, Fill&& fill, bool purge = true);
// The same where fill, still under the lock, returns whether the buffer holds
// a frame to send at all: when it says no, nothing is written or purged and
// the result is empty.
template <class Fill>
std::optional<int> SendSharedIf(const platform::Byte* frame, int n, Fill&& fill, bool purge = true);

constexpr int kSerialReadMax = 1024;
constexpr std::uint16_t kControllerPort = 8089;
constexpr std::uint16_t kDiscoveryPort = 8090;
constexpr std::uint16_t kDataPort = 8091;

constexpr int kLinkSerial = 0;
constexpr int kLinkNet = 1;

extern ComLink g_ComLink;
extern platform::SerialPort g_ComPort;  // closed until a serial connect opens it
extern std::atomic<int> g_PortOpen;
extern std::atomic<int> g_LinkKind;
extern platform::UdpSocket g_SendSocket;
extern platform::UdpSocket g_DiscoverySocket;
extern platform::UdpSocket g_DataSocket;
extern std::atomic<platform::SockAddr> g_DeviceAddr;
extern platform::SockAddr g_DiscoveryRecvAddr;
extern platform::SockAddr g_DataRecvAddr;
// Source of the last datagram the UDP receive worker took from the data
// socket, whether the parser got it or not: while a datagram is parsed, its
// sender. The network identify answer finds its sender's row by it.
extern std::atomic<platform::SockAddr> g_LastDataSenderAddr;

// Texts the link shows.
inline constexpr const char* kSerialOpenFailedText = "串口打开失败！";
inline constexpr const char* kSocketsFailedText = "Winsock无法初始化!\n";

template <class Fill>
std::optional<int> SendSharedIf(const platform::Byte* frame, int n, Fill&& fill, bool purge) {
    if (n < 0 || n > kMemoryBlockSize) return 0;
    platform::Byte copy[kMemoryBlockSize];
    {
        std::lock_guard lock(FrameLock());
        if (!fill()) return std::nullopt;
        std::memcpy(copy, frame, static_cast<std::size_t>(n));
    }
    const int sent = g_ComLink.Send(copy, n);
    if (purge) PurgeTransmit();
    return sent;
}

template <class Fill>
int SendShared(const platform::Byte* frame, int n, Fill&& fill, bool purge) {
    return *SendSharedIf(
        frame, n,
        [&fill] {
            fill();
            return true;
        },
        purge);
}
