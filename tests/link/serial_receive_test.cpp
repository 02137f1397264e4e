// The serial receive worker against the controller emulator on a pty, on the
// virtual clock in auto-advance mode: the worker's sleeps alone move time, so
// every pass lands on a known millisecond. Window timers of the host dialog
// act at chosen virtual times while the worker waits inside a sleep.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/serial_receive.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "link/pending_reads.h"
#include "display/pages.h"
#include "link/link_events.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/scene_editor.h"
#include "res/dialogs/sound_page.h"
#include "tests/support/emulator.h"
#include "tests/support/frames_sent.h"
#include "tests/support/quiet_link_events.h"
#include "tests/support/message_box_recorder.h"

using testsupport::Bytes;
namespace vc = platform::virtual_clock;

namespace {

using platform::ControlTemplate;
using platform::Kind;

// The transfer controls of the main window.
const ControlTemplate kTransferControls[] = {
    {1465, Kind::Static, "正在保存配置，请稍候...", 5, 5, 120, 10, 0, 0},
    {1446, Kind::Progress, "", 5, 20, 120, 10, 0, 0},
    {1689, Kind::Static, "00", 5, 35, 30, 10, 0, 0},
};
const platform::DialogTemplate kTransferControlsTemplate{102, "", 200, 60, "宋体", 9, platform::dlgstyle::kChild,
                                                         kTransferControls};
const platform::DialogTemplate kHostTemplate{
    990, "host", 400, 300, "宋体", 9, platform::dlgstyle::kCaption, {}};

// Host of the pages; its timers run scheduled actions once.
class Host : public platform::Dialog {
public:
    Host() : Dialog(kHostTemplate) {}
    void At(unsigned ms, std::function<void()> fn) {
        const int id = ++lastId_;
        actions_[id] = std::move(fn);
        SetTimer(id, ms);
    }
    void OnTimer(int id) override {
        KillTimer(id);
        auto it = actions_.find(id);
        if (it == actions_.end()) return;
        auto fn = std::move(it->second);
        actions_.erase(it);
        fn();
    }

private:
    int lastId_ = 0;
    std::map<int, std::function<void()>> actions_;
};

struct Parse {
    std::uint32_t at;
    Bytes bytes;
};

// What the worker tells the layers above it, recorded.
class RecordedEvents : public testsupport::QuietLinkEvents {
public:
    void ReplyArrived(const platform::Byte* bytes, int n) override {
        std::lock_guard lock(mu);
        parses.push_back({vc::Now(), Bytes(bytes, bytes + n)});
    }
    void JobPass() override { ++jobPasses; }
    void QueryTimedOut(platform::Byte command) override {
        std::lock_guard lock(mu);
        timeouts.push_back(command);
    }
    void PortLost() override { ++losses; }

    std::mutex mu;
    std::vector<Parse> parses;
    std::vector<platform::Byte> timeouts;
    std::atomic<int> jobPasses{0};
    std::atomic<int> losses{0};
};

// Reads of the shapes the features register: a range whose code goes into
// the frame, one that asks a value as it goes out, one that sets byte 0.
std::atomic<int> g_askedMode{0};
std::atomic<bool> g_askedUnderLock{false};
const PendingReadRegistrar kRangeRead(1000, 1036, [](int pending) {
    return PendingFill([n = static_cast<platform::Byte>(pending - 1000)](platform::Byte* f) {
        f[2] = 0xC1;
        f[4] = n;
    });
});
const PendingReadRegistrar kAskingRead(3000, 3000, [](int) {
    // The frame lock is free while the read is asked: another thread takes it.
    std::atomic<bool> free{false};
    std::thread([&] {
        if (FrameLock().try_lock()) {
            free = true;
            FrameLock().unlock();
        }
    }).join();
    g_askedUnderLock = !free;
    const int mode = g_askedMode.load();
    return PendingFill([mode](platform::Byte* f) {
        f[2] = 0xF2;
        f[4] = static_cast<platform::Byte>(mode);
        f[5] = 1;
        f[6] = 1;
    });
});
const PendingReadRegistrar kStartByteRead(3005, 3005, [](int) {
    return PendingFill([](platform::Byte* f) {
        f[0] = 0xFA;
        f[2] = 0xE2;
        f[4] = 7;
        f[5] = 1;
    });
});

const Bytes kIdentifyAnswer{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75};

class SerialReceiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu_.Start());
        emu_.Model().SetSilent(true);
        g_LinkKind = kLinkSerial;
        link_test::SetPending(PENDING_IDLE);
        g_RxLoopCount = 0;
        g_RxFrameCount = 1;  // a frame came: no fall-back unless a test wants it
        g_QueryFrameCount = 0;
        g_QueryLoopCount = 0;
        g_DeviceType = 0xA7;
        for (auto& b : g_CommandFrame) b = 0;
        ASSERT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
        vc::Install(true);
        emu_.Model().ClearReceived();
        events_ = std::make_unique<RecordedEvents>();
        worker_ = std::make_unique<platform::WorkerThread>();
        worker_->Create([this] { SerialReceiveThreadProc(*events_); });
    }

    void TearDown() override {
        if (worker_) worker_->Stop();
        vc::Uninstall();
        g_ComLink.CloseSerial();
        emu_.Stop();
        g_LinkKind = kLinkSerial;
    }

    // Runs body inside a modal host with the pages the worker reaches open
    // and registered, then stops the worker and restores the registry.
    void Hosted(const std::function<void()>& body) {
        platform::Dialog mainPage(kTransferControlsTemplate);
        platform::Dialog sceneEditor(res::kSceneEditorTemplate);
        platform::Dialog centralPage(res::kCentralPageTemplate);
        platform::Dialog soundPage(res::kSoundPageTemplate);
        const std::pair<int, platform::Dialog*> pages[] = {
            {102, &mainPage}, {135, &sceneEditor}, {132, &centralPage}, {131, &soundPage}};
        std::vector<std::pair<int, platform::Dialog*>> previous;
        for (auto [id, page] : pages) {
            previous.emplace_back(id, FindPage(id));
            RegisterPage(id, page);
        }
        platform::testing::WhenModal([&](platform::Dialog& dlg) {
            for (auto [id, page] : pages) page->Create(host_);
            body();
            worker_->Stop();
            for (auto [id, page] : pages) page->DestroyWindow();
            dlg.EndDialog(0);
        });
        host_.DoModal();
        for (auto [id, page] : previous) RegisterPage(id, page);
    }

    // Starts the worker; returns the virtual time it starts at.
    std::uint32_t Start() {
        const std::uint32_t t0 = vc::Now();
        worker_->Resume();
        return t0;
    }

    static bool Wait(const std::function<bool()>& pred, int ms = 10000) {
        return platform::testing::WaitUntil(pred, ms);
    }

    // Puts bytes on the line and waits until the port holds them.
    static void Arrive(testsupport::SerialEmulator& emu, const Bytes& bytes) {
        std::size_t before = 0, out = 0;
        g_ComPort.QueueCounts(&before, &out);
        emu.Inject(bytes);
        testsupport::WaitFor(
            [&] {
                std::size_t in = 0, o = 0;
                return g_ComPort.QueueCounts(&in, &o) && in >= before + bytes.size();
            },
            3000);
    }

    // What the controller received, once everything the worker sent is in:
    // after the worker has stopped, a marker frame is sent and awaited.
    std::vector<Bytes> FramesSent() {
        worker_->Stop();
        return testsupport::FramesSentOverSerial(emu_);
    }

    std::vector<Parse> Parses() {
        std::lock_guard lock(events_->mu);
        return events_->parses;
    }
    std::vector<platform::Byte> Timeouts() {
        std::lock_guard lock(events_->mu);
        return events_->timeouts;
    }

    testsupport::SerialEmulator emu_{0xA7};
    std::unique_ptr<platform::WorkerThread> worker_;
    std::unique_ptr<RecordedEvents> events_;
    Host host_;
};

// ---------------------------------------------------------------- timed sends

struct TimedCase {
    int pending;
    Bytes expected;  // empty: nothing is sent and the code stays
};

// The worker sends what is registered for the pending code: the fill's bytes
// over what the buffer holds, sealed; a code nobody registered stays pending.
TEST_F(SerialReceiveTest, TimedSendsWriteTheRegisteredBytesAndClearThePending) {
    const TimedCase cases[] = {
        {1000, {0xFA, 0x08, 0xC1, 0xA7, 0x00, 0x05, 0x06, 0x75}},
        {1036, {0xFA, 0x08, 0xC1, 0xA7, 0x24, 0x05, 0x06, 0x99}},
        {1037, {}},
        {3000, {0xFA, 0x08, 0xF2, 0xA7, 0x02, 0x01, 0x01, 0x9F}},  // mode 2
        {3001, {}},
        {3005, {0xFA, 0x08, 0xE2, 0xA7, 0x07, 0x01, 0x06, 0x99}},
    };
    g_askedMode = 2;
    Hosted([&] {
        bool started = false;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pending);
            emu_.Model().ClearReceived();
            {
                // The buffer as the last request left it, bytes 4..6 set.
                const platform::Byte held[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x09, 0x05, 0x06, 0x00};
                std::lock_guard lock(FrameLock());
                for (int i = 0; i < 8; ++i) g_CommandFrame[i] = held[i];
            }
            link_test::SetPending(c.pending);
            g_RxLoopCount = 0;
            if (!started) {
                Start();
                started = true;
            }
            if (c.expected.empty()) {
                ASSERT_TRUE(Wait([] { return g_RxLoopCount.load() > 30; }));
                EXPECT_EQ(PendingCode(), c.pending);
                EXPECT_TRUE(emu_.Model().ReceivedFrames().empty());
            } else {
                ASSERT_TRUE(Wait([] { return PendingCode() == PENDING_IDLE; }));
                ASSERT_TRUE(emu_.WaitForFrames(1));
                EXPECT_EQ(emu_.Model().ReceivedFrames(), std::vector<Bytes>{c.expected});
            }
        }
        EXPECT_FALSE(g_askedUnderLock.load());
        link_test::SetPending(PENDING_IDLE);
    });
}

// A request queued while the worker pauses before sending the previous one
// is not lost: it goes out on a later pass.
TEST_F(SerialReceiveTest, ARequestQueuedDuringATimedSendsPauseIsKept) {
    Hosted([&] {
        {
            const platform::Byte held[8] = {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x00};
            std::lock_guard lock(FrameLock());
            for (int i = 0; i < 8; ++i) g_CommandFrame[i] = held[i];
        }
        link_test::SetPending(1003);
        // The first pass ends at 5 ms and pauses 12 ms before its send.
        host_.At(10, [] { link_test::SetPending(1005); });
        Start();
        ASSERT_TRUE(Wait([&] { return emu_.Model().ReceivedFrames().size() >= 2; }));
        ASSERT_TRUE(Wait([] { return PendingCode() == PENDING_IDLE; }));
        EXPECT_EQ(FramesSent(), (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x00, 0x00, 0x6D},
                                                    {0xFA, 0x08, 0xC1, 0xA7, 0x05, 0x00, 0x00, 0x6F}}));
    });
}

// ---------------------------------------------------------------- fall-back

TEST_F(SerialReceiveTest, SilentLineFallsBackOnceOnTheTwentiethPass) {
    g_RxFrameCount = 0;
    Hosted([&] {
        int baudIn20 = 0, loopIn20 = 0, baudIn21 = 0, loopIn21 = 0, baudIn99 = 0, baudIn100 = 0;
        // Each silent pass is 5 ms: pass 20 sleeps 95..100, pass 21 100..105.
        host_.At(98, [&] { baudIn20 = g_ComLink.BaudRate(); loopIn20 = g_RxLoopCount.load(); });
        host_.At(103, [&] { baudIn21 = g_ComLink.BaudRate(); loopIn21 = g_RxLoopCount.load(); });
        // The slow line keeps the port until the transfer speeds are tried,
        // from pass 100 on.
        host_.At(498, [&] { baudIn99 = g_ComLink.BaudRate(); });
        host_.At(503, [&] { baudIn100 = g_ComLink.BaudRate(); });
        Start();
        ASSERT_TRUE(Wait([] { return g_RxLoopCount.load() >= 110; }));
        EXPECT_EQ(loopIn20, 19);
        EXPECT_EQ(baudIn20, 9600);
        EXPECT_EQ(loopIn21, 20);
        EXPECT_EQ(baudIn21, 4800);
        EXPECT_EQ(baudIn99, 4800);
        EXPECT_EQ(baudIn100, 115200);
        const auto sent = FramesSent();
        ASSERT_GE(sent.size(), 2u);
        for (const Bytes& f : sent) EXPECT_EQ(f, (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
        EXPECT_EQ(Bytes(g_CommandFrame, g_CommandFrame + 8), (Bytes{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB}));
    });
}

TEST_F(SerialReceiveTest, NoFallBackOnceAFrameCame) {
    g_RxFrameCount = 0;
    Arrive(emu_, kIdentifyAnswer);
    Hosted([&] {
        Start();
        ASSERT_TRUE(Wait([] { return g_RxLoopCount.load() >= 80; }));
        EXPECT_EQ(g_RxFrameCount.load(), 1);
        EXPECT_EQ(g_ComLink.BaudRate(), 9600);
        EXPECT_TRUE(FramesSent().empty());
    });
}

// ---------------------------------------------------------------- quiet line

TEST_F(SerialReceiveTest, QuietLineStepDependsOnRateAndTransfer) {
    struct Case {
        int baud, pending;
        std::uint32_t step;
    };
    const Case cases[] = {{9600, 0, 20}, {9600, 30, 10}, {9600, 31, 10}, {4800, 0, 40}, {4800, 30, 30},
                          {4800, 31, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " baud, pending " << c.pending);
        TearDown();
        SetUp();
        g_ComLink.SetBaudRate(c.baud);
        link_test::SetPending(c.pending);
        Arrive(emu_, kIdentifyAnswer);
        Hosted([&] {
            const std::uint32_t t0 = Start();
            ASSERT_TRUE(Wait([&] { return !Parses().empty(); }));
            const auto parses = Parses();
            EXPECT_EQ(parses[0].at - t0, c.step);
            EXPECT_EQ(parses[0].bytes, kIdentifyAnswer);
            EXPECT_EQ(g_RxFrameCount.load(), 2);
        });
    }
}

TEST_F(SerialReceiveTest, ABurstInChunksIsParsedOnce) {
    Arrive(emu_, {0xFD, 0x08});
    Hosted([&] {
        // Steps of 20 ms end at 20, 40, 60 and 80; a chunk lands in each of
        // the first three, so the line is quiet only at 80.
        host_.At(10, [&] { Arrive(emu_, {0xC9, 0xA7}); });
        host_.At(30, [&] { Arrive(emu_, {0x00, 0x00}); });
        host_.At(50, [&] { Arrive(emu_, {0x00, 0x75}); });
        host_.At(300, [&] { Arrive(emu_, {0xFD, 0x08, 0xD5}); });
        const std::uint32_t t0 = Start();
        ASSERT_TRUE(Wait([&] { return Parses().size() >= 2; }));
        ASSERT_TRUE(Wait([&] { return vc::Now() - t0 > 600; }));
        const auto parses = Parses();
        ASSERT_EQ(parses.size(), 2u);
        EXPECT_EQ(parses[0].at - t0, 80u);
        EXPECT_EQ(parses[0].bytes, kIdentifyAnswer);
        EXPECT_EQ(parses[1].bytes, (Bytes{0xFD, 0x08, 0xD5}));
    });
}

// ---------------------------------------------------------------- page query

// A query unanswered for more than 20 passes times out once, at pass 21,
// and only for the requests that record a snapshot.
TEST_F(SerialReceiveTest, PageQueryTimesOutOnceForItsRequest) {
    struct Case {
        platform::Byte command;
        bool frameSinceQuery;
        bool timesOut;
    };
    const Case cases[] = {
        {0xD3, false, true},
        {0xE2, false, true},
        {0xC1, false, false},  // another request took the buffer
        {0xD3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.command) << " " << c.frameSinceQuery);
        TearDown();
        SetUp();
        g_CommandFrame[2] = c.command;
        g_RxFrameCount = 1;
        g_QueryFrameCount = c.frameSinceQuery ? 0 : 1;
        Hosted([&] {
            std::size_t atPass20 = 99, atPass21 = 99;
            host_.At(98, [&] { atPass20 = Timeouts().size(); });
            host_.At(108, [&] { atPass21 = Timeouts().size(); });
            const std::uint32_t t0 = Start();
            ASSERT_TRUE(Wait([&] { return vc::Now() - t0 > 600; }));
            worker_->Stop();
            EXPECT_EQ(atPass20, 0u);
            EXPECT_EQ(atPass21, c.timesOut ? 1u : 0u);
            EXPECT_EQ(Timeouts(), c.timesOut ? std::vector<platform::Byte>{c.command} : std::vector<platform::Byte>{});
        });
    }
}

// A new query after a time-out is watched afresh.
TEST_F(SerialReceiveTest, ANewQueryTimesOutAgain) {
    g_CommandFrame[2] = 0xD3;
    g_QueryFrameCount = 1;
    Hosted([&] {
        host_.At(300, [&] { g_QueryLoopCount = g_RxLoopCount.load(); });
        const std::uint32_t t0 = Start();
        ASSERT_TRUE(Wait([&] { return vc::Now() - t0 > 700; }));
        worker_->Stop();
        EXPECT_EQ(Timeouts(), (std::vector<platform::Byte>{0xD3, 0xD3}));
    });
}

// ---------------------------------------------------------------- no port

// A worker resumed while no port is open (a failed open) must still serve
// the port a later connect opens.
TEST_F(SerialReceiveTest, WorkerOutlivesAPassWithoutPort) {
    g_ComLink.CloseSerial();
    Hosted([&] {
        const std::uint32_t t0 = Start();
        ASSERT_TRUE(Wait([&] { return vc::Now() - t0 > 200; }));
        EXPECT_EQ(g_RxLoopCount.load(), 0);
        ASSERT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
        Arrive(emu_, kIdentifyAnswer);
        ASSERT_TRUE(Wait([&] { return !Parses().empty(); }));
        EXPECT_EQ(Parses()[0].bytes, kIdentifyAnswer);
    });
}

}  // namespace

