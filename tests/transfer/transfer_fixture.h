// The fixture of the block transfer tests: the real main window and serial
// receive worker, the emulator's memory areas behind a pty, files chosen by
// the test, all on a DrivenClock: the watchdogs' seconds, the programme
// pauses and the emulator's delays pass on the virtual clock, which moves
// only while the test waits in Await or RunFor, so each answer and each
// watchdog comes at the same virtual time on any machine.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/link_state.h"
#include "display/record_watchdog.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "res/dialogs/scene_editor.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "transfer/transfer_job.h"
#include "tests/support/connected_window.h"
#include "tests/support/driven_clock.h"
#include "tests/support/emulator.h"
#include "tests/support/file_dialog_answerer.h"
#include "tests/support/memory_store.h"
#include "tests/support/message_box_recorder.h"

namespace transfer_test {

namespace pt = platform::testing;
using testsupport::Bytes;
using testsupport::MemoryStore;

// The longest a whole job may take (virtual ms) before a test gives up on it.
constexpr int kJobMs = 60000;

constexpr int kAreaLights = 1416, kAreaAircon = 1417, kAreaAll = 1690, kLoadConfig = 1414, kSaveConfig = 1415,
              kLoadEffectConfig = 1001, kSaveEffectConfig = 1003, kStatus = 1465, kProgressBar = 1446,
              kCounter = 1689;

// A record as the tool stores it: AA FF FF AA 02 0F 80 A7 kind block data sum FF 88 89.
inline Bytes Stored(int kind, int block) {
    Bytes r = {0xAA, 0xFF, 0xFF, 0xAA, 0x02, 0x0F, 0x80, 0xA7, static_cast<std::uint8_t>(kind),
               static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
    for (int i = 0; i < 512; ++i) r.push_back(MemoryStore::BlockByte(kind, block, i));
    unsigned sum = 0;
    for (auto x : r) sum += x;
    r.push_back(static_cast<std::uint8_t>(sum));
    r.insert(r.end(), {0xFF, 0x88, 0x89});
    return r;
}

// A 72-byte record as the tool stores it: FA 48 C7 A7 kind block data(64) sum.
inline Bytes SmallStored(int kind, int block) {
    Bytes r = {0xFA, 0x48, 0xC7, 0xA7, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(block >> 8),
               static_cast<std::uint8_t>(block)};
    for (int i = 0; i < 64; ++i) r.push_back(MemoryStore::BlockByte(kind, block, i));
    unsigned sum = 0;
    for (auto x : r) sum += x;
    r.push_back(static_cast<std::uint8_t>(sum));
    return r;
}

// Records (kind, block) back to back, made by `make`.
inline Bytes FileOf(const std::vector<std::pair<int, int>>& records, Bytes (*make)(int, int) = Stored) {
    Bytes f;
    for (auto [k, n] : records) {
        const Bytes r = make(k, n);
        f.insert(f.end(), r.begin(), r.end());
    }
    return f;
}

inline std::vector<std::pair<int, int>> Blocks(int kind, int first, int count) {
    std::vector<std::pair<int, int>> out;
    for (int n = first; n < first + count; ++n) out.push_back({kind, n});
    return out;
}

inline Bytes DataOf(const Bytes& record) { return Bytes(record.begin() + 11, record.begin() + 523); }

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Consecutive repeats dropped: the order of what was asked or written.
inline std::vector<std::vector<int>> Distinct(std::vector<std::vector<int>> v) {
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The scene editor open with effect-light mode `m` chosen (its list 1706
// gives the scene dialog's mode) and both moving-head dialogs open.
inline void WithDialogs(platform::Dialog& main, int m, const std::function<void()>& fn) {
    g_SceneNumberText = "1";
    ASSERT_TRUE(g_Dialog6.Create(main));
    g_Dialog6.Item(res::scene_editor::kEffectLightModeList).SetCurSel(m);
    ASSERT_TRUE(g_Dialog8.Create(main));
    ASSERT_TRUE(g_Dialog9.Create(main));
    // Opened here only to host the jobs, the dialogs asked for no first
    // page: their page watch has nothing to wait for.
    for (platform::Dialog* d : {static_cast<platform::Dialog*>(&g_Dialog8), static_cast<platform::Dialog*>(&g_Dialog9)})
        d->KillTimer(RecordWatchdog::kTimer);
    fn();
    g_Dialog9.DestroyWindow();
    g_Dialog8.DestroyWindow();
    g_Dialog6.DestroyWindow();
}

// Each of the eight file buttons once: the main window's four and the save
// and load of both moving-head dialogs (open, as WithDialogs leaves them).
inline void PressEveryFileButton(platform::Dialog& main) {
    for (int id : {kLoadConfig, kSaveConfig, kLoadEffectConfig, kSaveEffectConfig}) pt::Click(main, id);
    g_Dialog8.OnBnClickedSaveModeFile();
    g_Dialog8.OnBnClickedLoadModeFile();
    g_Dialog9.OnBnClickedSaveModeFile();
    g_Dialog9.OnBnClickedLoadModeFile();
}

class TransferTest : public testsupport::ConnectedWindowTest {
protected:
    void ResetState() override {
        ParameterAnswerArrived();
        g_SpeedBackPending = false;
        TheTransferJob().Reset();
        // Frames sent or heard at a speed other than the line's are lost.
        emu_.ModelLine(true);
        dir_ = ::testing::TempDir() + "transfer_" + std::to_string(::getpid()) + "_";
    }

    // fn runs in the main window with the link open, on a DrivenClock
    // installed before the window (its start-up pause passes on it too).
    void RunDriven(const std::function<void(platform::Dialog&)>& fn) {
        clock_ = std::make_unique<testsupport::DrivenClock>(emu_);
        InWindow([&](platform::Dialog& dlg) {
            EnableFileControls(dlg);
            fn(dlg);
            // A job's last answer (the speed back to normal) and its parse
            // finish here, not in the next case's exchange.
            Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }, 3000);
            clock_->RunFor(100);
        });
        clock_.reset();
    }

    static void EnableFileControls(platform::Dialog& dlg) {
        for (int id : {1416, 1417, 1418, 1690, 1414, 1415, 1001, 1003, 1700, 1701}) dlg.Item(id).Enable(true);
    }

    // Lets the virtual clock run until pred holds or virtualMs pass.
    bool Await(const std::function<bool()>& pred, std::uint32_t virtualMs = kJobMs) {
        return clock_->RunUntil(pred, virtualMs, nullptr);
    }
    // A save in the window to `path` that ends with its done word alone.
    void SaveUntilDone(platform::Dialog& dlg, const std::string& path, const testsupport::MessageBoxRecorder& boxes) {
        files_.Answer(path);
        pt::Click(dlg, kSaveConfig);
        ASSERT_TRUE(AwaitBoxes(boxes, 1));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存完成!"});
    }
    bool AwaitBoxes(const testsupport::MessageBoxRecorder& boxes, std::size_t n) {
        return Await([&] { return boxes.Count() >= n; });
    }

    // The block frames the emulator got from `from` on, as (command or start
    // byte, kind, block); a count request has block 0.
    std::vector<std::vector<int>> Requests(std::size_t from = 0) const {
        std::vector<std::vector<int>> out;
        const auto frames = store_.TransferFrames();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i];
            if (f[0] == 0xAA) out.push_back({0xAA, f[8], f[9] * 256 + f[10]});
            else if (f[2] == 0x82 || f[2] == 0xCB) out.push_back({f[2], f[4], 0});
            else out.push_back({f[2], f[4], f[5] * 256 + f[6]});
        }
        return out;
    }
    std::size_t Mark() const { return store_.TransferFrames().size(); }

    // Whether the emulator got any frame within ms of the virtual clock.
    bool SentWithin(std::uint32_t ms) {
        return Await([&] { return !emu_.Model().ReceivedFrames().empty(); }, ms);
    }

    // Requests() without repeats, where a test lets the watchdog ask again;
    // any repeat must be its, well after the request first went.
    std::vector<std::vector<int>> AskedOnce(std::size_t from = 0) const {
        const auto r = Requests(from);
        const auto ticks = store_.TransferTicks();
        std::size_t first = 0;
        for (std::size_t i = 1; i < r.size(); ++i) {
            if (r[i] != r[i - 1]) first = i;
            else EXPECT_GE(ticks[from + i] - ticks[from + first], 200u) << "asked twice at once: " << i;
        }
        return Distinct(r);
    }

    MemoryStore store_{emu_.Model()};
    testsupport::FileDialogAnswerer files_;
    std::string dir_;
    std::unique_ptr<testsupport::DrivenClock> clock_;
};

}  // namespace transfer_test
