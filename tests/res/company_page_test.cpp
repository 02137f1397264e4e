#include <gtest/gtest.h>

#include <string>

#include "res/dialogs/company_page.h"
#include "tests/support/template_check.h"

namespace {

using platform::Kind;
namespace style = platform::style;

TEST(CompanyPageTemplate, LinkIconAndLabel) {
    const auto& tpl = res::kCompanyPageTemplate;
    EXPECT_EQ(tpl.id, 207);
    testsupport::ExpectControls(tpl, {{1902, Kind::Static}});
    testsupport::ExpectNoOverlap(tpl);

    const platform::ControlTemplate *link = nullptr, *label = nullptr;
    int icons = 0;
    for (const auto& c : tpl.controls) {
        if (c.id == 1902) link = &c;
        if (c.kind == Kind::Static && std::string(c.text) == "公司主页: ") label = &c;
        if (c.kind == Kind::Picture && c.image == 172) ++icons;
    }
    ASSERT_TRUE(link && label);
    EXPECT_EQ(icons, 1);
    // The page tracks the mouse over the link, so the link must pass it on.
    EXPECT_TRUE(link->style & style::kNotify);
    EXPECT_STREQ(link->text, res::company_page::kWebAddress);
    EXPECT_FALSE(std::string(link->text).empty());
    EXPECT_LE(label->x + label->cx, link->x);
}

}  // namespace
