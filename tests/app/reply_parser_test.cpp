// The reply parser's reception, dispatch and the link replies, driven
// through the real main window and pages; frames the parser sends are caught
// on loopback (network link) or by the serial emulator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include "app/device_info_page.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/frame_buffers.h"
#include "transfer/block_transfer.h"
#include "transfer/transfer_job.h"
#include "central/central_page.h"
#include "link/com_link.h"
#include "link/net_workers.h"
#include "link/workers.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "platform/udp_socket.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "link/awaited_replies.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/device_info_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/settings_page.h"
#include "res/dialogs/sound_page.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "scenes/dimming_dialog.h"
#include "sound/sound_page.h"
#include "tests/support/asked.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

using testsupport::Bytes;
namespace ids = res::main_window;
namespace central = res::central_page;

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;
const Bytes kMarker = {0x4D, 0x41, 0x52, 0x4B};

// The frame with its last byte replaced by the sum of the others.
Bytes Sealed(Bytes frame) {
    testsupport::SealFrame(frame);
    return frame;
}

Bytes Bad(Bytes frame) {
    testsupport::SealFrame(frame);
    frame.back() ^= 0x5A;
    return frame;
}

// FD 14 D5 from the controller with the given bytes 4..13.
Bytes ParameterAnswer(BYTE model, std::vector<BYTE> b4to13) {
    Bytes f = {0xFD, 0x14, 0xD5, model};
    f.insert(f.end(), b4to13.begin(), b4to13.end());
    f.resize(20, 0xFF);
    return Sealed(f);
}

class ReplyParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_LinkKind = kLinkNet;
        g_CentralOnlyMode = 0;
        g_DeviceType = 0;
        std::memset(g_CommandFrame, 0, sizeof g_CommandFrame);
        std::memset(g_ParameterRecord, 0, sizeof g_ParameterRecord);
        g_ParameterRecordArrived = false;
        std::memset(g_RxBuffer, 0, sizeof g_RxBuffer);
        std::memset(g_DiscoveredDevices, 0, sizeof g_DiscoveredDevices);
        ASSERT_TRUE(rx_.Open());
        ASSERT_TRUE(rx_.Bind(0, kLoopback));
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ASSERT_EQ(getsockname(rx_.Fd(), reinterpret_cast<sockaddr*>(&a), &len), 0);
        ASSERT_TRUE(g_SendSocket.Open());
        catcher_ = platform::SockAddr{kLoopback, ntohs(a.sin_port)};
        g_DeviceAddr = catcher_;
        // The replies come from the controller addressed.
        g_LastDataSenderAddr = catcher_;
    }
    void TearDown() override {
        g_SendSocket.Close();
        rx_.Close();
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
    }

    // A reply as the UDP worker leaves it: from byte 0, the rest zero.
    static void Arrive(const Bytes& reply) { Arrived() = reply; }
    static Bytes& Arrived() {
        static Bytes datagram;
        return datagram;
    }
    // The parser given the datagram, as the UDP worker gives it.
    // As the answer to the request of ours it answers.
    static void ParseArrived() {
        testsupport::AskedFor(Arrived());
        g_MainDlg.ParseDeviceReply(Arrived().data(), static_cast<int>(Arrived().size()));
    }

    // Every datagram the parser sent since the last call: a marker sent
    // after them on the same socket closes the list.
    std::vector<Bytes> Sent() {
        g_SendSocket.SendTo(g_DeviceAddr.load(), kMarker.data(), kMarker.size());
        std::vector<Bytes> frames;
        for (;;) {
            std::uint8_t buf[2048];
            const int n = rx_.RecvFrom(buf, sizeof buf, nullptr, 3000);
            if (n <= 0) {
                ADD_FAILURE() << "marker not received";
                return frames;
            }
            Bytes f(buf, buf + n);
            if (f == kMarker) return frames;
            frames.push_back(f);
        }
    }

    // Runs body inside the open main window (GUI thread).
    void InMainWindow(const std::function<void()>& body) {
        platform::testing::WhenModal([&](platform::Dialog& dlg) {
            g_DeviceAddr = catcher_;  // start-up set the controller's port
            body();
            dlg.EndDialog(0);
        });
        g_MainDlg.DoModal();
    }

    // The parser on a worker thread, as the receive workers call it.
    static void ParseOnWorker() {
        testsupport::RunOnThread([] { ParseArrived(); });
    }
    // The same with the reply as it comes, whatever the tool waits for.
    static void ParseAsItComesOnWorker() {
        testsupport::RunOnThread(
            [] { g_MainDlg.ParseDeviceReply(Arrived().data(), static_cast<int>(Arrived().size())); });
    }

    static void FillList(platform::Dialog& page, int id, int items) {
        platform::Control list = page.Item(id);
        list.ResetContent();
        for (int i = 0; i < items; ++i) list.AddString(std::to_string(i));
    }

    static std::vector<bool> CheerBooVisible() {
        std::vector<bool> v;
        for (int id : {central::kCheerLabel, central::kBooLabel, central::kCheerList, central::kBooList,
                       central::kCheerBooSettings})
            v.push_back(g_Dialog4.Item(id).IsVisible());
        return v;
    }

    platform::UdpSocket rx_;
    platform::SockAddr catcher_;
};

TEST_F(ReplyParserTest, CentralOnlyControllerThenParameterAnswerReadsItsGroup) {
    InMainWindow([&] {
        Arrive(Sealed({0xFD, 0x08, 0xC9, 0xB2, 0x00, 0x00, 0x00, 0x00}));
        ParseOnWorker();

        EXPECT_EQ(g_MainDlg.Item(ids::kTab).GetCurSel(), 3);
        EXPECT_TRUE(g_Dialog4.IsWindowVisible());
        EXPECT_FALSE(g_Dialog1.IsWindowVisible());
        EXPECT_EQ(g_CentralOnlyMode.load(), 1);
        EXPECT_EQ(g_DeviceType.load(), 0xB2);
        EXPECT_EQ(g_MainDlg.Item(ids::kAreaCentral).GetCheck(), 1);
        EXPECT_EQ(g_MainDlg.Item(ids::kAreaLights).GetCheck(), 0);
        for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaAll, ids::kNetConnect})
            EXPECT_FALSE(g_MainDlg.Item(id).IsEnabled()) << id;
        EXPECT_FALSE(g_MainDlg.Item(ids::kLoadEffectConfig).IsVisible());
        EXPECT_FALSE(g_MainDlg.Item(ids::kSaveEffectConfig).IsVisible());
        EXPECT_EQ(CheerBooVisible(), std::vector<bool>(5, false));

        platform::Control groups = g_Dialog4.Item(central::kCodeGroupList);
        ASSERT_EQ(groups.GetCount(), 210);
        EXPECT_EQ(groups.GetLBText(0), "0");
        EXPECT_EQ(groups.GetLBText(57), "57");
        EXPECT_EQ(groups.GetLBText(209), "209");
        EXPECT_EQ(groups.GetCurSel(), 0);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD5, 0xB2, 0x00, 0x00, 0x00, 0x89}}));

        const Bytes answer = ParameterAnswer(0xB2, {0x05, 0x96, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00});
        Arrive(answer);
        ParseOnWorker();
        EXPECT_EQ(groups.GetCurSel(), 5);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD3, 0xB2, 0x06, 0x00, 0x00, 0x8D}}));
        EXPECT_EQ(g_CurrentCodeGroup.load(), 6);
        EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), answer);

        // A later ordinary controller brings the hidden controls back.
        Arrive(Sealed({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x00}));
        ParseArrived();
        EXPECT_EQ(CheerBooVisible(), std::vector<bool>(5, true));
        EXPECT_TRUE(g_MainDlg.Item(ids::kLoadEffectConfig).IsVisible());
        for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaAll}) EXPECT_TRUE(g_MainDlg.Item(id).IsEnabled());
        EXPECT_EQ(g_DeviceType.load(), 0xA7);
        // Bytes 4..6 stay as the group read left them.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD5, 0xA7, 0x06, 0x00, 0x00, 0x84}}));
    });
}

TEST_F(ReplyParserTest, SerialIdentifyEnablesTheConnectionControlsByModel) {
    struct Case {
        BYTE model;
        bool effectAndSpeed;
        std::string name;
        Bytes read;
    };
    const Case cases[] = {
        {0xA7, true, "MT-310", {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E}},
        {0xAC, false, "MT-340", {0xFA, 0x08, 0xD5, 0xAC, 0x00, 0x00, 0x00, 0x83}},
        {0xAD, false, "MT-360", {0xFA, 0x08, 0xD5, 0xAD, 0x00, 0x00, 0x00, 0x84}},
    };
    InMainWindow([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.model);
            Arrive(Sealed({0xFD, 0x08, 0xC9, c.model, 0x00, 0x00, 0x00, 0x00}));
            ParseArrived();
            EXPECT_EQ(g_MainDlg.Item(ids::kSerialConnect).GetText(), "断开");
            // On the network link the name goes beside the address row.
            EXPECT_EQ(g_MainDlg.Item(ids::kNetModelName).GetText(), c.name);
            for (int id : {ids::kRestartDevice, ids::kSerialConnect, ids::kLoadConfig, ids::kSaveConfig, ids::kAllOn,
                           ids::kAllOff, ids::kAreaCentral})
                EXPECT_TRUE(g_MainDlg.Item(id).IsEnabled()) << id;
            for (int id : {ids::kSerialPortList, ids::kIpList, ids::kNetConnect})
                EXPECT_FALSE(g_MainDlg.Item(id).IsEnabled()) << id;
            for (int id : {ids::kLoadEffectConfig, ids::kSaveEffectConfig, ids::kHighSpeed, ids::kLowSpeed})
                EXPECT_EQ(g_MainDlg.Item(id).IsEnabled(), c.effectAndSpeed) << id;
            EXPECT_EQ(g_DeviceType.load(), c.model);
            EXPECT_EQ(g_CentralOnlyMode.load(), 0);
            EXPECT_EQ(Sent(), std::vector<Bytes>{c.read});
        }
    });
}

// The answer of the controller addressed names its model beside the address
// row and makes it the model every frame carries; the parameter read
// follows. Another host's answer changes none of that.
TEST_F(ReplyParserTest, NetworkIdentifyOfTheControllerAddressedNamesItsModel) {
    InMainWindow([&] {
        g_DeviceType = 0xA7;
        g_MainDlg.SetModelName(true, {});
        Arrive(Sealed({0xFD, 0x0A, 0xC9, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
        ParseArrived();
        EXPECT_EQ(g_MainDlg.Item(ids::kNetModelName).GetText(), "中控Q70PX");
        EXPECT_EQ(g_DeviceType.load(), 0xB0);
        EXPECT_EQ(g_CentralOnlyMode.load(), 0);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD5, 0xB0, 0x00, 0x00, 0x00, 0x87}}));

        g_LastDataSenderAddr = platform::SockAddr{platform::SockAddr::ParseIp("127.0.0.2"), 8089};
        Arrive(Sealed({0xFD, 0x0A, 0xC9, 0xA9, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
        ParseArrived();
        EXPECT_EQ(g_MainDlg.Item(ids::kNetModelName).GetText(), "中控Q70PX");
        EXPECT_EQ(g_DeviceType.load(), 0xB0);
        EXPECT_TRUE(Sent().empty());
    });
}

TEST_F(ReplyParserTest, ParameterAnswerFillsThePages) {
    struct Case {
        BYTE protocol, pitch;
        int protocolRow;  // 1 = left as the test set it
        bool multi;
    };
    const Case cases[] = {{4, 2, 1, true}, {3, 0, 2, false}, {1, 1, 0, true}, {0, 0, 1, false}};
    InMainWindow([&] {
        FillList(g_StaticSetDialog, res::settings_page::kProtocolTypeList, 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.protocol));
            g_StaticSetDialog.Item(res::settings_page::kProtocolTypeList).SetCurSel(1);
            const Bytes answer =
                ParameterAnswer(0xA7, {0x00, 0x96, 0x01, c.protocol, 0x10, 0x00, 0x01, c.pitch, 0x03, 0x01});
            Arrive(answer);
            ParseArrived();
            EXPECT_EQ(g_StaticSetDialog.Item(res::settings_page::kProtocolTypeList).GetCurSel(), c.protocolRow);
            EXPECT_EQ(g_Dialog4.Item(central::kPitchMultiCode).GetCheck(), c.multi ? 1 : 0);
            EXPECT_EQ(g_Dialog4.Item(central::kPitchSingleCode).GetCheck(), c.multi ? 0 : 1);
            EXPECT_EQ(g_MicShakeInterval.load(), 3);
            EXPECT_EQ(g_MicShakeContinue.load(), 1);
            EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), answer);
            // Outside central-only mode nothing is asked for.
            EXPECT_TRUE(Sent().empty());
        }
    });
}

TEST_F(ReplyParserTest, ParameterAnswerWithBadSumIsDroppedWithTheMessage) {
    InMainWindow([&] {
        Arrive(Sealed({0xFD, 0x08, 0xC9, 0xB2, 0x00, 0x00, 0x00, 0x00}));
        ParseArrived();
        Sent();
        for (int i = 0; i < 20; ++i) g_ParameterRecord[i] = static_cast<BYTE>(0x40 + i);
        const Bytes before(g_ParameterRecord, g_ParameterRecord + 20);
        g_Dialog4.Item(central::kPitchSingleCode).SetCheck(1);
        g_Dialog4.Item(central::kPitchMultiCode).SetCheck(0);
        g_MicShakeInterval = 7;

        testsupport::MessageBoxRecorder boxes;
        Bytes bad = ParameterAnswer(0xB2, {0x05, 0xA6, 0x01, 0x02, 0x08, 0x00, 0x00, 0x01, 0x02, 0x01});
        bad.back() ^= 0x01;
        Arrive(bad);
        ParseArrived();

        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Records()[0].text, "数据未接收完全，请重新发送！");
        EXPECT_EQ(boxes.Records()[0].title, "VantorV1.8.0");
        EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), before);
        EXPECT_EQ(g_Dialog4.Item(central::kCodeGroupList).GetCurSel(), 0);
        EXPECT_EQ(g_Dialog4.Item(central::kPitchSingleCode).GetCheck(), 1);
        EXPECT_EQ(g_MicShakeInterval.load(), 7);
        // No code-group read either, although central-only mode is on.
        EXPECT_TRUE(Sent().empty());
    });
}

TEST_F(ReplyParserTest, DeviceInformationLines) {
    namespace info = res::device_info_page;
    struct Case {
        BYTE line, length;
        int expectId;  // 0: no static changes
        std::string expect;
    };
    const Case cases[] = {
        {2, 3, info::kInfoLine[1], "xxx"},
        {5, 0, info::kInfoLine[4], ""},
        {6, 3, 0, ""},
        {0, 3, 0, ""},
        // A length running past the line stops at its last text byte.
        {1, 0xFF, info::kInfoLine[0], std::string(83, 'x')},
        {3, 84, info::kInfoLine[2], std::string(83, 'x')},
    };
    InMainWindow([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.line) * 1000 + c.length);
            for (int id : info::kInfoLine) g_Dialog11.Item(id).SetText("old");
            g_Dialog11.Item(info::kAllOnTest).Enable(false);
            g_Dialog11.Item(info::kAllOffTest).Enable(false);
            Bytes line = {0xFD, 0x5A, 0xDB, 0xA7, c.line, c.length};
            line.resize(90, 'x');
            line = Sealed(line);
            line.resize(390, 'y');
            Arrive(line);
            ParseArrived();

            EXPECT_TRUE(g_Dialog11.Item(info::kAllOnTest).IsEnabled());
            EXPECT_TRUE(g_Dialog11.Item(info::kAllOffTest).IsEnabled());
            for (int id : info::kInfoLine)
                EXPECT_EQ(g_Dialog11.Item(id).GetText(), id == c.expectId ? c.expect : "old") << id;
            // Nothing past the line is touched.
            EXPECT_EQ(Bytes(g_RxBuffer + 90, g_RxBuffer + 390), Bytes(300, 'y'));
        }
    });
}

TEST_F(ReplyParserTest, GlobalSettingsAnswerSelectsAndWritesTheShadowBack) {
    InMainWindow([&] {
        FillList(g_StaticSetDialog, res::settings_page::kDmxByteIntervalList, 10);
        FillList(g_StaticSetDialog, res::settings_page::kDmxFrameIntervalList, 10);
        g_DeviceType = 0xA7;
        for (int i = 4; i <= 18; ++i) g_ParameterRecord[i] = static_cast<BYTE>(0x0C + i);
        Arrive(Sealed({0xFD, 0x0A, 0xFE, 0xA7, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00}));
        // No parameter answer yet in this connection: the shadow is not the
        // controller's, so nothing is written back.
        ParseArrived();
        EXPECT_EQ(g_StaticSetDialog.Item(res::settings_page::kDmxByteIntervalList).GetCurSel(), 3);
        EXPECT_TRUE(Sent().empty());

        // Another controller's record is not this one's.
        g_ParameterRecordArrived = true;
        g_ParameterRecord[3] = 0xA8;
        ParseArrived();
        EXPECT_TRUE(Sent().empty());

        g_ParameterRecord[3] = 0xA7;
        ParseArrived();
        EXPECT_EQ(g_StaticSetDialog.Item(res::settings_page::kDmxByteIntervalList).GetCurSel(), 3);
        EXPECT_EQ(g_StaticSetDialog.Item(res::settings_page::kDmxFrameIntervalList).GetCurSel(), 7);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x14, 0xD0, 0xA7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                               0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0xDE}}));
    });
}

// A parameter answer parsed on a worker shows on the central page as a
// whole: whenever the GUI thread gets to run (and could paint) during the
// parse, the page shows either the record before or the new one, never the
// code group of one with the pitch mode of the other.
TEST_F(ReplyParserTest, APageNeverShowsHalfOfAParameterAnswer) {
    InMainWindow([&] {
        FillList(g_Dialog4, central::kCodeGroupList, 10);
        using Shown = std::vector<int>;
        const auto shown = [] {
            return Shown{g_Dialog4.Item(central::kCodeGroupList).GetCurSel(),
                         g_Dialog4.Item(central::kPitchSingleCode).GetCheck(),
                         g_Dialog4.Item(central::kPitchMultiCode).GetCheck()};
        };
        struct Answer {
            Bytes reply;
            Shown page;  // code group row, single-code and multi-code checks
        };
        const Answer answers[] = {
            {ParameterAnswer(0xA7, {0x02, 0x96, 0x01, 0x01, 0x10, 0x00, 0x01, 0x00, 0x03, 0x01}), {2, 1, 0}},
            {ParameterAnswer(0xA7, {0x07, 0x96, 0x01, 0x01, 0x10, 0x00, 0x01, 0x01, 0x03, 0x01}), {7, 0, 1}},
            {ParameterAnswer(0xA7, {0x04, 0x96, 0x01, 0x01, 0x10, 0x00, 0x01, 0x00, 0x03, 0x01}), {4, 1, 0}},
        };
        Arrive(answers[0].reply);
        ParseArrived();
        ASSERT_EQ(shown(), answers[0].page);
        for (std::size_t i = 1; i < std::size(answers); ++i) {
            SCOPED_TRACE(i);
            Arrive(answers[i].reply);
            std::vector<Shown> seen;
            std::atomic<bool> done{false};
            std::thread worker([&] {
                ParseArrived();
                done = true;
            });
            // Between the hand-overs the GUI thread serves, what it would paint.
            const bool finished = platform::testing::WaitUntil(
                [&] {
                    seen.push_back(shown());
                    return done.load();
                },
                10000);
            worker.join();
            ASSERT_TRUE(finished) << "the parse did not end";
            for (const Shown& page : seen)
                EXPECT_TRUE(page == answers[i - 1].page || page == answers[i].page) << ::testing::PrintToString(page);
            EXPECT_EQ(shown(), answers[i].page);
            Sent();
        }
    });
}

TEST_F(ReplyParserTest, OnlyTheFirstOfTwoRepliesIsHandled) {
    const Bytes first = ParameterAnswer(0xA7, {0x00, 0x96, 0x01, 0x01, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00});
    Bytes both = first;
    const Bytes settings = Sealed({0xFD, 0x0A, 0xFE, 0xA7, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00});
    both.insert(both.end(), settings.begin(), settings.end());
    Arrive(both);
    ParseArrived();
    EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), first);
    EXPECT_TRUE(Sent().empty());  // the settings answer would have written the record back
}

TEST_F(ReplyParserTest, BadSumOfARequestedAgainKindResendsTheRequest) {
    const BYTE request[8] = {0xFA, 0x08, 0xD3, 0xA7, 0x05, 0x00, 0x00, 0x81};
    std::memcpy(g_CommandFrame, request, 8);
    Bytes group = {0xFD, 0x40, 0xD3, 0xA7, 0x05};
    group.resize(64, 0x11);
    Arrive(Bad(group));
    ParseArrived();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD3, 0xA7, 0x05, 0x00, 0x00, 0x81}}));

    // A good sum goes on to the branch, which on the network link reads the
    // parameter record while the link is young.
    g_RxFrameCount = 0;
    Arrive(Sealed(group));
    ParseArrived();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFA, 0x08, 0xD5, 0xA7, 0x05, 0x00, 0x00, 0x83}}));
}

// A page may leave its code while a reply is on its way: the reply ends only
// the code it answers, and moves an exchange on only from the code it expects.
TEST_F(ReplyParserTest, RepliesEndOnlyThePendingCodeTheyAnswer) {
    auto page = [](BYTE command, BYTE scene = 3) {
        Bytes f = {0xFD, 0x40, command, 0xA7, scene, 0x01, 0x01};
        f.resize(64, 0x00);
        return Sealed(f);
    };
    Bytes effects5 = {0xFD, 0x14, 0xCA, 0xA7, 0x05};
    effects5.resize(20, 0x00);
    Bytes report = {0xFC, 0xA3, 0x00, 0x00, 0xB9, 0x05};
    report.resize(8, 0x00);
    Bytes echo = {0xFB, 0x03, 0xC0};
    echo.resize(33, 0x00);
    echo[27] = 0xFC;
    constexpr int kNet = kLinkNet, kSerial = kLinkSerial;
    struct Case {
        const char* name;
        Bytes reply;
        int link;
        int before, after;
    };
    const Case cases[] = {
        // Another page's read stays.
        {"moving-head page read", page(0xF2), kNet, 1003, 1003},
        {"moving-head page echo", page(0xF1), kNet, 1003, 1003},
        {"copy step data", page(0x90), kNet, 1003, 1003},
        {"copy data of a step copy", page(0x9B), kNet, 1003, 1003},
        {"copy step write", page(0x92), kNet, 1003, 1003},
        {"copy step write answer", page(0x93), kNet, 1003, 1003},
        {"learning answer", page(0x9E), kNet, 1003, 1003},
        {"learning exit answer", page(0x9F), kNet, 1003, 1003},
        {"learning exit answer, dimming read", page(0x9F), kNet, 1025, 1025},
        {"sound page read", page(0xF5), kNet, 3000, 3000},
        {"sound page echo", page(0xF7), kNet, 1003, 1003},
        {"effects of scene 5", Sealed(effects5), kNet, 1003, 1003},
        {"scene report", report, kNet, 1003, 1003},
        {"scene report, dimming pair", report, kNet, DIMMING_WAIT_UPPER, DIMMING_WAIT_UPPER},
        {"scene report, save", report, kNet, TRANSFER_SAVING, TRANSFER_SAVING},
        {"scene echo", echo, kNet, 1003, 1003},
        {"code group", page(0xD3, 5), kNet, PENDING_CODE_TABLE_READ, PENDING_CODE_TABLE_READ},
        {"record 26, no pair awaited", page(0xC1, 26), kNet, 1003, 1003},
        {"record 25, another read queued", page(0xC1, 25), kNet, 1003, 1003},
        // A read still pending has not gone out yet: the worker clears a
        // read's code as it sends it, on either link.
        {"moving-head page read, serial", page(0xF2), kSerial, PENDING_MH_READ, PENDING_MH_READ},
        {"effects of scene 5, serial", Sealed(effects5), kSerial, 1005, 1005},
        {"moving-head page read, network", page(0xF2), kNet, PENDING_MH_READ, PENDING_MH_READ},
        {"sound page read, network", page(0xF5), kNet, PENDING_SC_READ, PENDING_SC_READ},
        {"effects of scene 5, network", Sealed(effects5), kNet, 1005, 1005},
        // What each answers.
        {"learning exit answer, its mark", page(0x9F), kNet, PENDING_NONE, PENDING_IDLE},
        {"copy step write answer, its mark", page(0x93), kSerial, PENDING_NONE, PENDING_IDLE},
        {"scene report, its mark", report, kNet, PENDING_NONE, PENDING_IDLE},
        {"code group, its mark", page(0xD3, 5), kNet, PENDING_NONE, PENDING_IDLE},
        {"record 26 of the pair", page(0xC1, 26), kNet, DIMMING_WAIT_UPPER, PENDING_IDLE},
        {"record 25, its opener", page(0xC1, 25), kNet, 1025, DIMMING_WAIT_UPPER},
        {"record 25, sent", page(0xC1, 25), kSerial, PENDING_IDLE, DIMMING_WAIT_UPPER},
    };
    InMainWindow([&] {
        platform::virtual_clock::Install(true);  // the scene record's pauses
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            link_test::SetCopy(COPY_IDLE);
            g_LinkKind = c.link;
            link_test::SetPending(c.before);
            Arrive(c.reply);
            ParseOnWorker();
            EXPECT_EQ(PendingCode(), c.after);
            g_LinkKind = kLinkNet;
            Sent();
        }
        platform::virtual_clock::Uninstall();
    });
    link_test::SetPending(PENDING_IDLE);
}

// What the pages show and the buffers a later write is built from hold.
std::vector<std::string> PagesAndBuffers() {
    std::vector<std::string> v;
    auto bytes = [&](const BYTE* p, int n) { v.emplace_back(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)); };
    bytes(g_SceneRecord, 64);
    bytes(g_SceneEffectsRecord, 20);
    bytes(g_SceneCopyRecord, 64);
    bytes(g_DimmingLowerRecord, 64);
    bytes(g_EffectStepFrame, 48);
    bytes(g_ParameterRecord, 20);
    bytes(g_CodeFrame, 20);
    v.push_back(g_ParameterRecordArrived ? "arrived" : "none");
    v.push_back(g_Dialog4.Item(central::kIrBox1).GetText());
    v.push_back(std::to_string(g_Dialog4.Item(central::kCodeGroupList).GetCurSel()));
    v.push_back(std::to_string(g_Dialog3.Item(res::sound_page::kStepList).GetCurSel()));
    v.push_back(std::to_string(g_Dialog3.Item(res::sound_page::kTotalStepsList).GetCurSel()));
    v.push_back(std::to_string(g_StaticSetDialog.Item(res::settings_page::kDmxByteIntervalList).GetCurSel()));
    return v;
}

// Answers nobody waits for (never asked, asked for another scene, step,
// group, row or controller, or answered already): each is dropped whole.
// Nothing goes out, neither a write nor a read, and nothing the pages show
// or a later write is built from changes.
TEST_F(ReplyParserTest, AnswersNobodyWaitsForWriteNothingAndChangeNothing) {
    auto record = [](Bytes head, std::size_t n, BYTE fill) {
        head.resize(n, fill);
        return Sealed(head);
    };
    const Bytes scene3 = record({0xFD, 0x40, 0xC1, 0xA7, 0x03}, 64, 0x21);
    const Bytes echo3 = record({0xFD, 0x40, 0xC2, 0xA7, 0x03}, 64, 0x22);
    const Bytes dimming25 = record({0xFD, 0x40, 0xC1, 0xA7, 0x19}, 64, 0x23);
    const Bytes effects3 = record({0xFD, 0x14, 0xCA, 0xA7, 0x03}, 20, 0x04);
    const Bytes effectsEcho3 = record({0xFD, 0x14, 0xC8, 0xA7, 0x03}, 20, 0x05);
    const Bytes copySource5 = record({0xFD, 0x40, 0xC4, 0xA7, 0x05, 0x11, 0x11}, 64, 0x11);
    // Step 7 of mode 3 beyond a total of 5: shown, it would ask for step 1.
    Bytes step = {0xFD, 0x30, 0xE2, 0xA7, 0x03, 0x07};
    step.resize(48, 0x02);
    step[43] = 5;
    step = Sealed(step);
    const Bytes group5 = record({0xFD, 0x40, 0xD3, 0xA7, 0x05, 0x00, 0x02, 0xAB, 0xCD}, 64, 0x00);
    const Bytes parameters = ParameterAnswer(0xA7, {0x04, 0x96, 0x01, 0x02, 0x05, 0x00, 0x00, 0x01, 0x03, 0x01});
    // The controller's own, read before each case.
    const Bytes controllers = ParameterAnswer(0xA7, {0x02, 0x96, 0x00, 0x01, 0x07, 0x01, 0x01, 0x00, 0x02, 0x00});
    const Bytes parameterEcho = [&] {
        Bytes p = parameters;
        p[2] = 0xD0;
        return Sealed(p);
    }();
    const Bytes unknownSpeed = ParameterAnswer(0xA7, {0x00, 0x59, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33});
    const Bytes globalSettings = Sealed({0xFD, 0x0A, 0xFE, 0xA7, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00});
    const Bytes codeTable = record({0xFD, 0x40, 0xD6, 0xA7, 0x00, 0x00, 0x02, 0x12, 0x34}, 64, 0x00);
    const Bytes learnt5 = record({0xFD, 0x14, 0xD4, 0xA7, 0x05, 0x05, 0x02, 0x91, 0x6E}, 20, 0x00);

    struct Case {
        const char* name;
        Bytes reply;
        Bytes asked;  // the request of ours before it, if any
        bool answeredBefore;
    };
    const Bytes none;
    const Case cases[] = {
        {"scene, unasked", scene3, none, false},
        {"scene, late: another scene asked", scene3, {0xFA, 0x08, 0xC1, 0xA7, 0x04, 0x00, 0x00, 0x6E}, false},
        {"scene, repeated", scene3, {0xFA, 0x08, 0xC1, 0xA7, 0x03, 0x00, 0x00, 0x6D}, true},
        {"scene echo, unasked", echo3, none, false},
        {"dimming record 25, unasked", dimming25, none, false},
        {"effects, unasked", effects3, none, false},
        {"effects, late", effects3, {0xFA, 0x08, 0xCA, 0xA7, 0x04, 0x00, 0x00, 0x77}, false},
        {"effects echo, repeated", effectsEcho3, {0xFA, 0x08, 0xCA, 0xA7, 0x03, 0x00, 0x00, 0x76}, true},
        {"copy source, unasked", copySource5, none, false},
        {"copy source, asked with no copy of an editor", copySource5, {0xFA, 0x08, 0xC4, 0xA7, 0x05, 0x00, 0x00, 0x72},
         false},
        {"step, unasked", step, none, false},
        {"step, late: step 1 asked", step, {0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x01, 0x00, 0x8F}, false},
        {"step, repeated", step, {0xFA, 0x08, 0xE2, 0xA7, 0x03, 0x07, 0x00, 0x95}, true},
        {"code group, unasked", group5, none, false},
        {"code group, late: group 6 asked", group5, {0xFA, 0x08, 0xD3, 0xA7, 0x06, 0x00, 0x00, 0x82}, false},
        {"parameters, unasked", parameters, none, false},
        {"parameter echo, unasked", parameterEcho, none, false},
        {"parameters, another controller asked", parameters, {0xFA, 0x08, 0xD5, 0xA8, 0x00, 0x00, 0x00, 0x7F}, false},
        {"parameters with an unknown speed, asked", unknownSpeed, {0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E},
         false},
        {"global settings, unasked", globalSettings, none, false},
        {"global settings, repeated", globalSettings,
         {0xFA, 0x0A, 0xFE, 0xA7, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xA7}, true},
        {"amplifier table, unasked", codeTable, none, false},
        {"learnt code, unasked", learnt5, none, false},
        {"learnt code, late: group 6 learning", learnt5, {0xFA, 0x08, 0xD4, 0xA7, 0x06, 0x05, 0x00, 0x88}, false},
    };
    InMainWindow([&] {
        platform::virtual_clock::Install(true);  // the scene record's pauses
        FillList(g_StaticSetDialog, res::settings_page::kDmxByteIntervalList, 10);
        FillList(g_StaticSetDialog, res::settings_page::kDmxFrameIntervalList, 10);
        g_DeviceType = 0xA7;
        g_CurrentCodeGroup = 5;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The controller's own parameter record is in: a write-back
            // would have something to go on.
            ForgetAwaitedReplies();
            for (auto [buffer, n] : {std::pair{g_SceneRecord, 64}, {g_SceneEffectsRecord, 20}, {g_SceneCopyRecord, 64},
                                     {g_DimmingLowerRecord, 64}, {g_EffectStepFrame, 48}, {g_CodeFrame, 20}})
                std::memset(buffer, 0, static_cast<std::size_t>(n));
            Arrive(controllers);
            ParseArrived();
            Sent();
            if (!c.asked.empty()) NoteRequestSent(c.asked.data(), static_cast<int>(c.asked.size()));
            Arrive(c.reply);
            if (c.answeredBefore) {
                ParseAsItComesOnWorker();
                Sent();
            }
            const auto before = PagesAndBuffers();
            ParseAsItComesOnWorker();
            EXPECT_EQ(Sent(), std::vector<Bytes>{});
            EXPECT_EQ(PagesAndBuffers(), before);
        }
        platform::virtual_clock::Uninstall();
    });
}

// A sound-mode copy's write-back moves the copy on only from the state it
// answers: a dialog that opened meanwhile has dropped the copy.
TEST_F(ReplyParserTest, CopyWriteBackLeavesAStateTheDialogSetMeanwhile) {
    Bytes data = {0xFD, 0x40, 0x92, 0xA7, 0x04, 0x02, 0x01};
    data.resize(64, 0x00);
    InMainWindow([&] {
        // Once the window's start-up pause is over.
        platform::virtual_clock::Install(false);
        link_test::SetCopy(3);  // the dialog asked for the step data
        Arrive(Sealed(data));
        std::atomic<bool> done{false};
        std::thread parser([&] {
            ParseArrived();
            done = true;
        });
        // The parse waits before its write-back; the dialog opens again.
        EXPECT_TRUE(testsupport::AwaitSleepers(1));
        link_test::SetCopy(COPY_IDLE);
        platform::virtual_clock::Advance(10);
        const bool finished = platform::testing::WaitUntil([&] { return done.load(); }, 5000);
        EXPECT_TRUE(finished) << "the parse never ended";
        platform::virtual_clock::Uninstall();  // wakes a parse still asleep
        parser.join();
        EXPECT_EQ(CopyCode(), COPY_IDLE);
        Sent();
    });
}

// On the serial link: the parser reads the port itself, and the common end
// empties both queues, which an early end does not.
class SerialReplyParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_LinkKind = kLinkSerial;
        g_CentralOnlyMode = 0;
        ASSERT_TRUE(emu_.Start());
        emu_.Model().SetSilent(true);
        ASSERT_EQ(g_ComLink.OpenSerial(emu_.SlavePath()), 1);
        // The parser is called by the test alone.
        if (g_SerialReceiveThread.IsCreated()) g_SerialReceiveThread.Suspend();
        std::memset(g_CommandFrame, 0, sizeof g_CommandFrame);
    }
    void TearDown() override {
        g_ComLink.CloseSerial();
        emu_.Stop();
    }

    // What the port holds, given to the parser as the serial worker does.
    static void ParseFromPort() {
        BYTE bytes[kSerialReadMax];
        const int n = g_ComLink.Read(bytes);
        g_MainDlg.ParseDeviceReply(bytes, n);
    }

    std::size_t Queued() {
        std::size_t in = 0, out = 0;
        g_ComPort.QueueCounts(&in, &out);
        return in;
    }

    // The reply and more than one read's worth of trailing bytes.
    void ArriveWithTail(const Bytes& reply) {
        Bytes bytes = reply;
        bytes.resize(reply.size() + 1100, 0x55);
        emu_.Inject(bytes);
        ASSERT_TRUE(testsupport::WaitFor([&] { return Queued() >= bytes.size(); }, 3000));
    }

    testsupport::SerialEmulator emu_{0xA7};
};

TEST_F(SerialReplyParserTest, UnknownLengthIsIgnoredAndBothQueuesPurged) {
    Bytes odd = {0xFD, 0x21, 0xD5, 0xA7};
    odd.resize(0x21, 0x00);
    ArriveWithTail(Sealed(odd));
    ParseFromPort();
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(g_RxBuffer[0], 0xFD);
    EXPECT_EQ(g_RxBuffer[1023], 0x55);
    EXPECT_EQ(g_RxBuffer[1024], 0x00);  // one read is at most 1024 bytes
    EXPECT_TRUE(emu_.Model().ReceivedFrames().empty());
}

TEST_F(SerialReplyParserTest, IdentifyAnswerReadFromThePortAsksForTheParameters) {
    g_MainDlg.SetModelName(false, {});
    std::memset(g_RxBuffer, 0xEE, kRxBufferSize);  // zeroed before the copy
    emu_.Inject(Sealed({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Queued() >= 8; }, 3000));
    ParseFromPort();
    EXPECT_EQ(g_RxBuffer[8], 0x00);
    EXPECT_EQ(g_DeviceType.load(), 0xA7);
    EXPECT_EQ(g_MainDlg.ModelName(false), "MT-310");
    ASSERT_TRUE(emu_.WaitForFrames(1));
    EXPECT_EQ(emu_.Model().ReceivedBytes(), (Bytes{0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E}));
}

TEST_F(SerialReplyParserTest, BadSumsEndWithoutThePurge) {
    {
        testsupport::MessageBoxRecorder boxes;
        ArriveWithTail(Bad({0xFD, 0x14, 0xD5, 0xA7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        ParseFromPort();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"数据未接收完全，请重新发送！"});
        EXPECT_GT(Queued(), 0u);
    }
    g_ComPort.PurgeRx();
    // A save that asked for the lights count.
    std::string reason;
    ASSERT_TRUE(g_TransferFile.Create(::testing::TempDir() + "bad_sum_save.qlt", &reason)) << reason;
    link_test::SetPending(TRANSFER_SAVING);
    g_TransferRecordSize = kMemoryBlockSize;
    const BYTE request[8] = {0xFA, 0x08, 0x82, 0xA7, 0x01, 0x00, 0x00, 0x2C};
    std::memcpy(g_CommandFrame, request, 8);
    TransferJob& job = TheTransferJob();
    job.Start(platform::GetTickCount(), true, 0xA7, 0xA6, 0, 0);
    job.TakeSpeedStart(platform::GetTickCount());
    job.Sent(platform::GetTickCount(), request, 8, {0x82, 1, 0}, 10);
    ArriveWithTail(Bad({0xFD, 0x0A, 0x82, 0xA7, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00}));
    ParseFromPort();
    EXPECT_GT(Queued(), 0u);
    ASSERT_TRUE(emu_.WaitForFrames(1));
    EXPECT_EQ(emu_.Model().ReceivedBytes(), (Bytes{0xFA, 0x08, 0x82, 0xA7, 0x01, 0x00, 0x00, 0x2C}));
    g_TransferFile.Close();
    job.Reset();
    link_test::SetPending(PENDING_IDLE);
}

}  // namespace
