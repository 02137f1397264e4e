#include "tests/support/loopback_controller.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "link/com_link.h"

namespace testsupport {

namespace {
constexpr std::uint32_t kLoopback = 0x7F000001;
}  // namespace

LoopbackController::LoopbackController() {
    saved_ = g_DeviceAddr.load();
    if (!socket_.Open() || !socket_.Bind(0, kLoopback)) return;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(socket_.Fd(), reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
    // The destructor closes the send socket only if this object opened it.
    openedSend_ = !g_SendSocket.IsOpen() && g_SendSocket.Open();
    g_DeviceAddr = platform::SockAddr{kLoopback, ntohs(a.sin_port)};
    ok_ = true;
}

LoopbackController::~LoopbackController() {
    g_DeviceAddr = saved_;
    if (openedSend_) g_SendSocket.Close();
}

Bytes LoopbackController::Next(int ms) {
    std::uint8_t buf[2048];
    platform::SockAddr from;
    const int n = socket_.RecvFrom(buf, sizeof buf, &from, ms);
    return n > 0 ? Bytes(buf, buf + n) : Bytes{};
}

}  // namespace testsupport
