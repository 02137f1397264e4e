// A stand-in controller address on loopback for the network link's sends:
// a UDP socket on an ephemeral loopback port that g_DeviceAddr points at
// while it lives (the send socket opened if it was not).
#pragma once
#include "platform/udp_socket.h"
#include "tests/support/emulator.h"

namespace testsupport {

class LoopbackController {
public:
    LoopbackController();
    ~LoopbackController();
    LoopbackController(const LoopbackController&) = delete;
    LoopbackController& operator=(const LoopbackController&) = delete;

    bool Ok() const { return ok_; }
    // The next datagram sent to it, empty after `ms` without one.
    Bytes Next(int ms = 3000);

private:
    platform::UdpSocket socket_;
    platform::SockAddr saved_{};
    bool openedSend_ = false;
    bool ok_ = false;
};

}  // namespace testsupport
