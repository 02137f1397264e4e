// The receive pass on both transports: the serial worker on the emulator's
// pty and the UDP worker on loopback, each case a row per transport. The
// virtual clock runs in auto-advance mode, so a pass count is a known time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "link/net_workers.h"
#include "link/pending_reads.h"
#include "link/receive_pass.h"
#include "link/serial_receive.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
#include "tests/support/emulator.h"
#include "tests/support/frames_sent.h"
#include "tests/support/quiet_link_events.h"

using testsupport::Bytes;
namespace vc = platform::virtual_clock;

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

const Bytes kIdentify{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
const Bytes kIdentifyAnswer{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75};

// A read of this file's own: the code's offset goes into byte 4.
const PendingReadRegistrar kTestRead(1500, 1509, [](int pending) {
    return PendingFill([n = static_cast<platform::Byte>(pending - 1500)](platform::Byte* f) {
        f[2] = 0xC1;
        f[4] = n;
    });
});

// What the pass tells, each with the pass it came on.
class Recorded : public testsupport::QuietLinkEvents {
public:
    explicit Recorded(std::atomic<int>& passes) : passes_(passes) {}
    void ReplyArrived(const platform::Byte* bytes, int n) override {
        std::lock_guard lock(mu);
        parses.emplace_back(bytes, bytes + n);
    }
    void QueryTimedOut(platform::Byte command) override {
        std::lock_guard lock(mu);
        timeouts.push_back({command, passes_.load()});
    }
    void NoControllerAnswered() override {
        std::lock_guard lock(mu);
        unanswered.push_back(passes_.load());
    }
    // On the worker, once a pass: a test's controller acting at a known pass.
    void JobPass() override {
        if (atPass) atPass(passes_.load());
    }
    std::function<void(int)> atPass;

    struct Timeout {
        platform::Byte command;
        int pass;
        bool operator==(const Timeout&) const = default;
    };
    std::mutex mu;
    std::vector<Bytes> parses;
    std::vector<Timeout> timeouts;
    std::vector<int> unanswered;

private:
    std::atomic<int>& passes_;
};

// The controller's end of one transport.
class Far {
public:
    virtual ~Far() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Bytes that reach the tool's input, there before this returns.
    virtual void Put(const Bytes& bytes) = 0;
    // Frames the tool sent, once the worker has stopped.
    virtual std::vector<Bytes> Sent() = 0;
    virtual std::atomic<int>& Passes() = 0;
    virtual void Run(LinkEvents& events) = 0;
};

class SerialFar : public Far {
public:
    bool Open() override {
        if (!emu_.Start()) return false;
        emu_.Model().SetSilent(true);
        g_LinkKind = kLinkSerial;
        return g_ComLink.OpenSerial(emu_.SlavePath()) == 1;
    }
    void Close() override {
        g_ComLink.CloseSerial();
        emu_.Stop();
    }
    void Put(const Bytes& bytes) override {
        std::size_t before = 0, out = 0;
        g_ComPort.QueueCounts(&before, &out);
        emu_.Inject(bytes);
        testsupport::WaitFor(
            [&] {
                std::size_t in = 0, o = 0;
                return g_ComPort.QueueCounts(&in, &o) && in >= before + bytes.size();
            },
            3000);
    }
    std::vector<Bytes> Sent() override { return testsupport::FramesSentOverSerial(emu_); }
    std::atomic<int>& Passes() override { return g_RxLoopCount; }
    void Run(LinkEvents& events) override { SerialReceiveThreadProc(events); }

private:
    testsupport::SerialEmulator emu_{0xA7};
};

// The tool's data socket and the controller's socket, both on loopback
// ports the system chose.
class UdpFar : public Far {
public:
    bool Open() override {
        g_LinkKind = kLinkNet;
        if (!g_DataSocket.Open() || !g_DataSocket.Bind(0, kLoopback) || !g_SendSocket.Open()) return false;
        if (!controller_.Open() || !controller_.Bind(0, kLoopback)) return false;
        Greet();
        return true;
    }
    // Addressed and greeted, as the discovery worker does it; the greeting
    // itself is no frame of the pass.
    void Address() { g_DeviceAddr = platform::SockAddr{kLoopback, PortOf(controller_)}; }
    void Greet() {
        Address();
        SendIdentifyTo(g_DeviceAddr.load());
        platform::Byte buf[64];
        platform::SockAddr from;
        controller_.RecvFrom(buf, sizeof buf, &from, 1000);
    }
    void Close() override {
        g_DataSocket.Close();
        g_SendSocket.Close();
        controller_.Close();
        g_DeviceAddr = platform::SockAddr{0, kControllerPort};
        g_LinkKind = kLinkSerial;
    }
    void Put(const Bytes& bytes) override {
        controller_.SendTo({kLoopback, PortOf(g_DataSocket)}, bytes.data(), bytes.size());
    }
    std::vector<Bytes> Sent() override {
        std::vector<Bytes> frames;
        platform::Byte buf[2048];
        platform::SockAddr from;
        for (int n; (n = controller_.RecvFrom(buf, sizeof buf, &from, 0)) > 0;) frames.emplace_back(buf, buf + n);
        return frames;
    }
    std::atomic<int>& Passes() override { return g_RxLoopCount; }
    void Run(LinkEvents& events) override { NetReceiveThreadProc(events); }

private:
    static std::uint16_t PortOf(const platform::UdpSocket& s) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }
    platform::UdpSocket controller_;
};

struct Transport {
    const char* name;
    std::function<std::unique_ptr<Far>()> make;
};
void PrintTo(const Transport& t, std::ostream* os) { *os << t.name; }
const Transport kTransports[] = {
    {"serial", [] { return std::make_unique<SerialFar>(); }},
    {"udp", [] { return std::make_unique<UdpFar>(); }},
};

class ReceivePassTest : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        link_test::SetPending(PENDING_IDLE);
        g_RxLoopCount = 0;
        g_RxFrameCount = 0;
        g_QueryFrameCount = kNoQuery;
        g_QueryLoopCount = 0;
        g_DeviceType = 0xA7;
        {
            std::lock_guard lock(FrameLock());
            for (auto& b : g_CommandFrame) b = 0;
        }
        far_ = GetParam().make();
        ASSERT_TRUE(far_->Open());
        vc::Install(true);
        events_ = std::make_unique<Recorded>(far_->Passes());
        worker_ = std::make_unique<platform::WorkerThread>();
        worker_->Create([this] { far_->Run(*events_); });
    }
    void TearDown() override {
        worker_->Stop();
        vc::Uninstall();
        far_->Close();
    }

    // Lets the worker run until it has made `passes` passes.
    void RunTo(int passes) {
        worker_->Resume();
        ASSERT_TRUE(testsupport::WaitFor([&] { return far_->Passes().load() >= passes; }, 10000))
            << "the worker stopped at pass " << far_->Passes().load();
    }
    std::vector<Bytes> SentAfterStop() {
        worker_->Stop();
        return far_->Sent();
    }

    std::unique_ptr<Far> far_;
    std::unique_ptr<Recorded> events_;
    std::unique_ptr<platform::WorkerThread> worker_;
};

// A connect nothing answers: the identify goes once more after 20 passes
// (and on a port at the other speeds) and, once the last try is over, the
// user is told once. Bytes that are no
// controller's frame (another speed's noise, an earlier answer's tail) are
// parsed, yet answer nothing; a controller's frame does.
TEST_P(ReceivePassTest, AnUnansweredConnectAsksAgainThenTellsNobodyAnswered) {
    struct Case {
        const char* name;
        Bytes arriving;
        bool answered;
    };
    const Case cases[] = {
        {"silence", {}, false},
        {"noise", {0x00, 0xFF, 0x13, 0x88, 0x7E}, false},
        {"half a frame", {0xFD, 0x08, 0xC9, 0xA7}, false},
        {"a wrong sum", {0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x76}, false},
        {"the identify answer", kIdentifyAnswer, true},
    };
    const bool serial = std::string(GetParam().name) == "serial";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.arriving.empty()) far_->Put(c.arriving);
        RunTo(900);
        const auto sent = SentAfterStop();
        EXPECT_EQ(events_->parses.size(), c.arriving.empty() ? 0u : 1u);
        if (c.answered) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(events_->unanswered.empty());
        } else {
            // A port also tries 4800, each transfer speed, then 9600 and 4800
            // again with a long wait each.
            EXPECT_EQ(sent, std::vector<Bytes>(serial ? 8 : 1, kIdentify));
            // The network asks again once the identify's answer window (two
            // seconds) has gone by and tells two seconds after that.
            if (serial) {
                EXPECT_EQ(events_->unanswered, std::vector<int>{800});
            } else {
                ASSERT_EQ(events_->unanswered.size(), 1u);
                EXPECT_NEAR(events_->unanswered[0], 801, 3);
            }
        }
        if (serial) {
            EXPECT_EQ(g_ComLink.BaudRate(), c.answered ? 9600 : 4800);
        }
    }
}

// On the network the discovery worker addresses a controller a moment
// before it greets it: the unanswered connect counts from the identify, so
// a greeting held up meanwhile is never asked again before it went.
TEST_P(ReceivePassTest, TheNetworkCountsAnUnansweredConnectFromItsIdentify) {
    if (std::string(GetParam().name) == "serial") GTEST_SKIP() << "a port is addressed as it opens";
    auto& udp = static_cast<UdpFar&>(*far_);
    StartDiscovery();
    udp.Address();
    RunTo(100);
    EXPECT_TRUE(far_->Sent().empty()) << "asked again before the greeting";
    udp.Greet();
    const int greetedAt = far_->Passes().load();
    // Asked again once, when its answer window (two seconds) has gone by.
    RunTo(greetedAt + 450);
    EXPECT_EQ(SentAfterStop(), std::vector<Bytes>{kIdentify});
}

// A request a page left pending goes out once the line is quiet, on either
// link, with the registered bytes over what the buffer holds.
TEST_P(ReceivePassTest, APendingRequestGoesOutOnce) {
    far_->Put(kIdentifyAnswer);
    {
        const platform::Byte held[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x09, 0x05, 0x06, 0x00};
        std::lock_guard lock(FrameLock());
        for (int i = 0; i < 8; ++i) g_CommandFrame[i] = held[i];
    }
    link_test::SetPending(1503);
    RunTo(50);
    EXPECT_EQ(PendingCode(), PENDING_IDLE);
    EXPECT_EQ(SentAfterStop(), std::vector<Bytes>{(Bytes{0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x05, 0x06, 0x78})});
}

// Both counters mean the same on either link: every pass of the worker
// counts, reply or not, and every reply handed to the parser counts once.
TEST_P(ReceivePassTest, PassesAndRepliesAreCountedAlikeOnBothLinks) {
    far_->Put(kIdentifyAnswer);
    RunTo(30);
    worker_->Suspend();
    EXPECT_EQ(g_RxFrameCount.load(), 1);
    const int passes = g_RxLoopCount.load();
    far_->Put({0xFD, 0x08, 0xD3, 0xA7, 0x05, 0x00, 0x00, 0x84});
    RunTo(passes + 30);
    worker_->Stop();
    EXPECT_EQ(g_RxFrameCount.load(), 2);
    std::lock_guard lock(events_->mu);
    EXPECT_EQ(events_->parses.size(), 2u);
}

// A page query with no frame for more than 20 passes after it times out
// once; a frame in between answers it. The network asks the same request
// again once its answer window (two seconds on the clock, about 400 passes)
// has gone by, and times out only when the copy's window goes by too: an
// answer that comes between the two is in time.
TEST_P(ReceivePassTest, AnUnansweredPageQueryTimesOutOnce) {
    const bool serial = std::string(GetParam().name) == "serial";
    const Bytes request{0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x00, 0x8D};
    struct Case {
        const char* name;
        int answerAfter;  // passes after the query; -1 never
        bool networkOnly;
    };
    const Case cases[] = {{"unanswered", -1, false}, {"answered", 0, false}, {"answered late", 600, true}};
    for (const Case& c : cases) {
        if (c.networkOnly && serial) continue;
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        far_->Put(kIdentifyAnswer);
        RunTo(10);
        worker_->Suspend();
        {
            std::lock_guard lock(FrameLock());
            std::copy(request.begin(), request.end(), g_CommandFrame);
        }
        MarkPageQuery();
        const int asked = g_QueryLoopCount.load();
        if (c.answerAfter == 0) far_->Put({0xFD, 0x30, 0xE2});
        if (c.answerAfter > 0)
            events_->atPass = [&, at = asked + c.answerAfter](int pass) {
                if (pass == at) far_->Put({0xFD, 0x30, 0xE2});
            };
        RunTo(asked + 1000);
        const auto sent = SentAfterStop();
        std::lock_guard lock(events_->mu);
        if (serial) {
            EXPECT_TRUE(sent.empty());
            if (c.answerAfter >= 0)
                EXPECT_TRUE(events_->timeouts.empty());
            else
                EXPECT_EQ(events_->timeouts, (std::vector<Recorded::Timeout>{{0xE2, asked + 21}}));
            continue;
        }
        EXPECT_EQ(sent, std::vector<Bytes>(c.answerAfter == 0 ? 0 : 1, request));
        if (c.answerAfter >= 0) {
            EXPECT_TRUE(events_->timeouts.empty());
        } else {
            ASSERT_EQ(events_->timeouts.size(), 1u);
            EXPECT_EQ(events_->timeouts[0].command, 0xE2);
            EXPECT_NEAR(events_->timeouts[0].pass, asked + 801, 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothTransports, ReceivePassTest, ::testing::ValuesIn(kTransports),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
