// A controller connected after a central-control-only one on the same port:
// its window starts as a fresh tool's, so a load with the radios untouched
// sends every area of the file, and its scene tab shows the scene page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "link/link_state.h"
#include "scenes/scene_page.h"
#include "tests/app/parameter_answer.h"
#include "tests/support/message_box_recorder.h"
#include "tests/transfer/transfer_fixture.h"

using namespace transfer_test;

namespace {

constexpr int kPortList = 1245, kSerialConnect = 1258, kAreaCentral = 1418, kTab = 1013;

}  // namespace

TEST_F(TransferTest, AfterACentralOnlyControllerTheNextLoadsEveryAreaAndShowsItsScenePage) {
    const Bytes file = FileOf({{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}});
    const std::string path = dir_ + "after_central.qlt";
    WriteFile(path, file);
    testsupport::MessageBoxRecorder boxes;
    RunDriven([&](platform::Dialog& dlg) {
        const auto connectAs = [&](std::uint8_t model) {
            emu_.Model().SetModel(model);
            testsupport::AnswersParameterReads(emu_.Model(), model);
            pt::TypeText(dlg, kPortList, emu_.SlavePath());
            pt::Click(dlg, kSerialConnect);
            ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "断开"; }, 3000));
            ASSERT_TRUE(Await([] { return g_ParameterRecordArrived.load(); }, 3000));
            clock_->RunFor(100);
        };
        connectAs(0xB0);
        // Central-only mode: the central area alone is chosen.
        EXPECT_EQ(g_CentralOnlyMode.load(), 1);
        EXPECT_EQ(dlg.Item(kAreaCentral).GetCheck(), 1);
        EXPECT_EQ(dlg.Item(kAreaAll).GetCheck(), 0);
        EXPECT_TRUE(g_Dialog4.IsWindowVisible());
        pt::Click(dlg, kSerialConnect);
        ASSERT_TRUE(Await([&] { return dlg.Item(kSerialConnect).GetText() == "连接"; }, 3000));

        connectAs(0xA7);
        EXPECT_EQ(g_CentralOnlyMode.load(), 0);
        for (int id : {kAreaLights, kAreaAircon, kAreaCentral}) EXPECT_EQ(dlg.Item(id).GetCheck(), 0) << id;
        EXPECT_EQ(dlg.Item(kAreaAll).GetCheck(), 1);
        // The scene tab shows the scene page, with its buttons.
        EXPECT_EQ(dlg.Item(kTab).GetCurSel(), 0);
        EXPECT_TRUE(g_Dialog1.IsWindowVisible());
        EXPECT_FALSE(g_Dialog4.IsWindowVisible());

        // A load with the radios untouched sends every area.
        store_.StallAfter(-1);
        files_.Answer(path);
        boxes.Clear();
        const std::size_t before = Mark();
        pt::Click(dlg, kLoadConfig);
        ASSERT_TRUE(AwaitBoxes(boxes, 2));
        EXPECT_EQ(boxes.Texts()[1], "加载完成!");
        EXPECT_TRUE(Await([&] { return store_.Speed() == 0x96 && g_ComLink.BaudRate() == 9600; }));
        EXPECT_EQ(AskedOnce(before),
                  (std::vector<std::vector<int>>{{0xAA, 1, 1}, {0xAA, 1, 2}, {0xAA, 2, 1}, {0xAA, 3, 1}, {0xAA, 3, 2}}));
    });
}
