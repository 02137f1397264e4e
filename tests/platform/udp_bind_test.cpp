// A port another socket holds must be refused with a reason a message can
// show; loopback only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/udp_socket.h"

namespace {

using platform::UdpSocket;

constexpr std::uint32_t kLoopback = 0x7F000001;

// Asks the kernel which port the socket holds; 0 stands for a failed lookup, which the caller's
// ASSERT_NE catches.
std::uint16_t LocalPort(const UdpSocket& s) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

TEST(UdpBind, APortInUseIsRefusedWithTheReasonAndFreedByClose) {
    UdpSocket first;
    ASSERT_TRUE(first.Open());
    // Port 0 lets the kernel pick a free port, so the test needs no fixed port to be unused.
    ASSERT_TRUE(first.Bind(0, kLoopback));
    const std::uint16_t port = LocalPort(first);
    ASSERT_NE(port, 0);

    // The held port must be refused both on loopback and on the any address, with the strerror
    // text of EADDRINUSE as the reason.
    for (std::uint32_t addr : {kLoopback, platform::kAnyAddress}) {
        SCOPED_TRACE(addr);
        UdpSocket second;
        ASSERT_TRUE(second.Open());
        std::string reason;
        EXPECT_FALSE(second.Bind(port, addr, &reason));
        EXPECT_EQ(reason, "Address already in use");
    }

    // Closing the first socket frees the port, so binding a fresh socket to it must then succeed.
    first.Close();
    UdpSocket again;
    ASSERT_TRUE(again.Open());
    std::string reason;
    EXPECT_TRUE(again.Bind(port, kLoopback, &reason)) << reason;
}

TEST(UdpBind, BindOfAClosedSocketFailsWithAReason) {
    UdpSocket s;
    std::string reason;
    EXPECT_FALSE(s.Bind(0, kLoopback, &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
