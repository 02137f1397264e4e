// UDP sockets: loopback in the machine's own namespace for plain unicast,
// broadcast and other addresses only inside namespaces the test makes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "tests/support/netns.h"

using platform::SockAddr;
using platform::UdpSocket;
using testsupport::NetNamespace;
using testsupport::TestLan;
using Ms = std::chrono::milliseconds;

namespace {

// The address is in host byte order, as every SockAddr and Bind call in these tests takes it;
// IpText of a SockAddr built from it reads 127.0.0.1.
constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
// Ten-byte datagram sent as the broadcast probe; the receive checks below spell out the same ten
// bytes.
const std::vector<std::uint8_t> kProbe = {0x6C, 0x69, 0x6E, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Asks the kernel for the port it gave the socket, which is how tests find the port picked when
// binding to 0; returns 0 if getsockname fails, and OpenOnLoopback treats 0 as a failed bind.
std::uint16_t LocalPort(const UdpSocket& s) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

// A socket on 127.0.0.1 with a port the system picks.
void OpenOnLoopback(UdpSocket& s) {
    // These ASSERTs only leave this helper, not the calling test, so a failed open or bind shows
    // up as a failure here and the test then goes on with a socket that is not usable.
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.Bind(0, kLoopback));
    ASSERT_NE(LocalPort(s), 0);
}

// The buffer is sized to max and then cut to the count RecvFrom returns; a timeout (0) or an error
// (-1) both give an empty vector, so a comparison with expected bytes fails cleanly. With max 8
// and a 20-byte datagram only 8 bytes come back.
std::vector<std::uint8_t> Receive(UdpSocket& s, SockAddr* from, std::size_t max = 2048, int timeoutMs = 2000) {
    std::vector<std::uint8_t> buf(max);
    int n = s.RecvFrom(buf.data(), buf.size(), from, timeoutMs);
    buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buf;
}

// CPU time used by the calling thread alone, in milliseconds, so a waiting loop that spins shows
// up even when other threads are busy.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

}  // namespace

TEST(SockAddrTest, ParsesOnlyFourPartDottedAddresses) {
    struct Case {
        const char* text;
        std::uint32_t addr;
    } cases[] = {
        {"192.168.1.20", 0xC0A80114u},
        {"0.0.0.0", 0x00000000u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"1.2.3", 0xFFFFFFFFu},
        {"abc", 0xFFFFFFFFu},
        {"", 0xFFFFFFFFu},
        {"256.1.1.1", 0xFFFFFFFFu},
        {"1.2.3.4 ", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(SockAddr::ParseIp(c.text), c.addr) << '"' << c.text << '"';

    // IpText prints the high byte first and ignores the port: 0x0A4D0002 gives 10, 77, 0, 2.
    EXPECT_EQ((SockAddr{0xC0A80114u, 8089}).IpText(), "192.168.1.20");
    EXPECT_EQ((SockAddr{0x0A4D0002u, 0}).IpText(), "10.77.0.2");
    EXPECT_EQ((SockAddr{0, 0}).IpText(), "0.0.0.0");
}

// The failure switch is cleared at the end so that later StartSockets calls in the same test
// process succeed again.
TEST(UdpSocketTest, StartupFailsOnlyWhileATestSaysSo) {
    EXPECT_TRUE(platform::StartSockets());
    platform::SetSocketStartupFails(true);
    EXPECT_FALSE(platform::StartSockets());
    platform::SetSocketStartupFails(false);
    EXPECT_TRUE(platform::StartSockets());
}

// Both sockets get ports the kernel picks, so the source RecvFrom reports must match tx's own port
// exactly.
TEST(UdpSocketTest, UnicastOnLoopbackArrivesWithItsSource) {
    UdpSocket rx, tx;
    OpenOnLoopback(rx);
    OpenOnLoopback(tx);
    const std::uint8_t frame[] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    EXPECT_EQ(tx.SendTo({kLoopback, LocalPort(rx)}, frame, sizeof frame), 8);

    SockAddr from;
    EXPECT_EQ(Receive(rx, &from), (std::vector<std::uint8_t>{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
    EXPECT_EQ(from, (SockAddr{kLoopback, LocalPort(tx)}));
    EXPECT_EQ(from.IpText(), "127.0.0.1");
}

TEST(UdpSocketTest, LongDatagramIsCutToTheBufferAndItsRestDropped) {
    UdpSocket rx, tx;
    OpenOnLoopback(rx);
    OpenOnLoopback(tx);
    std::array<std::uint8_t, 20> big{};
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(0x10 + i);
    ASSERT_EQ(tx.SendTo({kLoopback, LocalPort(rx)}, big.data(), big.size()), 20);

    SockAddr from;
    // The source sends bytes 0x10 to 0x23; an 8-byte buffer keeps 0x10 to 0x17.
    EXPECT_EQ(Receive(rx, &from, 8), (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));
    std::uint8_t buf[64];
    // A 0 here means the 50 ms wait ran out, so the other 12 bytes were discarded with the
    // datagram instead of being queued.
    EXPECT_EQ(rx.RecvFrom(buf, sizeof buf, &from, 50), 0) << "the cut-off tail must not come as a datagram of its own";
}

TEST(UdpSocketTest, EmptySocketTimesOutWithinItsBoundWithoutSpinning) {
    UdpSocket rx;
    OpenOnLoopback(rx);
    std::uint8_t buf[64];
    SockAddr from;

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    int calls = 0;
    // Each wait must take at least its 20 ms timeout, so a 200 ms window holds at most about ten
    // calls; the limit of 11 leaves slack. More calls would mean RecvFrom returned before its
    // timeout.
    while (std::chrono::steady_clock::now() - start < Ms(200)) {
        const auto before = std::chrono::steady_clock::now();
        ASSERT_EQ(rx.RecvFrom(buf, sizeof buf, &from, 20), 0);
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_GE(took, Ms(20));
        EXPECT_LT(took, Ms(500));
        ++calls;
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = ThreadCpuMs() - cpuStart;
    EXPECT_LE(calls, 11);
    // A wait that polls in a loop would use nearly all of the wall time as CPU; a blocking wait
    // uses only a small share of it.
    EXPECT_LT(cpuMs, wallMs / 10) << "cpu " << cpuMs << " ms over " << wallMs << " ms";

    // A zero or negative timeout on an empty socket is expected to report nothing received (0),
    // not an error.
    EXPECT_EQ(rx.RecvFrom(buf, sizeof buf, &from, 0), 0);
    EXPECT_EQ(rx.RecvFrom(buf, sizeof buf, &from, -5), 0);
}

TEST(UdpSocketTest, ClosedSocketRefusesAndCloseTwiceIsHarmless) {
    UdpSocket s;
    std::uint8_t buf[16] = {1};
    SockAddr from;
    EXPECT_FALSE(s.IsOpen());
    // -1 marks a socket that is not open, which is kept apart from 0, a timeout.
    EXPECT_EQ(s.RecvFrom(buf, sizeof buf, &from, 10), -1);

    OpenOnLoopback(s);
    EXPECT_TRUE(s.IsOpen());
    // The second Close must do nothing; afterwards Fd reads -1.
    s.Close();
    s.Close();
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Fd(), -1);
    EXPECT_EQ(s.RecvFrom(buf, sizeof buf, &from, 10), -1);
    // A send on a closed socket reports 0 bytes sent rather than -1, unlike RecvFrom.
    EXPECT_EQ(s.SendTo({kLoopback, 9}, buf, sizeof buf), 0);
    EXPECT_FALSE(s.Bind(0, kLoopback));

    // Open again after Close gives a working socket.
    OpenOnLoopback(s);
    // The reopened socket gets a new port, so LocalPort is read again for the send.
    UdpSocket tx;
    OpenOnLoopback(tx);
    ASSERT_EQ(tx.SendTo({kLoopback, LocalPort(s)}, buf, 3), 3);
    EXPECT_EQ(Receive(s, &from).size(), 3u);
}

TEST(UdpSocketTest, CloseWakesAReceiverWaitingOnAnotherThread) {
    UdpSocket s;
    OpenOnLoopback(s);
    std::atomic<bool> waiting{false};
    // waiting is set just before RecvFrom starts, so Close may come before or during the call;
    // either way the receiver must end with -1.
    auto result = std::async(std::launch::async, [&] {
        std::uint8_t buf[16];
        SockAddr from;
        waiting = true;
        return s.RecvFrom(buf, sizeof buf, &from, 10000);
    });
    const auto deadline = std::chrono::steady_clock::now() + Ms(5000);
    while (!waiting && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(waiting);

    const auto before = std::chrono::steady_clock::now();
    s.Close();
    // Close must return without waiting out the receiver's 10 s timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - before, Ms(2000)) << "Close waited for the receiver's timeout";
    ASSERT_EQ(result.wait_for(Ms(2000)), std::future_status::ready);
    EXPECT_EQ(result.get(), -1);

    // The number the system hands out next belongs to someone else now.
    UdpSocket other;
    // The new socket may get the descriptor number s had; s must still report closed rather than
    // read from that descriptor.
    OpenOnLoopback(other);
    std::uint8_t buf[16];
    SockAddr from;
    EXPECT_EQ(s.RecvFrom(buf, sizeof buf, &from, 10), -1);
}

// The discovery worker replaces the send socket while other threads send on
// it and a receiver may still wait on it: every call must see either the old
// socket or the new one, never a descriptor that is gone (run under the
// thread sanitizer to see the difference).
TEST(UdpSocketTest, ReopeningWhileOthersSendAndReceiveIsSafe) {
    UdpSocket sink, shared;
    OpenOnLoopback(sink);
    OpenOnLoopback(shared);
    const SockAddr to{kLoopback, LocalPort(sink)};
    std::atomic<bool> done{false};
    std::atomic<int> badResults{0};
    // Over the whole run, each send may only report 0 or the one byte; any other count counts as a
    // bad result.
    auto sender = std::async(std::launch::async, [&] {
        const std::uint8_t b[] = {0xAA};
        while (!done) {
            int n = shared.SendTo(to, b, 1);
            if (n != 0 && n != 1) ++badResults;
        }
    });
    auto receiver = std::async(std::launch::async, [&] {
        std::uint8_t b[8];
        SockAddr from;
        while (!done) {
            // Received counts must stay between -1 and the 8-byte buffer size.
            int n = shared.RecvFrom(b, sizeof b, &from, 5);
            if (n < -1 || n > 8) ++badResults;
        }
    });
    // A send may bind the fresh socket itself, so only Open is checked.
    int failedOpens = 0;
    // Each Open replaces the shared socket's descriptor while both threads keep using it.
    for (int i = 0; i < 500; ++i) failedOpens += shared.Open() ? 0 : 1;
    done = true;
    EXPECT_EQ(failedOpens, 0);
    ASSERT_EQ(sender.wait_for(Ms(5000)), std::future_status::ready);
    ASSERT_EQ(receiver.wait_for(Ms(5000)), std::future_status::ready);
    EXPECT_EQ(badResults, 0);
    // The sink is still only the sink: a frame sent to it arrives intact.
    // (The flood may have filled its queue: drain it first.)
    SockAddr from;
    std::uint8_t drop[8];
    // A zero timeout reads whatever is queued without waiting, until the queue is empty.
    while (sink.RecvFrom(drop, sizeof drop, &from, 0) > 0) {
    }
    UdpSocket tx;
    OpenOnLoopback(tx);
    const std::uint8_t frame[] = {0x01, 0x02, 0x03};
    ASSERT_EQ(tx.SendTo(to, frame, sizeof frame), 3);
    EXPECT_EQ(Receive(sink, &from), (std::vector<std::uint8_t>{0x01, 0x02, 0x03}));
}

TEST(NetNamespaceTest, ThreadsAndSocketsFollowTheCreatorsNamespace) {
    NetNamespace ns;
    VANTOR_NETNS_OR_SKIP(ns);
    EXPECT_FALSE(NetNamespace::InTestNamespace());

    // A thread started before Enter stays outside.
    std::promise<void> entered;
    std::promise<bool> earlyThreadInside;
    // This thread starts before Enter and checks only after the promise is set, so it shows that
    // Enter moves the calling thread alone.
    std::thread early([&] {
        entered.get_future().wait();
        earlyThreadInside.set_value(NetNamespace::InTestNamespace());
    });

    ASSERT_TRUE(ns.Enter()) << ns.Error();
    EXPECT_TRUE(NetNamespace::InTestNamespace());
    entered.set_value();
    bool lateThreadInside = false;
    // A thread started after Enter runs in the new namespace.
    std::thread([&] { lateThreadInside = NetNamespace::InTestNamespace(); }).join();
    early.join();
    EXPECT_TRUE(lateThreadInside);
    EXPECT_FALSE(earlyThreadInside.get_future().get());

    // Loopback of the new namespace is down: a socket made here cannot use
    // it, which tells it apart from the machine's loopback.
    UdpSocket inside;
    ASSERT_TRUE(inside.Open());
    std::uint8_t byte = 0;
    // The new namespace's loopback is down, so the send reports 0 bytes.
    EXPECT_EQ(inside.SendTo({kLoopback, 9}, &byte, 1), 0);

    ASSERT_TRUE(NetNamespace::Leave());
    EXPECT_FALSE(NetNamespace::InTestNamespace());
    // The socket stays in the namespace it was made in.
    EXPECT_EQ(inside.SendTo({kLoopback, 9}, &byte, 1), 0);

    bool ranInside = false;
    // RunInNamespace runs the callable inside the namespace; the calling thread is back outside
    // when it returns.
    ns.RunInNamespace([&] { ranInside = NetNamespace::InTestNamespace(); });
    EXPECT_TRUE(ranInside);
    EXPECT_FALSE(NetNamespace::InTestNamespace());
}

TEST(NetNamespaceTest, ProbeBroadcastReachesAListenerOnAnyAddress) {
    NetNamespace ns;
    VANTOR_NETNS_OR_SKIP(ns);
    // Up is called before Enter here, and the broadcast and answer below then go over the
    // namespace's loopback, which the previous test found unusable without it.
    ASSERT_TRUE(ns.Up()) << ns.Error();
    ASSERT_TRUE(ns.Enter()) << ns.Error();

    UdpSocket listener, prober, plain;
    ASSERT_TRUE(listener.Open());
    // Bind with only a port is used for listeners that take a datagram sent to any address of the
    // namespace.
    ASSERT_TRUE(listener.Bind(8089));
    ASSERT_TRUE(prober.Open());
    ASSERT_TRUE(prober.Bind(8090));
    ASSERT_TRUE(plain.Open());

    ASSERT_TRUE(NetNamespace::InTestNamespace());
    // Without SO_BROADCAST the system refuses the limited broadcast.
    EXPECT_EQ(plain.SendTo({platform::kBroadcastAddress, 8089}, kProbe.data(), kProbe.size()), 0);
    ASSERT_TRUE(prober.EnableBroadcast());
    EXPECT_EQ(prober.SendTo({platform::kBroadcastAddress, 8089}, kProbe.data(), kProbe.size()), 10);

    SockAddr from;
    EXPECT_EQ(Receive(listener, &from),
              (std::vector<std::uint8_t>{0x6C, 0x69, 0x6E, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // The probe arrives from the loopback address with the prober's bound port, 8090.
    EXPECT_EQ(from, (SockAddr{kLoopback, 8090}));

    // The answer goes back by unicast to where the probe came from.
    const std::uint8_t answer[] = {'o', 'k'};
    EXPECT_EQ(listener.SendTo(from, answer, sizeof answer), 2);
    EXPECT_EQ(Receive(prober, &from), (std::vector<std::uint8_t>{0x6F, 0x6B}));
    EXPECT_EQ(from, (SockAddr{kLoopback, 8089}));

    listener.Close();
    prober.Close();
    plain.Close();
    EXPECT_TRUE(NetNamespace::Leave());
}

TEST(NetNamespaceTest, ControllersOnTheLanAnswerFromTheirOwnAddresses) {
    TestLan lan;
    VANTOR_NETNS_OR_SKIP(lan.tool);
    ASSERT_TRUE(lan.Ok()) << lan.Error();

    // Each socket is made on a thread inside its namespace; it can then be
    // used from any thread.
    UdpSocket controllers[2];
    NetNamespace* homes[2] = {&lan.peer, &lan.otherPeer};
    for (int i = 0; i < 2; ++i) {
        // Each socket is opened and bound inside its controller's namespace; an ASSERT failing
        // inside the lambda only ends the lambda.
        homes[i]->RunInNamespace([&] {
            ASSERT_TRUE(controllers[i].Open());
            ASSERT_TRUE(controllers[i].Bind(8089));
        });
    }

    // The tool's socket is made after Enter, so it belongs to the tool's namespace.
    ASSERT_TRUE(lan.tool.Enter()) << lan.tool.Error();
    UdpSocket tool;
    ASSERT_TRUE(tool.Open());
    ASSERT_TRUE(tool.Bind(8090));
    ASSERT_TRUE(tool.EnableBroadcast());
    ASSERT_TRUE(NetNamespace::InTestNamespace());
    ASSERT_EQ(tool.SendTo({platform::kBroadcastAddress, 8089}, kProbe.data(), kProbe.size()), 10);

    const std::uint32_t toolAddr = SockAddr::ParseIp(TestLan::kToolIp);
    for (auto& c : controllers) {
        SockAddr from;
        EXPECT_EQ(Receive(c, &from),
                  (std::vector<std::uint8_t>{0x6C, 0x69, 0x6E, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
        // Each controller sees the probe coming from the tool's own address and port 8090, not
        // from loopback.
        EXPECT_EQ(from, (SockAddr{toolAddr, 8090}));
        const std::uint8_t answer[] = {'h', 'i'};
        EXPECT_EQ(c.SendTo(from, answer, sizeof answer), 2);
    }

    std::vector<std::string> sources;
    for (int i = 0; i < 2; ++i) {
        SockAddr from;
        EXPECT_EQ(Receive(tool, &from), (std::vector<std::uint8_t>{0x68, 0x69}));
        EXPECT_EQ(from.port, 8089);
        sources.push_back(from.IpText());
    }
    // The two answers may arrive in either order, so the sources are sorted before they are
    // compared.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<std::string>{"10.77.0.2", "10.77.0.3"}));

    // Unicast to one controller reaches only that one.
    const std::uint8_t query[] = {0xFA, 0x01};
    // Unicast to kPeerIp, the address expected to belong to controllers[0].
    ASSERT_EQ(tool.SendTo({SockAddr::ParseIp(TestLan::kPeerIp), 8089}, query, sizeof query), 2);
    SockAddr from;
    EXPECT_EQ(Receive(controllers[0], &from), (std::vector<std::uint8_t>{0xFA, 0x01}));
    std::uint8_t buf[16];
    // A 0 after 100 ms shows the second controller received nothing.
    EXPECT_EQ(controllers[1].RecvFrom(buf, sizeof buf, &from, 100), 0);

    tool.Close();
    EXPECT_TRUE(NetNamespace::Leave());
}
