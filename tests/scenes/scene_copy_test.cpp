// A scene copy belongs to the editor that started it: the real main window,
// the serial receive worker and the emulator's scene memory behind a pty.
#include <atomic>

#include "res/dialogs/scene_editor.h"
#include "res/dialogs/scene_page.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace scenetest;
namespace ed_ids = res::scene_editor;
using res::scene_page::kSceneButton;

constexpr const char* kCopyQuestion = "确定要复制源场景到当前场景?";
constexpr const char* kCopyFailed = "复制失败，请重试！";
constexpr const char* kNotRead = "未能读取控制器数据，请重试！";

class SceneCopyTest : public SceneLinkTest {
protected:
    // The controller's answer to a request, as its scene memory holds it.
    Bytes SceneAnswer(std::uint8_t command, int n) {
        Bytes r = store_.Scene(n);
        r[0] = 0xFD, r[1] = 0x40, r[2] = command, r[3] = 0xA7;
        return Sealed(r);
    }
    Bytes EffectsAnswer(std::uint8_t command, int n) {
        Bytes r = store_.Effects(n);
        r[0] = 0xFD, r[1] = 0x14, r[2] = command, r[3] = 0xA7;
        return Sealed(r);
    }
    // From now the copy's source, its record write and the effects reads
    // are each answered 1.5 s late.
    void AnswerLate() {
        for (std::uint8_t command : {std::uint8_t{0xC4}, std::uint8_t{0xC2}, std::uint8_t{0xCA}})
            emu_.Model().SetHandler(command, [this, command](const Bytes& f) {
                emu_.Model().DelayAnswer(1500L * 1000);
                if (command == 0xC2) store_.SetScene(f[4], f);
                return std::vector<Bytes>{command == 0xCA ? EffectsAnswer(command, f[4]) : SceneAnswer(command, f[4])};
            });
    }
    static bool RecordsIn(platform::Dialog& ed) { return ed.Item(ed_ids::kGradientTest).IsEnabled(); }

    // Opens scene n's editor from the scene page and runs body in it.
    void InEditor(int n, const std::function<void(platform::Dialog&)>& body) {
        pt::WhenModal([&](platform::Dialog& ed) {
            body(ed);
            if (!pt::EndRequested(ed)) ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kSceneButton[n]);
    }

    // Starts the copy of `source` onto the editor's scene, answered yes.
    static void Copy(platform::Dialog& ed, int source) {
        pt::ChooseItem(ed, ed_ids::kCopySourceList, source);
        pt::Click(ed, ed_ids::kCopyToCurrent);
    }

    static std::vector<Bytes> Writes(const std::vector<Bytes>& frames) {
        std::vector<Bytes> w;
        for (const Bytes& f : frames)
            if (f.size() > 2 && f[0] == 0xFA && (f[2] == 0xC2 || f[2] == 0xC8)) w.push_back(f);
        return w;
    }
};

// The controller drops the copy's source read or its record write, so the
// copy never gets on. Closed, the editor takes its copy along: the next
// opening reads its own records and writes nothing. Left open, the copy
// tells that it failed.
TEST_F(SceneCopyTest, ACopyThatNeverGetsOnEndsWithItsEditorOrSaysItFailed) {
    for (std::uint8_t dropped : {std::uint8_t{0xC4}, std::uint8_t{0xC2}}) {
        SCOPED_TRACE(dropped);
        emu_.Model().ClearReceived();
        for (std::uint8_t command : {std::uint8_t{0xC4}, std::uint8_t{0xC2}})
            emu_.Model().SetHandler(command, [this, command, dropped](const Bytes& f) {
                if (command == dropped) return std::vector<Bytes>{};
                if (command == 0xC2) store_.SetScene(f[4], f);
                return std::vector<Bytes>{SceneAnswer(command, f[4])};
            });
        testsupport::MessageBoxRecorder boxes(platform::IDYES);
        const Bytes scene3 = store_.Scene(3), effects3 = store_.Effects(3), effects5 = store_.Effects(5);
        Run([&] {
            InEditor(3, [&](platform::Dialog& ed) {
                ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
                Copy(ed, 5);
                const std::uint8_t length = dropped == 0xC4 ? 0x08 : 0x40;
                ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, length, dropped}).empty(); }));
            });
            EXPECT_EQ(CopyCode(), COPY_IDLE);
            SentFrames();
            InEditor(5, [&](platform::Dialog& ed) {
                ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
                WaitLineSettled();
                EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xFA, 0x08, 0xC1, 0xA7, 0x05, 0x00, 0x00, 0x6F},
                                                           {0xFA, 0x08, 0xCA, 0xA7, 0x05, 0x00, 0x00, 0x78}}));
            });
            EXPECT_EQ(store_.Effects(5), effects5);

            // Staying in the editor: told, and the copy is over.
            InEditor(3, [&](platform::Dialog& ed) {
                ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
                Copy(ed, 5);
                ASSERT_TRUE(Pump([&] { return boxes.Texts().back() == kCopyFailed; }, 15000));
                EXPECT_EQ(CopyCode(), COPY_IDLE);
                SentFrames();
                // An answer that comes after all starts nothing.
                emu_.Inject(SceneAnswer(dropped, dropped == 0xC4 ? 5 : 3));
                WaitLineSettled();
                EXPECT_EQ(SentFrames(), std::vector<Bytes>{});
            });
        });
        if (dropped == 0xC4) {
            EXPECT_EQ(store_.Scene(3), scene3);
        }
        EXPECT_EQ(store_.Effects(3), effects3);
        for (const auto& r : boxes.Records()) EXPECT_TRUE(r.text == kCopyQuestion || r.text == kCopyFailed) << r.text;
    }
}

// A controller slow to answer (the copy's source, write and effects answers
// each 1.5 s late): closed before its source came, the copy writes nothing
// when it comes, and the next editor gets its own answers.
TEST_F(SceneCopyTest, ACopyClosedBeforeItsSlowAnswersCameWritesNothingIntoTheNextEditor) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    const Bytes scene3 = store_.Scene(3), effects3 = store_.Effects(3);
    Run([&] {
        InEditor(3, [&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
            AnswerLate();
            Copy(ed, 5);
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x08, 0xC4}).empty(); }));
        });
        // The source comes once the editor is closed.
        const int frames = g_RxFrameCount.load();
        ASSERT_TRUE(Pump([&] { return g_RxFrameCount.load() > frames; }));
        InEditor(7, [&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }, 8000));
            // Long after every answer of the copy would have come.
            Pump([] { return false; }, 6000);
            EXPECT_EQ(Writes(emu_.Model().ReceivedFrames()), std::vector<Bytes>{});
            EXPECT_EQ(ed.Item(ed_ids::kEffectLightModeList).GetCurSel(), store_.Effects(7)[5]);
        });
    });
    EXPECT_EQ(store_.Scene(3), scene3);
    EXPECT_EQ(store_.Effects(3), effects3);
    for (const auto& r : boxes.Records()) EXPECT_NE(r.text, kNotRead);
}

// The same slow controller with the editor left open: the copy goes whole.
TEST_F(SceneCopyTest, ASlowCopyInItsOwnEditorGoesWhole) {
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    Run([&] {
        InEditor(3, [&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
            AnswerLate();
            const Bytes scene5 = store_.Scene(5), effects5 = store_.Effects(5);
            Copy(ed, 5);
            ASSERT_TRUE(Pump([&] { return CopyCode() == COPY_IDLE && store_.Effects(3)[5] == effects5[5]; }, 15000));
            Bytes expected = scene5;
            expected[0] = 0xFA, expected[1] = 0x40, expected[2] = 0xC2, expected[3] = 0xA7, expected[4] = 3;
            EXPECT_EQ(store_.Scene(3), Sealed(expected));
            expected = effects5;
            expected[0] = 0xFA, expected[1] = 0x14, expected[2] = 0xC8, expected[3] = 0xA7, expected[4] = 3;
            EXPECT_EQ(store_.Effects(3), Sealed(expected));
        });
    });
    for (const auto& r : boxes.Records()) EXPECT_EQ(r.text, kCopyQuestion);
}

// With the editor open on its records, answers it never asked for (a
// scene, an echo, effects, a copy's source, a dimming record) write nothing
// and leave the editor showing the controller's own record.
TEST_F(SceneCopyTest, AnswersTheOpenEditorNeverAskedForChangeNothing) {
    const Bytes scene3 = store_.Scene(3), effects3 = store_.Effects(3);
    Run([&] {
        InEditor(3, [&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return RecordsIn(ed); }));
            WaitLineSettled();
            SentFrames();
            const int lamp1 = ed.Item(ed_ids::kLamp1Slider).GetPos();
            const int mode = ed.Item(ed_ids::kEffectLightModeList).GetCurSel();
            const Bytes record = Buffer(g_SceneRecord, 64), effects = Buffer(g_SceneEffectsRecord, 20);
            auto other = [](Bytes f) {
                for (std::size_t i = 5; i + 1 < f.size(); ++i) f[i] = static_cast<std::uint8_t>(f[i] ^ 0x06);
                return Sealed(f);
            };
            for (const Bytes& f : {other(SceneAnswer(0xC1, 3)), other(SceneAnswer(0xC2, 3)), other(EffectsAnswer(0xCA, 3)),
                                   other(EffectsAnswer(0xC8, 3)), SceneAnswer(0xC4, 5), SceneAnswer(0xC1, 25)}) {
                SCOPED_TRACE(static_cast<int>(f[2]));
                InjectParsed(f);
                WaitLineSettled();
                EXPECT_EQ(SentFrames(), std::vector<Bytes>{});
                EXPECT_EQ(ed.Item(ed_ids::kLamp1Slider).GetPos(), lamp1);
                EXPECT_EQ(ed.Item(ed_ids::kEffectLightModeList).GetCurSel(), mode);
                EXPECT_EQ(Buffer(g_SceneRecord, 64), record);
                EXPECT_EQ(Buffer(g_SceneEffectsRecord, 20), effects);
            }
        });
    });
    EXPECT_EQ(store_.Scene(3), scene3);
    EXPECT_EQ(store_.Effects(3), effects3);
}

}  // namespace
