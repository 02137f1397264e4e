// A job owns the line from its first speed request until the line is back
// at the normal speed: a page pressed meanwhile is refused with a word and
// sends nothing, the job ends whole, and the page works once it is over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aircon/aircon_page.h"
#include "app/settings_page.h"
#include "display/aircon_control.h"
#include "central/central_page.h"
#include "scenes/dimming_dialog.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"
#include "tests/support/scene_store.h"
#include "tests/support/step_store.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/transfer_job.h"

using namespace transfer_test;

namespace {

using Seq = std::vector<std::vector<int>>;
constexpr const char* kBusy = "正在传输数据，请等待当前任务结束！";
constexpr int kScene3Button = 1006, kCodeGroupList = 1387, kSoundModeList = 1376, kEffectLightList = 1706,
              kEffectLightScenes = 1531, kAcReadParameters = 1453, kAllOn = 1907, kRestart = 1708, kTab = 1013,
              kSettingsTab = 4, kLamp9LowerList = 1681, kLamp9LowerSlider = 1299, kAcTypeList = 1368,
              kRunCooling = 1010, kRunFanOnly = 1050, kByteIntervalList = 1905, kSoundRunTime = 1805;

// A page action and the request it sends once the line is free.
struct PageCase {
    const char* name;
    std::function<void(platform::Dialog& main)> open;  // before the job
    std::function<void(platform::Dialog& main)> press;
    Bytes request;     // the first bytes of the frame it sends
    bool opensDialog;  // the press opens a modal dialog
    std::function<void(platform::Dialog& main)> close;
    // The selection the press changes, which a refusal puts back (none: 0).
    std::function<int(platform::Dialog& main)> shown = [](platform::Dialog&) { return 0; };
    // What the page waits for once open (a dialog's records).
    std::function<bool()> ready = [] { return true; };
};

std::vector<PageCase> PageCases() {
    return {
        {"scene button", [](platform::Dialog&) { g_Dialog1.Item(kScene3Button).Enable(true); }, [](platform::Dialog&) { pt::Click(g_Dialog1, kScene3Button); },
         {0xFA, 0x08, 0xC1, 0xA7, 0x03}, true, [](platform::Dialog&) {}},
        {"code group",
         [](platform::Dialog&) {
             g_Dialog4.Item(kCodeGroupList).Enable(true);
             g_Dialog4.Item(kCodeGroupList).SetCurSel(0);
             g_CurrentCodeGroup = 0;
         },
         [](platform::Dialog&) { pt::ChooseItem(g_Dialog4, kCodeGroupList, 5); }, {0xFA, 0x08, 0xD3, 0xA7, 0x05},
         false, [](platform::Dialog&) {}, [](platform::Dialog&) { return g_Dialog4.Item(kCodeGroupList).GetCurSel(); }},
        {"sound step",
         [](platform::Dialog&) {
             // The page shows mode 1, step 1.
             g_EffectStepFrame[4] = 1;
             g_EffectStepFrame[5] = 1;
             g_Dialog3.Item(kSoundModeList).SetCurSel(0);
             g_Dialog3.Item(kSoundModeList).Enable(true);
         },
         [](platform::Dialog&) { pt::ChooseItem(g_Dialog3, kSoundModeList, 2); }, {0xFA, 0x08, 0xE2, 0xA7, 0x03},
         false, [](platform::Dialog&) {}, [](platform::Dialog&) { return g_Dialog3.Item(kSoundModeList).GetCurSel(); }},
        // The run time the controller holds (1183 ms) shows again.
        {"sound run time",
         [](platform::Dialog&) {
             Bytes rec(48, 0x00);
             rec[0] = 0xFD;
             rec[1] = 0x30;
             rec[2] = 0xE2;
             rec[3] = 0xA7;
             rec[4] = 1;  // mode 1, step 1
             rec[5] = 1;
             rec[43] = 20;  // of 20 steps
             rec[39] = 0x04;  // 1183 ms
             rec[40] = 0x9F;
             {
                 std::lock_guard lock(FrameLock());
                 std::copy(rec.begin(), rec.end(), g_EffectStepFrame);
             }
             g_Dialog3.ShowStep(rec.data());
             g_Dialog3.Item(kSoundRunTime).Enable(true);
         },
         [](platform::Dialog&) { pt::DragSlider(g_Dialog3, kSoundRunTime, 2183); }, {0xFA, 0x30, 0xE1, 0xA7, 0x01, 0x01},
         false, [](platform::Dialog&) {}, [](platform::Dialog&) { return g_Dialog3.Item(kSoundRunTime).GetPos(); }},
        {"moving-head page",
         [](platform::Dialog& main) {
             g_SceneNumberText = "1";
             ASSERT_TRUE(g_Dialog6.Create(main));
             g_Dialog6.Item(kEffectLightList).SetCurSel(2);
             g_Dialog6.Item(kEffectLightScenes).Enable(true);
         },
         [](platform::Dialog&) { pt::Click(g_Dialog6, kEffectLightScenes); }, {0xFA, 0x08, 0xF2, 0xA7, 0x01}, true,
         [](platform::Dialog&) { g_Dialog6.DestroyWindow(); }},
        {"air-conditioner read", [](platform::Dialog&) { g_Dialog2.Item(kAcReadParameters).Enable(true); },
         [](platform::Dialog&) { pt::Click(g_Dialog2, kAcReadParameters); },
         {0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0}, false, [](platform::Dialog&) {}},
        // The type the controller reported (item 0) shows again.
        {"air-conditioner type",
         [](platform::Dialog&) {
             {
                 std::lock_guard lock(FrameLock());
                 const Bytes reported = {0xCA, 0x0A, 0x01, 0x01, 0x00, 0x01, 0x01, 0x00};
                 std::copy(reported.begin(), reported.end(), g_AcParameterReply);
             }
             g_Dialog2.Item(kAcTypeList).SetCurSel(0);
             g_Dialog2.Item(kAcTypeList).Enable(true);
         },
         [](platform::Dialog&) { pt::ChooseItem(g_Dialog2, kAcTypeList, 2); }, {0xCF, 0x0A, 0x00, 0x03}, false,
         [](platform::Dialog&) {}, [](platform::Dialog&) { return g_Dialog2.Item(kAcTypeList).GetCurSel(); }},
        // The run mode the controller reported (cooling) shows again.
        {"air-conditioner run mode",
         [](platform::Dialog&) {
             g_AirConditionerControl.ShowRunMode(0x6A);
             for (int id : {kRunCooling, kRunFanOnly}) g_Dialog2.Item(id).Enable(true);
         },
         [](platform::Dialog&) { pt::Click(g_Dialog2, kRunFanOnly); }, {0xCF, 0x01, 0x00, 0x6C}, false,
         [](platform::Dialog&) {},
         [](platform::Dialog&) { return g_Dialog2.Item(kRunCooling).GetCheck() * 10 + g_Dialog2.Item(kRunFanOnly).GetCheck(); }},
        // The byte interval the controller reported (0) shows again.
        {"settings byte interval",
         [](platform::Dialog&) {
             g_StaticSetDialog.ShowDmxIntervals(0, 0);
             g_StaticSetDialog.Item(kByteIntervalList).Enable(true);
         },
         [](platform::Dialog&) { pt::ChooseItem(g_StaticSetDialog, kByteIntervalList, 1); },
         {0xFA, 0x0A, 0xFE, 0xA7, 0x01, 0x01, 0x01, 0x00}, false, [](platform::Dialog&) {},
         [](platform::Dialog&) { return g_StaticSetDialog.Item(kByteIntervalList).GetCurSel(); }},
        {"all on", [](platform::Dialog& main) { main.Item(kAllOn).Enable(true); },
         [](platform::Dialog& main) { pt::Click(main, kAllOn); }, {0xFB, 0x0C, 0xC0}, false, [](platform::Dialog&) {}},
        {"restart", [](platform::Dialog& main) { main.Item(kRestart).Enable(true); },
         [](platform::Dialog& main) { pt::Click(main, kRestart); }, {0xFA, 0x08, 0xD9, 0xA7}, false,
         [](platform::Dialog&) {}},
        // Lamp 9's lower limit 40 (its record holds 26).
        {"dimming limit",
         [](platform::Dialog& main) {
             ASSERT_TRUE(g_Dialog5.Create(main));
             ASSERT_TRUE(TakePendingForPage(1025));
         },
         [](platform::Dialog&) { pt::ChooseItem(g_Dialog5, kLamp9LowerList, 20); }, {0xFA, 0x40, 0xC2, 0xA7, 0x19},
         false, [](platform::Dialog&) { g_Dialog5.DestroyWindow(); },
         [](platform::Dialog&) { return g_Dialog5.Item(kLamp9LowerList).GetCurSel() * 1000 + g_Dialog5.Item(kLamp9LowerSlider).GetPos(); },
         [] { return g_Dialog5.Item(kLamp9LowerList).IsEnabled(); }},
        // The page whose first query would go out is not shown.
        {"settings tab", [](platform::Dialog&) {}, [](platform::Dialog& main) { pt::ChooseTab(main, kTab, kSettingsTab); },
         {0xFA, 0x0A, 0xFE, 0xA7}, false, [](platform::Dialog& main) { pt::ChooseTab(main, kTab, 0); },
         [](platform::Dialog& main) { return main.Item(kTab).GetCurSel(); }},
    };
}

bool StartsWith(const Bytes& frame, const Bytes& head) {
    return frame.size() >= head.size() && std::equal(head.begin(), head.end(), frame.begin());
}

}  // namespace

class LineOwnerTest : public TransferTest {
protected:
    int SentCount(const Bytes& head) {
        int n = 0;
        for (const Bytes& f : emu_.Model().ReceivedFrames()) n += StartsWith(f, head);
        return n;
    }
    // The sound page's and the dimming dialog's reads are answered.
    testsupport::StepStore steps_{emu_.Model()};
    testsupport::SceneStore scenes_{emu_.Model()};
};

// A job of each kind: a configuration save and load of three areas, and a
// programme save of scene mode 2 (blocks 41 to 72) from its dialog.
struct JobCase {
    const char* name;
    bool save, programme;
};

TEST_F(LineOwnerTest, APagePressedDuringAJobIsRefusedAndTheJobEndsWhole) {
    const Bytes file = FileOf({{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}});
    const std::string loadPath = dir_ + "owner_load.qlt";
    WriteFile(loadPath, file);
    const Seq saved = {{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3}, {0x82, 2, 0},
                       {0x81, 2, 1}, {0x81, 2, 2}, {0x82, 3, 0}, {0x81, 3, 1}};
    const Seq loaded = {{0xAA, 1, 1}, {0xAA, 1, 2}, {0xAA, 1, 3}, {0xAA, 2, 1}, {0xAA, 2, 2}, {0xAA, 3, 1}};
    Seq programmeSaved;
    for (int n = 41; n <= 72; ++n) programmeSaved.push_back({0x81, 4, n});
    for (const JobCase& job : {JobCase{"save", true, false}, JobCase{"load", false, false},
                               JobCase{"programme save", true, true}}) {
        for (const PageCase& c : PageCases()) {
            // The programme's dialogs hold the scene editor open, which the
            // scene button and the moving-head case open themselves.
            if (job.programme && c.opensDialog) continue;
            SCOPED_TRACE(std::string(job.name) + ", " + c.name);
            store_.Fill(1, 3);
            store_.Fill(2, 2);
            store_.Fill(3, 1);
            store_.Fill(4, 32, 41);
            emu_.Model().ClearReceived();
            const std::string path = job.save ? dir_ + "owner_save.qlt" : loadPath;
            files_.Answer(path);
            testsupport::MessageBoxRecorder boxes;
            int opened = 0;
            const auto closeWhenOpen = [&] {
                pt::WhenModal([&](platform::Dialog& d) {
                    ++opened;
                    d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
                });
            };
            const std::size_t before = Mark();
            const auto body = [&](platform::Dialog& dlg) {
                c.open(dlg);
                ASSERT_TRUE(Await(c.ready, 5000));
                if (c.opensDialog) closeWhenOpen();
                if (job.programme) {
                    g_Dialog8.OnBnClickedSaveModeFile();
                } else {
                    pt::Click(dlg, kAreaAll);
                    pt::Click(dlg, job.save ? kSaveConfig : kLoadConfig);
                }
                // Two records taken: the first requests answered, or three
                // records written.
                ASSERT_TRUE(Await([&] { return Requests(before).size() >= 3; }, 5000));
                boxes.Clear();

                const int shown = c.shown(dlg);
                const int pending = PendingCode();
                c.press(dlg);
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kBusy});
                EXPECT_EQ(opened, 0) << "the editor opened during the job";
                EXPECT_EQ(PendingCode(), pending);
                EXPECT_EQ(c.shown(dlg), shown);
                boxes.Clear();

                const char* done = job.save ? "保存完成!" : "加载完成!";
                ASSERT_TRUE(Await([&] {
                    const auto t = boxes.Texts();
                    return std::find(t.begin(), t.end(), done) != t.end();
                }));
                ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
                EXPECT_EQ(boxes.Texts().back(), done);
                EXPECT_EQ(SentCount(c.request), 0) << "the page's request went out during the job";
                EXPECT_EQ(AskedOnce(before), job.programme ? programmeSaved : job.save ? saved : loaded);

                // The line is free: the same press works.
                boxes.Clear();
                if (c.opensDialog && opened > 0) closeWhenOpen();
                c.press(dlg);
                EXPECT_TRUE(Await([&] { return SentCount(c.request) == 1; }, 3000));
                EXPECT_EQ(opened, c.opensDialog ? 1 : 0);
                for (const auto& t : boxes.Texts()) EXPECT_NE(t, kBusy);
                c.close(dlg);
            };
            RunDriven([&](platform::Dialog& dlg) {
                if (job.programme) WithDialogs(dlg, 2, [&] { body(dlg); });
                else body(dlg);
            });
            if (job.programme) {
                EXPECT_EQ(ReadFile(path), FileOf(Blocks(4, 41, 32)));
            } else if (job.save) {
                EXPECT_EQ(ReadFile(path), file);
            }
        }
    }
}

// Under the pages' own refusals the link itself lets no GUI-thread send but
// the job's own onto a line the job owns: a frame slipped past a page is
// reported and stays off the line, and the job, whose start went out on the
// GUI thread too, ends whole.
TEST_F(LineOwnerTest, TheLinkRefusesAPagesSendDuringAJobAndLetsTheJobsOwnFramesGo) {
    const Bytes slipped = {0xFA, 0x08, 0xD3, 0xA7, 0x05, 0x00, 0x00, 0x29};
    store_.Fill(1, 3);
    store_.Fill(2, 2);
    store_.Fill(3, 1);
    emu_.Model().ClearReceived();
    const std::string path = dir_ + "net_save.qlt";
    files_.Answer(path);
    testsupport::MessageBoxRecorder boxes;
    std::vector<std::string> faults;
    RunDriven([&](platform::Dialog& dlg) {
        const std::size_t before = Mark();
        pt::Click(dlg, kAreaAll);
        pt::Click(dlg, kSaveConfig);
        ASSERT_TRUE(Await([&] { return Requests(before).size() >= 3; }, 5000));
        platform::SetProgrammingErrorHandler([&](std::string_view what) { faults.emplace_back(what); });
        EXPECT_EQ(g_ComLink.Send(slipped.data(), static_cast<int>(slipped.size())), 0);
        platform::SetProgrammingErrorHandler(
            [](std::string_view what) { ADD_FAILURE() << "programming error: " << what; });
        EXPECT_EQ(faults, std::vector<std::string>{"a page sent a frame while a job owns the line"});
        ASSERT_TRUE(Await([&] {
            const auto t = boxes.Texts();
            return std::find(t.begin(), t.end(), "保存完成!") != t.end();
        }));
        ASSERT_TRUE(Await([] { return !TransferJobRunning() && g_ComLink.BaudRate() == 9600; }));
        EXPECT_EQ(SentCount(slipped), 0);
        EXPECT_EQ(AskedOnce(before), (Seq{{0x82, 1, 0}, {0x81, 1, 1}, {0x81, 1, 2}, {0x81, 1, 3}, {0x82, 2, 0},
                                          {0x81, 2, 1}, {0x81, 2, 2}, {0x82, 3, 0}, {0x81, 3, 1}}));
        // Once the line is free the same send goes.
        EXPECT_EQ(g_ComLink.Send(slipped.data(), static_cast<int>(slipped.size())), 8);
        EXPECT_TRUE(Await([&] { return SentCount(slipped) == 1; }, 3000));
    });
}
