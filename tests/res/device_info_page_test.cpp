/*
 * Checks the device information page's dialog template: its id, the kind of each control by id,
 * that nothing overlaps, and that the five information lines and two test buttons sit inside their
 * captioned group boxes. Group boxes are looked up by caption and controls by id, and both ends of
 * the kInfoLine id table are checked against the template.
 */
#include <gtest/gtest.h>

#include <string>

#include "res/dialogs/device_info_page.h"
#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;

using testsupport::Holds;

TEST(DeviceInfoPageTemplate, InformationLinesAndTestButtonsInTheirGroups) {
    const auto& tpl = res::kDeviceInfoPageTemplate;
    EXPECT_EQ(tpl.id, 185);
    testsupport::ExpectControls(tpl, {{1796, Kind::Static}, {1797, Kind::Static}, {1798, Kind::Static},
                                      {1799, Kind::Static}, {1800, Kind::Static},
                                      {1801, Kind::PushButton}, {1002, Kind::PushButton}});
    testsupport::ExpectNoOverlap(tpl);

    auto group = [&](const char* caption) { return testsupport::FindByText(tpl, Kind::GroupBox, caption); };
    auto id = [&](int n) { return testsupport::FindControl(tpl, n); };
    ASSERT_TRUE(group("设备信息") && group("设备测试"));
    int previousY = -1;
    // Ids 1796 to 1800 are the five lines in order; previousY starts at -1 so the first line's y
    // passes, and each later line must sit strictly lower than the one before.
    for (int n = 1796; n <= 1800; ++n) {
        EXPECT_TRUE(Holds(*group("设备信息"), *id(n))) << n;
        EXPECT_GT(id(n)->y, previousY) << "lines in order, one under the other";
        previousY = id(n)->y;
    }
    EXPECT_TRUE(Holds(*group("设备测试"), *id(1801)));
    EXPECT_TRUE(Holds(*group("设备测试"), *id(1002)));
    EXPECT_STREQ(id(1801)->text, "全开测试");
    EXPECT_STREQ(id(1002)->text, "全关测试");
    // The table's first and last entries must match the ids looped over above, so code indexing
    // kInfoLine reaches these same lines.
    EXPECT_EQ(res::device_info_page::kInfoLine[0], 1796);
    EXPECT_EQ(res::device_info_page::kInfoLine[4], 1800);
}

}  // namespace
