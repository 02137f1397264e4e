// The scene editor's effects, copy and tests end to end: the editor opened
// from the scene page, its records read from the emulator over the pty.
#include "link/frame_buffers.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "platform/message_box.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/support/asked.h"
#include "tests/support/loopback_controller.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace scenetest;

constexpr int kScene3Button = 1006, kScene5Button = 1014, kScene27Button = 1037;
constexpr int kEffectLightList = 1706, kEffectLightScenes = 1531;
constexpr int kGradientSpeed = 1655, kGradientMode = 1322, kGradientUpper = 1366, kGradientLower = 1367;
constexpr int kGradientUpperList = 1656, kBassMode = 1323, kShakeMode = 1705;
constexpr int kFullColourMode = 1441, kFullColourModeList = 1658, kFullColourSpeed = 1066;
constexpr int kFullColourSpeedList = 1659, kFullColourBrightness = 1067, kFullColourBrightnessList = 1660;
constexpr int kCopySource = 1691, kCopy = 1665, kGradientTest = 1440;
constexpr int kShakeInterval = 1878, kShakeOn = 1898, kShakeOff = 1899;

class SceneEffectsTest : public SceneLinkTest {
protected:
    // Opens the editor from the scene page and runs fn once both records of
    // the scene are in.
    void OpenEditor(int button, const std::function<void(platform::Dialog&)>& fn) {
        Run([&] {
            pt::WhenModal([&](platform::Dialog& ed) {
                EXPECT_EQ(&ed, &g_Dialog6);
                EXPECT_TRUE(Pump([&] { return ed.Item(kGradientTest).IsEnabled(); }));
                SentFrames();
                fn(ed);
                if (!pt::EndRequested(ed)) ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            pt::Click(g_Dialog1, button);
        });
    }
    // Waits until the controller's echo of the last effects write is shown
    // and its parse has ended: the end of a parse flushes the line, so the
    // next write must not be answered before it.
    bool EchoIn() {
        return Pump([this] { return Buffer(g_SceneEffectsRecord, 20)[0] == 0xFD && g_RxFrameCount > frames_; });
    }
    // Marks where the frames of the next step start.
    void Mark() { frames_ = g_RxFrameCount.load(); }
    int frames_ = 0;
};

// The effects write of scene 3's pattern record with the given bytes.
Bytes Effects3(const std::vector<std::pair<int, int>>& changes) {
    Bytes r = testsupport::PatternEffects(3);
    r[0] = 0xFA, r[1] = 0x14, r[2] = 0xC8, r[3] = 0xA7;
    for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    return Sealed(r);
}

TEST_F(SceneEffectsTest, EachEffectsControlWritesItsBytesOnTheControllersRecord) {
    struct Case {
        const char* name;
        std::function<void(platform::Dialog&)> act;
        std::vector<std::pair<int, int>> changes;
    };
    const std::vector<Case> cases = {
        {"effect light not controlled",
         [](auto& ed) {
             pt::ChooseItem(ed, kEffectLightList, 17);
             EXPECT_FALSE(ed.Item(kEffectLightScenes).IsEnabled());
         },
         {{5, 0xAC}}},
        {"effect light 5",
         [](auto& ed) {
             pt::ChooseItem(ed, kEffectLightList, 5);
             EXPECT_TRUE(ed.Item(kEffectLightScenes).IsEnabled());
         },
         {{5, 5}}},
        {"effect light off",
         [](auto& ed) {
             pt::ChooseItem(ed, kEffectLightList, 0);
             EXPECT_FALSE(ed.Item(kEffectLightScenes).IsEnabled());
         },
         {{5, 0}}},
        {"gradient speed 7", [](auto& ed) { pt::ChooseItem(ed, kGradientSpeed, 7); }, {{9, 7}}},
        {"gradient mode 4", [](auto& ed) { pt::ChooseItem(ed, kGradientMode, 4); }, {{10, 4}}},
        {"gradient mode not controlled", [](auto& ed) { pt::ChooseItem(ed, kGradientMode, 11); }, {{10, 0xAC}}},
        {"gradient upper at 37, unrounded", [](auto& ed) { pt::DragSlider(ed, kGradientUpper, 37); }, {{11, 37}}},
        {"gradient lower at 39, unrounded", [](auto& ed) { pt::DragSlider(ed, kGradientLower, 39); }, {{12, 39}}},
        {"gradient upper list 40",
         [](auto& ed) {
             pt::ChooseItem(ed, kGradientUpperList, 20);
             EXPECT_EQ(ed.Item(kGradientUpper).GetPos(), 40);
         },
         {{11, 40}}},
        {"bass not controlled", [](auto& ed) { pt::ChooseItem(ed, kBassMode, 7); }, {{13, 0xAC}}},
        {"bass 6", [](auto& ed) { pt::ChooseItem(ed, kBassMode, 6); }, {{13, 6}}},
        {"shake 2", [](auto& ed) { pt::ChooseItem(ed, kShakeMode, 2); }, {{14, 2}}},
        {"shake not controlled", [](auto& ed) { pt::ChooseItem(ed, kShakeMode, 3); }, {{14, 0xAC}}},
        {"full colour at 0", [](auto& ed) { pt::DragSlider(ed, kFullColourMode, 0); }, {{15, 0xFF}, {18, 0xAC}}},
        {"full colour at 256", [](auto& ed) { pt::DragSlider(ed, kFullColourMode, 256); }, {{15, 0xFF}, {18, 1}}},
        {"full colour list 3F",
         [](auto& ed) {
             pt::ChooseItem(ed, kFullColourModeList, 64);
             EXPECT_EQ(ed.Item(kFullColourMode).GetPos(), 64);
         },
         {{15, 0x3F}, {18, 1}}},
        // Position 1, which a drag cannot reach on 257 positions.
        {"full colour list 00",
         [](auto& ed) {
             pt::ChooseItem(ed, kFullColourModeList, 1);
             EXPECT_EQ(ed.Item(kFullColourMode).GetPos(), 1);
         },
         {{15, 0x00}, {18, 1}}},
        {"full colour list not controlled", [](auto& ed) { pt::ChooseItem(ed, kFullColourModeList, 0); },
         {{15, 0xFF}, {18, 0xAC}}},
        {"full colour speed at 255", [](auto& ed) { pt::DragSlider(ed, kFullColourSpeed, 255); }, {{16, 255}}},
        {"full colour speed list 05", [](auto& ed) { pt::ChooseItem(ed, kFullColourSpeedList, 5); }, {{16, 5}}},
        {"full colour brightness at 8", [](auto& ed) { pt::DragSlider(ed, kFullColourBrightness, 8); }, {{17, 8}}},
        {"full colour brightness list 10", [](auto& ed) { pt::ChooseItem(ed, kFullColourBrightnessList, 16); },
         {{17, 0x10}}},
    };
    OpenEditor(kScene3Button, [&](platform::Dialog& ed) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each write goes on the controller's echo of scene 3's pattern.
            store_.SetEffects(3, testsupport::PatternEffects(3));
            Bytes echo = testsupport::PatternEffects(3);
            echo[0] = 0xFD, echo[1] = 0x14, echo[2] = 0xC8, echo[3] = 0xA7;
            Mark();
            testsupport::AskedFor(Sealed(echo));
            emu_.Inject(Sealed(echo));
            ASSERT_TRUE(Pump([&] { return Buffer(g_SceneEffectsRecord, 20) == Sealed(echo) && g_RxFrameCount > frames_; }));
            Mark();
            c.act(ed);
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{Effects3(c.changes)});
            ASSERT_TRUE(EchoIn());
        }
    });
}

TEST_F(SceneEffectsTest, EachGradientChannelButtonTogglesItsBitAndCaption) {
    // Channel button, mask byte and bit: LED1 red .. LED5 blue.
    struct Channel { int button; int byte; int bit; };
    const Channel channels[15] = {{1425, 7, 0x80}, {1426, 7, 0x40}, {1427, 7, 0x20}, {1428, 7, 0x10},
                                  {1429, 7, 0x08}, {1430, 7, 0x04}, {1431, 7, 0x02}, {1432, 7, 0x01},
                                  {1433, 8, 0x80}, {1434, 8, 0x40}, {1435, 8, 0x20}, {1436, 8, 0x10},
                                  {1437, 8, 0x08}, {1438, 8, 0x04}, {1439, 8, 0x02}};
    OpenEditor(kScene3Button, [&](platform::Dialog& ed) {
        // The pattern's mask 81 03: LED1 red, LED3 green and LED5 blue on;
        // bit 0 of byte 8 is no channel and stays as sent.
        int mask[2] = {0x81, 0x03};
        for (const Channel& c : channels) {
            SCOPED_TRACE(c.button);
            for (int click = 0; click < 2; ++click) {
                const bool wasOn = (mask[c.byte - 7] & c.bit) != 0;
                EXPECT_EQ(ed.Item(c.button).GetText(), wasOn ? "开" : "关");
                Mark();
                pt::Click(ed, c.button);
                EXPECT_EQ(ed.Item(c.button).GetText(), wasOn ? "关" : "开");
                mask[c.byte - 7] ^= c.bit;
                EXPECT_EQ(SentFrames(), std::vector<Bytes>{Effects3({{7, mask[0]}, {8, mask[1]}})});
                ASSERT_TRUE(EchoIn());
            }
        }
    });
}

TEST_F(SceneEffectsTest, CopyAsksThenRunsTheThreeStepSequenceOntoTheEditedScene) {
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    OpenEditor(kScene5Button, [&](platform::Dialog& ed) {
        pt::ChooseItem(ed, kCopySource, 3);
        pt::Click(ed, kCopy);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Records()[0].text, "确定要复制源场景到当前场景?");
        EXPECT_EQ(boxes.Records()[0].title, "提示");
        EXPECT_EQ(boxes.Records()[0].type, platform::MB_YESNO);
        EXPECT_TRUE(SentFrames().empty());

        // Typed text that names no item copies nothing: it says why and
        // the field shows the listed source again.
        pt::TypeText(ed, kCopySource, "3x");
        pt::Click(ed, kCopy);
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(boxes.Records()[1].text, "请从列表中选择源场景！");
        EXPECT_EQ(boxes.Records()[1].type, platform::MB_OK);
        EXPECT_EQ(ed.Item(kCopySource).GetText(), "3");
        EXPECT_TRUE(SentFrames().empty());

        boxes.SetReply(platform::IDYES);
        pt::ChooseItem(ed, kCopySource, 3);
        Mark();
        pt::Click(ed, kCopy);
        EXPECT_EQ(boxes.Count(), 3u);
        // Scene 3's record and effects come back written as scene 5's.
        Bytes scene = store_.Scene(3);
        scene[4] = 5;
        Bytes effects = store_.Effects(3);
        effects[4] = 5;
        ASSERT_TRUE(Pump([&] { return store_.Effects(5) == Sealed([&] {
                                   Bytes e = effects;
                                   e[0] = 0xFA, e[1] = 0x14, e[2] = 0xC8, e[3] = 0xA7;
                                   return e;
                               }()); }));
        const auto frames = emu_.Model().ReceivedFrames();
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(frames[0], (Bytes{0xFA, 0x08, 0xC4, 0xA7, 0x03, 0x00, 0x00, 0x70}));
        scene[0] = 0xFA, scene[1] = 0x40, scene[2] = 0xC2, scene[3] = 0xA7;
        EXPECT_EQ(frames[1], Sealed(scene));
        EXPECT_EQ(frames[2], (Bytes{0xFA, 0x08, 0xCA, 0xA7, 0x03, 0x00, 0x00, 0x76}));
        // The echo of the effects write ends the copy and fills the editor:
        // scene 3's mode 3.
        ASSERT_TRUE(EchoIn());
        EXPECT_EQ(CopyCode(), COPY_IDLE);
        EXPECT_EQ(ed.Item(kEffectLightList).GetCurSel(), 3);
    });
}

TEST_F(SceneEffectsTest, GradientTestSendsTheEditedScene) {
    OpenEditor(kScene5Button, [&](platform::Dialog& ed) {
        pt::Click(ed, kGradientTest);
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xFA, 0x08, 0xED, 0xA7, 0x05, 0x00, 0x00, 0x9B}}));
    });
}

TEST_F(SceneEffectsTest, EffectLightScenesOpensOnlyForAProgrammeAndAsksForIt) {
    // An effects record with the effect light off leaves the button disabled.
    Bytes off = testsupport::PatternEffects(3);
    off[5] = 0;
    store_.SetEffects(3, off);
    OpenEditor(kScene3Button, [&](platform::Dialog& ed) {
        EXPECT_EQ(ed.Item(kEffectLightList).GetCurSel(), 0);
        EXPECT_FALSE(ed.Item(kEffectLightScenes).IsEnabled());
        // Reached even so, it asks for no programme 0xFF.
        g_Dialog6.OnBnClickedEffectLightScenes();
        EXPECT_EQ(PendingCode(), PENDING_IDLE);

        Mark();
        pt::ChooseItem(ed, kEffectLightList, 3);
        ASSERT_TRUE(EchoIn());
        SentFrames();
        bool opened = false;
        pt::WhenModal([&](platform::Dialog& mh) {
            opened = &mh == &g_Dialog8;
            EXPECT_EQ(PendingCode(), PENDING_MH_READ);
            // On the serial link the receive worker sends the first page read.
            EXPECT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xF2}).empty(); }));
            EXPECT_EQ(FramesStartingWith({0xFA, 0x08, 0xF2}),
                      (std::vector<Bytes>{{0xFA, 0x08, 0xF2, 0xA7, 0x02, 0x01, 0x01, 0x9F}}));
            EXPECT_TRUE(Pump([] { return PendingCode() == PENDING_IDLE; }));
            mh.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(ed, kEffectLightScenes);
        EXPECT_TRUE(opened);
    });
}

// On the network too the opener leaves the page read to the receive worker,
// which sends it once, over the link in use.
TEST_F(SceneEffectsTest, OnTheNetworkEffectLightScenesLeavesThePageReadToTheLink) {
    OpenEditor(kScene3Button, [&](platform::Dialog& ed) {
        ASSERT_EQ(ed.Item(kEffectLightList).GetCurSel(), 3);
        // Made once the main window has prepared its endpoints.
        testsupport::LoopbackController controller;
        ASSERT_TRUE(controller.Ok());
        g_LinkKind = kLinkNet;
        Bytes first;
        Bytes second;
        pt::WhenModal([&](platform::Dialog& mh) {
            EXPECT_EQ(controller.Next(0), Bytes{}) << "the opener sent the read itself";
            EXPECT_TRUE(Pump([] { return PendingCode() == PENDING_IDLE; }));
            first = controller.Next();
            second = controller.Next(0);
            mh.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(ed, kEffectLightScenes);
        g_LinkKind = kLinkSerial;
        EXPECT_EQ(first, (Bytes{0xFA, 0x08, 0xF2, 0xA7, 0x02, 0x01, 0x01, 0x9F}));
        EXPECT_EQ(second, Bytes{});
    });
}

TEST_F(SceneEffectsTest, ShakeTimingWritesTheParameterRecordOnlyAfterItsAnswer) {
    // The controller's echo would move the line speed; the test has none.
    emu_.Model().SetHandler(0xD0, [](const Bytes&) { return std::vector<Bytes>{}; });
    testsupport::MessageBoxRecorder boxes;
    Bytes parameters(20);
    for (int i = 0; i < 19; ++i) parameters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x30 + i);
    parameters[0] = 0xFD, parameters[1] = 0x14, parameters[2] = 0xD5, parameters[3] = 0xA7;
    auto write = [&](std::initializer_list<std::pair<int, int>> changes) {
        Bytes r = parameters;
        r[0] = 0xFA, r[2] = 0xD0;
        for (auto [i, v] : changes) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        return Sealed(r);
    };
    const std::initializer_list<std::pair<int, int>> unset = {{14, 0xFF}, {15, 0xFF}, {16, 0xFF},
                                                              {17, 0xFF}, {18, 0xFF}};
    OpenEditor(kScene27Button, [&](platform::Dialog& ed) {
        // No parameter answer in this connection: the user is told, nothing goes.
        pt::ChooseItem(ed, kShakeInterval, 9);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"尚未读到设备参数，请连接设备后重试！"});
        EXPECT_TRUE(SentFrames().empty());

        {
            std::lock_guard lock(FrameLock());
            std::copy(parameters.begin(), parameters.end(), g_ParameterRecord);
            g_ParameterRecordArrived = true;
        }
        pt::ChooseItem(ed, kShakeInterval, 9);
        Bytes expected = write({{12, 9}, {13, 0xFF}});
        for (auto [i, v] : unset) expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{Sealed(expected)});
        for (auto [radio, hold] : {std::pair{kShakeOn, 1}, std::pair{kShakeOff, 0}}) {
            SCOPED_TRACE(radio);
            pt::Click(ed, radio);
            expected[13] = static_cast<std::uint8_t>(hold);
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{Sealed(expected)});
        }
        EXPECT_EQ(boxes.Count(), 1u);
    });
}

// With no interval chosen (the controller's byte is no row of the list),
// a continuation radio leaves the interval byte as the controller sent it.
TEST_F(SceneEffectsTest, ShakeHoldWithNoIntervalChosenKeepsTheIntervalByte) {
    emu_.Model().SetHandler(0xD0, [](const Bytes&) { return std::vector<Bytes>{}; });
    Bytes parameters(20);
    for (int i = 0; i < 19; ++i) parameters[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x30 + i);
    parameters[0] = 0xFD, parameters[1] = 0x14, parameters[2] = 0xD5, parameters[3] = 0xA7;
    parameters[12] = 0xFF;
    {
        std::lock_guard lock(FrameLock());
        std::copy(parameters.begin(), parameters.end(), g_ParameterRecord);
        g_ParameterRecordArrived = true;
    }
    g_MicShakeInterval = 0xFF;
    OpenEditor(kScene27Button, [&](platform::Dialog& ed) {
        ASSERT_EQ(ed.Item(kShakeInterval).GetCurSel(), -1);
        pt::Click(ed, kShakeOn);
        Bytes expected = parameters;
        expected[0] = 0xFA, expected[2] = 0xD0, expected[13] = 1;
        for (int i = 14; i <= 18; ++i) expected[static_cast<std::size_t>(i)] = 0xFF;
        EXPECT_EQ(SentFrames(), std::vector<Bytes>{Sealed(expected)});
    });
}

}  // namespace
