// The moving-head tests' fixture: the real main window and serial receive
// worker, the emulator's moving-head programmes behind a pty, all on the
// driven clock: waits for the worker count virtual ms.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/link_test_hooks.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "scenes/scene_editor.h"
#include "sound/sound_page.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/moving_head_store.h"

namespace mhtest {

namespace pt = platform::testing;
using testsupport::Bytes;
using testsupport::MovingHeadStore;

constexpr int kSlider1 = 1534, kEdit1 = 1535, kGlide10 = 1831, kStepList = 1593, kTotalSteps = 1597;
constexpr int kRunTimeEdit = 1592, kConsole = 1718, kPage3 = 1006, kHeader1 = 1720;
constexpr int kSourceMode = 1664, kSourcePage = 1663, kCopyToCurrent = 1665, kStatus = 1808;
constexpr int kBatchLearn = 1709, kLearned = 1716;
inline Bytes Values(int base) {
    Bytes v(20);
    for (int i = 0; i < 20; ++i) v[i] = static_cast<std::uint8_t>(base + i);
    return v;
}

class MovingHeadTest : public testsupport::ConnectedWindowTest {
protected:
    Bytes CommandFrame() const override { return {0xFA, 0x08, 0xC9, 0xA7, 0x00, 0x00, 0x00, 0x00}; }
    void ResetState() override {
        std::memset(g_StepPageRecord, 0, sizeof g_StepPageRecord);
        // A batch learning sends byte 6 as the last 10-byte command left it.
        std::memset(g_CommandFrame10, 0, sizeof g_CommandFrame10);
        link_test::SetCopy(COPY_IDLE);
        g_MhLastStep = 0;
        g_MhSoundLastStep = 0;
        g_MhPage = 0;
        g_QueryLoopCount = 0;
        g_QueryFrameCount = 0;
        store_.SetLater([this](std::uint32_t ms, const Bytes& f) { emu_.InjectAfter(ms, f); });
    }

    // The window on the driven clock.
    void Run(const std::function<void()>& fn) { ConnectedWindowTest::Run(fn, Clock::Driven); }
    // Runs the clock until pred holds; false after ms virtual ms.
    bool Until(const std::function<bool()>& pred, int ms = 5000) { return Pump(pred, ms); }

    // The next moving-head frame the controller receives.
    Bytes Next() {
        EXPECT_TRUE(Until([&] { return store_.Frames().size() > seen_; })) << "nothing sent";
        const auto f = store_.Frames();
        return f.size() > seen_ ? f[seen_++] : Bytes{};
    }
    void SkipSent() { seen_ = store_.Frames().size(); }
    // The scene dialog opened by the scene editor for effect-light mode m.
    void InSceneDialog(int m, const std::function<void(platform::Dialog&)>& fn) {
        pt::WhenModal([&](platform::Dialog& editor) {
            platform::Control modes = editor.Item(1706);
            if (modes.GetCount() == 0) {
                modes.InsertString(0, "关");
                for (int i = 1; i <= 16; ++i) modes.InsertString(i, std::to_string(i));
                modes.InsertString(17, "不控");
            }
            modes.SetCurSel(m);
            pt::WhenModal([&](platform::Dialog& d) {
                fn(d);
                if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
            });
            link_test::SetPending(PENDING_MH_READ);
            g_Dialog8.DoModal();
            editor.EndDialog(platform::Dialog::IDOK_RESULT);
        });
        g_Dialog6.DoModal();
    }
    // The sound-control dialog opened by the sound page for the mode byte 4
    // of the command buffer holds.
    void InSoundDialog(const std::function<void(platform::Dialog&)>& fn) {
        pt::WhenModal([&](platform::Dialog& d) {
            fn(d);
            if (!pt::EndRequested(d)) d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        g_Dialog3.OnBnClickedEffectLight();
    }
    // Waits until the opening's first page is shown (its mode read answered).
    void WaitOpened(platform::Dialog& d, int totalSteps) {
        ASSERT_TRUE(Until([&] { return d.Item(1593).GetCount() == totalSteps && d.Item(1534).IsEnabled(); }))
            << "the first page never showed";
        ASSERT_TRUE(Until([&] { return store_.Frames().size() >= 2; })) << "no mode read";
        SkipSent();
    }
    // An answer of the test's own to the request ask makes, sent while the
    // controller stays silent: the dialog waits for it.
    void AnswerAsked(const std::function<void()>& ask, const Bytes& answer) {
        store_.SetAnswering(false);
        ask();
        Next();
        store_.SetAnswering(true);
        InjectParsed(answer);
    }
    // Nothing more reaches the controller's moving-head store.
    void ExpectNothingSent() {
        EXPECT_FALSE(Until([&] { return store_.Frames().size() > seen_; }, 200)) << "sent";
    }

    MovingHeadStore store_{emu_.Model()};
    std::size_t seen_ = 0;
};

inline Bytes Slice(const Bytes& f, int from, int to) { return Bytes(f.begin() + from, f.begin() + to + 1); }

inline bool SumOk(const Bytes& f) {
    std::uint8_t s = 0;
    for (std::size_t i = 0; i + 1 < f.size(); ++i) s = static_cast<std::uint8_t>(s + f[i]);
    return !f.empty() && s == f.back();
}

// A 64-byte page answer of the controller: header, run mode, run time and
// channel values (the rest zero), sealed.
inline Bytes PageAnswer(std::uint8_t command, std::uint8_t mode, std::uint8_t step, std::uint8_t page,
                        std::uint8_t b7, std::uint8_t runHi, std::uint8_t runLo, std::uint8_t b60 = 0) {
    Bytes r(64, 0);
    const Bytes head = {0xFD, 0x40, command, 0xA7, mode, step, page, b7, runHi, runLo};
    std::copy(head.begin(), head.end(), r.begin());
    r[60] = b60;
    testsupport::SealFrame(r);
    return r;
}
inline Bytes Short(std::initializer_list<std::uint8_t> bytes) {
    Bytes r(bytes);
    testsupport::SealFrame(r);
    return r;
}

}  // namespace mhtest
