// Network connect, discovery and the UDP receive worker on a LAN of the
// test's own: the tool at 10.77.0.1, controllers at 10.77.0.2 and .3. The
// whole test, the GUI thread included, runs inside the tool's namespace, so
// the probe broadcast and every socket and worker of the tool stay there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/device_info_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/net_workers.h"
#include "link/workers.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "display/pages.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_page.h"
#include "tests/support/quiet_link_events.h"
#include "tests/support/central_store.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/model_rules.h"
#include "tests/support/netns.h"
#include "tests/support/driven_net.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"
#include "tests/support/step_store.h"
#include "platform/clock.h"
#include "central/central_page.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/sound_page.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"
#include "transfer/transfer_job.h"
#include <cstdio>
#include <unistd.h>

using platform::SockAddr;
using testsupport::Bytes;
using testsupport::NetNamespace;
using testsupport::TestLan;
using testsupport::UdpEmulator;
namespace t = platform::testing;

namespace {

constexpr int kIpList = 1472, kNetConnect = 1257, kNetModel = 1280, kPortList = 1245, kSerialConnect = 1258;
const std::vector<int> kFileAreaSpeed = {1414, 1415, 1001, 1003, 1416, 1417, 1418, 1690, 1700, 1701};

const Bytes kIdentify{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
const std::uint32_t kPeer = SockAddr::ParseIp(TestLan::kPeerIp);
const std::uint32_t kOtherPeer = SockAddr::ParseIp(TestLan::kOtherPeerIp);
const std::uint32_t kTool = SockAddr::ParseIp(TestLan::kToolIp);

// One LAN for the whole process: the main window's workers are created once,
// in the namespace the GUI thread is in when the window first opens.
TestLan& Lan() {
    static TestLan* lan = new TestLan;
    return *lan;
}

// A socket of a controller's namespace, for datagrams the emulator would
// not send by itself.
std::unique_ptr<platform::UdpSocket> SocketIn(NetNamespace& ns) {
    auto s = std::make_unique<platform::UdpSocket>();
    ns.RunInNamespace([&] { s->Open(); });
    return s;
}

void SendText(platform::UdpSocket& from, std::uint16_t port, const std::string& text) {
    if (from.SendTo({kTool, port}, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) > 0)
        UdpEmulator::NoteSentTo(port);
}

// The clock driver while a test runs on the manual clock, else null.
testsupport::DrivenNet* g_net = nullptr;

// Until pred holds: on the driven clock within ms virtual, else within ms
// real.
bool Until(const std::function<bool()>& pred, int ms) {
    if (g_net != nullptr) return g_net->RunUntil(pred, static_cast<std::uint32_t>(ms), nullptr);
    return t::WaitUntil(pred, ms);
}

std::vector<std::string> Rows(platform::Dialog& dlg) {
    std::vector<std::string> rows;
    for (int i = 0; i < dlg.Item(kIpList).GetCount(); ++i) rows.push_back(dlg.Item(kIpList).GetLBText(i));
    return rows;
}

bool WaitFrames(UdpEmulator& emu, std::size_t n, int ms = 3000) {
    return Until([&] { return emu.Model().ReceivedFrames().size() >= n; }, ms);
}

void SetDiscoveredRow(int row, std::uint8_t model, const char* name) {
    std::memset(g_DiscoveredDevices[row], 0, kDiscoveredRowSize);
    g_DiscoveredDevices[row][0] = model;
    std::strncpy(reinterpret_cast<char*>(&g_DiscoveredDevices[row][1]), name, kDiscoveredRowSize - 2);
}

// FD 14 D5: the controller's parameter record, at 9600.
Bytes ParameterRecord(std::uint8_t model) {
    Bytes r{0xFD, 0x14, 0xD5, model, 0x00, 0x96, 0x00, 0x01, 0x01, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    testsupport::SealFrame(r);
    return r;
}

// The controller answers the parameter read with its record.
void AnswersParameters(UdpEmulator& emu, std::uint8_t model = 0xA7) {
    emu.Model().SetHandler(0xD5, [model](const Bytes&) { return std::vector<Bytes>{ParameterRecord(model)}; });
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        VANTOR_NETNS_OR_SKIP(Lan().tool);
        ASSERT_TRUE(Lan().Ok()) << Lan().Error();
        ASSERT_TRUE(Lan().tool.Enter()) << Lan().tool.Error();
        ASSERT_TRUE(NetNamespace::InTestNamespace());
        entered_ = true;
        std::memset(g_DiscoveredDevices, 0, sizeof g_DiscoveredDevices);
        // As on a fresh start: no model known, nothing in the request buffer.
        g_DeviceType = 0;
        std::lock_guard lock(FrameLock());
        std::memset(g_CommandFrame, 0, sizeof g_CommandFrame);
    }
    void TearDown() override {
        g_net = nullptr;
        net_.reset();
        if (platform::virtual_clock::Installed()) platform::virtual_clock::Uninstall();
        if (!entered_) return;
        g_ComLink.CloseNet();
        g_LinkKind = kLinkSerial;
        NetNamespace::Leave();
    }

    // Starts a controller emulator inside ns; it answers the parameter read
    // with its record, as a controller does (a test may set its own handler).
    static void StartIn(NetNamespace& ns, UdpEmulator& emu) {
        AnswersParameters(emu, emu.Model().Model());
        bool ok = false;
        ns.RunInNamespace([&] { ok = emu.Start(); });
        ASSERT_TRUE(ok);
    }

    // Runs body in the main window, network-connected, then disconnects.
    // With manualClock the discovery starts on the manual virtual clock, so
    // its window stays open until the test moves the clock; the clock goes
    // before the disconnect, whose pauses would wait on it.
    void Connected(const std::function<void(platform::Dialog&)>& body, bool manualClock = false) {
        t::WhenModal([&](platform::Dialog& dlg) {
            EXPECT_FALSE(PageItem(res::scene_page::kDialogId, res::scene_page::kSceneButton[0]).IsEnabled());
            if (manualClock) {
                platform::virtual_clock::Install(false);
                net_.emplace();
                g_net = &*net_;
            }
            t::Click(dlg, kNetConnect);
            body(dlg);
            if (manualClock) {
                g_net = nullptr;
                net_.reset();
                platform::virtual_clock::Uninstall();
            }
            if (dlg.Item(kNetConnect).GetText() == "断开") t::Click(dlg, kNetConnect);
            dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_MainDlg.DoModal();
    }

    bool entered_ = false;
    std::optional<testsupport::DrivenNet> net_;
};

}  // namespace

TEST_F(DiscoveryTest, ProbedControllersAreListedAndOnlyOursIsGreeted) {
    UdpEmulator ours{0xA7, "VANTOR"};
    UdpEmulator other{0xA9, "NOTOUR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        EXPECT_EQ(dlg.Item(kNetConnect).GetText(), "断开");
        EXPECT_EQ(g_LinkKind.load(), kLinkNet);
        EXPECT_FALSE(dlg.Item(kSerialConnect).IsEnabled());
        EXPECT_FALSE(dlg.Item(kPortList).IsEnabled());

        // The probe ("link" and six zero bytes) went out as a broadcast.
        ASSERT_TRUE(Until([&] { return ours.ProbesSeen() == 1; }, 3000));
        ASSERT_TRUE(WaitFrames(ours, 1));
        EXPECT_EQ(ours.Model().ReceivedFrames().front(), kIdentify);
        ASSERT_TRUE(Until([&] { return dlg.Item(kIpList).GetCurSel() == 0; }, 3000));
        EXPECT_EQ(Rows(dlg), std::vector<std::string>{"10.77.0.2"});
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));
        EXPECT_TRUE(Until(
            [] { return PageItem(res::scene_page::kDialogId, res::scene_page::kSceneButton[0]).IsEnabled(); }, 3000));

        // Its answer names the model and fills the row.
        EXPECT_TRUE(Until([&] { return dlg.Item(kNetModel).GetText() == "MT-310"; }, 3000));
        {
            std::lock_guard lock(FrameLock());
            EXPECT_EQ(g_DiscoveredDevices[0][0], 0xA7);
            EXPECT_STREQ(reinterpret_cast<const char*>(&g_DiscoveredDevices[0][1]), "MT-310");
        }

        // The parameter read that follows the answer has gone to ours before
        // another controller becomes the one addressed.
        ASSERT_TRUE(WaitFrames(ours, 2));

        // A later answer with another identification: listed, never
        // queried, and the controller addressed stays the one connected.
        StartIn(Lan().otherPeer, other);
        auto socket = SocketIn(Lan().otherPeer);
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("NOTOUR", "MT-320"));
        ASSERT_TRUE(Until([&] { return Rows(dlg).size() == 2; }, 3000));
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"10.77.0.2", "10.77.0.3"}));
        EXPECT_EQ(dlg.Item(kIpList).GetCurSel(), 0);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));

        // Frames still go to ours; a query of the other would have come
        // ahead of this frame.
        const std::uint8_t frame[] = {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E};
        EXPECT_EQ(g_ComLink.Send(frame, sizeof frame), 8);
        ASSERT_TRUE(WaitFrames(ours, 3));
        EXPECT_EQ(ours.Model().ReceivedFrames().back(), Bytes(frame, frame + 8));
        EXPECT_TRUE(other.Model().ReceivedFrames().empty());
    }, true);
}

TEST_F(DiscoveryTest, AnswersThatCannotMatchAreListedOnceAndNeverGreeted) {
    // Short datagrams, no separators, the tag cut short by the end of the
    // datagram: the sender is listed once, never greeted, and nothing is
    // read past the bytes.
    UdpEmulator ours{0xA7, "VANTOR"};
    UdpEmulator other{0xA9, "VANTOR"};
    StartIn(Lan().peer, ours);
    ours.Model().SetSilent(true);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(WaitFrames(ours, 1));  // the emulator's own answer, greeted
        // Started after the probe, so it answers nothing by itself.
        StartIn(Lan().otherPeer, other);
        other.Model().SetSilent(true);
        auto socket = SocketIn(Lan().otherPeer);
        const std::string full = UdpEmulator::DiscoveryReply("VANTOR", "MT-320");
        for (const auto& a : {std::string("x"), std::string(24, '_') + "VANTO", full.substr(0, 29),
                              std::string(24, '_') + "VANTORX"})
            SendText(*socket, 8090, a);
        // Exactly the tag up to the end of the datagram does match; its
        // greeting comes after every answer before it was handled.
        SendText(*socket, 8090, full.substr(0, 30));
        ASSERT_TRUE(WaitFrames(other, 1));
        EXPECT_EQ(other.Model().ReceivedFrames(), std::vector<Bytes>{kIdentify});
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"10.77.0.2", "10.77.0.3"}));
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));
    }, true);
}

TEST_F(DiscoveryTest, ChoosingARowAddressesItAndGreetsOnlyTheMakersModels) {
    UdpEmulator ours{0xA7, "VANTOR"};
    UdpEmulator other{0xA9, "VANTOR"};
    StartIn(Lan().peer, ours);
    StartIn(Lan().otherPeer, other);
    ours.Model().SetSilent(true);
    other.Model().SetSilent(true);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(Until([&] { return Rows(dlg).size() == 2; }, 3000));
        ASSERT_TRUE(WaitFrames(ours, 1) && WaitFrames(other, 1));
        // The controller addressed last is asked once more, unanswered.
        ASSERT_TRUE(Until(
            [&] { return ours.Model().ReceivedFrames().size() + other.Model().ReceivedFrames().size() == 3; }, 3000));
        const int oursRow = Rows(dlg)[0] == "10.77.0.2" ? 0 : 1;
        const int otherRow = 1 - oursRow;
        // What the parser stores from each network identify answer.
        SetDiscoveredRow(oursRow, 0xA7, "MT-310");
        SetDiscoveredRow(otherRow, 0xA9, "MT-320");
        // Rows past the table's ten.
        for (int i = 2; i < 11; ++i) dlg.Item(kIpList).AddString("10.77.0.3");
        ours.Model().ClearReceived();
        other.Model().ClearReceived();

        struct Case {
            int row;
            std::uint32_t addr;
            const char* name;
            UdpEmulator* greeted;
        };
        for (const Case& c : {Case{otherRow, kOtherPeer, "MT-320", nullptr}, Case{oursRow, kPeer, "MT-310", &ours},
                              Case{10, kOtherPeer, "", nullptr}}) {
            SCOPED_TRACE(c.row);
            ours.Model().ClearReceived();
            other.Model().ClearReceived();
            t::ChooseItem(dlg, kIpList, c.row);
            EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{c.addr, 8089}));
            EXPECT_EQ(dlg.Item(kNetModel).GetText(), c.name);
            if (c.greeted) {
                ASSERT_TRUE(WaitFrames(*c.greeted, 1));
                EXPECT_EQ(c.greeted->Model().ReceivedFrames().front(), kIdentify);
            } else {
                EXPECT_FALSE(Until([&] {
                    return !ours.Model().ReceivedFrames().empty() || !other.Model().ReceivedFrames().empty();
                }, 300));
            }
        }
        std::lock_guard lock(FrameLock());
        // The greeting is the identify constant: the request buffer keeps the
        // model of the last row with one, the MT-310's.
        EXPECT_EQ(g_CommandFrame[3], 0xA7);
    }, true);
}

TEST_F(DiscoveryTest, DisconnectEmptiesTheListAndLeavesTheFileControlsEnabled) {
    UdpEmulator ours{0xA7, "VANTOR"};
    StartIn(Lan().peer, ours);
    t::WhenModal([&](platform::Dialog& dlg) {
        t::Click(dlg, kNetConnect);
        ASSERT_TRUE(t::WaitUntil([&] { return Rows(dlg).size() == 1; }, 3000));
        dlg.Item(kNetModel).SetText("MT-310");
        dlg.Item(1708).Enable(true);

        t::Click(dlg, kNetConnect);
        EXPECT_EQ(dlg.Item(kNetConnect).GetText(), "连接");
        EXPECT_EQ(g_LinkKind.load(), kLinkSerial);
        EXPECT_EQ(dlg.Item(kIpList).GetCount(), 0);
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "");
        for (int id : kFileAreaSpeed) EXPECT_TRUE(dlg.Item(id).IsEnabled()) << id;
        EXPECT_TRUE(dlg.Item(kPortList).IsEnabled());
        EXPECT_TRUE(dlg.Item(kSerialConnect).IsEnabled());
        EXPECT_FALSE(dlg.Item(1708).IsEnabled());
        EXPECT_FALSE(g_DataSocket.IsOpen());
        EXPECT_FALSE(g_DiscoverySocket.IsOpen());
        EXPECT_FALSE(g_SendSocket.IsOpen());
        EXPECT_TRUE(g_DiscoveryThread.IsSuspended());
        EXPECT_TRUE(g_NetReceiveThread.IsSuspended());
        dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_MainDlg.DoModal();
}

// The receive worker alone, with a parser that records what it was given.
TEST_F(DiscoveryTest, OnlyTheAddressedControllerReachesTheParser) {
    std::mutex mu;
    std::vector<Bytes> parsed;
    struct Recorder : testsupport::QuietLinkEvents {
        std::mutex& mu;
        std::vector<Bytes>& parsed;
        Recorder(std::mutex& m, std::vector<Bytes>& p) : mu(m), parsed(p) {}
        void ReplyArrived(const platform::Byte* bytes, int n) override {
            std::lock_guard lock(mu);
            parsed.emplace_back(bytes, bytes + n);
        }
    } events(mu, parsed);
    platform::WorkerThread worker;
    worker.Create([&] { NetReceiveThreadProc(events); });
    ASSERT_TRUE(g_DataSocket.Open());
    ASSERT_TRUE(g_DataSocket.Bind(8091));
    g_DeviceAddr = SockAddr{kPeer, 8089};
    worker.Resume();

    auto addressed = SocketIn(Lan().peer);
    auto stranger = SocketIn(Lan().otherPeer);
    const std::string fromStranger("\xFD\x08\xC9\xA9\x00\x00\x00\x77", 8);
    const std::string fromController("\xFD\x08\xC9\xA7\x00\x00\x00\x75", 8);
    // The controller's second datagram, sent last, marks the end.
    const std::string lastFromController("\xFD\x08\xC9\xA7\x00\x00\x01\x76", 8);
    SendText(*stranger, 8091, fromStranger);
    SendText(*addressed, 8091, fromController);
    SendText(*addressed, 8091, lastFromController);
    auto count = [&] {
        std::lock_guard lock(mu);
        return parsed.size();
    };
    ASSERT_TRUE(t::WaitUntil([&] { return count() >= 2; }, 3000));
    worker.Stop();
    g_DataSocket.Close();
    EXPECT_EQ(parsed, (std::vector<Bytes>{{0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75},
                                          {0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x01, 0x76}}));
}

namespace {
// Net-connect with the main window open; false once the window refused.
bool NetConnectIn(platform::Dialog& dlg) {
    t::Click(dlg, kNetConnect);
    return dlg.Item(kNetConnect).GetText() == "断开";
}
}  // namespace

// A long model name does not fit its discovered-device row: choosing the
// row shows it whole, from the row's model code.
TEST_F(DiscoveryTest, AChosenRowShowsItsWholeModelName) {
    UdpEmulator ours{0xB0, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(Until([&] { return dlg.Item(kNetModel).GetText() == "中控Q70PX"; }, 3000));
        ASSERT_TRUE(Until([] { return g_DiscoveredDevices[0][0] == 0xB0; }, 3000));
        {
            // Cut whole characters only.
            std::lock_guard lock(FrameLock());
            EXPECT_EQ(Bytes(g_DiscoveredDevices[0], g_DiscoveredDevices[0] + 10),
                      (Bytes{0xB0, 0xE4, 0xB8, 0xAD, 0xE6, 0x8E, 0xA7, 'Q', '7', 0x00}));
        }
        t::ChooseItem(dlg, kIpList, 0);
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "中控Q70PX");
    }, true);
}

// A receiving port already taken: the user is told which, and the network
// link stays unconnected.
TEST_F(DiscoveryTest, APortInUseIsReportedAndLeavesTheLinkUnconnected) {
    for (std::uint16_t port : {std::uint16_t{8090}, std::uint16_t{8091}}) {
        SCOPED_TRACE(port);
        platform::UdpSocket squatter;
        ASSERT_TRUE(squatter.Open());
        // Without SO_REUSEADDR on this socket the port stays taken.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ASSERT_EQ(bind(squatter.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        testsupport::MessageBoxRecorder boxes;
        t::WhenModal([&](platform::Dialog& dlg) {
            EXPECT_FALSE(NetConnectIn(dlg));
            EXPECT_EQ(dlg.Item(kNetConnect).GetText(), "连接");
            EXPECT_EQ(g_LinkKind.load(), kLinkSerial);
            EXPECT_FALSE(g_DiscoverySocket.IsOpen());
            EXPECT_FALSE(g_DataSocket.IsOpen());
            EXPECT_TRUE(dlg.Item(kSerialConnect).IsEnabled());
            dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_MainDlg.DoModal();
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_NE(boxes.Texts()[0].find(std::to_string(port)), std::string::npos) << boxes.Texts()[0];
        squatter.Close();
    }
}

// One parser at a time: an unanswered serial port keeps the network button
// disabled, and a network connect lets such a port go and stops its worker.
TEST_F(DiscoveryTest, TheNetworkLinkTakesTheLineFromAnUnansweredPort) {
    testsupport::SerialEmulator serial{0xA7};
    ASSERT_TRUE(serial.Start());
    serial.Model().SetSilent(true);
    t::WhenModal([&](platform::Dialog& dlg) {
        t::TypeText(dlg, kPortList, serial.SlavePath());
        t::Click(dlg, kSerialConnect);
        ASSERT_TRUE(t::WaitUntil([&] { return !serial.Model().ReceivedFrames().empty(); }, 3000));
        EXPECT_FALSE(dlg.Item(kNetConnect).IsEnabled());
        EXPECT_FALSE(g_SerialReceiveThread.IsSuspended());

        dlg.Item(kNetConnect).Enable(true);
        EXPECT_TRUE(NetConnectIn(dlg));
        EXPECT_FALSE(g_ComPort.IsOpen());
        EXPECT_EQ(g_PortOpen.load(), 0);
        EXPECT_TRUE(g_SerialReceiveThread.IsSuspended());
        EXPECT_EQ(g_LinkKind.load(), kLinkNet);
        t::Click(dlg, kNetConnect);
        EXPECT_TRUE(g_NetReceiveThread.IsSuspended());
        EXPECT_TRUE(g_DiscoveryThread.IsSuspended());
        dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_MainDlg.DoModal();
}

// A connect's identify that goes unanswered is sent once more; when nothing
// answers at all the user is told, and the link stays up for a row to be
// chosen.
TEST_F(DiscoveryTest, AnUnansweredIdentifyIsAskedAgainAndSilenceIsTold) {
    struct Case {
        const char* name;
        bool controller;
        bool silent;
        int lost;                 // identifies lost on the way
        std::size_t identifies;   // that the controller heard
        bool told;
    };
    const Case cases[] = {
        {"the greeting lost", true, false, 1, 1, false},
        {"a controller that answers only the probe", true, true, 0, 2, true},
        {"no controller", false, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        UdpEmulator ours{0xA7, "VANTOR"};
        ours.Model().SetSilent(c.silent);
        if (c.lost > 0) ours.Lose(0xC9, c.lost);
        if (c.controller) StartIn(Lan().peer, ours);
        Connected([&](platform::Dialog& dlg) {
            if (c.lost > 0) {
                ASSERT_TRUE(Until([&] { return ours.LostCount() == c.lost; }, 3000));
            }
            if (c.silent) {
                ASSERT_TRUE(WaitFrames(ours, 1));
            }
            if (!c.told) {
                EXPECT_TRUE(Until([&] { return dlg.Item(kNetModel).GetText() == "MT-310"; }, 3000));
                EXPECT_EQ(boxes.Count(), 0u);
            } else {
                ASSERT_TRUE(Until([&] { return boxes.Count() >= 1; }, 10000)) << "no word of the silence";
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"网络上没有控制器应答，请检查网线和控制器后重新连接！"});
                EXPECT_EQ(dlg.Item(kNetConnect).GetText(), "断开");
            }
            std::vector<Bytes> identifies;
            for (const Bytes& f : ours.Model().ReceivedFrames())
                if (f == kIdentify) identifies.push_back(f);
            EXPECT_EQ(identifies.size(), c.identifies);
        }, true);
        ours.Stop();
    }
}

// The connect's parameter read lost on the way is asked again, as the
// identify is; when it never comes the user is told to connect again, and a
// file job's refusal says so too.
TEST_F(DiscoveryTest, ALostParameterReadIsAskedAgainAndOneThatNeverComesIsTold) {
    constexpr int kSaveConfig = 1415;
    struct Case {
        const char* name;
        int lost;
        bool arrives;
    };
    const Case cases[] = {{"one lost", 1, true}, {"all lost", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        UdpEmulator ours{0xA7, "VANTOR"};
        ours.Lose(0xD5, c.lost);
        StartIn(Lan().peer, ours);
        Connected([&](platform::Dialog& dlg) {
            ASSERT_TRUE(Until([&] { return g_ParameterRecordArrived.load() || boxes.Count() >= 1; }, 10000));
            g_net->RunFor(2000);
            EXPECT_EQ(g_ParameterRecordArrived.load(), c.arrives);
            if (c.arrives) {
                EXPECT_TRUE(boxes.Texts().empty());
                EXPECT_EQ(ours.LostCount(), 1);
                return;
            }
            // Asked four times in all (more when the identify went twice), then told once.
            EXPECT_GE(ours.LostCount(), 4);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器参数，请重新连接！"});
            dlg.Item(kSaveConfig).Enable(true);
            t::Click(dlg, kSaveConfig);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, "未能读取控制器参数，请重新连接！"));
        }, true);
        ours.Stop();
    }
}

// ---------------------------------------------------------------- watchdogs

namespace {

std::vector<Bytes> FramesWith(UdpEmulator& emu, std::uint8_t command) {
    std::vector<Bytes> got;
    for (const auto& f : emu.Model().ReceivedFrames())
        if (f.size() > 2 && f[2] == command) got.push_back(f);
    return got;
}

// Network-connected to `ours` with its identify exchange done.
bool ConnectedTo(UdpEmulator& ours) {
    if (!Until(
            [] {
                std::lock_guard lock(FrameLock());
                return g_DiscoveredDevices[0][0] == 0xA7;
            },
            3000) ||
        !WaitFrames(ours, 2))  // the identify and the parameter read
        return false;
    // An identify asked again makes two frames too: the parameter read and
    // its answer go by before the test goes on.
    if (g_net != nullptr) g_net->RunFor(100);
    return true;
}

}  // namespace

// A page read over the network is asked again, the same request, once its
// answer window (two seconds) has gone by: a controller that answers the
// copy, or answers the first late, fills its page without a word, and the
// answer to the other copy changes nothing. Only when no copy is answered is
// the page disabled rather than left waiting, and the user told. A
// code-group read takes the code boxes, a step read the sound page's step
// editor, whether a list of the page or the page's tab asked.
TEST_F(DiscoveryTest, APageReadIsAskedAgainOnItsWindowAndToldOnlyWhenNoCopyIsAnswered) {
    constexpr int kTab = 1013, kSoundTab = 1, kCentralTab = 3;
    struct Asker {
        platform::Dialog* dialog;
        int list;  // a list of the asker's, or the main window's tabs
        int item;
        platform::Dialog* page;
        int watched;
        Bytes request;
        const char* notRead;  // what the user is told when no copy is answered
    };
    const Asker groupList{&g_Dialog4, res::central_page::kCodeGroupList, 2, &g_Dialog4,
                          res::central_page::kCodeBoxesInUse[0], {0xFA, 0x08, 0xD3, 0xA7, 0x02, 0x00, 0x00, 0x7E},
                          "未能读到该组编码，请检查连接后重新选择组号！"};
    const Asker modeList{&g_Dialog3, res::sound_page::kModeList, 2, &g_Dialog3, res::sound_page::kStepList,
                         {0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x01, 0x00, 0x8F}, "未能读取控制器数据，请重试！"};
    const Asker centralTab{&g_MainDlg, kTab, kCentralTab, &g_Dialog4, res::central_page::kCodeBoxesInUse[0],
                           {0xFA, 0x08, 0xD3, 0xA7, 0x00, 0x00, 0x00, 0x7C},
                           "未能读到该组编码，请检查连接后重新选择组号！"};
    const Asker soundTab{&g_MainDlg, kTab, kSoundTab, &g_Dialog3, res::sound_page::kStepList,
                         {0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x00, 0x8D}, "未能读取控制器数据，请重试！"};
    struct Case {
        const char* name;
        const Asker& asker;
        int lost;             // copies lost on the way
        std::uint32_t lateMs;  // how late the controller answers
    };
    const Case cases[] = {
        {"group list, never answered", groupList, 2, 0},   {"mode list, never answered", modeList, 2, 0},
        {"central tab, never answered", centralTab, 2, 0}, {"sound tab, never answered", soundTab, 2, 0},
        {"group list, the first lost", groupList, 1, 0},
        {"group list, three seconds late", groupList, 0, 3000},
        {"sound tab, three seconds late", soundTab, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool told = c.lost == 2;
        {
            // As on a fresh start: an earlier case's request left nothing.
            std::lock_guard lock(FrameLock());
            std::memset(g_CommandFrame, 0, sizeof g_CommandFrame);
        }
        testsupport::MessageBoxRecorder boxes;
        UdpEmulator ours{0xA7, "VANTOR"};
        // The controller's records, answered late where the case says.
        testsupport::SerialEmulator unused{0xA7};
        testsupport::CentralStore groups(unused);
        testsupport::StepStore steps(unused.Model());
        for (std::uint8_t command : {0xD3, 0xE2})
            ours.Model().SetHandler(command, [&, late = c.lateMs](const Bytes& f) {
                ours.Model().DelayAnswer(static_cast<long>(late) * 1000);
                return unused.Model().Feed(f.data(), f.size(), true);
            });
        StartIn(Lan().peer, ours);
        Connected([&](platform::Dialog&) {
            ASSERT_TRUE(ConnectedTo(ours));
            // Every answer of the connect is parsed before the read: a frame
            // after it would count as its answer.
            g_net->RunFor(200);
            platform::Control watched = c.asker.page->Item(c.asker.watched);
            c.asker.dialog->Item(c.asker.list).Enable(true);
            watched.Enable(told);
            ours.Lose(c.asker.request[2], c.lost);
            ours.Model().ClearReceived();
            if (c.asker.dialog == &g_MainDlg)
                t::ChooseTab(*c.asker.dialog, c.asker.list, c.asker.item);
            else
                t::ChooseItem(*c.asker.dialog, c.asker.list, c.asker.item);
            // Told after the copy's window, four seconds on; else past it, and
            // past the answer to the other copy.
            if (told)
                ASSERT_TRUE(Until([&] { return boxes.Count() > 0; }, 5000)) << "the read waits for ever";
            else
                ASSERT_TRUE(Until([&] { return watched.IsEnabled(); }, 4000)) << "never shown";
            g_net->RunFor(told ? 200 : 3500);
            EXPECT_EQ(ours.LostCount(), c.lost);
            EXPECT_EQ(FramesWith(ours, c.asker.request[2]), std::vector<Bytes>(2 - c.lost, c.asker.request));
            EXPECT_EQ(watched.IsEnabled(), !told) << "the page's state after its read";
            EXPECT_EQ(boxes.Texts(), told ? std::vector<std::string>{c.asker.notRead} : std::vector<std::string>{});
        }, true);
        ours.Stop();
    }
}

// A controller that vanishes while the tool is idle: the device-information
// page's query goes unanswered, and the user is told instead of looking at
// empty lines.
TEST_F(DiscoveryTest, AControllerThatVanishesWhileIdleIsToldByThePageThatAsksIt) {
    constexpr int kTab = 1013, kInfoTab = 5;
    constexpr int kWatchdogMs = 5000;
    testsupport::MessageBoxRecorder boxes;
    UdpEmulator ours{0xA7, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(ours));
        ASSERT_TRUE(Until([] { return g_ParameterRecordArrived.load(); }, 1000));
        ours.Model().SetSilent(true);
        ours.Model().ClearReceived();
        t::ChooseTab(dlg, kTab, kInfoTab);
        ASSERT_TRUE(WaitFrames(ours, 1));
        EXPECT_EQ(ours.Model().ReceivedFrames().front(),
                  (Bytes{0xFA, 0x0A, 0xDB, 0xA7, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x83}));
        ASSERT_TRUE(Until([&] { return boxes.Count() > 0; }, kWatchdogMs + 100)) << "never told";
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读取控制器数据，请重试！"});
        EXPECT_EQ(g_Dialog11.Item(1796).GetText(), "");
        EXPECT_FALSE(g_Dialog11.Item(1801).IsEnabled());
    }, true);
    ours.Stop();
}

// A block request or record lost on the way is sent again and the job
// completes; a controller that stops answering ends the job with its
// message, as on the serial line.
TEST_F(DiscoveryTest, TransfersOverTheNetworkSurviveALostDatagramAndGiveUpOnSilence) {
    struct Case {
        const char* name;
        int button;
        platform::Byte lost;  // command byte of the datagram lost; 0: silence after the count
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"save, request lost", 1415, 0x81, {"保存完成!"}},
        {"save, silence", 1415, 0, {"保存配置失败！"}},
        {"load of that save, record lost", 1414, 0xFF, {"下载配置将覆盖原有数据，是否确定下载？", "加载完成!"}},
        {"load, silence", 1414, 0, {"下载配置将覆盖原有数据，是否确定下载？", "加载配置失败！"}},
    };
    const std::string path = ::testing::TempDir() + "net_transfer_" + std::to_string(::getpid()) + ".qlt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpEmulator ours{0xA7, "VANTOR"};
        testsupport::MemoryStore store(ours.Model());
        store.Fill(1, 2);
        store.Fill(2, 1);
        store.Fill(3, 1);
        StartIn(Lan().peer, ours);
        testsupport::FileDialogAnswerer files;
        files.Answer(path);
        testsupport::MessageBoxRecorder boxes;
        Connected([&](platform::Dialog& dlg) {
            ASSERT_TRUE(ConnectedTo(ours));
            const BYTE param[20] = {0xFD, 0x14, 0xD5, 0xA7, 0, 0x96, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            std::copy(param, param + 20, g_ParameterRecord);
            g_ParameterRecordArrived = true;
            for (int id : kFileAreaSpeed) dlg.Item(id).Enable(true);
            if (c.lost != 0) ours.Lose(c.lost);
            else store.StallAfter(1);
            t::Click(dlg, c.button);
            // The watchdog's ten seconds pass on the driven clock.
            EXPECT_TRUE(Until([&] { return boxes.Texts().size() >= c.messages.size(); }, 30000))
                << "the job never ended";
            EXPECT_EQ(boxes.Texts(), c.messages);
            if (c.lost != 0) {
                EXPECT_EQ(ours.LostCount(), 1);
            }
            EXPECT_TRUE(Until([] { return !TransferJobRunning(); }, 5000));
        }, true);
        // The emulator answers through the store: it stops first.
        ours.Stop();
    }
    std::remove(path.c_str());
}

// ------------------------------------------------ who answers, who is addressed

namespace {

// Hosts of the other controller's namespace at 10.77.0.100 and on, beside its
// own address: one socket each, sending from that address.
std::vector<std::unique_ptr<platform::UdpSocket>> StrangerHosts(int n) {
    std::vector<std::unique_ptr<platform::UdpSocket>> hosts;
    for (int i = 0; i < n; ++i) {
        const std::string ip = "10.77.0." + std::to_string(100 + i);
        EXPECT_TRUE(Lan().otherPeer.RunIp({"addr", "replace", ip + "/24", "dev", "eth0"})) << Lan().otherPeer.Error();
        auto s = std::make_unique<platform::UdpSocket>();
        bool ok = false;
        Lan().otherPeer.RunInNamespace([&] { ok = s->Open() && s->Bind(0, SockAddr::ParseIp(ip)); });
        EXPECT_TRUE(ok) << ip;
        hosts.push_back(std::move(s));
    }
    return hosts;
}

// A discovery answer as anything on the segment may send it.
std::string StrangerAnswer(int i) { return "DEV=MT-999&DEVTAG=X" + std::to_string(i) + "&IP=10.77.0.9&"; }

}  // namespace

// Datagrams to port 8090 from hosts other than the controller connected, in
// the discovery's window: each host is listed once, the list stops at its ten
// rows, and the link stays with the controller connected.
TEST_F(DiscoveryTest, AStrangerNeitherTakesTheLinkOverNorFillsTheListPastItsRows) {
    UdpEmulator ours{0xA7, "VANTOR"};
    UdpEmulator stranger{0xA9, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(ours));
        StartIn(Lan().otherPeer, stranger);  // after the probe: it answers only what it is sent
        stranger.Model().SetSilent(true);
        auto own = SocketIn(Lan().otherPeer);
        auto hosts = StrangerHosts(12);

        // One answer carrying our identification, then a flood from thirteen
        // hosts, each many times over, that answer among it again and again.
        SendText(*own, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-320"));
        const auto greeted = [&] { return !stranger.Model().ReceivedFrames().empty(); };
        ASSERT_TRUE(t::WaitUntil(greeted, 3000));
        for (int round = 0; round < 40; ++round) {
            SendText(*own, 8090, StrangerAnswer(round));
            SendText(*own, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-320"));
            for (auto& h : hosts) SendText(*h, 8090, StrangerAnswer(round));
        }
        // The discovery worker waits in real time, and the clock stands
        // still: the list is full once the first round is handled, and a
        // flooded socket may have dropped some of the rest.
        ASSERT_TRUE(t::WaitUntil([&] { return Rows(dlg).size() == 10; }, 3000));
        g_net->ForgetDropped();
        g_net->RunFor(50);
        // Greeted once, however often it answered.
        EXPECT_EQ(stranger.Model().ReceivedFrames(), std::vector<Bytes>{kIdentify});

        const std::vector<std::string> rows = Rows(dlg);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows[0], "10.77.0.2");
        EXPECT_EQ(rows[1], "10.77.0.3");
        EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size()) << "a host listed twice";
        EXPECT_EQ(dlg.Item(kIpList).GetCurSel(), 0);
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "MT-310");
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));

        // The user's next request goes to the controller connected.
        ours.Model().ClearReceived();
        stranger.Model().ClearReceived();
        t::ChooseTab(dlg, 1013, 4);
        ASSERT_TRUE(WaitFrames(ours, 1));
        EXPECT_EQ(ours.Model().ReceivedFrames().front(),
                  (Bytes{0xFA, 0x0A, 0xFE, 0xA7, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xA7}));
        EXPECT_TRUE(stranger.Model().ReceivedFrames().empty());
    }, true);
}

// Once the discovery's window has passed, an answer from anyone changes
// nothing: not listed, not greeted, not addressed.
TEST_F(DiscoveryTest, AnAnswerAfterTheDiscoveryWindowChangesNothing) {
    UdpEmulator ours{0xA7, "VANTOR"};
    UdpEmulator late{0xA9, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(ours));
        StartIn(Lan().otherPeer, late);
        late.Model().SetSilent(true);
        auto socket = SocketIn(Lan().otherPeer);
        g_net->RunFor(2000);
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-320"));
        EXPECT_FALSE(WaitFrames(late, 1, 300));
        EXPECT_EQ(Rows(dlg), std::vector<std::string>{"10.77.0.2"});
        EXPECT_EQ(dlg.Item(kIpList).GetCurSel(), 0);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));
    }, true);
}

// Two controllers of ours answer the probe: the first is the one connected.
// Each identify answer names the model of its own sender's row, and the
// parameter read goes to the controller connected only.
TEST_F(DiscoveryTest, TwoControllersEachNameTheirOwnRowAndOnlyTheConnectedOneIsRead) {
    UdpEmulator a{0xA7, "VANTOR"};
    UdpEmulator b{0xA9, "VANTOR"};
    StartIn(Lan().peer, a);
    StartIn(Lan().otherPeer, b);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(Until(
            [&] {
                std::lock_guard lock(FrameLock());
                return Rows(dlg).size() == 2 && g_DiscoveredDevices[0][0] != 0 && g_DiscoveredDevices[1][0] != 0;
            },
            3000));
        const std::vector<std::string> rows = Rows(dlg);
        const bool aFirst = rows[0] == "10.77.0.2";
        UdpEmulator& first = aFirst ? a : b;
        UdpEmulator& second = aFirst ? b : a;
        const std::uint8_t firstModel = aFirst ? 0xA7 : 0xA9;
        {
            std::lock_guard lock(FrameLock());
            for (int r = 0; r < 2; ++r) {
                const bool isA = rows[r] == "10.77.0.2";
                EXPECT_EQ(g_DiscoveredDevices[r][0], isA ? 0xA7 : 0xA9) << rows[r];
                EXPECT_STREQ(reinterpret_cast<const char*>(&g_DiscoveredDevices[r][1]), isA ? "MT-310" : "MT-320");
            }
        }
        EXPECT_EQ(dlg.Item(kIpList).GetCurSel(), 0);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{SockAddr::ParseIp(rows[0]), 8089}));
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), aFirst ? "MT-310" : "MT-320");
        EXPECT_EQ(g_DeviceType.load(), firstModel);

        ASSERT_TRUE(WaitFrames(first, 2));
        Bytes read{0xFA, 0x08, 0xD5, firstModel, 0x00, 0x00, 0x00, 0x00};
        read[7] = static_cast<std::uint8_t>(0xFA + 0x08 + 0xD5 + firstModel);
        EXPECT_EQ(first.Model().ReceivedFrames(), (std::vector<Bytes>{kIdentify, read}));
        EXPECT_EQ(second.Model().ReceivedFrames(), std::vector<Bytes>{kIdentify});
    }, true);
}

// The model a network identify names is the connected controller's model
// for every page: the sound page shows the six lamps of an MT-310 with their
// levels, as it does over the serial line.
TEST_F(DiscoveryTest, TheModelOfTheNetworkIdentifyRulesTheSoundPage) {
    static constexpr int kLampSliders[12] = {1386, 1062, 1063, 1064, 1065, 1079, 1082, 1083, 1084, 1085, 1086, 1087};
    UdpEmulator ours{0xA7, "VANTOR"};
    testsupport::StepStore steps(ours.Model());
    // Mode 1, step 1: lamps 1..6 at 16, 32, 48, 64, 80, 96, lamps 7..12 at 42.
    Bytes record(48, 0x00);
    const std::uint8_t levels[12] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A};
    std::copy(levels, levels + 12, record.begin() + 6);
    steps.Put(1, 1, record);
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(ours));
        EXPECT_EQ(g_DeviceType.load(), 0xA7);
        ours.Model().ClearReceived();
        t::ChooseTab(dlg, 1013, 1);
        ASSERT_TRUE(WaitFrames(ours, 1));
        EXPECT_EQ(ours.Model().ReceivedFrames().front(), (Bytes{0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x00, 0x8D}));
        // The answer is shown whole once the last lamp's level is.
        ASSERT_TRUE(Until([] { return g_Dialog3.Item(kLampSliders[5]).GetPos() == 100 - 0x60; }, 3000))
            << "the step answer showed no lamp levels";
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE(n + 1);
            platform::Control slider = g_Dialog3.Item(kLampSliders[n]);
            platform::Control value = g_Dialog3.Item(1602 + n);
            EXPECT_EQ(slider.IsEnabled(), n < 6);
            if (n < 6) {
                EXPECT_EQ(slider.GetPos(), 100 - levels[n]);
                EXPECT_EQ(value.GetLBText(value.GetCurSel()), std::to_string(levels[n]));
            }
        }
    }, true);
}

// The controller's identify answer is lost, so no answer has filled the
// request buffer: the pages' requests still go out with their head.
TEST_F(DiscoveryTest, ALostIdentifyLeavesNoPageSendingAHeadlessFrame) {
    UdpEmulator ours{0xA7, "VANTOR"};
    ours.Lose(0xC9);
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(t::WaitUntil([&] { return ours.LostCount() == 1; }, 3000));
        ASSERT_TRUE(t::WaitUntil([&] { return dlg.Item(kIpList).GetCurSel() == 0; }, 3000));
        struct Case {
            int tab;
            Bytes expected;
        };
        for (const Case& c : {Case{1, {0xFA, 0x08, 0xE2, 0x00, 0x01, 0x01, 0x00, 0xE6}},
                              Case{3, {0xFA, 0x08, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00}}}) {
            SCOPED_TRACE(c.tab);
            ours.Model().ClearReceived();
            t::ChooseTab(dlg, 1013, c.tab);
            ASSERT_TRUE(WaitFrames(ours, 1));
            const Bytes got = ours.Model().ReceivedFrames().front();
            ASSERT_EQ(got.size(), 8u);
            if (c.tab == 3) {
                // The group byte is the central page's selection.
                EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), Bytes(c.expected.begin(), c.expected.begin() + 3));
            } else {
                EXPECT_EQ(got, c.expected);
            }
        }
    }, true);
}

// ------------------------------------------------- one controller at a time

namespace {

// The parameter read that follows an identify answer of `model`, as the
// identify leaves the request buffer.
Bytes ParameterRead(std::uint8_t model) {
    Bytes read{0xFA, 0x08, 0xD5, model, 0x00, 0x00, 0x00, 0x00};
    testsupport::SealFrame(read);
    return read;
}

bool HasFrame(UdpEmulator& emu, const Bytes& frame) {
    for (const auto& f : emu.Model().ReceivedFrames())
        if (f == frame) return true;
    return false;
}

// A discovery answer sent by the test is greeted once the discovery worker,
// which waits in real time, has handled it: the clock stands still meanwhile.
bool GreetedInRealTime(UdpEmulator& emu) {
    return t::WaitUntil([&] { return !emu.Model().ReceivedFrames().empty(); }, 3000);
}

// The model code the network identify answer stored for a row.
std::uint8_t RowModel(int row) {
    std::lock_guard lock(FrameLock());
    return g_DiscoveredDevices[row][0];
}

}  // namespace

// Over the network as over the port: each model's rules start from the
// window's own state, whichever model the link was connected to before.
// The link is connected again and again, so this runs on the real clock: a
// light-only model's rules pause the window while the receive worker waits
// for it, which the network's clock driver does not step over. Each model
// comes after the MT-360 (a light-only one before it is the serial test's).
TEST_F(DiscoveryTest, EachModelsRulesStartCleanAfterTheMostRestrictiveModel) {
    constexpr std::uint8_t kMt360 = testsupport::kMostRestrictive[0];
    UdpEmulator ours{kMt360, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        bool connected = true;  // to the first model of the first sequence
        for (const testsupport::ModelRules& m : testsupport::EveryModel()) {
            SCOPED_TRACE(testing::Message() << "model 0x" << std::hex << int{m.code});
            std::vector<std::uint8_t> sequence{kMt360};
            if (m.code != kMt360) sequence.push_back(m.code);
            for (std::uint8_t model : sequence) {
                if (!connected) {
                    t::Click(dlg, kNetConnect);
                    ASSERT_EQ(dlg.Item(kNetConnect).GetText(), "连接");
                    ours.Model().SetModel(model);
                    ours.Model().ClearReceived();
                    t::Click(dlg, kNetConnect);
                }
                connected = false;
                // The parameter read goes once the identify answer is shown.
                ASSERT_TRUE(Until([&] { return HasFrame(ours, ParameterRead(model)); }, 3000))
                    << "model 0x" << std::hex << int{model};
                if (model == m.code) testsupport::ExpectModelRules(m, false);
            }
        }
    });
}

// A controller listed after the one addressed, ours or a stranger's, leaves
// the addressed model's rules as they are: an MT-340 keeps its dimming and
// its cheer and boo off.
TEST_F(DiscoveryTest, ALaterDiscoveryAnswerKeepsTheAddressedModelsRules) {
    UdpEmulator ours{0xAC, "VANTOR"};
    UdpEmulator second{0xA7, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(Until([&] { return HasFrame(ours, ParameterRead(0xAC)); }, 3000));
        g_net->RunFor(50);
        const testsupport::ModelRules mt340{0xAC, true, false, false, true};
        testsupport::ExpectModelRules(mt340, false);

        // Started after the probe: it answers only what it is sent.
        StartIn(Lan().otherPeer, second);
        auto socket = SocketIn(Lan().otherPeer);
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-310"));
        ASSERT_TRUE(GreetedInRealTime(second));
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xA7; }, 3000));
        g_net->RunFor(50);
        {
            SCOPED_TRACE("a second controller of ours");
            testsupport::ExpectModelRules(mt340, false);
        }
        auto hosts = StrangerHosts(1);
        SendText(*hosts[0], 8090, StrangerAnswer(0));
        ASSERT_TRUE(t::WaitUntil([&] { return Rows(dlg).size() == 3; }, 3000));
        g_net->RunFor(50);
        {
            SCOPED_TRACE("a stranger");
            testsupport::ExpectModelRules(mt340, false);
        }
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "MT-340");
    }, true);
}

// Choosing another controller forgets the one before: its model, its
// parameter record and its pages' records. The pages wait, disabled, for the
// chosen controller's own records; every frame carries the chosen model; a
// row without the maker's name is sent nothing when it is chosen; and a
// shown page reads again once the chosen controller has answered.
TEST_F(DiscoveryTest, ChoosingAnotherControllerForgetsTheOneBefore) {
    static constexpr int kLamp1Slider = 1386, kModeList = 1376, kLed1Slider = 1073;
    UdpEmulator mt310{0xA7, "VANTOR"};
    UdpEmulator mt360{0xAD, "VANTOR"};
    testsupport::StepStore steps(mt310.Model());
    Bytes record(48, 0x00);
    record[6] = 0x10;  // lamp 1 at 16
    steps.Put(1, 1, record);
    StartIn(Lan().peer, mt310);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(mt310));
        StartIn(Lan().otherPeer, mt360);
        auto socket = SocketIn(Lan().otherPeer);
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-360"));
        ASSERT_TRUE(GreetedInRealTime(mt360));
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xAD; }, 3000));
        ASSERT_EQ(Rows(dlg), (std::vector<std::string>{"10.77.0.2", "10.77.0.3"}));

        // The MT-310's sound page, read from it.
        t::ChooseTab(dlg, 1013, 1);
        ASSERT_TRUE(Until([] { return g_Dialog3.Item(kLamp1Slider).GetPos() == 100 - 0x10; }, 3000));
        ASSERT_TRUE(g_Dialog3.Item(kLamp1Slider).IsEnabled());
        g_net->RunFor(50);
        mt310.Model().ClearReceived();
        mt360.Model().ClearReceived();

        // The MT-360 chosen: not the maker's name, so nothing is sent.
        t::ChooseItem(dlg, kIpList, 1);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kOtherPeer, 8089}));
        EXPECT_FALSE(Until([&] {
            return !mt310.Model().ReceivedFrames().empty() || !mt360.Model().ReceivedFrames().empty();
        }, 300));
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "MT-360");
        EXPECT_EQ(g_DeviceType.load(), 0xAD);
        EXPECT_FALSE(g_ParameterRecordArrived.load());
        {
            std::lock_guard lock(FrameLock());
            EXPECT_EQ(Bytes(g_EffectStepFrame, g_EffectStepFrame + 48), Bytes(48, 0x00));
            EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), Bytes(20, 0x00));
        }
        for (int id : {kLamp1Slider, kModeList, kLed1Slider})
            EXPECT_FALSE(g_Dialog3.Item(id).IsEnabled()) << "sound page " << id;
        testsupport::ExpectModelRules({0xAD, true, false, false, true}, false);

        // Its own requests carry its model byte; its sound page has no steps.
        t::ChooseTab(dlg, 1013, 4);
        ASSERT_TRUE(WaitFrames(mt360, 1));
        EXPECT_EQ(mt360.Model().ReceivedFrames(),
                  (std::vector<Bytes>{{0xFA, 0x0A, 0xFE, 0xAD, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xAD}}));
        t::ChooseTab(dlg, 1013, 1);
        g_net->RunFor(100);
        EXPECT_EQ(mt360.Model().ReceivedFrames().size(), 1u);
        EXPECT_FALSE(g_Dialog3.Item(kLamp1Slider).IsEnabled());

        // The MT-310 chosen again: greeted, and once it has answered, its
        // sound page reads again from it, and its rules are back.
        mt360.Model().ClearReceived();
        t::ChooseItem(dlg, kIpList, 0);
        ASSERT_TRUE(Until([&] { return FramesWith(mt310, 0xD5).size() == 1; }, 3000)) << "no parameter read";
        EXPECT_EQ(mt310.Model().ReceivedFrames().front(), kIdentify);
        EXPECT_EQ(FramesWith(mt310, 0xE2),
                  (std::vector<Bytes>{{0xFA, 0x08, 0xE2, 0xA7, 0x01, 0x01, 0x00, 0x8D}}));
        for (const Bytes& f : mt310.Model().ReceivedFrames()) EXPECT_TRUE(f == kIdentify || f[3] == 0xA7);
        EXPECT_TRUE(Until([] { return g_Dialog3.Item(kLamp1Slider).IsEnabled(); }, 3000));
        g_net->RunFor(50);
        testsupport::ExpectModelRules({0xA7, true, true, true, false}, false);
        // Nothing at all went to the MT-360 meanwhile, and no write to either.
        EXPECT_TRUE(mt360.Model().ReceivedFrames().empty());
        EXPECT_TRUE(steps.Writes().empty());
    }, true);
}

// A choice made while no controller of ours is addressed stays: an answer
// of ours that comes later is listed and greeted, and leaves the address
// alone.
TEST_F(DiscoveryTest, AChoiceIsNotTakenOverByALaterAnswer) {
    UdpEmulator foreign{0xA9, "NOTOUR"};
    UdpEmulator later{0xA7, "VANTOR"};
    Connected([&](platform::Dialog& dlg) {
        // Both started after the probe: each answers only what it is sent.
        StartIn(Lan().otherPeer, foreign);
        SendText(*SocketIn(Lan().otherPeer), 8090, UdpEmulator::DiscoveryReply("NOTOUR", "MT-320"));
        ASSERT_TRUE(t::WaitUntil([&] { return Rows(dlg).size() == 1; }, 3000));
        EXPECT_EQ(g_DeviceAddr.load().addr, 0u);
        t::ChooseItem(dlg, kIpList, 0);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kOtherPeer, 8089}));

        StartIn(Lan().peer, later);
        SendText(*SocketIn(Lan().peer), 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-310"));
        ASSERT_TRUE(GreetedInRealTime(later));
        EXPECT_EQ(later.Model().ReceivedFrames().front(), kIdentify);
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xA7; }, 3000));
        g_net->RunFor(100);
        EXPECT_EQ(g_DeviceAddr.load(), (SockAddr{kOtherPeer, 8089}));
        EXPECT_EQ(dlg.Item(kIpList).GetCurSel(), 0);
        EXPECT_EQ(later.Model().ReceivedFrames(), std::vector<Bytes>{kIdentify});
    }, true);
}

// A controller that answers the probe again and again keeps its one row
// and is greeted once: one identify, one parameter read.
TEST_F(DiscoveryTest, ARepeatedDiscoveryAnswerIsGreetedOnce) {
    UdpEmulator ours{0xA7, "VANTOR"};
    StartIn(Lan().peer, ours);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(Until([&] { return HasFrame(ours, ParameterRead(0xA7)); }, 3000));
        auto socket = SocketIn(Lan().peer);
        for (int i = 0; i < 7; ++i) {
            SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-310"));
            g_net->RunFor(250);
        }
        EXPECT_EQ(Rows(dlg), std::vector<std::string>{"10.77.0.2"});
        EXPECT_EQ(ours.Model().ReceivedFrames(), (std::vector<Bytes>{kIdentify, ParameterRead(0xA7)}));
    }, true);
}

// Only the frames of the controller addressed count for it: its identify
// lost while another listed controller answers its own is asked again, and
// the other's answer names its row and nothing else. Addressed and
// answering only the probe, it is asked again and then told about.
TEST_F(DiscoveryTest, ALostIdentifyIsAskedAgainWhileAnotherControllerAnswersItsOwn) {
    struct Case {
        const char* name;
        bool silent;  // the addressed controller answers the probe alone
    };
    for (const Case& c : {Case{"its identify lost", false}, Case{"it answers only the probe", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        UdpEmulator addressed{0xA7, "VANTOR"};
        UdpEmulator other{0xA8, "VANTOR"};
        addressed.Model().SetSilent(c.silent);
        if (!c.silent) addressed.Lose(0xC9, 1);
        StartIn(Lan().peer, addressed);
        Connected([&](platform::Dialog& dlg) {
            ASSERT_TRUE(Until([&] { return Rows(dlg).size() == 1; }, 3000));
            ASSERT_EQ(g_DeviceAddr.load(), (SockAddr{kPeer, 8089}));
            // The other one, started after the probe, answers at once.
            StartIn(Lan().otherPeer, other);
            SendText(*SocketIn(Lan().otherPeer), 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-311"));
            ASSERT_TRUE(GreetedInRealTime(other));
            ASSERT_TRUE(Until([] { return RowModel(1) == 0xA8; }, 3000));
            EXPECT_EQ(g_DeviceType.load(), 0);
            EXPECT_EQ(dlg.Item(kNetModel).GetText(), "");
            if (!c.silent) {
                ASSERT_TRUE(Until([&] { return dlg.Item(kNetModel).GetText() == "MT-310"; }, 3000)) << "never asked again";
                // The first lost on the way, the second heard.
                EXPECT_EQ(addressed.LostCount(), 1);
                EXPECT_EQ(FramesWith(addressed, 0xC9).size(), 1u);
                EXPECT_TRUE(boxes.Texts().empty());
            } else {
                ASSERT_TRUE(Until([&] { return boxes.Count() >= 1; }, 10000)) << "no word of the silence";
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"网络上没有控制器应答，请检查网线和控制器后重新连接！"});
                EXPECT_EQ(FramesWith(addressed, 0xC9).size(), 2u);
            }
            // The other controller was asked its identify once and nothing else.
            EXPECT_EQ(other.Model().ReceivedFrames(), std::vector<Bytes>{kIdentify});
        }, true);
        addressed.Stop();
        other.Stop();
    }
}

// A controller slow to answer is asked each request once per answer window:
// one that answers in a second gets one identify and one parameter read;
// one that takes three seconds is asked each once more and is waited for,
// without a word of a connection that failed.
TEST_F(DiscoveryTest, ASlowControllerIsAskedOncePerAnswerWindow) {
    struct Case {
        std::uint32_t answerMs;
        std::size_t asks;  // of each request
    };
    for (const Case& c : {Case{1000, 1}, Case{3000, 2}}) {
        SCOPED_TRACE(c.answerMs);
        testsupport::MessageBoxRecorder boxes;
        UdpEmulator ours{0xA7, "VANTOR"};
        StartIn(Lan().peer, ours);
        // It answers nothing by itself: the test answers for it, late.
        for (std::uint8_t command : {0xC9, 0xD5})
            ours.Model().SetHandler(command, [](const Bytes&) { return std::vector<Bytes>{}; });
        auto socket = SocketIn(Lan().peer);
        const auto answerLate = [&](Bytes frame) {
            g_net->RunFor(c.answerMs);
            testsupport::SealFrame(frame);
            if (socket->SendTo({kTool, 8091}, frame.data(), frame.size()) > 0) UdpEmulator::NoteSentTo(8091);
        };
        Connected([&](platform::Dialog& dlg) {
            ASSERT_TRUE(Until([&] { return FramesWith(ours, 0xC9).size() == 1; }, 3000));
            answerLate({0xFD, 0x0A, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
            ASSERT_TRUE(Until([&] { return dlg.Item(kNetModel).GetText() == "MT-310"; }, 1000));
            ASSERT_TRUE(Until([&] { return !FramesWith(ours, 0xD5).empty(); }, 1000));
            answerLate(ParameterRecord(0xA7));
            ASSERT_TRUE(Until([] { return g_ParameterRecordArrived.load(); }, 1000));
            g_net->RunFor(6000);
            EXPECT_EQ(FramesWith(ours, 0xC9).size(), c.asks);
            EXPECT_EQ(FramesWith(ours, 0xD5).size(), c.asks);
            EXPECT_TRUE(boxes.Texts().empty());
        }, true);
        ours.Stop();
    }
}

// Choosing another controller leaves nothing of the first usable: the
// central page's code typed and written on .2 is gone from the boxes, which
// stay blank and disabled with their buttons until .3's own group arrives,
// late; nothing of .2's code reaches .3, and no word says .3 failed.
TEST_F(DiscoveryTest, TheCentralPageWaitsForTheChosenControllersOwnGroup) {
    namespace cp = res::central_page;
    testsupport::SerialEmulator unused{0xA7};
    testsupport::CentralStore groups(unused);
    UdpEmulator first{0xA7, "VANTOR"};
    UdpEmulator slow{0xA8, "VANTOR"};
    testsupport::MessageBoxRecorder boxes;
    StartIn(Lan().peer, first);
    first.Model().SetHandler(0xD3, [&](const Bytes& f) { return std::vector<Bytes>{groups.GroupRecord(f[4])}; });
    // The slow one's group is answered by the test, three seconds late.
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(first));
        StartIn(Lan().otherPeer, slow);
        slow.Model().SetHandler(0xD3, [](const Bytes&) { return std::vector<Bytes>{}; });
        SendText(*SocketIn(Lan().otherPeer), 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-311"));
        ASSERT_TRUE(GreetedInRealTime(slow));
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xA8; }, 3000));

        t::ChooseTab(dlg, 1013, 3);
        ASSERT_TRUE(Until([] { return g_Dialog4.Item(cp::kIrBox1).IsEnabled(); }, 3000));
        for (auto [box, text] : {std::pair{cp::kIrBox1, "11"}, {cp::kIrBox2, "22"}, {cp::kIrBox3, "33"}, {cp::kIrBox4, "44"}})
            t::TypeText(g_Dialog4, box, text);
        t::Click(g_Dialog4, cp::kWriteIr);
        ASSERT_TRUE(Until([&] { return !FramesWith(first, 0xD2).empty(); }, 1000));
        const Bytes written = FramesWith(first, 0xD2)[0];
        EXPECT_EQ(Bytes(written.begin(), written.begin() + 11),
                  (Bytes{0xFA, 0x14, 0xD2, 0xA7, 0x00, 0x05, 0x04, 0x11, 0x22, 0x33, 0x44}));

        t::ChooseItem(dlg, kIpList, 1);
        ASSERT_TRUE(Until([&] { return !FramesWith(slow, 0xD3).empty(); }, 3000)) << "the shown page not read again";
        for (int box : {cp::kIrBox1, cp::kIrBox2, cp::kIrBox3, cp::kIrBox4}) {
            EXPECT_EQ(g_Dialog4.Item(box).GetText(), "") << box;
            EXPECT_FALSE(g_Dialog4.Item(box).IsEnabled()) << box;
        }
        // A write pressed meanwhile is refused with a word.
        t::Click(g_Dialog4, cp::kWriteIr);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未能读到该组编码，请检查连接后重新选择组号！"});
        boxes.Clear();

        // Its group three seconds after the read.
        g_net->RunFor(3000);
        const Bytes group = FramesWith(slow, 0xD3)[0];
        Bytes record = groups.GroupRecord(group[4]);
        record[3] = 0xA8;
        testsupport::SealFrame(record);
        auto socket = SocketIn(Lan().otherPeer);
        if (socket->SendTo({kTool, 8091}, record.data(), record.size()) > 0) UdpEmulator::NoteSentTo(8091);
        ASSERT_TRUE(Until([] { return g_Dialog4.Item(cp::kIrBox1).IsEnabled(); }, 1000));
        g_net->RunFor(3000);
        EXPECT_TRUE(FramesWith(slow, 0xD2).empty()) << "the first one's code written to the second";
        EXPECT_TRUE(boxes.Texts().empty());
    }, true);
    first.Stop();
    slow.Stop();
}

// A listed controller restarted at the same address as another model: its
// new discovery answer renews its row, so choosing the row shows the model
// it now reports. The same answer again asks nothing more.
TEST_F(DiscoveryTest, ARestartedControllerRenewsItsRow) {
    UdpEmulator first{0xA7, "VANTOR"};
    StartIn(Lan().peer, first);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(ConnectedTo(first));
        auto socket = SocketIn(Lan().otherPeer);
        {
            UdpEmulator before{0xA8, "VANTOR"};
            StartIn(Lan().otherPeer, before);
            SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-311"));
            ASSERT_TRUE(GreetedInRealTime(before));
            ASSERT_TRUE(Until([] { return RowModel(1) == 0xA8; }, 3000));
            before.Stop();
        }
        UdpEmulator after{0xAD, "VANTOR"};
        StartIn(Lan().otherPeer, after);
        g_net->RunFor(3000);  // past the discovery window
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-360"));
        ASSERT_TRUE(GreetedInRealTime(after));
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xAD; }, 3000));
        SendText(*socket, 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-360"));
        g_net->RunFor(500);
        EXPECT_EQ(FramesWith(after, 0xC9).size(), 1u);
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"10.77.0.2", "10.77.0.3"}));

        t::ChooseItem(dlg, kIpList, 1);
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "MT-360");
        EXPECT_EQ(g_DeviceType.load(), 0xAD);
        after.Stop();
    }, true);
    first.Stop();
}

// A network controller is never central-control-only: its identify answer
// (FD 0A C9) names the model and leaves the window's views as they are. After
// one that identified as a 中控Q70PX, whose user went to its central page and
// chose the central area, the next controller finds the area radios as a
// fresh tool's, connected anew or chosen from the list; connected anew, its
// scene tab also shows the scene page with its buttons. The link is
// connected again, so this runs on the real clock (as the model sequence
// above does).
TEST_F(DiscoveryTest, AfterACentralControllerTheNextFindsAFreshToolsRadiosAndTabs) {
    namespace mw = res::main_window;
    constexpr int kCentralTab = 3;
    const auto userChoosesCentral = [](platform::Dialog& dlg) {
        t::ChooseTab(dlg, mw::kTab, kCentralTab);
        dlg.Item(mw::kAreaCentral).Enable(true);
        t::Click(dlg, mw::kAreaCentral);
        ASSERT_EQ(dlg.Item(mw::kAreaCentral).GetCheck(), 1);
        ASSERT_EQ(dlg.Item(mw::kAreaAll).GetCheck(), 0);
    };
    const auto expectFreshRadios = [](platform::Dialog& dlg) {
        for (int id : {mw::kAreaLights, mw::kAreaAircon, mw::kAreaCentral}) EXPECT_EQ(dlg.Item(id).GetCheck(), 0) << id;
        EXPECT_EQ(dlg.Item(mw::kAreaAll).GetCheck(), 1);
    };
    const auto identifiedAs = [](platform::Dialog& dlg, const char* name) {
        return Until([&] { return dlg.Item(kNetModel).GetText() == name && g_ParameterRecordArrived.load(); }, 3000);
    };
    testsupport::MessageBoxRecorder boxes;  // the central page's reads, unanswered here
    UdpEmulator first{0xB0, "VANTOR"};
    UdpEmulator second{0xB0, "VANTOR"};
    StartIn(Lan().peer, first);
    Connected([&](platform::Dialog& dlg) {
        ASSERT_TRUE(identifiedAs(dlg, "中控Q70PX"));
        EXPECT_EQ(g_CentralOnlyMode.load(), 0);
        expectFreshRadios(dlg);
        userChoosesCentral(dlg);

        {
            SCOPED_TRACE("connected anew to an MT-310");
            t::Click(dlg, kNetConnect);
            ASSERT_EQ(dlg.Item(kNetConnect).GetText(), "连接");
            first.Model().SetModel(0xA7);
            AnswersParameters(first, 0xA7);
            t::Click(dlg, kNetConnect);
            ASSERT_TRUE(identifiedAs(dlg, "MT-310"));
            expectFreshRadios(dlg);
            EXPECT_EQ(dlg.Item(mw::kTab).GetCurSel(), 0);
            EXPECT_TRUE(g_Dialog1.IsWindowVisible());
            EXPECT_FALSE(g_Dialog4.IsWindowVisible());
            EXPECT_TRUE(PageItem(res::scene_page::kDialogId, res::scene_page::kSceneButton[0]).IsEnabled());
        }

        // Started after the probe: it answers only what it is sent.
        StartIn(Lan().otherPeer, second);
        SendText(*SocketIn(Lan().otherPeer), 8090, UdpEmulator::DiscoveryReply("VANTOR", "MT-310"));
        ASSERT_TRUE(Until([] { return RowModel(1) == 0xB0; }, 3000));
        t::ChooseItem(dlg, kIpList, 1);
        EXPECT_EQ(dlg.Item(kNetModel).GetText(), "中控Q70PX");
        userChoosesCentral(dlg);
        {
            SCOPED_TRACE("the MT-310 chosen from the list");
            t::ChooseItem(dlg, kIpList, 0);
            ASSERT_TRUE(identifiedAs(dlg, "MT-310"));
            EXPECT_EQ(g_CentralOnlyMode.load(), 0);
            expectFreshRadios(dlg);
        }
    });
    first.Stop();
    second.Stop();
}
