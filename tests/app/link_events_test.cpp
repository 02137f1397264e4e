// What the application does with the link's events, on the open main window.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "app/link_events.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "display/aircon_control.h"
#include "display/center_control.h"
#include "display/light_function.h"
#include "link/link_state.h"
#include "link/com_link.h"
#include "link/pending_reads.h"
#include "display/pages.h"
#include "platform/testing.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "res/dialogs/main_window.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/message_box_recorder.h"
#include "transfer/transfer_job.h"
#include "transfer/transfer_job.h"

namespace ids = res::main_window;
namespace t = platform::testing;

namespace {

// Runs body on a worker thread, as the receive workers raise the events,
// while the main window's loop serves the hand-overs.
void FromWorker(const std::function<void()>& body) {
    t::WhenModal([&](platform::Dialog& dlg) {
        testsupport::RunOnThread(body);
        dlg.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_MainDlg.DoModal();
}

}  // namespace

// A job's end whose request back to the normal speed was never answered,
// watched through the link's once-a-pass call: the user is told, and the
// port goes to the speed of the settings page's row.
TEST(AppLinkEventsTest, AnEndNeverAnsweredHidesItsProgressSaysSoAndTheLineGoesBackToNormal) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        g_ComLink.SetBaudRate(115200);
        g_SpeedBackPending = true;
        testsupport::MessageBoxRecorder boxes;
        FromWorker([index] {
            g_StaticSetDialog.m_BaudIndex = index;  // the pages start at their own rows
            platform::RunOnGuiThread([] {
                for (int id : {ids::kTransferStatus, ids::kProgress, ids::kBlockCounter}) g_MainDlg.Item(id).Show(true);
            });
            platform::virtual_clock::Install(true);
            TheTransferJob().AskBack(platform::GetTickCount(), 0x96, 9600);
            for (int pass = 0; pass < 100 && g_SpeedBackPending.load(); ++pass) {
                platform::Sleep(100);
                g_AppLinkEvents.JobPass();
            }
            platform::virtual_clock::Uninstall();
        });
        EXPECT_EQ(g_ComLink.BaudRate(), index == 0 ? 4800 : 9600);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"控制器未能恢复到正常波特率，请重启控制器后重新连接！"});
        EXPECT_FALSE(g_SpeedBackPending.load());
    }
    g_ComLink.SetBaudRate(9600);
}

// A query time-out disables the page of its request only.
TEST(AppLinkEventsTest, AQueryTimeOutDisablesThePageOfItsRequest) {
    struct Case {
        platform::Byte command;
        bool codeBoxOff, modeListOff;
    };
    for (const Case& c : {Case{0xD3, true, false}, Case{0xE2, false, true}, Case{0xC1, false, false}}) {
        SCOPED_TRACE(int(c.command));
        testsupport::MessageBoxRecorder boxes;  // the code-group and step time-outs tell the user
        FromWorker([&] {
            platform::RunOnGuiThread([] {
                PageItem(132, 1174).Enable(true);
                PageItem(131, 1376).Enable(true);
            });
            g_AppLinkEvents.QueryTimedOut(c.command);
            platform::RunOnGuiThread([&] {
                EXPECT_EQ(!PageItem(132, 1174).IsEnabled(), c.codeBoxOff);
                EXPECT_EQ(!PageItem(131, 1376).IsEnabled(), c.modeListOff);
            });
        });
    }
}

// A display operation called off the GUI thread goes over as a whole: one
// hand-over, not one per control it touches.
TEST(AppLinkEventsTest, DisplayOperationsGoOverToTheGuiThreadOnce) {
    struct Case {
        const char* name;
        std::function<void()> op;
        std::uint64_t handOvers;
    };
    std::string name;
    const Case cases[] = {
        {"code boxes", [] { g_CenterControl.DisableCodeBoxes(); }, 1},
        {"scene buttons", [] { g_LightFunction.EnableSceneButtons(); }, 1},
        {"air conditioner", [] { g_AirConditionerControl.DisableAcControls(); }, 1},
        {"light-only model", [&] { g_LightFunction.ApplyModelCode(0xA1, &name); }, 1},
        {"query time-out", [] { testsupport::MessageBoxRecorder boxes; g_AppLinkEvents.QueryTimedOut(0xD3); }, 1},
        // The mode list first, then the rest after a pause.
        {"step editor", [] { g_LightFunction.DisableLightControls(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t used = 0;
        FromWorker([&] {
            const std::uint64_t before = platform::HandOverCount();
            c.op();
            used = platform::HandOverCount() - before;
        });
        EXPECT_EQ(used, c.handOvers);
    }
}

// A central-only controller's identify answer fills 210 group rows and
// switches pages in a handful of hand-overs.
TEST(AppLinkEventsTest, ACentralOnlyIdentifyAnswerTakesFewHandOvers) {
    std::uint64_t used = 0;
    FromWorker([&] {
        const platform::Byte answer[8] = {0xFD, 0x08, 0xC9, 0xB2, 0x00, 0x00, 0x00, 0x70};
        const std::uint64_t before = platform::HandOverCount();
        g_MainDlg.ParseDeviceReply(answer, 8);
        used = platform::HandOverCount() - before;
    });
    EXPECT_LE(used, 3u);
    g_CentralOnlyMode = 0;
}

// Every code a page leaves for the serial receive worker has its read
// registered by the feature that sets it, with the request's own bytes. The
// moving-head mode read is shown end to end by the scene editor's tests.
TEST(AppLinkEventsTest, EveryPendingCodeOfThePagesHasItsRead) {
    struct Case {
        int pending;
        std::vector<platform::Byte> expected;  // bytes 0..6: the head, the held ones with the fill over them
    };
    const Case cases[] = {
        {1000, {0xFA, 0x08, 0xC1, 0xA7, 0x00, 0x05, 0x06}},
        {1025, {0xFA, 0x08, 0xC1, 0xA7, 0x19, 0x05, 0x06}},
        {1036, {0xFA, 0x08, 0xC1, 0xA7, 0x24, 0x05, 0x06}},
        {3001, {0xFA, 0x08, 0xF5, 0xA7, 0x09, 0x01, 0x01}},
        {3005, {0xFA, 0x08, 0xE2, 0xA7, 0x07, 0x01, 0x06}},
        {3006, {0xFA, 0x08, 0xD6, 0xA7, 0x09, 0x05, 0x06}},
    };
    const auto reads = PendingReads();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        platform::Byte frame[8] = {0x00, 0x08, 0xD5, 0xA7, 0x09, 0x05, 0x06, 0x00};
        int found = 0;
        for (const auto& entry : reads) {
            if (c.pending < entry.first || c.pending > entry.last) continue;
            ++found;
            entry.read(c.pending)(frame);
        }
        EXPECT_EQ(found, 1);
        // The worker seals the frame as it sends it.
        EXPECT_EQ(std::vector<platform::Byte>(frame, frame + 7), c.expected);
    }
    for (int unused : {999, 1037, 3002, 3007}) {
        for (const auto& entry : reads) EXPECT_FALSE(unused >= entry.first && unused <= entry.last) << unused;
    }
}
