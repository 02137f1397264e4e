// Model table and per-model rules, on the real page objects: each case starts
// with every control of the open pages enabled and compares the set of
// controls a call disables with the ids the rules name.
#include "display/light_function.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "aircon/aircon_page.h"
#include "central/central_page.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "link/link_state.h"
#include "display/models.h"
#include "display/pages.h"
#include "res/dialogs/main_window.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"
#include "tests/support/bounded_wait.h"

namespace {

namespace vc = platform::virtual_clock;
using Ids = std::set<std::pair<int, int>>;  // (dialog, control)

// On turns one dialog id and a list of control ids into (dialog, control) pairs; because Ids is a
// set, a repeated id in the list yields one pair.
Ids On(int dialog, std::initializer_list<int> ids) {
    Ids s;
    for (int id : ids) s.insert({dialog, id});
    return s;
}
// Range includes both ends, so Range(129, 1014, 1028) gives 15 pairs; when first is greater than
// last the loop never runs and the set is empty.
Ids Range(int dialog, int first, int last) {
    Ids s;
    for (int id = first; id <= last; ++id) s.insert({dialog, id});
    return s;
}
// The left set is taken by value and the right one merged into it, so sums of the constants below
// build new sets and leave their parts unchanged.
Ids operator+(Ids a, const Ids& b) {
    a.insert(b.begin(), b.end());
    return a;
}
// Removes each pair of b from a copy of a; pairs of b that a lacks are ignored, as in kLightOnly -
// kSceneButtons, where the scene buttons are part of kLightOnly.
Ids operator-(Ids a, const Ids& b) {
    for (const auto& id : b) a.erase(id);
    return a;
}

// --- What the rules name, written out.
const Ids kEffectFiles = On(102, {1001, 1003});
const Ids kCheerBoo = On(132, {1672, 1673, 1679, 1681, 1682});
const Ids kDimmingButton = On(129, {1254});
// Control 1254 is both a scene button and kDimmingButton; since sums are set unions, a case that
// names both counts it once.
const Ids kSceneButtons = On(129, {1253, 1001, 1003, 1006, 1007, 1254}) + Range(129, 1014, 1028) +
                          Range(129, 1031, 1046) + Range(129, 1824, 1851);
const Ids kCodeBoxes = On(132, {1174, 1181, 1156, 1166, 1175, 1182, 1005, 1167, 1188, 1179, 1186,
                                1164, 1171, 1192, 1199, 1206, 1213, 1220, 1228, 1229, 1230, 1180,
                                1187, 1165, 1172, 1193, 1200, 1207, 1214, 1221, 1225, 1226, 1227});
const Ids kAcControls = On(130, {1369, 1370, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059,
                                 1060, 1449, 1450, 1457, 1600, 1368, 1010, 1049, 1050, 1448, 1447});
// Lamp channels 1..12 of the sound page and the cheer and boo dialog:
// value list, slider, on/not-controlled list.
const int kLampValue[12] = {1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1613};
// The three arrays run in parallel: index n-1 of each holds the value list, slider and on/off list
// of lamp n.
const int kLampSlider[12] = {1386, 1062, 1063, 1064, 1065, 1079, 1082, 1083, 1084, 1085, 1086, 1087};
const int kLampOnOff[12] = {1384, 1383, 1382, 1381, 1380, 1379, 1377, 1378, 1109, 1110, 1111, 1112};
// Lamp takes n from 1 to 12; for example Lamp(131, 1) is {(131,1602), (131,1386), (131,1384)}.
Ids Lamp(int dialog, int lamp) {
    return On(dialog, {kLampValue[lamp - 1], kLampSlider[lamp - 1], kLampOnOff[lamp - 1]});
}
const Ids kLedSliders = On(131, {1073, 1077, 1088, 1089, 1090, 1091, 1117, 1124, 1125, 1126, 1127, 1128,
                                 1129, 1130, 1131});
// The total-steps list 1385 waits for a step answer with the rest.
const Ids kStepEditor = On(131, {1376, 1375, 1385, 1008, 1009, 1010, 1601, 1445, 1444, 1093, 1092, 1629, 1630,
                                 1631, 1805, 1806}) +
                        kLedSliders + On(131, {1136, 1137, 1138}) + Range(131, 1142, 1153) +
                        On(131, {1614, 1615, 1616, 1625, 1621, 1617, 1626, 1622, 1618, 1627, 1623, 1619,
                                 1628, 1624, 1620});
// Unions Lamp(dialog, 1) through Lamp(dialog, 12), so the result holds the three controls of every
// lamp on that one dialog.
Ids AllLamps(int dialog) {
    Ids s;
    for (int lamp = 1; lamp <= 12; ++lamp) s = s + Lamp(dialog, lamp);
    return s;
}
// Serial and network cases for the light-only codes both expect this set; it covers only the sound
// page (131) lamps, not the cheer and boo dialog's.
const Ids kLightOnly = kCodeBoxes + kStepEditor + AllLamps(131) + kAcControls + kSceneButtons;

// Dimming lamp n: group, mode, upper slider and list, lower slider and list, labels.
const std::vector<int> kDimmingLamp[12] = {
    {1772, 1002, 1282, 1661, 1278, 1673, 1778, 1784}, {1773, 1011, 1304, 1662, 1293, 1674, 1779, 1785},
    {1774, 1012, 1283, 1663, 1294, 1675, 1780, 1786}, {1775, 1097, 1284, 1664, 1295, 1676, 1781, 1787},
    {1776, 1099, 1285, 1665, 1296, 1677, 1782, 1788}, {1777, 1102, 1286, 1666, 1302, 1678, 1783, 1789},
    {1103, 1287, 1667, 1297, 1679},                   {1104, 1288, 1668, 1298, 1680},
    {1105, 1289, 1669, 1299, 1681},                   {1106, 1290, 1670, 1300, 1682},
    {1794, 1107, 1291, 1671, 1301, 1683, 1790, 1791}, {1795, 1108, 1292, 1672, 1303, 1684, 1793, 1792},
};
// Each lamp n maps to row n-1 of kDimmingLamp on dialog 134; rows 7 to 10 hold five ids and the
// rest eight, so DimmingLamps({3, 4}) gives 16 pairs.
Ids DimmingLamps(std::initializer_list<int> lamps) {
    Ids s;
    for (int lamp : lamps)
        for (int id : kDimmingLamp[lamp - 1]) s.insert({134, id});
    return s;
}
// The set that DisableBrightnessControls leaves disabled on the scene editor (135), and also what
// codes 0xAC and 0xAD disable there over the network.
const Ids kBrightness =
    Range(135, 1307, 1321) +
    On(135, {1351, 1074, 1075, 1352, 1356, 1360, 1353, 1357, 1361, 1354, 1358, 1362, 1355, 1359, 1363,
             1644, 1645, 1014, 1646, 1650, 1015, 1647, 1651, 1016, 1648, 1652, 1017, 1649, 1653, 1018}) +
    Range(135, 1740, 1744) + On(135, {1745, 1746, 1364, 1654, 1748, 1423, 1424}) +
    Range(135, 1751, 1756) + On(135, {1322, 1655, 1366, 1656, 1367, 1657, 1440}) + Range(135, 1757, 1761) +
    Range(135, 1425, 1439) + Range(135, 1762, 1765) + On(135, {1441, 1658, 1066, 1659, 1067, 1660}) +
    On(135, {1766, 1767, 1323, 1768, 1769, 1705, 1770, 1771, 1706, 1531});

// These four pages live inside main window 102; WithPages creates and enables them, and every
// model case checks their disabled controls and visibility together.
const int kTabPages[] = {129, 130, 131, 132};

// FindPage's result is dereferenced unchecked, so dialogId must belong to a registered page
// object.
platform::Dialog& Page(int dialogId) { return *FindPage(dialogId); }

// Controls without an id (kNoId) are skipped; every other control in the template is enabled, or
// disabled when enable is false.
void EnableAll(int dialogId, bool enable = true) {
    platform::Dialog& d = Page(dialogId);
    for (const auto& c : d.Template().controls)
        if (c.id != platform::kNoId) d.Item(c.id).Enable(enable);
}

// Controls of the given dialogs that are disabled now.
Ids Disabled(std::initializer_list<int> dialogIds) {
    // The result is compared with an expected set as a whole, so a control disabled by mistake
    // fails the test just as much as one left enabled.
    Ids s;
    for (int dialogId : dialogIds) {
        platform::Dialog& d = Page(dialogId);
        for (const auto& c : d.Template().controls)
            if (c.id != platform::kNoId && !d.Item(c.id).IsEnabled()) s.insert({dialogId, c.id});
    }
    return s;
}

// Mirror of Disabled, for tests that start a dialog with everything disabled and check exactly
// what a call turned on.
Ids Enabled(std::initializer_list<int> dialogIds) {
    Ids s;
    for (int dialogId : dialogIds) {
        platform::Dialog& d = Page(dialogId);
        for (const auto& c : d.Template().controls)
            if (c.id != platform::kNoId && d.Item(c.id).IsEnabled()) s.insert({dialogId, c.id});
    }
    return s;
}

// Each test runs under the virtual clock and with the global device type saved, so tests that set
// g_DeviceType do not leak it into later ones.
class LightFunctionTest : public ::testing::Test {
protected:
    // The clock is installed before anything else so any pause in the code under test uses it from
    // the start.
    void SetUp() override {
        vc::Install(true);
        savedType_ = g_DeviceType.load();
    }
    // The device type is restored before the clock is removed, reversing SetUp.
    void TearDown() override {
        g_DeviceType = savedType_;
        vc::Uninstall();
    }

    // Runs body with a stand-in main window (registered as dialog 102) open
    // and the four tab pages shown in it, every control of them enabled.
    void WithPages(const std::function<void()>& body) {
        // The host uses the main window template and takes over id 102 while body runs; the page
        // registered there before is kept in mainPage and put back once DoModal returns.
        platform::Dialog host(res::kMainWindowTemplate);
        platform::Dialog* mainPage = FindPage(102);
        RegisterPage(102, &host);
        platform::Dialog* pages[] = {&g_Dialog1, &g_Dialog2, &g_Dialog3, &g_Dialog4};
        // All work happens inside the WhenModal callback, which ends the host dialog itself;
        // without EndDialog, DoModal would not return.
        platform::testing::WhenModal([&](platform::Dialog& dlg) {
            for (platform::Dialog* p : pages) {
                ASSERT_TRUE(p->Create(host));
                p->ShowWindow(true);
            }
            // Enabling after the pages are created gives body a known start: every control of 102
            // and the four tab pages enabled.
            EnableAll(102);
            for (int id : kTabPages) EnableAll(id);
            body();
            // The tab pages are destroyed while the host still exists, then the host's modal loop
            // is ended.
            for (platform::Dialog* p : pages) p->DestroyWindow();
            dlg.EndDialog(0);
        });
        host.DoModal();
        // Restores the original page object for id 102 for later tests and for code that looks
        // pages up by id.
        RegisterPage(102, mainPage);
    }

    // Runs body inside modal dialog d with every control enabled (or disabled).
    static void InModal(platform::Dialog& d, const std::function<void()>& body, bool enabled = true) {
        platform::testing::WhenModal([&](platform::Dialog& dlg) {
            for (const auto& c : dlg.Template().controls)
                if (c.id != platform::kNoId) dlg.Item(c.id).Enable(enabled);
            body();
            dlg.EndDialog(0);
        });
        d.DoModal();
    }

    // Routes one code through the network or the serial entry point, so each table row can run
    // through either link with the same checks.
    static void Apply(bool network, platform::Byte code, std::string* name) {
        if (network)
            g_LightFunction.ApplyModelCodeNetwork(code, name);
        else
            g_LightFunction.ApplyModelCode(code, name);
    }

    // Holds g_DeviceType as it was when SetUp ran.
    platform::Byte savedType_ = 0;
};

// One row of ModelCases; tab pages named in hidden must be invisible after the call, and every
// other tab page must still be visible.
struct ModelCase {
    platform::Byte code;
    bool network;
    const char* name;  // nullptr: the previous name stays
    Ids disabled;      // on the main window and the tab pages
    std::set<int> hidden;
};

// 48 bytes are enough for the longest text, "code 0xFF on the network link"; the result labels
// failures through SCOPED_TRACE.
std::string Describe(const ModelCase& c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "code 0x%02X on the %s link", c.code, c.network ? "network" : "serial");
    return buf;
}

// Both links get the same rows for the codes whose rules do not differ; 0xAB, 0xAC and 0xAD are
// added afterwards, one row per link, because their results differ.
std::vector<ModelCase> ModelCases() {
    std::vector<ModelCase> cases;
    for (bool net : {false, true}) {
        // The light-only codes keep the caller's name and disable kLightOnly on either link.
        for (platform::Byte code : {0xA1, 0xA4, 0xA5, 0xA6}) cases.push_back({code, net, nullptr, kLightOnly, {}});
        for (platform::Byte code : {0xA2, 0xA3}) cases.push_back({code, net, nullptr, {}, {}});
        cases.push_back({0xA7, net, "MT-310", {}, {}});
        cases.push_back({0xA8, net, "MT-311", {}, {}});
        // The four-lamp and 330 restrictions of the network link reach only the
        // dimming dialog, which is closed here.
        cases.push_back({0xA9, net, "MT-320", {}, {}});
        cases.push_back({0xAA, net, "MT-321", {}, {}});
        cases.push_back({0xAE, net, "MT-350", {}, {}});
        cases.push_back({0xAF, net, "MT-351", {}, {}});
        cases.push_back({0xB0, net, "中控Q70PX", {}, {}});
        cases.push_back({0xB1, net, "中控Q70RX", {}, {}});
        cases.push_back({0xB2, net, "中控Q升级1", {}, {}});
        cases.push_back({0xB3, net, "中控Q升级2", {}, {}});
        // Codes that ModelName does not know change nothing here, including 0xB4 and 0xBF, which
        // the model table still counts as central-only.
        for (platform::Byte code : {0x00, 0xA0, 0xB4, 0xBF, 0xFF}) cases.push_back({code, net, nullptr, {}, {}});
    }
    // Over serial, 0xAB disables the air-conditioner page controls; over the network it leaves
    // these pages alone and limits only the dimming dialog.
    cases.push_back({0xAB, false, "MT-330", kAcControls, {}});
    cases.push_back({0xAB, true, "MT-330", {}, {}});
    cases.push_back({0xAC, false, "MT-340", kEffectFiles + kCheerBoo + kDimmingButton, {}});
    // Same disabled set on both links, but the network link also hides tab page 131.
    cases.push_back({0xAC, true, "MT-340", kEffectFiles + kCheerBoo + kDimmingButton, {131}});
    cases.push_back({0xAD, false, "MT-360", kEffectFiles + kAcControls + kCheerBoo + kDimmingButton, {}});
    // Over the network, 0xAD keeps the air-conditioner controls and the dimming button enabled,
    // yet hides tab pages 131 and 132.
    cases.push_back({0xAD, true, "MT-360", kEffectFiles + kCheerBoo, {131, 132}});
    return cases;
}

// A name look-up only adds restrictions, so each case first re-enables and re-shows everything;
// without that a case would inherit the previous case's disabled controls and hidden pages.
TEST_F(LightFunctionTest, EachModelNamesItselfAndRestrictsTheTabPagesOnBothLinks) {
    WithPages([&] {
        for (const ModelCase& c : ModelCases()) {
            SCOPED_TRACE(Describe(c));
            EnableAll(102);
            for (int id : kTabPages) {
                EnableAll(id);
                Page(id).ShowWindow(true);
            }
            // Starting from a known name shows whether the call wrote one: codes with a null name
            // in the table must leave "previous" untouched.
            std::string name = "previous";
            Apply(c.network, c.code, &name);
            EXPECT_EQ(name, c.name ? c.name : "previous");
            EXPECT_EQ(Disabled({102, 129, 130, 131, 132}), c.disabled);
            // Each tab page is checked one by one, streaming its id so a failure names the page.
            for (int id : kTabPages) EXPECT_EQ(Page(id).IsWindowVisible(), !c.hidden.contains(id)) << id;
        }
    });
}

struct ModalCase {
    platform::Byte code;
    bool network;
    Ids dimming;  // disabled on the dimming dialog
    Ids editor;   // disabled on the scene editor
};

// The dimming dialog and scene editor are opened in turn, one per InModal, and the code is applied
// while each is open, since the rules act only on open dialogs.
TEST_F(LightFunctionTest, ModelRestrictionsReachTheDimmingDialogAndSceneEditorWhileOpen) {
    const ModalCase cases[] = {
        {0xA9, true, DimmingLamps({3, 4, 5, 6}), {}},
        {0xAA, true, DimmingLamps({3, 4, 5, 6}), {}},
        {0xAB, true, DimmingLamps({5, 6, 11, 12}), {}},
        {0xAC, true, DimmingLamps({1, 2, 3, 4, 5, 6}), kBrightness},
        {0xAD, true, DimmingLamps({1, 2, 3, 4, 5, 6}), kBrightness},
        {0xA5, true, {}, {}},
        {0xA9, false, {}, {}},
        {0xAB, false, {}, {}},
        {0xAC, false, {}, {}},
        {0xAD, false, {}, {}},
    };
    for (const ModalCase& c : cases) {
        // Describe is reused by building a ModelCase just for the trace text.
        SCOPED_TRACE(Describe({c.code, c.network, nullptr, {}, {}}));
        std::string name;
        // Dialog 134 is checked while g_Dialog5 is modal, and dialog 135 while g_Dialog6 is.
        InModal(g_Dialog5, [&] {
            Apply(c.network, c.code, &name);
            EXPECT_EQ(Disabled({134}), c.dimming);
        });
        InModal(g_Dialog6, [&] {
            Apply(c.network, c.code, &name);
            EXPECT_EQ(Disabled({135}), c.editor);
        });
    }
}

// Each id is checked on its own and streamed, so a failure names the exact control: lamps 3 and 4
// stay enabled while 5, 6, 11 and 12 are all disabled.
TEST_F(LightFunctionTest, Network330LeavesDimmingLampsThreeAndFourAlone) {
    InModal(g_Dialog5, [&] {
        std::string name;
        g_LightFunction.ApplyModelCodeNetwork(0xAB, &name);
        for (int lamp : {3, 4})
            for (int id : kDimmingLamp[lamp - 1]) EXPECT_TRUE(Page(134).Item(id).IsEnabled()) << id;
        for (int lamp : {5, 6, 11, 12})
            for (int id : kDimmingLamp[lamp - 1]) EXPECT_FALSE(Page(134).Item(id).IsEnabled()) << id;
    });
}

// The file handlers' look-up of a name applies the rules over what is there;
// a connection applies them from the window's own state, so the scene
// buttons, the dimming button and cheer and boo come back for a model that
// has them. The controls that wait for a record of the controller (the
// air-conditioner page) and the main window's files stay as they were.
TEST_F(LightFunctionTest, RulesAccumulateForANameAndStartCleanForAConnection) {
    WithPages([&] {
        std::string name;
        // Two look-ups in a row: the air-conditioner controls from 0xAB stay disabled after 0xAC,
        // so the result is the union, while the name is the last one written.
        g_LightFunction.ApplyModelCode(0xAB, &name);
        g_LightFunction.ApplyModelCode(0xAC, &name);
        EXPECT_EQ(name, "MT-340");
        EXPECT_EQ(Disabled({102, 129, 130, 131, 132}), kAcControls + kEffectFiles + kCheerBoo + kDimmingButton);

        // Starting clean with 0xA5 re-enables the cheer and boo controls and the dimming button
        // left by 0xAC, yet the main window's effect files stay disabled.
        g_LightFunction.ApplyModelCodeFromStart(0xA5, &name, false);
        EXPECT_EQ(Disabled({102, 129, 130, 131, 132}), kLightOnly + kEffectFiles);
        for (bool network : {false, true}) {
            SCOPED_TRACE(network);
            // 0xAC then 0xA7 from the start: the scene buttons return, the rest of kLightOnly from
            // 0xA5 stays disabled, and the result is the same on both links.
            g_LightFunction.ApplyModelCodeFromStart(0xAC, &name, network);
            g_LightFunction.ApplyModelCodeFromStart(0xA7, &name, network);
            EXPECT_EQ(name, "MT-310");
            EXPECT_EQ(Disabled({102, 129, 130, 131, 132}), kLightOnly - kSceneButtons + kEffectFiles);
        }
    });
}

// With no page open there is nothing to enable or disable, but the name is still written: 0xA5
// leaves "previous" and 0xAD then sets "MT-360".
TEST_F(LightFunctionTest, ClosedPagesTakeTheRulesAsNoOps) {
    // Only the registered, closed page objects: nothing to act on, nothing fails.
    std::string name = "previous";
    g_LightFunction.ApplyModelCode(0xA5, &name);
    g_LightFunction.ApplyModelCodeNetwork(0xAD, &name);
    g_LightFunction.EnableLightControls();
    g_LightFunction.DisableMovingHeadSoundEditor();
    EXPECT_EQ(name, "MT-360");
}

// A count of -1 means the model sets no lamp count, matching SoundLampCount's -1 in the model
// table.
struct LampCase {
    platform::Byte code;
    int lamps;  // lamp channels enabled; -1: left as they were
};

TEST_F(LightFunctionTest, EnableLightControlsSetsTheModelsLampsOnSoundPageAndCheerBoo) {
    // Codes 0xA7 and 0xA8 have six lamps, 0xA9 and 0xAA two, 0xAB four; 0xAC and 0xA1 set no
    // count, so their lamps must end as they started.
    const LampCase cases[] = {{0xA7, 6}, {0xA8, 6}, {0xA9, 2}, {0xAA, 2}, {0xAB, 4}, {0xAC, -1}, {0xA1, -1}};
    WithPages([&] {
        for (const LampCase& c : cases) {
            // From all disabled and from all enabled: the same end for the lamps the model has.
            for (bool startEnabled : {false, true}) {
                SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " start " << startEnabled);
                // EnableLightControls takes the model from g_DeviceType rather than an argument;
                // TearDown puts the saved value back.
                g_DeviceType = c.code;
                // The sound page is set to the start state here, and InModal sets the cheer and
                // boo dialog (checked as 152) to the same state.
                EnableAll(131, startEnabled);
                InModal(g_Dialog10, [&] {
                    g_LightFunction.EnableLightControls();
                    for (int lamp = 1; lamp <= 12; ++lamp) {
                        // For 0xA9 (two lamps), lamps 1 and 2 end enabled and 3 to 12 disabled on
                        // both dialogs; a count of -1 expects the start state.
                        const bool want = c.lamps < 0 ? startEnabled : lamp <= c.lamps;
                        for (int dialog : {131, 152})
                            for (auto [d, id] : Lamp(dialog, lamp))
                                EXPECT_EQ(Page(d).Item(id).IsEnabled(), want) << d << "/" << id;
                    }
                    // The rest of the step editor is the sound page's only.
                    for (auto [d, id] : kStepEditor) EXPECT_TRUE(Page(d).Item(id).IsEnabled()) << id;
                    // The LED sliders exist on 152 too, but the call must leave them there as they
                    // started, unlike on 131.
                    for (auto [d, id] : kLedSliders)
                        EXPECT_EQ(Page(152).Item(id).IsEnabled(), startEnabled) << id;
                }, startEnabled);
            }
        }
    });
}

TEST_F(LightFunctionTest, DisableLightControlsDisablesTheModeListFirstFromAnyThread) {
    WithPages([&] {
        // The clock is reinstalled with false for this test only; the test needs the worker's
        // pause to show up in Sleepers and to end only when the clock is advanced.
        vc::Uninstall();
        vc::Install(false);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            g_LightFunction.DisableLightControls();
            done = true;
        });
        // A bounded wait: parked is true once exactly one sleeper is on the clock, meaning the
        // worker has reached its pause.
        const bool parked = platform::testing::WaitUntil([] { return vc::Sleepers() == 1; });
        EXPECT_TRUE(parked) << "no wait between the mode list and the rest";
        if (parked) {
            // Before the pause only the mode list 1376 is disabled; 1375, part of the rest, is
            // still enabled.
            EXPECT_FALSE(Page(131).Item(1376).IsEnabled());
            EXPECT_TRUE(Page(131).Item(1375).IsEnabled());
            // The pause lasts at least 100 clock units: after 99 the worker must still be parked
            // with 1375 enabled, and the last unit releases it.
            vc::Advance(99);
            platform::ProcessEvents();
            EXPECT_EQ(vc::Sleepers(), 1);
            EXPECT_TRUE(Page(131).Item(1375).IsEnabled());
            vc::Advance(1);
        } else {
            // Without this advance the worker would stay asleep and join would never return.
            vc::Advance(100);  // the worker's pause ends all the same
        }
        EXPECT_TRUE(platform::testing::WaitUntil([&] { return done.load(); }));
        worker.join();
        // Once the worker ends, the whole step editor and all twelve lamp channels of page 131 are
        // disabled, and nothing else on that page is.
        EXPECT_EQ(Disabled({131}), kStepEditor + AllLamps(131));
    });
}

TEST_F(LightFunctionTest, ModelRulesRunFromAWorkerThread) {
    WithPages([&] {
        std::string name = "previous";
        // The call runs on another thread; its results are checked here after RunOnThread returns.
        testsupport::RunOnThread([&] { g_LightFunction.ApplyModelCodeNetwork(0xAD, &name); });
        EXPECT_EQ(name, "MT-360");
        // Matches the network 0xAD row of ModelCases: files and cheer and boo disabled, pages 131
        // and 132 hidden.
        EXPECT_EQ(Disabled({102, 129, 130, 131, 132}), kEffectFiles + kCheerBoo);
        EXPECT_FALSE(Page(131).IsWindowVisible());
        EXPECT_FALSE(Page(132).IsWindowVisible());
    });
}

// Disabling from all enabled and enabling from all disabled must each touch exactly kSceneButtons
// and leave every other control of page 129 as it was.
TEST_F(LightFunctionTest, SceneButtonsEnableAndDisableAsOneSet) {
    WithPages([&] {
        g_LightFunction.DisableSceneButtons();
        EXPECT_EQ(Disabled({129}), kSceneButtons);
        EnableAll(129, false);
        g_LightFunction.EnableSceneButtons();
        EXPECT_EQ(Enabled({129}), kSceneButtons);
    });
}

TEST_F(LightFunctionTest, SixLampLayoutOnTheSceneEditor) {
    // Both runs pass the same array of 27 levels, all zero.
    const platform::Byte levels[27] = {};
    InModal(g_Dialog6, [&] {
        g_LightFunction.ApplySixLampLayout(levels);
        // Starting from all enabled, the layout disables exactly these controls of the scene
        // editor.
        EXPECT_EQ(Disabled({135}), On(135, {1008, 1009, 1010, 1305, 1306, 1013}) + Range(135, 1632, 1643) +
                                       On(135, {1348, 1068, 1069, 1070, 1071, 1072}));
    });
    InModal(g_Dialog6, [&] {
        g_LightFunction.ApplySixLampLayout(levels);
        // Starting from all disabled, it enables only these six, so whatever the layout enables
        // lies outside the set it disables.
        EXPECT_EQ(Enabled({135}), On(135, {1324, 1325, 1326, 1005, 1006, 1007}));
    }, false);
}

// Besides the exact disabled set, the three ids checked next lie outside kBrightness and must stay
// enabled.
TEST_F(LightFunctionTest, BrightnessControlsLeaveSwitchModeAndShakeIntervalAlone) {
    InModal(g_Dialog6, [&] {
        g_LightFunction.DisableBrightnessControls();
        EXPECT_EQ(Disabled({135}), kBrightness);
        for (int id : {1421, 1422, 1878}) EXPECT_TRUE(Page(135).Item(id).IsEnabled()) << id;
    });
}

// Controls shared by both moving-head editors, written on placeholder dialog 0 and moved onto each
// editor's id by OnDialog.
const Ids kMovingHeadCommon =
    On(0, {1534}) + Range(0, 1537, 1553) + On(0, {1558, 1559, 1535}) + Range(0, 1564, 1576) +
    Range(0, 1582, 1587) + On(0, {1001, 1003, 1006, 1007}) + Range(0, 1014, 1019) +
    On(0, {1593, 1597, 1445, 1707, 1592, 1520, 1598, 1521, 1667, 1664, 1100, 1663, 1665});

// Keeps the control ids, drops their dialog numbers and puts every id on the given dialog.
Ids OnDialog(int dialog, const Ids& ids) {
    Ids s;
    for (auto [d, id] : ids) s.insert({dialog, id});
    return s;
}

// Each case pairs an editor's disable and enable members by pointer; disabling from all enabled
// and enabling from all disabled must touch the same set.
TEST_F(LightFunctionTest, MovingHeadEditorsDuringACopy) {
    struct Case {
        platform::Dialog* dialog;
        int id;
        void (LightFunction::*disable)();
        void (LightFunction::*enable)();
        Ids controls;
    };
    const Case cases[] = {
        {&g_Dialog8, 145, &LightFunction::DisableMovingHeadSceneEditor, &LightFunction::EnableMovingHeadSceneEditor,
         OnDialog(145, kMovingHeadCommon) + On(145, {1666, 1706, 1709, 1718, 1803, 1522})},
        {&g_Dialog9, 149, &LightFunction::DisableMovingHeadSoundEditor, &LightFunction::EnableMovingHeadSoundEditor,
         OnDialog(149, kMovingHeadCommon) + On(149, {1448, 1008, 1009, 1010, 1447, 1449, 1719, 1098, 1599})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        InModal(*c.dialog, [&] {
            (g_LightFunction.*c.disable)();
            EXPECT_EQ(Disabled({c.id}), c.controls);
        });
        InModal(*c.dialog, [&] {
            (g_LightFunction.*c.enable)();
            EXPECT_EQ(Enabled({c.id}), c.controls);
        }, false);
    }
}

// Each Show call checks one radio of a pair for 0 and the other for 1; ShowLightUplinkMask and
// ShowAcUplinkMask list the higher id first for 0.
TEST_F(LightFunctionTest, CentralParameterRadiosFollowZeroAndOneOnly) {
    struct Case {
        void (LightFunction::*show)(platform::Byte);
        int checkedFor0, checkedFor1;
    };
    const Case cases[] = {
        {&LightFunction::ShowServiceCallMode, 1407, 1408},
        {&LightFunction::ShowLightUplinkMask, 1410, 1409},
        {&LightFunction::ShowAcUplinkMask, 1412, 1411},
    };
    WithPages([&] {
        platform::Dialog& central = Page(132);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.checkedFor0);
            (g_LightFunction.*c.show)(0);
            EXPECT_EQ(central.Item(c.checkedFor0).GetCheck(), 1);
            EXPECT_EQ(central.Item(c.checkedFor1).GetCheck(), 0);
            (g_LightFunction.*c.show)(1);
            EXPECT_EQ(central.Item(c.checkedFor0).GetCheck(), 0);
            EXPECT_EQ(central.Item(c.checkedFor1).GetCheck(), 1);
            // Values 2 and 0xFF must leave the checks as 1 set them just before.
            for (platform::Byte other : {2, 0xFF}) {
                (g_LightFunction.*c.show)(other);
                EXPECT_EQ(central.Item(c.checkedFor0).GetCheck(), 0) << int(other);
                EXPECT_EQ(central.Item(c.checkedFor1).GetCheck(), 1) << int(other);
            }
        }
    });
}

// With the slider range set to 1..16, 16 and 5 move it; 17 and 0xFF must leave it at 5.
TEST_F(LightFunctionTest, AmpIrFrequencyUpToSixteenMovesTheSlider) {
    WithPages([&] {
        platform::Control slider = Page(132).Item(1061);
        slider.SetRange(1, 16);
        g_LightFunction.ShowAmpIrFrequency(16);
        EXPECT_EQ(slider.GetPos(), 16);
        g_LightFunction.ShowAmpIrFrequency(5);
        EXPECT_EQ(slider.GetPos(), 5);
        for (platform::Byte larger : {17, 0xFF}) {
            g_LightFunction.ShowAmpIrFrequency(larger);
            EXPECT_EQ(slider.GetPos(), 5) << int(larger);
        }
    });
}

// EXPECT_STREQ compares text; the light-only and plain codes 0xA1 to 0xA6 have no name, nor do
// codes outside the table.
TEST(ModelName, NamesTheTableAndNothingElse) {
    EXPECT_STREQ(ModelName(0xAD), "MT-360");
    EXPECT_STREQ(ModelName(0xB3), "中控Q升级2");
    for (platform::Byte code : {0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xB4, 0xBF, 0xFF})
        EXPECT_EQ(ModelName(code), nullptr) << int(code);
}


// Every per-model answer, written out from the rules code by code; any code
// not listed has none of them.
struct ModelRow {
    // One code's expected answer from each predicate in the model table.
    platform::Byte code;
    bool lightOnly, small, centralOnly, exhaustFanOnly, acQueryOnAnyFirst, sceneWait;
    // -1: the model sets no count of sound lamps.
    int soundLamps;
    SceneLevels scene;
    AcStatus ac;
};

// Every row is checked against all nine predicates; rows past the named codes, such as 0xC0 and
// 0xFF, must answer false, -1 and kNone everywhere.
TEST(ModelTable, EachPredicateAnswersByTheRules) {
    using S = SceneLevels;
    using A = AcStatus;
    const ModelRow rows[] = {
        // code, light-only, small, central-only, exhaust fan only, query on any
        // first status, scene wait, sound lamps, scene layout, air-conditioner status
        {0xA1, true, false, false, false, false, false, -1, S::kTen, A::kNone},
        {0xA2, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xA3, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xA4, true, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xA5, true, false, false, false, false, false, -1, S::kEight, A::kNone},
        {0xA6, true, false, false, false, false, false, -1, S::kEightTwoDimmers, A::kNone},
        {0xA7, false, false, false, false, false, false, 6, S::kTwelve, A::kByControlMode},
        {0xA8, false, false, false, false, true, false, 6, S::kTwelve, A::kByControlMode},
        {0xA9, false, false, false, false, false, true, 2, S::kEightTwoDimmers, A::kBothUnits},
        {0xAA, false, false, false, false, false, true, 2, S::kEightTwoDimmers, A::kBothUnits},
        {0xAB, false, false, false, true, false, false, 4, S::kEight, A::kExhaustFan},
        {0xAC, false, true, false, false, false, false, -1, S::kSixLamp, A::kBothUnits},
        {0xAD, false, true, false, true, false, false, -1, S::kSixLamp, A::kExhaustFan},
        {0xAE, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xAF, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xB0, false, false, true, false, false, false, -1, S::kNone, A::kNone},
        {0xB3, false, false, true, false, false, false, -1, S::kNone, A::kNone},
        {0xB4, false, false, true, false, false, false, -1, S::kNone, A::kNone},
        {0xBF, false, false, true, false, false, false, -1, S::kNone, A::kNone},
        {0x00, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xA0, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xC0, false, false, false, false, false, false, -1, S::kNone, A::kNone},
        {0xFF, false, false, false, false, false, false, -1, S::kNone, A::kNone},
    };
    for (const ModelRow& r : rows) {
        // The code is shown in hex so a failure names the row's code as the table writes it.
        SCOPED_TRACE(testing::Message() << std::hex << int(r.code));
        EXPECT_EQ(IsLightOnlyModel(r.code), r.lightOnly);
        EXPECT_EQ(IsSmallModel(r.code), r.small);
        EXPECT_EQ(IsCentralOnly(r.code), r.centralOnly);
        EXPECT_EQ(HasExhaustFanOnly(r.code), r.exhaustFanOnly);
        EXPECT_EQ(QueriesAcConfigOnAnyFirstStatus(r.code), r.acQueryOnAnyFirst);
        EXPECT_EQ(WaitsBeforeSceneLevels(r.code), r.sceneWait);
        EXPECT_EQ(SoundLampCount(r.code), r.soundLamps);
        EXPECT_EQ(SceneLevelsOf(r.code), r.scene);
        EXPECT_EQ(AcStatusOf(r.code), r.ac);
    }
}

}  // namespace
