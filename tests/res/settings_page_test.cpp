/*
 * Checks the settings page template. It must be a child dialog with id 214 and exactly four
 * non-overlapping combo lists. The list rows must match the order the page sends, and each list
 * must stand just right of its label, on the same row.
 */
#include <gtest/gtest.h>

#include <string>

#include "res/dialogs/settings_page.h"
#include "tests/support/template_check.h"

namespace {

using platform::Kind;

TEST(SettingsPageTemplate, ListsAndTheirRows) {
    const auto& tpl = res::kSettingsPageTemplate;
    // The template's style must include the child-dialog flag.
    EXPECT_EQ(tpl.id, 214);
    EXPECT_TRUE(tpl.style & platform::dlgstyle::kChild);
    testsupport::ExpectControls(tpl, {{1247, Kind::ComboList}, {1248, Kind::ComboList},
                                      {1905, Kind::ComboList}, {1906, Kind::ComboList}});
    // No pairs are passed here, so no two controls on this page may overlap at all.
    testsupport::ExpectNoOverlap(tpl);

    // Row index is what the page sends: baud row 1 means 9600, protocol row i type i + 1.
    namespace s = res::settings_page;
    // The sizes are asserted before any element is read, so a shorter array stops the test instead
    // of reading past its end.
    ASSERT_EQ(std::size(s::kBaudRateItems), 2u);
    EXPECT_STREQ(s::kBaudRateItems[0], "4800");
    EXPECT_STREQ(s::kBaudRateItems[1], "9600");
    ASSERT_EQ(std::size(s::kProtocolTypeItems), 3u);
    EXPECT_STREQ(s::kProtocolTypeItems[0], "Qelto");
    EXPECT_STREQ(s::kProtocolTypeItems[1], "N V");
    EXPECT_STREQ(s::kProtocolTypeItems[2], "q-70");
}

// Each list stands on the row of its label, to the label's right.
TEST(SettingsPageTemplate, ListsBesideTheirLabels) {
    const auto& tpl = res::kSettingsPageTemplate;
    struct Case { const char* label; int list; };
    for (const Case& c : {Case{"串口波特率:", 1247}, Case{"灯光协议类型:", 1248},
                          Case{"字节间隔：", 1905}, Case{"帧包间隔：", 1906}}) {
        const platform::ControlTemplate *label = nullptr, *list = nullptr;
        for (const auto& ctl : tpl.controls) {
            if (ctl.kind == Kind::Static && std::string(ctl.text) == c.label) label = &ctl;
            if (ctl.id == c.list) list = &ctl;
        }
        ASSERT_TRUE(label && list) << c.label;
        // The label's right edge may not pass the list's left edge.
        EXPECT_LE(label->x + label->cx, list->x) << c.label;
        // Together with the next check, this requires the two to share a row. With a label at y 20
        // and height 10, the list's y must be above 30 and above 8.
        EXPECT_LT(list->y, label->y + label->cy) << c.label;
        EXPECT_LT(label->y, list->y + 12) << c.label;
    }
}

}  // namespace
