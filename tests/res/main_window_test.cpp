/*
 * Checks the main window's template. It covers the ids and kinds other code reaches and the
 * captions that handlers compare against. It checks the two radio groups in window-list order and
 * that only the status text starts hidden. It checks that each page template fits inside the tab
 * control, comparing the tab's size in pixels against each page's size in pixels from its own
 * font, after per-page insets. The last test checks the compiled-in 32 x 32 application icon.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "res/dialogs/aircon_page.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/company_page.h"
#include "res/dialogs/device_info_page.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_page.h"
#include "res/dialogs/settings_page.h"
#include "res/dialogs/sound_page.h"
#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::Kind;
namespace style = platform::style;

const DialogTemplate& Tpl() { return res::kMainWindowTemplate; }

using testsupport::FindControl;

TEST(MainWindowTemplate, HasEveryControlOtherCodeReaches) {
    EXPECT_EQ(Tpl().id, 102);
    testsupport::ExpectControls(Tpl(), {
        {1472, Kind::ComboList}, {1257, Kind::PushButton}, {1280, Kind::Static},
        {1245, Kind::ComboEdit}, {1258, Kind::PushButton}, {1281, Kind::Static},
        {1416, Kind::RadioButton}, {1417, Kind::RadioButton}, {1418, Kind::RadioButton},
        {1690, Kind::RadioButton},
        {1414, Kind::PushButton}, {1415, Kind::PushButton}, {1001, Kind::PushButton},
        {1003, Kind::PushButton},
        {1700, Kind::RadioButton}, {1701, Kind::RadioButton},
        {1446, Kind::Progress}, {1465, Kind::Static}, {1689, Kind::Static},
        {1708, Kind::PushButton}, {1907, Kind::PushButton}, {1908, Kind::PushButton},
        {1013, Kind::Tab},
    });
    testsupport::ExpectNoOverlap(Tpl());
}

// The connect handlers decide by caption, so the template must start on "连接".
TEST(MainWindowTemplate, CaptionsThatBehaviourDependsOn) {
    struct Case { int id; const char* text; };
    for (const Case& c : {Case{1257, "连接"}, Case{1258, "连接"}, Case{1708, "重启设备(&R)"},
                          Case{1907, "全开"}, Case{1908, "全关"}}) {
        const ControlTemplate* ctl = FindControl(Tpl(), c.id);
        ASSERT_NE(ctl, nullptr) << c.id;
        EXPECT_STREQ(ctl->text, c.text) << c.id;
    }
}

TEST(MainWindowTemplate, AreaAndSpeedRadiosFormTwoGroups) {
    std::vector<int> order;
    for (const auto& c : Tpl().controls) order.push_back(c.id);
    // The result of FindControl is used directly, so each id passed must be in the template.
    auto groupStarts = [&](int id) { return (FindControl(Tpl(), id)->style & style::kGroup) != 0; };
    // Returns the control after id in template order; if id is last or absent, it returns a
    // default ControlTemplate instead.
    auto next = [&](int id) {
        for (size_t i = 0; i + 1 < order.size(); ++i)
            if (order[i] == id) return Tpl().controls[i + 1];
        return ControlTemplate{};
    };
    // Each group is a run of radios in window-list order, closed by a group start.
    for (auto group : {std::vector<int>{1416, 1417, 1418, 1690}, std::vector<int>{1700, 1701}}) {
        EXPECT_TRUE(groupStarts(group.front())) << group.front();
        for (size_t i = 1; i < group.size(); ++i) {
            EXPECT_FALSE(groupStarts(group[i])) << group[i];
            EXPECT_EQ(next(group[i - 1]).id, group[i]);
        }
        // The control right after the last radio must start a new group, otherwise it would join
        // this radio group.
        EXPECT_TRUE(next(group.back()).style & style::kGroup) << "group of " << group.front() << " does not end";
    }
}

TEST(MainWindowTemplate, OnlyTheStatusTextStartsHidden) {
    for (const auto& c : Tpl().controls)
        EXPECT_EQ((c.style & style::kHidden) != 0, c.id == 1465) << c.id;
}

// Pages are moved into pixel rectangles inset from the tab control's client
// area; every page's template has to fit into its rectangle.
TEST(MainWindowTemplate, TabControlHoldsEveryPage) {
    const ControlTemplate* tab = FindControl(Tpl(), 1013);
    ASSERT_NE(tab, nullptr);
    const double px = 1.5;  // per dialog unit at 9 points
    // The tab's size in pixels uses the main window's own 9-point scale; each page below uses its
    // own font size.
    const double tabW = tab->cx * px, tabH = tab->cy * px;
    struct Page {
        const char* name;
        int cx, cy, points;
        int left, top, right, bottom;  // rectangle: left+l, top+t, right-r, bottom-b
    };
    const DialogTemplate& scene = res::kScenePageTemplate;
    const DialogTemplate& sound = res::kSoundPageTemplate;
    const DialogTemplate& aircon = res::kAirconPageTemplate;
    const DialogTemplate& central = res::kCentralPageTemplate;
    const DialogTemplate& settings = res::kSettingsPageTemplate;
    const DialogTemplate& info = res::kDeviceInfoPageTemplate;
    const DialogTemplate& company = res::kCompanyPageTemplate;
    const Page pages[] = {
        {"scene 129", scene.cx, scene.cy, scene.fontPoints, 13, 25, 8, 8},
        {"sound 131", sound.cx, sound.cy, sound.fontPoints, 8, 25, 8, 8},
        {"air conditioning 130", aircon.cx, aircon.cy, aircon.fontPoints, 13, 45, 8, 16},
        {"central 132", central.cx, central.cy, central.fontPoints, 8, 35, 13, 16},
        {"settings 214", settings.cx, settings.cy, settings.fontPoints, 8, 35, 13, 16},
        {"information 185", info.cx, info.cy, info.fontPoints, -2, 65, 21, 24},
        {"company 207", company.cx, company.cy, company.fontPoints, -2, 35, 29, 32},
    };
    for (const Page& p : pages) {
        // Pixels per unit: the font's height at 96 dpi, rounded, over 8.
        const double unit = ((p.points * 96 + 36) / 72) / 8.0;
        // A negative inset, as on the information and company pages, gives a page more room than
        // the tab's client width.
        EXPECT_LE(p.cx * unit, tabW - p.left - p.right) << p.name;
        EXPECT_LE(p.cy * unit, tabH - p.top - p.bottom) << p.name;
    }
}

TEST(MainWindowTemplate, ApplicationIconIsCompiledIn) {
    QImage icon(":/res/images/172.png");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // The icon must carry an alpha channel, not only the right size.
    EXPECT_TRUE(icon.hasAlphaChannel());
}

}  // namespace
