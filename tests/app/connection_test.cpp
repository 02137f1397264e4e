// The serial connect button end to end: the real main window, the real
// serial receive worker and the controller emulator behind a pty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aircon/aircon_page.h"
#include "app/device_info_page.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"
#include "link/frame_buffers.h"
#include "link/workers.h"
#include "link/com_link.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/serial_port.h"
#include "platform/testing.h"
#include "display/aircon_control.h"
#include "display/center_control.h"
#include "link/link_state.h"
#include "display/light_function.h"
#include "display/pages.h"
#include "res/dialogs/scene_page.h"
#include "res/dialogs/settings_page.h"
#include "app/settings_page.h"
#include "protocol/frames.h"
#include "res/dialogs/sound_page.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"
#include "tests/support/link_settle.h"
#include "tests/app/parameter_answer.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/model_rules.h"

using testsupport::Bytes;
using testsupport::SerialEmulator;
namespace t = platform::testing;

namespace {

constexpr int kIpList = 1472, kNetConnect = 1257, kPortList = 1245, kSerialConnect = 1258, kSerialModel = 1281;
constexpr int kRestart = 1708;
const std::vector<int> kConnectedOnly = {1708, 1416, 1417, 1418, 1690, 1700, 1701,
                                         1414, 1415, 1001, 1003, 1907, 1908};

const Bytes kIdentify{0xFA, 0x08, 0xC9, 0x00, 0x00, 0x00, 0x00, 0xCB};
const Bytes kDisconnectA7{0xFA, 0x08, 0xC3, 0xA7, 0xFF, 0xFF, 0xFF, 0x69};

bool HasFrame(SerialEmulator& emu, const Bytes& frame) {
    for (const auto& f : emu.Model().ReceivedFrames())
        if (f == frame) return true;
    return false;
}

// True when nobody holds the port: the tool locks the ports it opens.
bool PortIsFree(const std::string& path) {
    platform::SerialPort probe;
    const bool free = probe.Open(path);
    probe.Close();
    return free;
}

void Connect(platform::Dialog& dlg, const std::string& path) {
    t::TypeText(dlg, kPortList, path);
    t::Click(dlg, kSerialConnect);
}

class SerialConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(emu.Start());
        g_DeviceType = 0;
    }
    void TearDown() override {
        g_ComLink.CloseSerial();
        g_PortOpen = 0;
        g_DeviceType = 0;
    }
    // Runs body inside the main window's modal loop, then closes the window.
    // The virtual clock is driven against `line` (the fixture's emulator
    // unless given) from before the window opens.
    void WithMainWindow(const std::function<void(platform::Dialog&)>& body, SerialEmulator* line = nullptr) {
        clock_ = std::make_unique<testsupport::DrivenClock>(line != nullptr ? *line : emu);
        t::WhenModal([&](platform::Dialog& dlg) {
            body(dlg);
            dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_MainDlg.DoModal();
        clock_.reset();
    }

    // Lets the driven clock run until pred holds or virtualMs pass.
    bool Await(const std::function<bool()>& pred, std::uint32_t virtualMs = 3000) {
        return clock_->RunUntil(pred, virtualMs, nullptr);
    }
    bool WaitFrames(SerialEmulator& line, std::size_t n) {
        return Await([&] { return line.Model().ReceivedFrames().size() >= n; });
    }

    SerialEmulator emu{0xA7};
    std::unique_ptr<testsupport::DrivenClock> clock_;
};

}  // namespace

TEST_F(SerialConnectTest, ConnectOpensTheTypedPortAndSendsTheIdentify) {
    emu.Model().SetSilent(true);
    WithMainWindow([&](platform::Dialog& dlg) {
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(WaitFrames(emu, 1));
        EXPECT_EQ(emu.Model().ReceivedFrames().front(), kIdentify);
        EXPECT_EQ(g_PortOpen.load(), 1);
        EXPECT_EQ(g_LinkKind.load(), kLinkSerial);
        EXPECT_FALSE(PortIsFree(emu.SlavePath()));
        // No answer yet: the caption waits for the controller.
        EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "连接");
    });
}

TEST_F(SerialConnectTest, PressingAgainWithoutAnAnswerClosesTheFirstPort) {
    SerialEmulator second{0xA7};
    ASSERT_TRUE(second.Start());
    emu.Model().SetSilent(true);
    second.Model().SetSilent(true);
    WithMainWindow([&](platform::Dialog& dlg) {
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(WaitFrames(emu, 1));
        // The clock is driven against the first port's emulator: from here
        // on it stands still, so the worker makes no pass on the second
        // port. The identify is the window's own send; the second
        // emulator's thread reads it.
        Connect(dlg, second.SlavePath());
        ASSERT_TRUE(second.WaitForFrames(1));
        EXPECT_EQ(second.Model().ReceivedFrames().front(), kIdentify);
        EXPECT_TRUE(PortIsFree(emu.SlavePath()));
        EXPECT_FALSE(PortIsFree(second.SlavePath()));
        // The port is let go before its device goes with this test.
        g_ComLink.CloseSerial();
    });
}

TEST_F(SerialConnectTest, APortThatCannotBeOpenedChangesNothing) {
    struct Case { const char* name; std::string path; };
    for (const Case& c : {Case{"empty", ""}, Case{"missing", "/dev/vantor-no-such-port"}}) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        WithMainWindow([&](platform::Dialog& dlg) {
            Connect(dlg, c.path);
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Texts()[0].rfind("串口打开失败！", 0), 0u) << boxes.Texts()[0];
            EXPECT_EQ(g_PortOpen.load(), 0);
            EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "连接");
        });
    }
}

TEST_F(SerialConnectTest, DisconnectSaysGoodbyeAndReturnsToTheUnconnectedState) {
    emu.Model().SetSilent(true);
    WithMainWindow([&](platform::Dialog& dlg) {
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(WaitFrames(emu, 1));
        // What the identify answer leaves behind.
        g_DeviceType = 0xA7;
        dlg.Item(kSerialConnect).SetText("断开");
        dlg.Item(kSerialModel).SetText("MT-310");
        for (int id : kConnectedOnly) dlg.Item(id).Enable(true);
        for (int id : {kPortList, kIpList, kNetConnect}) dlg.Item(id).Enable(false);
        g_AirConditionerControl.EnableAcControls();
        g_CenterControl.EnableCodeBoxes();
        g_LightFunction.EnableSceneButtons();
        g_LightFunction.EnableLightControls();

        t::Click(dlg, kSerialConnect);
        ASSERT_TRUE(Await([&] { return HasFrame(emu, kDisconnectA7); })) << "no disconnect frame";
        EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "连接");
        EXPECT_EQ(dlg.Item(kSerialModel).GetText(), "");
        EXPECT_EQ(g_PortOpen.load(), 0);
        EXPECT_TRUE(PortIsFree(emu.SlavePath()));
        for (int id : {kPortList, kIpList, kNetConnect, kSerialConnect})
            EXPECT_TRUE(dlg.Item(id).IsEnabled()) << id;
        for (int id : kConnectedOnly) EXPECT_FALSE(dlg.Item(id).IsEnabled()) << id;
        EXPECT_FALSE(PageItem(130, 1369).IsEnabled());  // air-conditioner power
        EXPECT_FALSE(PageItem(132, 1174).IsEnabled());  // first infrared code box
        EXPECT_FALSE(PageItem(res::scene_page::kDialogId, res::scene_page::kSceneButton[0]).IsEnabled());
        EXPECT_FALSE(PageItem(res::sound_page::kDialogId, res::sound_page::kModeList).IsEnabled());

        // Nothing more can go out: the worker is parked and the port closed.
        EXPECT_TRUE(g_SerialReceiveThread.IsSuspended());
        EXPECT_FALSE(g_ComPort.IsOpen());
    });
}

TEST_F(SerialConnectTest, TheIdentifyAnswerConnectsAndTheDisconnectUndoesIt) {
    const Bytes kParameterRead{0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E};
    WithMainWindow([&](platform::Dialog& dlg) {
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; })) << "no answer shown";
        // The caption comes first, the name with the data exchange after it.
        EXPECT_TRUE(Await([&] { return dlg.Item(kSerialModel).GetText() == "MT-310"; })) << "no model name";
        ASSERT_TRUE(Await([&] { return HasFrame(emu, kParameterRead); })) << "no parameter read";
        const auto frames = emu.Model().ReceivedFrames();
        EXPECT_EQ(frames.front(), kIdentify);

        t::Click(dlg, kSerialConnect);
        ASSERT_TRUE(Await([&] { return HasFrame(emu, kDisconnectA7); })) << "no disconnect frame";
        EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "连接");
        EXPECT_EQ(dlg.Item(kSerialModel).GetText(), "");
        EXPECT_TRUE(dlg.Item(kNetConnect).IsEnabled());
        EXPECT_FALSE(dlg.Item(kRestart).IsEnabled());
        EXPECT_TRUE(PortIsFree(emu.SlavePath()));
    });
}

namespace {

// FD 14 D5 with the given speed byte and protocol byte 7 = 2.
Bytes ParameterAnswer(std::uint8_t speed) {
    Bytes f = {0xFD, 0x14, 0xD5, 0xA7, 0x05, speed, 0x01, 0x02, 0x05, 0x00,
               0x01, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    testsupport::SealFrame(f);
    return f;
}

}  // namespace

// The controller answers at once: the parameter answer to the read sent by
// the identify branch arrives while that parse is still ending, and must not
// be purged with the identify answer's leftovers. The port then follows the
// speed the answer carries.
TEST_F(SerialConnectTest, AnImmediateParameterAnswerIsKeptAndThePortFollowsItsSpeed) {
    struct Case {
        std::uint8_t speed;
        int baudIndex;
        int rate;
    };
    for (const Case& c : {Case{0x48, 0, 4800}, Case{0x96, 1, 9600}}) {
        SCOPED_TRACE(c.rate);
        const Bytes answer = ParameterAnswer(c.speed);
        emu.Model().SetHandler(0xD5, [&](const Bytes&) { return std::vector<Bytes>{answer}; });
        WithMainWindow([&](platform::Dialog& dlg) {
            Connect(dlg, emu.SlavePath());
            ASSERT_TRUE(Await([] { return g_ParameterRecordArrived.load(); })) << "no parameter answer";
            EXPECT_EQ(Bytes(g_ParameterRecord, g_ParameterRecord + 20), answer);
            EXPECT_EQ(g_StaticSetDialog.m_BaudIndex.load(), c.baudIndex);
            EXPECT_EQ(PageItem(res::settings_page::kDialogId, res::settings_page::kBaudRateList).GetCurSel(),
                      c.baudIndex);
            EXPECT_EQ(g_ComLink.BaudRate(), c.rate);
            EXPECT_EQ(g_ComPort.BaudRate(), c.rate);
            EXPECT_EQ(PageItem(res::settings_page::kDialogId, res::settings_page::kProtocolTypeList).GetCurSel(), 1);
            t::Click(dlg, kSerialConnect);
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; })) << "not disconnected";
            EXPECT_FALSE(g_ParameterRecordArrived.load());
        });
        emu.Model().ClearReceived();
    }
}

// The parameter read of the connect is asked again while its record does not
// come; when it never comes the user is told to connect again, and a file
// job's refusal says to wait only while the read is still being asked.
TEST_F(SerialConnectTest, ALostParameterReadIsAskedAgainAndOneThatNeverComesIsTold) {
    constexpr int kSaveConfig = 1415;
    const Bytes kParameterRead{0xFA, 0x08, 0xD5, 0xA7, 0x00, 0x00, 0x00, 0x7E};
    const std::string kWait = "尚未收到控制器参数，请稍候再试！";
    const std::string kReconnect = "未能读取控制器参数，请重新连接！";
    struct Case {
        const char* name;
        int lost;                // reads the controller does not answer
        std::size_t reads;       // that reach it
        bool arrives;
    };
    const Case cases[] = {{"one lost", 1, 2, true}, {"three lost", 3, 4, true}, {"never answered", 1000, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lost = c.lost;
        const Bytes answer = ParameterAnswer(0x96);
        emu.Model().SetHandler(0xD5, [&](const Bytes&) {
            if (lost > 0) {
                --lost;
                return std::vector<Bytes>{};
            }
            return std::vector<Bytes>{answer};
        });
        testsupport::MessageBoxRecorder boxes;
        WithMainWindow([&](platform::Dialog& dlg) {
            Connect(dlg, emu.SlavePath());
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; })) << "not connected";
            if (!c.arrives) {
                t::Click(dlg, kSaveConfig);
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kWait});
            }
            ASSERT_TRUE(Await([&] { return g_ParameterRecordArrived.load() || boxes.Count() >= 2; }, 5000));
            // Nothing more is asked once the watch is over.
            clock_->RunFor(2000);
            std::size_t reads = 0;
            for (const auto& f : emu.Model().ReceivedFrames()) reads += f == kParameterRead ? 1 : 0;
            EXPECT_EQ(reads, c.reads);
            EXPECT_EQ(g_ParameterRecordArrived.load(), c.arrives);
            if (c.arrives) {
                EXPECT_TRUE(boxes.Texts().empty());
            } else {
                EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kWait, kReconnect}));
                t::Click(dlg, kSaveConfig);
                EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kWait, kReconnect, kReconnect}));
                EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "断开");
            }
            t::Click(dlg, kSerialConnect);
        });
        emu.Model().ClearReceived();
    }
}

// While a port is open and unanswered the network button is out of reach;
// a port that vanishes under a connection brings the window back to
// unconnected and says so.
TEST_F(SerialConnectTest, APortThatVanishesEndsTheConnection) {
    testsupport::MessageBoxRecorder boxes;
    WithMainWindow([&](platform::Dialog& dlg) {
        emu.Model().SetSilent(true);
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(WaitFrames(emu, 1));
        EXPECT_FALSE(dlg.Item(kNetConnect).IsEnabled());
        emu.Model().SetSilent(false);
        emu.Inject({0xFD, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x75});
        ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; })) << "no answer shown";
        // Whatever the connection asked is read and answered before the
        // controller goes.
        ASSERT_TRUE(Await(testsupport::LineSettled())) << "the receive worker never went quiet";

        emu.Stop();
        ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; })) << "the loss went unseen";
        EXPECT_EQ(g_PortOpen.load(), 0);
        EXPECT_FALSE(g_ComPort.IsOpen());
        EXPECT_EQ(dlg.Item(kSerialModel).GetText(), "");
        for (int id : {kPortList, kIpList, kNetConnect, kSerialConnect}) EXPECT_TRUE(dlg.Item(id).IsEnabled()) << id;
        for (int id : kConnectedOnly) EXPECT_FALSE(dlg.Item(id).IsEnabled()) << id;
        ASSERT_TRUE(Await([&] { return boxes.Count() == 1; })) << "no word of the loss";
        EXPECT_EQ(boxes.Texts()[0], "串口连接已断开，请检查串口线后重新连接！");
    });
}

// Nothing answers the identify, nor its repeat at 4800 baud: the user is
// told, and the port is let go with the window unconnected. Bytes on the
// line that are no controller's frame answer nothing.
TEST_F(SerialConnectTest, APortWhereNothingAnswersIsLetGoWithAWord) {
    struct Case {
        const char* name;
        Bytes arriving;  // after the connect, before the repeat
    };
    const Case cases[] = {{"silence", {}}, {"noise", {0x00, 0xFF, 0x13, 0x88, 0x7E}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialEmulator line{0xA7};
        ASSERT_TRUE(line.Start());
        line.Model().SetSilent(true);
        testsupport::MessageBoxRecorder boxes;
        WithMainWindow([&](platform::Dialog& dlg) {
            Connect(dlg, line.SlavePath());
            if (!c.arriving.empty()) {
                line.Inject(c.arriving);
                ASSERT_TRUE(Await([] { return g_RxFrameCount.load() == 1; })) << "the noise was not read";
            }
            // The worker's passes run on the clock: seconds of silence at once,
            // and the word comes within a few of them.
            ASSERT_TRUE(Await([&] { return boxes.Count() >= 1; }, 6000)) << "no word of the silence";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"该串口没有控制器应答，请检查连线和串口！"});
            // At 9600, at 4800, at each transfer speed, then at 9600 and 4800 again.
            ASSERT_TRUE(WaitFrames(line, 9));
            EXPECT_EQ(line.Model().ReceivedFrames(), std::vector<Bytes>(9, kIdentify));
            EXPECT_EQ(g_PortOpen.load(), 0);
            EXPECT_TRUE(PortIsFree(line.SlavePath()));
            EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "连接");
            for (int id : {kSerialConnect, kPortList, kNetConnect, kIpList})
                EXPECT_TRUE(dlg.Item(id).IsEnabled()) << id;
            for (int id : kConnectedOnly) EXPECT_FALSE(dlg.Item(id).IsEnabled()) << id;
        }, &line);
        g_ComLink.CloseSerial();
    }
}

// A controller that answers late (a busy adapter) sends its answer while the
// tool's end already listens at another speed: the normal speeds get a
// second, longer turn, and the controller is connected at either speed.
TEST_F(SerialConnectTest, AControllerThatAnswersLateIsStillConnected) {
    struct Case {
        int rate;
        int delayMs;
    };
    for (const Case c : {Case{9600, 250}, Case{9600, 1000}, Case{4800, 250}, Case{4800, 1000}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " baud, answers after " + std::to_string(c.delayMs) + " ms");
        SerialEmulator line{0xA7};
        ASSERT_TRUE(line.Start());
        line.ModelLine(true);
        line.Model().SetLineRate(c.rate);
        line.SetReplyDelayMs(c.delayMs);
        testsupport::MessageBoxRecorder boxes;
        WithMainWindow([&](platform::Dialog& dlg) {
            Connect(dlg, line.SlavePath());
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; }, 8000))
                << "never connected";
            EXPECT_EQ(dlg.Item(kSerialModel).GetText(), "MT-310");
            EXPECT_EQ(line.ToolRate(), c.rate);
            EXPECT_TRUE(boxes.Texts().empty());
        }, &line);
        g_ComLink.CloseSerial();
        g_PortOpen = 0;
    }
}

// A controller that an earlier job's end never brought back listens at a
// transfer speed: the connect finds it there, asks it back, and both ends
// then speak at 9600.
TEST_F(SerialConnectTest, AControllerLeftAtATransferSpeedIsFoundAndBroughtBack) {
    emu.ModelLine(true);
    emu.Model().SetLineRate(115200);
    emu.Model().SetHandler(0xD5, [](const Bytes&) {
        Bytes r(20, 0x00);
        r[0] = 0xFD;
        r[1] = 0x14;
        r[2] = 0xD5;
        r[3] = 0xA7;
        r[5] = 0xA6;  // the high transfer speed
        testsupport::SealFrame(r);
        return std::vector<Bytes>{r};
    });
    testsupport::MessageBoxRecorder boxes;
    WithMainWindow([&](platform::Dialog& dlg) {
        Connect(dlg, emu.SlavePath());
        ASSERT_TRUE(clock_->RunUntil(
            [&] {
                return emu.Model().LineRate() == 9600 && emu.ToolRate() == 9600 &&
                       dlg.Item(kSerialModel).GetText() == "MT-310";
            },
            5000, "both ends back at 9600"));
        Bytes asked;
        for (const auto& f : emu.Model().ReceivedFrames())
            if (f.size() == 20 && f[0] == 0xFA && f[2] == 0xD0) asked = f;
        ASSERT_EQ(asked.size(), 20u) << "no request back to the normal speed";
        EXPECT_EQ(asked[5], 0x96);
        EXPECT_EQ(dlg.Item(kSerialConnect).GetText(), "断开");
        EXPECT_TRUE(boxes.Texts().empty());
    });
}

// Each model's rules start from the window's own state, whatever model the
// port was connected to before: what the model has is enabled again, what
// it lacks disabled (an MT-310 after an MT-340 has its cheer and boo back).
TEST_F(SerialConnectTest, EachModelsRulesStartCleanAfterTheMostRestrictiveModels) {
    WithMainWindow([&](platform::Dialog& dlg) {
        for (const testsupport::ModelRules& m : testsupport::EveryModel()) {
            SCOPED_TRACE(testing::Message() << "model 0x" << std::hex << int{m.code});
            std::vector<std::uint8_t> sequence(std::begin(testsupport::kMostRestrictive),
                                               std::end(testsupport::kMostRestrictive));
            sequence.push_back(m.code);
            for (std::uint8_t model : sequence) {
                emu.Model().SetModel(model);
                emu.Model().ClearReceived();
                Connect(dlg, emu.SlavePath());
                // The parameter read follows the identify answer's display.
                Bytes read{0xFA, 0x08, 0xD5, model, 0x00, 0x00, 0x00, 0x00};
                testsupport::SealFrame(read);
                ASSERT_TRUE(Await([&] { return HasFrame(emu, read); })) << "model 0x" << std::hex << int{model};
                ASSERT_TRUE(Await(testsupport::LineSettled()));
                if (model == m.code) testsupport::ExpectModelRules(m, true);
                t::Click(dlg, kSerialConnect);
                ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; }));
            }
        }
    });
}

// A restart gives the scene buttons back as the controller's model has
// them: an MT-340 gets no dimming from it.
TEST_F(SerialConnectTest, ARestartGivesBackOnlyWhatTheModelHas) {
    WithMainWindow([&](platform::Dialog& dlg) {
        for (const testsupport::ModelRules& m : testsupport::EveryModel()) {
            SCOPED_TRACE(testing::Message() << "model 0x" << std::hex << int{m.code});
            emu.Model().SetModel(m.code);
            emu.Model().ClearReceived();
            Connect(dlg, emu.SlavePath());
            Bytes read{0xFA, 0x08, 0xD5, m.code, 0x00, 0x00, 0x00, 0x00};
            testsupport::SealFrame(read);
            ASSERT_TRUE(Await([&] { return HasFrame(emu, read); }));
            ASSERT_TRUE(Await(testsupport::LineSettled()));
            t::Click(dlg, kRestart);
            ASSERT_TRUE(Await(testsupport::LineSettled()));
            testsupport::ExpectModelRules(m, true);
            t::Click(dlg, kSerialConnect);
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; }));
        }
    });
}

// After a central-control-only controller, the next model's central page
// names its 202 groups again and shows its cheer and boo controls.
TEST_F(SerialConnectTest, AModelAfterACentralOnlyControllerHasTheNamedGroupsBack) {
    constexpr int kCentralPage = 132, kGroupList = 1387;
    WithMainWindow([&](platform::Dialog& dlg) {
        for (std::uint8_t model : {0xB0, 0xA7}) {
            SCOPED_TRACE(int{model});
            emu.Model().SetModel(model);
            emu.Model().ClearReceived();
            Connect(dlg, emu.SlavePath());
            Bytes read{0xFA, 0x08, 0xD5, model, 0x00, 0x00, 0x00, 0x00};
            testsupport::SealFrame(read);
            ASSERT_TRUE(Await([&] { return HasFrame(emu, read); }));
            ASSERT_TRUE(Await(testsupport::LineSettled()));
            const bool centralOnly = model == 0xB0;
            EXPECT_EQ(g_CentralOnlyMode.load(), centralOnly ? 1 : 0);
            EXPECT_EQ(PageItem(kCentralPage, kGroupList).GetCount(), centralOnly ? 210 : 202);
            for (int id : {1672, 1673, 1679, 1681, 1682})
                EXPECT_EQ(PageItem(kCentralPage, id).IsVisible(), !centralOnly) << id;
            t::Click(dlg, kSerialConnect);
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; }));
        }
    });
}

namespace {

// The pages that show a controller's records.
std::vector<platform::Dialog*> DataPages() {
    return {&g_Dialog1, &g_Dialog3, &g_Dialog2, &g_Dialog4, &g_StaticSetDialog, &g_Dialog11};
}

// Everything a page shows of a controller, control by control.
std::vector<std::string> PageState(platform::Dialog& page) {
    std::vector<std::string> state;
    for (const platform::ControlTemplate& c : page.Template().controls) {
        if (c.id == platform::kNoId) continue;
        platform::Control item = page.Item(c.id);
        if (!item.IsValid()) continue;
        std::string s = std::to_string(c.id) + (item.IsEnabled() ? " on" : " off") + (item.IsVisible() ? " shown" : " hidden");
        switch (c.kind) {
        case platform::Kind::RadioButton:
        case platform::Kind::CheckBox: s += " check " + std::to_string(item.GetCheck()); break;
        case platform::Kind::ComboList:
        case platform::Kind::ComboEdit:
            s += " sel " + std::to_string(item.GetCurSel()) + " of " + std::to_string(item.GetCount());
            break;
        case platform::Kind::Slider: s += " pos " + std::to_string(item.GetPos()); break;
        case platform::Kind::Tab: s += " tab " + std::to_string(item.GetCurSel()); break;
        default: s += " '" + item.GetText() + "'"; break;
        }
        state.push_back(s);
    }
    return state;
}

// The pages, and the main window's area radios, tabs and shown page.
std::vector<std::string> WindowState(platform::Dialog& main) {
    std::vector<std::string> state;
    for (int id : {1416, 1417, 1418, 1690}) state.push_back(std::to_string(id) + " check " + std::to_string(main.Item(id).GetCheck()));
    state.push_back("tab " + std::to_string(main.Item(1013).GetCurSel()));
    for (platform::Dialog* page : DataPages()) {
        state.push_back(std::string("page ") + (page->IsWindowVisible() ? "shown" : "hidden"));
        for (std::string& s : PageState(*page)) state.push_back(std::move(s));
    }
    return state;
}

// What reads of a controller leave on its pages: every value box and
// slider holds something of its own.
void ShowValuesOfAController() {
    for (platform::Dialog* page : DataPages()) {
        for (const platform::ControlTemplate& c : page->Template().controls) {
            if (c.id == platform::kNoId) continue;
            platform::Control item = page->Item(c.id);
            if (c.kind == platform::Kind::Edit) item.SetText("94");
            if (c.kind == platform::Kind::Slider) item.SetPos(item.GetRangeMin() + 1);
            if (c.kind == platform::Kind::ComboList && item.GetCount() > 1) item.SetCurSel(1);
            if (c.kind == platform::Kind::Edit || c.kind == platform::Kind::Slider || c.kind == platform::Kind::PushButton)
                item.Enable(true);
        }
    }
}

}  // namespace

// A controller after others on the same port starts as a fresh tool does:
// every page, the area radios (one choice), the tabs and the page shown are
// as after a connect of this controller alone; the values and enabled
// buttons of the controllers before are gone.
TEST_F(SerialConnectTest, AControllerAfterOthersStartsAsAFreshToolDoes) {
    const std::vector<std::vector<std::uint8_t>> sequences = {{0xB0, 0xA7}, {0xB1, 0xAD, 0xA8}, {0xB2, 0xAC, 0xA7}};
    for (const auto& models : sequences) {
        SCOPED_TRACE(testing::PrintToString(models));
        std::vector<std::vector<std::string>> states;
        WithMainWindow([&](platform::Dialog& dlg) {
            const auto connectAs = [&](std::uint8_t model) {
                emu.Model().SetModel(model);
                testsupport::AnswersParameterReads(emu.Model(), model);
                emu.Model().ClearReceived();
                Connect(dlg, emu.SlavePath());
                ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; }));
                ASSERT_TRUE(Await([] { return g_ParameterRecordArrived.load(); }));
                clock_->RunFor(200);
            };
            const auto disconnect = [&] {
                t::Click(dlg, kSerialConnect);
                ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; }));
            };
            // The last model alone, as a fresh tool sees it.
            connectAs(models.back());
            const std::vector<std::string> fresh = WindowState(dlg);
            disconnect();
            for (std::uint8_t model : models) {
                connectAs(model);
                if (model == models.back()) break;
                ShowValuesOfAController();
                disconnect();
            }
            const std::vector<std::string> after = WindowState(dlg);
            EXPECT_EQ(after, fresh);
            // One choice of the radio group, the all-areas one.
            EXPECT_EQ(dlg.Item(1690).GetCheck(), 1);
            EXPECT_EQ(dlg.Item(1418).GetCheck(), 0);
            disconnect();
        });
    }
}
