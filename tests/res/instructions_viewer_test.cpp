/*
 * Checks the instructions viewer's template and the images it shows. The template test fixes the
 * picture control's size and places the two icon buttons below it, with their image numbers and
 * empty texts. The image test loads each card and icon through the Qt resource system and checks
 * its pixel size.
 */
#include "res/dialogs/instructions_viewer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::Kind;

const platform::DialogTemplate& Tpl() { return res::kInstructionsViewerTemplate; }

const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

TEST(InstructionsViewerTemplate, PictureWithTwoIconButtonsBelowIt) {
    EXPECT_EQ(Tpl().id, 193);
    testsupport::ExpectControls(Tpl(), {{1899, Kind::IconButton}, {1900, Kind::IconButton}, {1901, Kind::Picture}});
    testsupport::ExpectNoOverlap(Tpl());
    const ControlTemplate* pic = Find(1901);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->cx, 239);
    EXPECT_EQ(pic->cy, 140);
    // 1899 moves to the next picture, 1900 back: next on the right.
    EXPECT_EQ(Find(1899)->image, 200);
    EXPECT_EQ(Find(1900)->image, 201);
    EXPECT_GT(Find(1899)->x, Find(1900)->x);
    for (int id : {1899, 1900}) {
        EXPECT_GE(Find(id)->y, pic->y + pic->cy) << id;
        EXPECT_STREQ(Find(id)->text, "") << id;
    }
}

TEST(InstructionsViewerImages, EveryPictureAndIconIsThereAtItsSize) {
    // The cards are drawn at the picture control's size (239 x 140 units
    // with the template font), the icons at 32 x 32.
    struct Case {
        const char* file;
        QSize size;
    };
    // At 1.5 pixels per unit, 239 x 140 units become 358.5 x 210, so the cards are 358 x 210
    // pixels.
    const Case cases[] = {
        {"196.png", {358, 210}}, {"203.png", {358, 210}}, {"204.png", {358, 210}}, {"205.png", {358, 210}},
        {"206.png", {358, 210}}, {"211.png", {358, 210}}, {"212.png", {358, 210}},
        {"200.png", {32, 32}},   {"201.png", {32, 32}},
    };
    for (const auto& c : cases) {
        const QImage img(QString(":/res/images/") + c.file);
        // A null QImage means the resource was not found or could not be decoded; the ASSERT ends
        // the test at the first such file.
        ASSERT_FALSE(img.isNull()) << c.file;
        EXPECT_EQ(img.size(), c.size) << c.file;
    }
    // The two arrow icons must differ, so one file stored under both names fails.
    EXPECT_NE(QImage(":/res/images/200.png"), QImage(":/res/images/201.png"));
}

}  // namespace
