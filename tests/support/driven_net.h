// The manual virtual clock moved by the test against the UDP emulators.
//
// Made after the manual clock is installed and before the network connect.
// Before every step it settles: it waits (bounded, real time, failing with a
// message) until a worker sleeps on the clock, the emulators have taken and
// answered every datagram the tool's send socket sent and every probe it
// broadcast, the discovery socket
// has read every datagram sent to it, and the data socket has read, or shows
// readable, every datagram sent to it. Then the clock moves to the next wake,
// a receive pass at a time; while the GUI thread sleeps on the clock (a
// handler's pause) a background step moves it to that sleep's end, no
// further. Datagrams stay counted, never guessed from a
// socket that looks empty: delivery between namespaces is asynchronous.
//
//     platform::virtual_clock::Install(false);
//     testsupport::DrivenNet net;
//     ... connect ...
//     ASSERT_TRUE(net.RunUntil([&] { return ...; }, 1000, "the identify answer"));
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class DrivenNet {
public:
    DrivenNet();
    ~DrivenNet();
    DrivenNet(const DrivenNet&) = delete;
    DrivenNet& operator=(const DrivenNet&) = delete;

    std::uint32_t Now() const;
    bool Settle();
    // Runs the clock on until pred holds (looked at whenever all is
    // settled) or virtualMs pass. On a miss the test fails with `what`, unless
    // `what` is null (a wait that is expected to run out).
    bool RunUntil(const std::function<bool()>& pred, std::uint32_t virtualMs, const char* what);
    void RunFor(std::uint32_t ms);
    // Takes what the discovery socket has read as all it will read: after a
    // flood its queue may have dropped datagrams that will never be counted.
    void ForgetDropped();

private:
    bool Quiet() const;
    void Step(std::uint32_t limit);
    void Background();

    std::uint64_t toolSent_, handled_, toDiscovery_, discoveryRead_, discoveryHandled_, toData_, dataRead_;
    std::mutex stepMu_;
    std::atomic<bool> stop_{false};
    std::thread background_;
};

}  // namespace testsupport
