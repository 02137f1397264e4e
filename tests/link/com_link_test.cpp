// The link object over a real pseudo-terminal and loopback UDP.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

using testsupport::Bytes;

namespace {

class ComLinkTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_ComLink.CloseSerial();
        g_SendSocket.Close();
        g_LinkKind = kLinkSerial;
    }

    // Reads from the port until `n` bytes have come or time runs out.
    Bytes ReadReply(std::size_t n) {
        Bytes got;
        testsupport::WaitFor(
            [&] {
                platform::Byte buf[2048] = {};
                const int k = g_ComLink.Read(buf);
                got.insert(got.end(), buf, buf + k);
                return got.size() >= n;
            },
            3000);
        return got;
    }
};

// A port open on an emulator that never answers: the sends' own bytes alone.
class SilentLineTest : public ComLinkTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.Start());
        emu.Model().SetSilent(true);
        ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    }

    testsupport::SerialEmulator emu;
};

TEST_F(ComLinkTest, IdentifyExchangeOverPseudoTerminal) {
    testsupport::SerialEmulator emu(0xA7);
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    EXPECT_EQ(g_PortOpen.load(), 1);

    const platform::Byte identify[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    EXPECT_EQ(g_ComLink.Send(identify, 8), 8);
    PurgeTransmit();
    ASSERT_TRUE(emu.WaitForFrames(1));
    EXPECT_EQ(emu.Model().ReceivedBytes(), (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));

    EXPECT_EQ(ReadReply(8), (Bytes{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75}));
}

// What an earlier connection left on the line is no answer to this one.
TEST_F(ComLinkTest, BytesLeftOnTheLineBeforeTheOpenAreDropped) {
    testsupport::SerialEmulator emu;
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    g_ComLink.CloseSerial();
    emu.Inject({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75});
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    std::size_t in = 99, out = 0;
    ASSERT_TRUE(g_ComPort.QueueCounts(&in, &out));
    EXPECT_EQ(in, 0u);
}

TEST_F(ComLinkTest, BaudChangesApplyToTheOpenPort) {
    testsupport::SerialEmulator emu;
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    for (int rate : {4800, 38400, 115200, 14400, 56000, 9600}) {
        g_ComLink.SetBaudRate(rate);
        EXPECT_EQ(g_ComPort.BaudRate(), rate) << rate;
    }
    // Frames still go through after the changes.
    const platform::Byte frame[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E};
    EXPECT_EQ(g_ComLink.Send(frame, 8), 8);
    EXPECT_TRUE(emu.WaitForFrames(1));
    // The network link has no speed: a change there leaves the port alone.
    g_LinkKind = kLinkNet;
    g_ComLink.SetBaudRate(4800);
    g_LinkKind = kLinkSerial;
    EXPECT_EQ(g_ComLink.BaudRate(), 9600);
    EXPECT_EQ(g_ComPort.BaudRate(), 9600);
}

TEST_F(ComLinkTest, FailedOpenShowsMessageAndLeavesWorkerStopped) {
    std::atomic<int> passes{0};
    if (!g_SerialReceiveThread.IsCreated()) {
        g_SerialReceiveThread.Create([&passes] {
            while (platform::WorkerCheckpoint()) {
                ++passes;
                platform::Sleep(1);
            }
        });
    }
    {
        testsupport::MessageBoxRecorder boxes;
        EXPECT_EQ(g_ComLink.OpenSerial("/dev/does-not-exist-vantor"), 0);
        ASSERT_EQ(boxes.Records().size(), 1u);
        EXPECT_EQ(boxes.Records()[0].text.rfind("串口打开失败！", 0), 0u) << boxes.Records()[0].text;
    }
    EXPECT_FALSE(g_ComPort.IsOpen());
    EXPECT_TRUE(g_SerialReceiveThread.IsSuspended());

    testsupport::SerialEmulator emu;
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    EXPECT_FALSE(g_SerialReceiveThread.IsSuspended());
    const int before = passes.load();
    EXPECT_TRUE(testsupport::WaitFor([&] { return passes.load() > before + 2; }, 3000));
    g_ComLink.CloseSerial();
    EXPECT_TRUE(g_SerialReceiveThread.IsSuspended());
    g_SerialReceiveThread.Stop();
}

TEST_F(ComLinkTest, EachLinkKindUsesOnlyItsTransport) {
    testsupport::SerialEmulator emu;
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);

    platform::UdpSocket listener;
    ASSERT_TRUE(listener.Open());
    ASSERT_TRUE(listener.Bind(0, 0x7F000001));
    // Learn the port the system gave the listener by a datagram to ourselves.
    ASSERT_TRUE(g_SendSocket.Open());
    platform::SockAddr listenerAddr{0x7F000001, 0};
    {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ASSERT_EQ(getsockname(listener.Fd(), reinterpret_cast<sockaddr*>(&a), &len), 0);
        listenerAddr.port = ntohs(a.sin_port);
    }
    g_DeviceAddr = listenerAddr;

    const platform::Byte frame[8] = {0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81};
    platform::Byte buf[64];
    platform::SockAddr from;

    // Each send is followed by one of another kind: a send that went astray
    // reaches the other transport ahead of that one, in the same order.
    const platform::Byte other[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    g_LinkKind = kLinkNet;
    EXPECT_EQ(g_ComLink.Send(frame, 8), 8);
    EXPECT_EQ(listener.RecvFrom(buf, sizeof buf, &from, 2000), 8);
    EXPECT_EQ(Bytes(buf, buf + 8), (Bytes{0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81}));

    g_LinkKind = kLinkSerial;
    EXPECT_EQ(g_ComLink.Send(other, 8), 8);
    EXPECT_TRUE(emu.WaitForFrames(1));
    EXPECT_EQ(emu.Model().ReceivedFrames(), std::vector<Bytes>{Bytes({0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB})})
        << "the network send reached the serial port";

    g_LinkKind = kLinkNet;
    EXPECT_EQ(g_ComLink.Send(frame, 8), 8);
    EXPECT_EQ(listener.RecvFrom(buf, sizeof buf, &from, 2000), 8);
    EXPECT_EQ(Bytes(buf, buf + 8), (Bytes{0xFA, 0x08, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x81}))
        << "the serial send reached a socket";
    g_LinkKind = kLinkSerial;
}

TEST_F(ComLinkTest, SendAndReadOnAClosedOrVanishedPortGiveZero) {
    const platform::Byte frame[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    platform::Byte buf[2048];
    EXPECT_EQ(g_ComLink.Send(frame, 8), 0);
    EXPECT_EQ(g_ComLink.Read(buf), 0);

    auto emu = std::make_unique<testsupport::SerialEmulator>();
    ASSERT_TRUE(emu->Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu->SlavePath()), 1);
    emu.reset();  // the adapter is pulled
    EXPECT_EQ(g_ComLink.Read(buf), 0);
    g_ComLink.Send(frame, 8);  // may or may not be taken by the kernel; must not hang or crash
}

TEST_F(ComLinkTest, SocketStartupFailurePrintsTheText) {
    platform::SetSocketStartupFails(true);
    ::testing::internal::CaptureStdout();
    g_ComLink.OpenNet();
    const std::string out = ::testing::internal::GetCapturedStdout();
    platform::SetSocketStartupFails(false);
    EXPECT_EQ(out, "Winsock无法初始化!\n");
}

TEST_F(ComLinkTest, EnumSerialPortsAppendsAndCounts) {
    std::vector<std::string> ports{"already"};
    const int n = g_ComLink.EnumSerialPorts(ports);
    EXPECT_EQ(n, static_cast<int>(ports.size()));
    EXPECT_EQ(ports.front(), "already");
    for (const auto& p : ports) EXPECT_FALSE(p.empty());
}

}  // namespace

// The frame lock covers the fill, and is free while the
// transmit purge waits for the wire (a block at 4800 baud takes a second).
TEST_F(SilentLineTest, SharedSendsLetTheFrameLockGoBeforeThePurge) {
    g_ComLink.SetBaudRate(4800);

    std::atomic<bool> lockedInFill{false}, done{false};
    std::thread sender([&] {
        SendShared(g_MemoryBlockRecord, kMemoryBlockSize, [&] {
            std::thread probe([&] {
                lockedInFill = !FrameLock().try_lock();
                if (!lockedInFill) FrameLock().unlock();
            });
            probe.join();
            g_MemoryBlockRecord[0] = 0xAA;
        });
        done = true;
    });
    bool freeWhilePurging = false;
    while (!done && !freeWhilePurging) {
        if (FrameLock().try_lock()) {
            // Taken before the fill is not what this looks for.
            freeWhilePurging = g_MemoryBlockRecord[0] == 0xAA && !done;
            FrameLock().unlock();
        }
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_TRUE(lockedInFill.load());
    EXPECT_TRUE(freeWhilePurging);
    g_MemoryBlockRecord[0] = 0;
    g_ComLink.SetBaudRate(9600);
}

// A write that waits for the wire (a memory block at 4800 baud still going
// out, its purge holding the line) does not hold the frame lock: another
// thread fills its buffer meanwhile.
TEST_F(SilentLineTest, SharedSendsWriteAfterTheFrameLockIsLetGo) {
    g_ComLink.SetBaudRate(4800);
    using SteadyClock = std::chrono::steady_clock;
    const auto ms = [](SteadyClock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };

    // The send must come after the purge has taken the line; an attempt in
    // which it came first proves nothing and is made again.
    bool waitedForTheLine = false;
    for (int attempt = 0; attempt < 5 && !waitedForTheLine; ++attempt) {
        platform::Byte block[kMemoryBlockSize] = {0xAA};
        ASSERT_EQ(g_ComLink.Send(block, kMemoryBlockSize), kMemoryBlockSize);  // about 1.1 s on the wire
        std::atomic<bool> purging{false}, filled{false}, sent{false};
        std::thread purge([&] {
            purging = true;
            PurgeTransmit();
        });
        ASSERT_TRUE(testsupport::WaitFor([&] { return purging.load(); }, 3000));
        SteadyClock::time_point filledAt, sentAt, freeAt;
        std::thread sender([&] {
            SendShared(
                g_CommandFrame, kCommandFrameSize,
                [&] {
                    filledAt = SteadyClock::now();
                    filled = true;
                },
                false);
            sentAt = SteadyClock::now();
            sent = true;
        });
        bool sawFree = false;
        const auto giveUp = SteadyClock::now() + std::chrono::seconds(5);
        while (!sent && SteadyClock::now() < giveUp) {
            if (!sawFree && filled && FrameLock().try_lock()) {
                freeAt = SteadyClock::now();
                sawFree = true;
                FrameLock().unlock();
            }
            std::this_thread::yield();
        }
        sender.join();
        purge.join();
        ASSERT_TRUE(sent.load()) << "the send did not end within 5 s";
        if (ms(sentAt - filledAt) < 500) continue;
        waitedForTheLine = true;
        ASSERT_TRUE(sawFree);
        EXPECT_GT(ms(sentAt - freeAt), 300) << "the frame lock was held for the write";
    }
    EXPECT_TRUE(waitedForTheLine) << "no attempt's send waited for the line";
    g_ComLink.SetBaudRate(9600);
}

// A conditional send whose fill refuses (the buffer holds no record of the
// sender's) writes nothing; one that agrees writes the buffer as filled.
TEST_F(SilentLineTest, RefusedConditionalSendWritesNothing) {
    const platform::Byte identify[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    const auto refused = SendSharedIf(g_CommandFrame, kCommandFrameSize, [] {
        g_CommandFrame[2] = 0xD5;
        return false;
    });
    EXPECT_FALSE(refused.has_value());
    const auto sent = SendSharedIf(g_CommandFrame, kCommandFrameSize, [&] {
        std::memcpy(g_CommandFrame, identify, sizeof identify);
        return true;
    });
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, 8);
    ASSERT_TRUE(emu.WaitForFrames(1));
    EXPECT_EQ(emu.Model().ReceivedBytes(), (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
    std::memset(g_CommandFrame, 0, kCommandFrameSize);
}

// The common end of a parse flushes the input it left behind, but not when
// another thread sent meanwhile: the answer to that send may already be in.
TEST_F(ComLinkTest, CommonEndKeepsTheAnswerToAnotherThreadsSend) {
    testsupport::SerialEmulator emu(0xA7);
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    const platform::Byte identify[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    const Bytes answer = {0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75};
    auto waiting = [] {
        std::size_t in = 0, out = 0;
        return g_ComPort.QueueCounts(&in, &out) ? in : 0;
    };
    for (bool otherSends : {false, true}) {
        SCOPED_TRACE(otherSends ? "another thread sent" : "nothing sent");
        std::atomic<int> step{0};
        std::thread parser([&] {
            BeginReplyParse();
            step = 1;
            while (step.load() != 2) std::this_thread::yield();
            EndReplyParse(true);
        });
        while (step.load() != 1) std::this_thread::yield();
        if (otherSends) {
            EXPECT_EQ(g_ComLink.Send(identify, 8), 8);
        } else {
            emu.Inject(answer);
        }
        EXPECT_TRUE(testsupport::WaitFor([&] { return waiting() >= answer.size(); }, 3000));
        step = 2;
        parser.join();
        EXPECT_EQ(waiting(), otherSends ? answer.size() : 0u);
        if (otherSends) {
            EXPECT_EQ(ReadReply(8), answer);
        }
    }
}

// A parse whose link goes during one of its pauses is told so by the pause:
// it returns at once, sends nothing into the next link, and the next parse
// starts whole.
TEST_F(ComLinkTest, AParseThatOutlivesItsLinkReturnsAndSendsNothingMore) {
    testsupport::SerialEmulator emu(0xA7);
    ASSERT_TRUE(emu.Start());
    ASSERT_EQ(g_ComLink.OpenSerial(emu.SlavePath()), 1);
    const platform::Byte identify[8] = {0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
    bool resumed = false;
    int sentAfter = -1;
    const bool whole = RunParse([&] {
        NewLinkEpoch();
        if (SleepOrEndParse(1)) resumed = true;
        sentAfter = g_ComLink.Send(identify, 8);
    });
    EXPECT_FALSE(whole);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(sentAfter, 0);

    int sent = -1;
    bool paused = false;
    EXPECT_TRUE(RunParse([&] {
        paused = SleepOrEndParse(1);
        sent = g_ComLink.Send(identify, 8);
    }));
    EXPECT_TRUE(paused);
    EXPECT_EQ(sent, 8);
    ASSERT_TRUE(emu.WaitForFrames(1));
    EXPECT_EQ(emu.Model().ReceivedBytes(), (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
    // Outside a parse a pause is a plain sleep.
    EXPECT_TRUE(SleepOrEndParse(1));
}
