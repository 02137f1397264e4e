// The parser's air-conditioner branches, the status display per model and
// control mode, the split test's log and window, and the viewer's sets,
// driven inside the real main window; frames go to a silent emulator.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aircon/aircon_page.h"
#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "display/aircon_control.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "protocol/frames.h"
#include "tests/support/connected_window.h"
#include "tests/support/emulator.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;

// The configuration query, the only frame the first-status logic may send; every frame counted in
// the first-status test must equal it.
const Bytes kQuery{0xCF, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0};
// Radio ids of unit 1's fan row; index i is the row's answer to fan code 0x8A + i, so 1051 sends
// 0x8A (speed 1) and 1055 sends 0x8E (off).
const int kFan1[5] = {1051, 1052, 1053, 1054, 1055};
// Unit 2's row on the same scheme: 1059, index 3, sends and shows code 0x8D.
const int kFan2[5] = {1056, 1057, 1058, 1059, 1060};

// A 9-byte reply framed by 0xCA and 0xB9. For a unit, b3 is the run mode, b4 the fan code, b5 the
// current and b6 the set temperature, b7 the exhaust. For unit 0x0A, b2 is the control mode, b3
// the type, b4 the power-on default, b5 the panel choice, b6 the brand and b7 the address. b2
// comes last so unit reports can leave it 0.
Bytes Status(BYTE unit, BYTE b3, BYTE b4, BYTE b5, BYTE b6, BYTE b7, BYTE b2 = 0) {
    return {0xCA, unit, b2, b3, b4, b5, b6, b7, 0xB9};
}

// Calls the main window's parser directly, because the silent emulator never answers and so the
// receive worker parses nothing.
void Parse(const Bytes& f) { g_MainDlg.ParseDeviceReply(f.data(), static_cast<int>(f.size())); }

// Checked radio of a fan group, -1 for none.
int Checked(const int (&group)[5]) {
    // When several radios are checked the last one wins, so a stale check left in a higher slot
    // would still be caught.
    int found = -1;
    for (int i = 0; i < 5; ++i)
        if (g_Dialog2.Item(group[i]).GetCheck() == 1) found = i;
    return found;
}

class AirconRulesTest : public testsupport::ConnectedWindowTest {
protected:
    Bytes CommandFrame() const override { return {}; }
    // Control mode, interface index and the stored configuration reply start at zero in each test,
    // so address frames built before any status carry zeros in their copied bytes.
    void ResetState() override {
        emu_.Model().SetSilent(true);
        g_AcControlMode = 0;
        g_AcInterfaceIndex = 0;
        std::memset(g_AcParameterReply, 0, kCommandFrameSize);
    }
    void RestoreState() override { platform::SetFileDialogHandler(nullptr); }
    // On the driven clock, with the link open as a connection leaves it: the
    // controller is silent, so the receive worker parses nothing and the test
    // calls the parser itself.
    void Run(const std::function<void()>& fn) { ConnectedWindowTest::Run(fn, Clock::Driven); }

    // The air-conditioner frames the tool sent since the last call.
    std::vector<Bytes> SentFrames() {
        // Only 9-byte frames are kept, the length of the air-conditioner family. Each call also
        // consumes what was recorded, so a bare call discards earlier traffic.
        std::vector<Bytes> frames;
        for (const auto& f : ConnectedWindowTest::SentFrames())
            if (f.size() == 9) frames.push_back(f);
        return frames;
    }
};

}  // namespace

// Each case sets model and control mode, sends one unit report and checks which fan rows show it.
// The checked index is the code minus 0x8A, so 0x8C gives 2, and 0x8F matches no radio.
TEST_F(AirconRulesTest, FanSpeedRowsByModelAndControlMode) {
    struct Case {
        BYTE model;
        int mode;
        BYTE unit, code;
        int ac1, ac2;  // radio index checked afterwards, -1 none
    };
    const Case cases[] = {
        {0xA8, 1, 2, 0x8C, -1, 2},  // independent: its own row only
        {0xA7, 1, 1, 0x8A, 0, -1},
        {0xA7, 2, 1, 0x8D, 3, 3},   // synchronised: both rows
        {0xA7, 0, 1, 0x8A, -1, -1}, // no configuration yet
        {0xA9, 0, 1, 0x8E, 4, 4},
        {0xAC, 1, 2, 0x8B, 1, 1},
        {0xAB, 1, 1, 0x8A, -1, -1},
        {0xA1, 1, 1, 0x8A, -1, -1},
        {0xA9, 0, 1, 0x8F, -1, -1}, // no such code
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << std::hex << int(c.model) << " mode " << c.mode << " unit "
                                              << int(c.unit) << " code " << int(c.code));
            // Both rows are cleared first, so a check left by the previous case cannot pass as
            // this case's answer.
            for (int id : kFan1) g_Dialog2.Item(id).SetCheck(0);
            for (int id : kFan2) g_Dialog2.Item(id).SetCheck(0);
            g_DeviceType = c.model;
            g_AcControlMode = c.mode;
            // Marks the first status as done, so these reports only display and never also trigger
            // the configuration query.
            g_AcFirstStatusDone = true;
            // Cooling, the case's fan code, 25 degrees current, 24 set, exhaust 0x51.
            Parse(Status(c.unit, 0x6A, c.code, 25, 24, 0x51));
            EXPECT_EQ(Checked(kFan1), c.ac1);
            EXPECT_EQ(Checked(kFan2), c.ac2);
        }
    });
}

TEST_F(AirconRulesTest, TemperaturesGoToTheUnitsRowOrToBoth) {
    Run([&] {
        g_AcFirstStatusDone = true;
        for (int mode : {1, 2}) {
            SCOPED_TRACE(mode);
            // Index 0 and empty text are the untouched state, so a row that the report should skip
            // is told apart from one it filled.
            for (int id : {1369, 1370}) g_Dialog2.Item(id).SetCurSel(0);
            g_Dialog2.Item(1449).SetText("");
            g_Dialog2.Item(1450).SetText("");
            g_AcControlMode = mode;
            // Unit 1 reports 23 current and 25 set. The set row selects 25 - 18 = 7, and in
            // synchronised mode (2) unit 2's row gets the same values.
            Parse(Status(0x01, 0x6A, 0x8A, 23, 25, 0x51));
            EXPECT_EQ(g_Dialog2.Item(1449).GetText(), "23");
            EXPECT_EQ(g_Dialog2.Item(1369).GetCurSel(), 7);
            EXPECT_EQ(g_Dialog2.Item(1370).GetCurSel(), mode == 2 ? 7 : 0);
            EXPECT_EQ(g_Dialog2.Item(1450).GetText(), mode == 2 ? "23" : "");
        }
        // Below 18 or above 30 selects nothing; a wrong end byte changes nothing.
        Parse(Status(0x01, 0x6A, 0x8A, 23, 17, 0x51));
        EXPECT_EQ(g_Dialog2.Item(1369).GetCurSel(), -1);
        // The end byte is 0xB8 instead of 0xB9, so the current temperature of 40 must not replace
        // the 23 shown.
        Parse({0xCA, 0x01, 0x00, 0x6A, 0x8A, 40, 25, 0x51, 0xB8});
        EXPECT_EQ(g_Dialog2.Item(1449).GetText(), "23");
    });
}

// Each case feeds reports in turn and counts the queries sent after each. Per the cases, A8 asks
// on whatever comes first, A7 and AD ask only when unit 2 comes first, synchronised A7 never asks,
// and A9 never asks. None asks twice.
TEST_F(AirconRulesTest, TheFirstStatusOfTheRunAsksForTheConfigurationOncePerModel) {
    struct Case {
        const char* name;
        BYTE model;
        int mode;
        std::vector<BYTE> units;    // reports in turn
        std::vector<int> queries;   // queries sent after each
    };
    const Case cases[] = {
        {"A8 unit 2 first", 0xA8, 1, {2, 2}, {1, 0}},
        {"A8 unit 1 first", 0xA8, 1, {1, 2}, {1, 0}},
        {"A8 configuration first", 0xA8, 1, {0x0A, 2}, {1, 0}},
        {"A7 unit 1 first", 0xA7, 1, {1, 2}, {0, 0}},
        {"A7 unit 2 first", 0xA7, 1, {2, 2}, {1, 0}},
        {"A7 synchronised", 0xA7, 2, {2, 2}, {0, 0}},
        {"AB unit 2 first", 0xAB, 0, {2, 2}, {1, 0}},
        {"AD unit 1 first", 0xAD, 0, {1, 2}, {0, 0}},
        {"A9 never", 0xA9, 1, {2}, {0}},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            g_DeviceType = c.model;
            g_AcControlMode = c.mode;
            // Reset per case, so every case starts as the first status of the run.
            g_AcFirstStatusDone = false;
            // Discards frames from the previous case.
            SentFrames();
            for (std::size_t i = 0; i < c.units.size(); ++i) {
                const BYTE u = c.units[i];
                // Unit 0x0A becomes a configuration report whose byte 2 carries the case's control
                // mode.
                Parse(u == 0x0A ? Status(0x0A, 4, 0, 1, 1, 0, static_cast<BYTE>(c.mode))
                                : Status(u, 0x6A, 0x8A, 25, 24, 0x51));
                const auto sent = SentFrames();
                EXPECT_EQ(static_cast<int>(sent.size()), c.queries[i]) << i;
                for (const auto& f : sent) EXPECT_EQ(f, kQuery);
            }
        }
    });
}

TEST_F(AirconRulesTest, ConfigurationStatusSetsTheAdapterControls) {
    Run([&] {
        platform::Dialog& p = g_Dialog2;
        g_DeviceType = 0xA1;  // a model without unit display: only the configuration shows
        // Type 4 selects index 3, mode 2 checks the synchronised radio 1448, and panel choice 1
        // checks 1458. Brand 9 selects index 8 and sets the interface index, address 0xFE selects
        // 254, and power-on default 0 sets the cleared flag.
        Parse(Status(0x0A, 4, 0, 1, 9, 0xFE, 2));
        EXPECT_EQ(p.Item(1448).GetCheck(), 1);
        EXPECT_EQ(p.Item(1447).GetCheck(), 0);
        EXPECT_EQ(p.Item(1368).GetCurSel(), 3);
        EXPECT_EQ(p.Item(1458).GetCheck(), 1);
        EXPECT_EQ(p.Item(1457).GetCurSel(), 8);
        EXPECT_EQ(p.Item(1896).GetCurSel(), 254);
        EXPECT_EQ(g_PowerOnDefaultCleared.load(), 1);
        EXPECT_EQ(g_AcInterfaceIndex.load(), 8);
        for (int id : {1457, 1458, 1459, 1463, 1814, 1823, 1894, 1895, 1896}) EXPECT_TRUE(p.Item(id).IsVisible()) << id;

        // Type 2 after type 4: the group hides, the test button stays but disabled.
        Parse(Status(0x0A, 2, 1, 2, 0, 0xFF, 1));
        EXPECT_EQ(p.Item(1447).GetCheck(), 1);
        EXPECT_EQ(p.Item(1368).GetCurSel(), 1);
        EXPECT_EQ(p.Item(1459).GetCheck(), 1);
        EXPECT_EQ(p.Item(1457).GetCurSel(), -1);  // brand code 0
        EXPECT_EQ(p.Item(1896).GetCurSel(), -1);  // address FF
        EXPECT_EQ(g_PowerOnDefaultCleared.load(), 0);
        for (int id : {1457, 1458, 1459, 1463, 1823, 1894, 1895, 1896}) EXPECT_FALSE(p.Item(id).IsVisible()) << id;
        EXPECT_TRUE(p.Item(1814).IsVisible());
        EXPECT_FALSE(p.Item(1814).IsEnabled());
        // A type of the user's own choice enables the test button, shows nothing.
        pt::ChooseItem(p, 1368, 3);
        EXPECT_TRUE(p.Item(1814).IsEnabled());
        EXPECT_FALSE(p.Item(1457).IsVisible());
        EXPECT_EQ(SentFrames().back(), (Bytes{0xCF, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0xB0}));
        // No unit is shown on this model.
        p.Item(1449).SetText("");
        // With model 0xA1 the unit report leaves the current temperature text as it was.
        Parse(Status(0x01, 0x6A, 0x8A, 23, 25, 0x51));
        EXPECT_EQ(p.Item(1449).GetText(), "");
    });
}

TEST_F(AirconRulesTest, ExhaustReportsShowInTheFirstPictureAndTheButtonAsksTheOpposite) {
    Run([&] {
        platform::Dialog& p = g_Dialog2;
        g_DeviceType = 0xAB;
        g_AcFirstStatusDone = true;
        // Enabled first, so the disabled type list after the report shows that the report itself
        // turned the controls off.
        g_AirConditionerControl.EnableAcControls();
        // Exhaust 0x50 on unit 2 still lands in the first picture, 1599, as image 147 and
        // animating.
        Parse(Status(0x02, 0x6A, 0x8A, 23, 25, 0x50));
        EXPECT_EQ(p.Item(1599).GetImage(), 147);
        EXPECT_EQ(p.Item(1600).GetImage(), 148);
        EXPECT_TRUE(p.Item(1599).IsAnimating());
        EXPECT_FALSE(p.Item(1369).IsEnabled());  // AB: the adapter controls stay off
        SentFrames();
        // The click comes after a 0x50 report and sends 0x51. After the 0x51 report, the second
        // click sends 0x50.
        pt::Click(p, 1451);
        Parse(Status(0x01, 0x6A, 0x8A, 23, 25, 0x51));
        EXPECT_EQ(p.Item(1599).GetImage(), 148);
        pt::Click(p, 1451);
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xCF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x51, 0xB0},
                                                   {0xCF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0xB0}}));
    });
}

TEST_F(AirconRulesTest, EveryPageControlSendsItsFrame) {
    struct Case {
        const char* name;
        std::function<void(platform::Dialog&)> act;
        Bytes frame;
    };
    const std::vector<Case> cases = {
        {"read", [](auto& p) { pt::Click(p, 1453); }, {0xCF, 0x0A, 0, 0, 0, 0, 0, 0, 0xB0}},
        {"cancel default", [](auto& p) { pt::Click(p, 1455); }, {0xCF, 0x0A, 0, 0, 2, 0, 0, 0, 0xB0}},
        {"store default", [](auto& p) { pt::Click(p, 1454); }, {0xCF, 0x0A, 0, 0, 1, 0, 0, 0, 0xB0}},
        {"factory", [](auto& p) { pt::Click(p, 1456); }, {0xCF, 0x0A, 0, 0, 3, 0, 0, 0, 0xB0}},
        {"independent", [](auto& p) { pt::Click(p, 1447); }, {0xCF, 0x0A, 1, 0, 0, 0, 0, 0, 0xB0}},
        {"synchronised", [](auto& p) { pt::Click(p, 1448); }, {0xCF, 0x0A, 2, 0, 0, 0, 0, 0, 0xB0}},
        {"type 3", [](auto& p) { pt::ChooseItem(p, 1368, 2); }, {0xCF, 0x0A, 0, 3, 0, 0, 0, 0, 0xB0}},
        {"panel", [](auto& p) { pt::Click(p, 1458); }, {0xCF, 0x0A, 0, 4, 0, 1, 0, 0, 0xB0}},
        {"ac temperature", [](auto& p) { pt::Click(p, 1459); }, {0xCF, 0x0A, 0, 4, 0, 2, 0, 0, 0xB0}},
        {"brand 10", [](auto& p) { pt::ChooseItem(p, 1457, 9); }, {0xCF, 0x0A, 0, 0, 0, 0, 10, 0, 0xB0}},
        {"address 0 before any status", [](auto& p) { pt::ChooseItem(p, 1896, 0); },
         {0xCF, 0x0A, 0, 4, 0, 0, 0, 0xFF, 0xB0}},
        {"address 254", [](auto& p) { pt::ChooseItem(p, 1896, 254); }, {0xCF, 0x0A, 0, 4, 0, 0, 0, 0xFE, 0xB0}},
        {"heating", [](auto& p) { pt::Click(p, 1049); }, {0xCF, 0x01, 0, 0x6B, 0, 0, 0, 0, 0xB0}},
        {"cooling", [](auto& p) { pt::Click(p, 1010); }, {0xCF, 0x01, 0, 0x6A, 0, 0, 0, 0, 0xB0}},
        {"ac1 speed 1", [](auto& p) { pt::Click(p, 1051); }, {0xCF, 0x01, 0, 0, 0x8A, 0, 0, 0, 0xB0}},
        {"ac1 off", [](auto& p) { pt::Click(p, 1055); }, {0xCF, 0x01, 0, 0, 0x8E, 0, 0, 0, 0xB0}},
        {"ac2 auto", [](auto& p) { pt::Click(p, 1059); }, {0xCF, 0x02, 0, 0, 0x8D, 0, 0, 0, 0xB0}},
        {"ac1 30 degrees", [](auto& p) { pt::ChooseItem(p, 1369, 12); }, {0xCF, 0x01, 0, 0, 0, 0, 30, 0, 0xB0}},
        {"ac2 18 degrees", [](auto& p) { pt::ChooseItem(p, 1370, 0); }, {0xCF, 0x02, 0, 0, 0, 0, 18, 0, 0xB0}},
        {"exhaust 1", [](auto& p) { pt::Click(p, 1451); }, {0xCF, 0x01, 0, 0, 0, 0, 0, 0x50, 0xB0}},
    };
    Run([&] {
        platform::Dialog& p = g_Dialog2;
        g_AirConditionerControl.EnableAcControls();
        // Shown as a type 4 configuration would show them, since a type 2 report hides this group.
        for (int id : {1457, 1458, 1459, 1896}) p.Item(id).Show(true);
        SentFrames();
        // Order matters: after "type 3", the panel, temperature and address frames carry 4 in byte
        // 3, and no status has filled the other configuration bytes yet.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.act(p);
            // Each action must send exactly one frame.
            EXPECT_EQ(SentFrames(), std::vector<Bytes>{c.frame});
        }
        // The address frame carries the last configuration's bytes 2, 4, 5, 6.
        Parse(Status(0x0A, 1, 0, 2, 7, 3, 2));
        // Byte 3 goes out as 4, not the configuration's type 1, and byte 7 carries the chosen
        // address, 9.
        pt::ChooseItem(p, 1896, 9);
        EXPECT_EQ(SentFrames(), (std::vector<Bytes>{{0xCF, 0x0A, 2, 4, 0, 2, 7, 9, 0xB0}}));
    });
}
