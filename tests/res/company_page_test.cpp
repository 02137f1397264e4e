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
    EXPECT_TRUE(tpl.style & platform::dlgstyle::kChild);
    testsupport::ExpectControls(tpl, {{1902, Kind::Static}});
    testsupport::ExpectNoOverlap(tpl);
    testsupport::ExpectTextsFit(tpl);

    const platform::ControlTemplate* link = testsupport::FindControl(tpl, 1902);
    const platform::ControlTemplate* label = testsupport::FindByText(tpl, Kind::Static, "公司主页: ");
    ASSERT_TRUE(link && label);
    int icons = 0, nameLines = 0;
    for (const auto& c : tpl.controls) {
        if (c.kind == Kind::Picture && c.image == 172) ++icons;
        if (c.kind == Kind::Static && c.id == platform::kNoId && c.y < label->y && *c.text) ++nameLines;
    }
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(nameLines, 2) << "the maker's name takes two lines above the link";
    // The page tracks the mouse over the link, so the link must pass it on.
    EXPECT_TRUE(link->style & style::kNotify);
    // Tab reaches it and Enter opens it.
    EXPECT_TRUE(link->style & style::kLink);
    // What the shell is asked to open: a web address, not a name or an empty text.
    const std::string address = link->text;
    EXPECT_TRUE(address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0) << address;
    EXPECT_EQ(address.find(' '), std::string::npos) << address;
    // The label reads into the link on the same line.
    EXPECT_LE(label->x + label->cx, link->x);
    EXPECT_LT(link->y, label->y + label->cy);
    EXPECT_LT(label->y, link->y + link->cy);
}

}  // namespace
