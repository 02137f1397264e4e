/*
 * Checks the about box template: its id and caption, a single push button with id 1, one icon
 * picture and one version line. It also checks that the icon's image resource loads at 32 by 32.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <string>

#include "res/dialogs/about_box.h"
#include "tests/support/template_check.h"

namespace {

using platform::Kind;

TEST(AboutBoxTemplate, ShowsIconAndVersion) {
    const auto& tpl = res::kAboutBoxTemplate;
    EXPECT_EQ(tpl.id, 100);
    EXPECT_STREQ(tpl.caption, "Vantor");
    testsupport::ExpectControls(tpl, {{1, Kind::PushButton}});
    testsupport::ExpectNoOverlap(tpl);

    // Each of the icon and the version text must appear exactly once, not just at least once.
    int icons = 0, versions = 0;
    for (const auto& c : tpl.controls) {
        if (c.kind == Kind::Picture && c.image == 128) ++icons;
        if (c.kind == Kind::Static && std::string(c.text) == "VantorV1.8") ++versions;
    }
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(versions, 1);

    QImage icon(":/res/images/128.png");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
}

}  // namespace
