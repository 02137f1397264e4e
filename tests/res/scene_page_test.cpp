/*
 * Checks the scene page's dialog template against the ids and layout that other code relies on.
 * The kScenes table drives most tests: it lists each scene's button and optional name label, and
 * the order of its rows matters. The presence test turns it into expected controls. The layout
 * tests check that each label sits inside its button and that the light scenes fill a six-column
 * grid. The last test checks that the lookup tables res::scene_page::kSceneButton and kSceneLabel
 * map each scene number to the right ids and texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "res/dialogs/scene_page.h"
#include "tests/support/template_check.h"

namespace {

using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::Kind;
namespace style = platform::style;

// Every test reads this one static template, so the helpers below need no setup and no teardown.
const DialogTemplate& Tpl() { return res::kScenePageTemplate; }

// Looks up a control by id; it yields null when the id is absent, which is why callers assert
// before they dereference.
const ControlTemplate* Find(int id) { return testsupport::FindControl(Tpl(), id); }

// Finds a group box by its exact caption rather than by id, because the group tests know the
// groups only by their text.
const ControlTemplate* FindGroup(const char* caption) {
    return testsupport::FindByText(Tpl(), Kind::GroupBox, caption);
}

using testsupport::Holds;

// The rows of kScenes are not in scene-number order. The light scenes come first, in the order the
// grid test walks them (0–21, 23, 24, 29–36), and the function scenes 22 and 26–28 come last.
// Scene 25 has no row.
struct Scene {
    int scene, button, label;  // label 0: none
};
// Scene number, button id, label id.
const std::vector<Scene> kScenes = {
    {0, 1253, 1824},  {1, 1001, 1825},  {2, 1003, 1826},  {3, 1006, 1827},  {4, 1007, 1828},
    {5, 1014, 1829},  {6, 1015, 1833},  {7, 1016, 1836},  {8, 1017, 1847},  {9, 1018, 1849},
    {10, 1019, 1850}, {11, 1020, 1830}, {12, 1021, 1834}, {13, 1022, 1837}, {14, 1023, 1843},
    {15, 1024, 1844}, {16, 1025, 1851}, {17, 1026, 1831}, {18, 1027, 1835}, {19, 1028, 1838},
    {20, 1031, 1842}, {21, 1032, 1848}, {23, 1034, 1832}, {24, 1035, 1839}, {29, 1039, 0},
    {30, 1040, 0},    {31, 1046, 0},    {32, 1045, 0},    {33, 1044, 0},    {34, 1043, 0},
    {35, 1042, 0},    {36, 1041, 0},    {22, 1033, 1846}, {26, 1036, 1840}, {27, 1037, 1841},
    {28, 1038, 1845},
};

// Besides the table-driven ids, seven fixed controls are expected. They are the two radios, the
// two test-mode step buttons, the two test-mode statics and the dimming button 1254.
TEST(ScenePageTemplate, HasEveryControlOtherCodeReaches) {
    EXPECT_EQ(Tpl().id, 129);
    // Starts with those 7 fixed controls. The loop then adds the 36 scene buttons and the 28
    // labels, which gives 71 entries in all.
    std::vector<testsupport::ExpectedControl> expected = {
        {1008, Kind::RadioButton}, {1009, Kind::RadioButton}, {1250, Kind::PushButton},
        {1251, Kind::PushButton},  {1256, Kind::Static},      {1442, Kind::Static},
        {1254, Kind::PushButton},
    };
    for (const Scene& s : kScenes) {
        expected.push_back({s.button, Kind::PushButton});
        // A label of 0 means the scene has no name label, so it adds nothing here.
        if (s.label) expected.push_back({s.label, Kind::Static});
    }
    testsupport::ExpectControls(Tpl(), expected);
    // Every id of the label range 1824..1851 is a label.
    for (int id = 1824; id <= 1851; ++id) {
        const ControlTemplate* c = Find(id);
        // The ASSERT stops this test before c is dereferenced when an id is missing; the id is
        // streamed to show which one.
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->kind, Kind::Static) << id;
    }
    // The font name is compared as an exact string, and the point size is checked separately.
    EXPECT_STREQ(Tpl().fontName, "Times New Roman");
    EXPECT_EQ(Tpl().fontPoints, 11);
}

// The name labels sit right-aligned in the right half of their buttons;
// nothing else may overlap.
TEST(ScenePageTemplate, LabelsSitInTheRightOfTheirButtons) {
    // Scenes 29–36 have no label and are skipped, so this loop checks only the 28 labelled scenes.
    for (const Scene& s : kScenes) {
        if (!s.label) continue;
        const ControlTemplate* b = Find(s.button);
        const ControlTemplate* l = Find(s.label);
        ASSERT_TRUE(b && l) << s.scene;
        EXPECT_TRUE(Holds(*b, *l)) << "scene " << s.scene;
        // The label must start at or after the button's midpoint. For example, with a button at x
        // 10 and width 60, the label's x must be at least 40; the width is halved by integer
        // division.
        EXPECT_GE(l->x, b->x + b->cx / 2) << "scene " << s.scene;
        EXPECT_TRUE(l->style & style::kRight) << "scene " << s.scene;
    }
    // These pairs repeat the button/label pairs of kScenes by hand, so any change to that table
    // must be made here too.
    testsupport::ExpectNoOverlap(
        Tpl(), {{1253, 1824}, {1001, 1825}, {1003, 1826}, {1006, 1827}, {1007, 1828}, {1014, 1829},
                {1015, 1833}, {1016, 1836}, {1017, 1847}, {1018, 1849}, {1019, 1850}, {1020, 1830},
                {1021, 1834}, {1022, 1837}, {1023, 1843}, {1024, 1844}, {1025, 1851}, {1026, 1831},
                {1027, 1835}, {1028, 1838}, {1031, 1842}, {1032, 1848}, {1034, 1832}, {1035, 1839},
                {1033, 1846}, {1036, 1840}, {1037, 1841}, {1038, 1845}});
}

TEST(ScenePageTemplate, ScenesStandInTheirGroupsOnASixColumnGrid) {
    const ControlTemplate* lights = FindGroup("灯光场景");
    const ControlTemplate* functions = FindGroup("功能场景");
    const ControlTemplate* dimming = FindGroup("调光设置");
    // The buttons are dereferenced later through these three pointers, so a missing group must end
    // the test here.
    ASSERT_TRUE(lights && functions && dimming);
    std::vector<const ControlTemplate*> grid;
    for (const Scene& s : kScenes) {
        // Scenes 22 and 26–28 belong to the function group and take no part in the grid. Every
        // other scene must sit inside the light group.
        const bool function = s.scene == 22 || (s.scene >= 26 && s.scene <= 28);
        const ControlTemplate* b = Find(s.button);
        EXPECT_TRUE(Holds(function ? *functions : *lights, *b)) << "scene " << s.scene;
        // The grid collects 32 light-scene buttons: five full rows of six, then a last row of two.
        if (!function) grid.push_back(b);
    }
    // Light scenes in the table's order fill rows of six, left to right.
    for (size_t i = 0; i < grid.size(); ++i) {
        // Each button shares the y of the first button in its row. For i = 13, i - i % 6 is 12, so
        // it is compared with grid[12].
        EXPECT_EQ(grid[i]->y, grid[i - i % 6]->y) << "position " << i;
        // Each button shares the x of the button in the same column of the first row. For i = 13
        // that is grid[1].
        EXPECT_EQ(grid[i]->x, grid[i % 6]->x) << "position " << i;
        if (i % 6) {
            // Within a row, x must strictly increase, so no two buttons in a row may share a
            // column.
            EXPECT_GT(grid[i]->x, grid[i - 1]->x) << "position " << i;
        }
        if (i >= 6) {
            // Each row must lie lower than the row above it; only the grid positions from 6 onward
            // have a row above them.
            EXPECT_GT(grid[i]->y, grid[i - 6]->y) << "position " << i;
        }
    }
    // The dimming button must lie inside the dimming group box.
    EXPECT_TRUE(Holds(*dimming, *Find(1254)));
    // Radio 1008 must carry the group style, which makes it the first of its radio group.
    EXPECT_TRUE(Find(1008)->style & style::kGroup);
}

TEST(ScenePageTemplate, TestModeControlsStartHiddenWithTheLevelBetweenTheButtons) {
    // The two step buttons and the two statics of the test mode start hidden, while the radios,
    // the dimming button and scene 0's button start visible.
    for (int id : {1250, 1251, 1256, 1442}) EXPECT_TRUE(Find(id)->style & style::kHidden) << id;
    for (int id : {1008, 1009, 1254, 1253}) EXPECT_FALSE(Find(id)->style & style::kHidden) << id;
    const ControlTemplate *down = Find(1250), *level = Find(1256), *up = Find(1251);
    // The level display must lie between the down and up buttons. Its left edge must be at or
    // right of down's right edge, and up must start at or after the level's right edge.
    EXPECT_LE(down->x + down->cx, level->x);
    EXPECT_LE(level->x + level->cx, up->x);
    // The level starts with the two-digit text "00".
    EXPECT_STREQ(level->text, "00");
}

// The ids the code reaches by scene number carry that scene's caption and
// name; scene 25, the dimming record, has neither button nor label.
TEST(ScenePageTemplate, EachSceneNumberReachesItsButtonAndName) {
    // Here the button caption and the label text are checked together with the two lookup tables.
    // For scenes 22 and 26–28 the two are swapped: the button carries the function name and the
    // label reads "场景N".
    struct Named {
        int scene, button;
        const char* caption;
        int label;
        const char* name;
    };
    const Named named[] = {
        {0, 1253, "场景0", 1824, "开机"},     {1, 1001, "场景1", 1825, "选秀"},
        {2, 1003, "场景2", 1826, "抒情"},     {3, 1006, "场景3", 1827, "K歌"},
        {4, 1007, "场景4", 1828, "动感"},     {5, 1014, "场景5", 1829, "商务"},
        {6, 1015, "场景6", 1833, "明亮"},     {7, 1016, "场景7", 1836, "慢摇"},
        {8, 1017, "场景8", 1847, "柔和"},     {9, 1018, "场景9", 1849, "清洁"},
        {10, 1019, "场景10", 1850, "浪漫"},   {11, 1020, "场景11", 1830, "全关"},
        {12, 1021, "场景12", 1834, "全开"},   {13, 1022, "场景13", 1837, "开/关"},
        {14, 1023, "场景14", 1843, "吊灯"},   {15, 1024, "场景15", 1844, "射灯"},
        {16, 1025, "场景16", 1851, "灯带"},   {17, 1026, "场景17", 1831, "筒灯"},
        {18, 1027, "场景18", 1835, "背景灯"}, {19, 1028, "场景19", 1838, "茶几灯"},
        {20, 1031, "场景20", 1842, "激光灯"}, {21, 1032, "场景21", 1848, "迎宾"},
        {22, 1033, "声控开关", 1846, "场景22"}, {23, 1034, "场景23", 1832, "K"},
        {24, 1035, "场景24", 1839, "G"},      {26, 1036, "渐变开关", 1840, "场景26"},
        {27, 1037, "摇麦场景1", 1841, "场景27"}, {28, 1038, "摇麦场景2", 1845, "场景28"},
        {29, 1039, "场景29", 0, nullptr},     {30, 1040, "场景30", 0, nullptr},
        {31, 1046, "场景31", 0, nullptr},     {32, 1045, "场景32", 0, nullptr},
        {33, 1044, "场景33", 0, nullptr},     {34, 1043, " 场景34", 0, nullptr},
        {35, 1042, "场景35", 0, nullptr},     {36, 1041, "场景36", 0, nullptr},
    };
    using res::scene_page::kSceneButton;
    using res::scene_page::kSceneLabel;
    // Each row is checked both ways. The table at index scene must hold the expected id, and that
    // id must lead to a control whose text matches exactly.
    for (const Named& n : named) {
        // Every failure inside the loop is then tagged with its scene number.
        SCOPED_TRACE("scene " + std::to_string(n.scene));
        EXPECT_EQ(kSceneButton[n.scene], n.button);
        const ControlTemplate* button = Find(kSceneButton[n.scene]);
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->text, n.caption);
        // A scene with no label must map to platform::kNoId in kSceneLabel, and its label text is
        // not checked.
        if (!n.label) {
            EXPECT_EQ(kSceneLabel[n.scene], platform::kNoId);
            continue;
        }
        EXPECT_EQ(kSceneLabel[n.scene], n.label);
        const ControlTemplate* label = Find(kSceneLabel[n.scene]);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->text, n.name);
    }
    // Index 25 sits inside both tables but belongs to the dimming record, so both tables must hold
    // kNoId there.
    EXPECT_EQ(kSceneButton[25], platform::kNoId);
    EXPECT_EQ(kSceneLabel[25], platform::kNoId);
}

}  // namespace
