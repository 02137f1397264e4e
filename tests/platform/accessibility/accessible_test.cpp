// The real windows as a screen reader meets them: every check goes through
// the accessible interfaces Qt hands to the desktop's bridge (names, values,
// roles, label relations, actions, places on the screen).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "aircon/aircon_page.h"
#include "aircon/instructions_viewer.h"
#include "app/settings_page.h"
#include "central/central_page.h"
#include "link/frame_buffers.h"
#include "res/dialogs/central_page.h"
#include "res/dialogs/settings_page.h"
#include "tests/scenes/scene_link_fixture.h"
#include "tests/platform/tool_windows/driven_scene_link.h"
#include "tests/support/central_store.h"
#include "tests/support/connected_window.h"
#include "tests/support/message_box_recorder.h"

namespace {

namespace pt = platform::testing;
using testsupport::Bytes;

const QString kPress = QAccessibleActionInterface::pressAction();

QString Name(QAccessibleInterface* a) { return a ? a->text(QAccessible::Name) : QStringLiteral("(none)"); }
QString Value(QAccessibleInterface* a) { return a ? a->text(QAccessible::Value) : QStringLiteral("(none)"); }

// The names of what a control's label relations point at.
std::vector<std::string> Labels(QAccessibleInterface* a, QAccessible::Relation r = QAccessible::Label) {
    std::vector<std::string> names;
    if (!a) return names;
    for (const auto& [other, relation] : a->relations(r))
        if (relation == r) names.push_back(Name(other).toStdString());
    return names;
}

// Entry i of a drop-down list, in its list as Qt lays one out.
QAccessibleInterface* Entry(QAccessibleInterface* combo, int i) {
    QAccessibleInterface* list = combo ? combo->child(0) : nullptr;
    return list ? list->child(i) : nullptr;
}

// The window a control sits in, as the reader walks up to it.
QAccessibleInterface* WindowOf(QAccessibleInterface* a) {
    while (a && a->parent() && a->parent()->object() != qApp) a = a->parent();
    return a;
}

// ---- the scene page and the scene editor, with the emulator's scene 3 ----

class ScenePageReading : public testwindows::DrivenSceneLinkTest {};

constexpr int kScene3Button = 1006, kProgramMode = 1008, kDimming = 1254;
constexpr int kLamp1Switch = 1324, kLamp1Slider = 1348, kLamp2Slider = 1068, kLamp1Level = 1632;
constexpr int kLed1RedSlider = 1351, kGlobalSlider = 1364, kIpList = 1472;

// Pressing the scene button opens the editor modally: the press returns
// first, and the editor opens from the event loop.
TEST_F(ScenePageReading, PressingAButtonReturnsBeforeTheDialogItOpens) {
    Run([&] {
        bool opened = false;
        pt::WhenModal([&](platform::Dialog& ed) {
            opened = true;
            ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kProgramMode);
        QAccessibleInterface* button = pt::Accessible(g_Dialog1, kScene3Button);
        ASSERT_NE(button, nullptr);
        button->actionInterface()->doAction(kPress);
        EXPECT_FALSE(opened) << "the press waited for the editor to close";
        EXPECT_TRUE(Pump([&] { return opened; }));
    });
}

TEST_F(ScenePageReading, ListsSlidersAndWindowsReadAsThePageShowsThem) {
    Run([&] {
        pt::WhenModal([&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return ed.Item(kLamp1Slider).IsEnabled(); }));

            // A drop-down list is named by the entry it shows.
            QAccessibleInterface* sw = pt::Accessible(ed, kLamp1Switch);
            ASSERT_EQ(sw->role(), QAccessible::ComboBox);
            ASSERT_EQ(sw->childCount(), 1);
            QAccessibleInterface* list = sw->child(0);
            ASSERT_EQ(list->role(), QAccessible::List);
            EXPECT_EQ(list->parent(), sw);
            ASSERT_GT(list->childCount(), 2);
            EXPECT_EQ(Entry(sw, 2)->parent(), list);
            EXPECT_EQ(list->indexOfChild(Entry(sw, 2)), 2);
            EXPECT_FALSE(Name(Entry(sw, 2)).isEmpty());
            EXPECT_EQ(Name(sw), Name(Entry(sw, 2))) << "the emulator's lamp 1 switch entry";
            EXPECT_EQ(Value(sw), Name(sw));
            QAccessibleInterface* level = pt::Accessible(ed, kLamp1Level);
            EXPECT_EQ(Name(level), QStringLiteral("24"));

            // Each control of lamp 1's column is labelled by "灯1" above it;
            // the LED sliders by their colour and their group's title.
            QAccessibleInterface* lamp1 = pt::Accessible(ed, kLamp1Slider);
            for (QAccessibleInterface* a : {sw, lamp1, level})
                EXPECT_EQ(Labels(a), (std::vector<std::string>{"灯1", "亮度设置"})) << Name(a).toStdString();
            EXPECT_EQ(Name(lamp1), QStringLiteral("灯1"));
            QAccessibleInterface* red = pt::Accessible(ed, kLed1RedSlider);
            EXPECT_EQ(Name(red), QStringLiteral("红"));
            EXPECT_EQ(Labels(red), (std::vector<std::string>{"红", "LED1"}));
            // The caption and the group box name them back: lamp 1's three,
            // LED1's three switches, sliders and levels.
            const auto labelNamed = [](QAccessibleInterface* a, const QString& name) -> QAccessibleInterface* {
                for (const auto& [other, relation] : a->relations(QAccessible::Label))
                    if (Name(other) == name) return other;
                return nullptr;
            };
            QAccessibleInterface* caption = labelNamed(lamp1, QStringLiteral("灯1"));
            QAccessibleInterface* group = labelNamed(red, QStringLiteral("LED1"));
            EXPECT_NE(caption, nullptr);
            EXPECT_NE(group, nullptr);
            if (caption && group) {
                EXPECT_EQ(caption->role(), QAccessible::StaticText);
                EXPECT_EQ(Labels(caption, QAccessible::Labelled).size(), 3u);
                EXPECT_EQ(group->role(), QAccessible::Grouping);
                const auto framed = Labels(group, QAccessible::Labelled);
                EXPECT_EQ(framed.size(), 9u);
                EXPECT_EQ(std::count(framed.begin(), framed.end(), "红"), 1);
            }

            // Level sliders read the level the page shows (the emulator's
            // 25, 32 and LED1 red 8); the horizontal global brightness reads
            // as it stands.
            struct Case { int id; int shown; };
            for (const Case& c : {Case{kLamp1Slider, 25}, Case{kLamp2Slider, 32}, Case{kLed1RedSlider, 8},
                                  Case{kGlobalSlider, 64}}) {
                SCOPED_TRACE(c.id);
                QAccessibleInterface* s = pt::Accessible(ed, c.id);
                ASSERT_NE(s->valueInterface(), nullptr);
                EXPECT_EQ(s->valueInterface()->currentValue().toInt(), c.shown);
                EXPECT_EQ(Value(s), QString::number(c.shown));
                EXPECT_EQ(s->valueInterface()->minimumValue().toInt(), 0);
                EXPECT_EQ(s->valueInterface()->maximumValue().toInt(), 100);
            }
            // A level set by the reader is the level written.
            const Bytes before = store_.Scene(3);
            emu_.Model().ClearReceived();
            lamp1->valueInterface()->setCurrentValue(40);
            EXPECT_EQ(lamp1->valueInterface()->currentValue().toInt(), 40);
            ASSERT_TRUE(Pump([&] { return !FramesStartingWith({0xFA, 0x40, 0xC2}).empty(); }));
            Bytes expected = before;
            expected[0] = 0xFA, expected[1] = 0x40, expected[2] = 0xC2, expected[3] = 0xA7;
            expected[32] = 40;
            EXPECT_EQ(FramesStartingWith({0xFA, 0x40, 0xC2}), std::vector<Bytes>{scenetest::Sealed(expected)});

            // The editor is a dialog over the main window, which is the frame.
            EXPECT_EQ(WindowOf(lamp1)->role(), QAccessible::Dialog);
            EXPECT_EQ(Name(WindowOf(lamp1)), QStringLiteral("场景3  编程"));
            EXPECT_EQ(WindowOf(pt::Accessible(g_MainDlg, kIpList))->role(), QAccessible::Window);
            ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kProgramMode);
        pt::Click(g_Dialog1, kScene3Button);
    });
}

// The entries of an open list are where the list shows them, one under the
// other, and a point on one finds it.
TEST_F(ScenePageReading, EntriesOfAnOpenListAreWhereTheyAreShown) {
    Run([&] {
        pt::WhenModal([&](platform::Dialog& ed) {
            ASSERT_TRUE(Pump([&] { return ed.Item(kLamp1Switch).IsEnabled(); }));
            QAccessibleInterface* sw = pt::Accessible(ed, kLamp1Switch);
            QAccessibleInterface* list = sw->child(0);
            // It opens and closes as Qt's own drop-down does, and says so.
            QComboBox qts;
            QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(&qts);
            EXPECT_EQ(sw->actionInterface()->actionNames().join(',').toStdString(),
                      qt->actionInterface()->actionNames().join(',').toStdString());
            EXPECT_TRUE(sw->state().expandable);
            EXPECT_FALSE(sw->state().expanded);
            EXPECT_TRUE(Entry(sw, 0)->rect().isEmpty()) << "closed";
            EXPECT_TRUE(list->rect().isEmpty());
            EXPECT_TRUE(list->state().invisible);
            sw->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            ASSERT_TRUE(Pump([&] { return !Entry(sw, 1)->rect().isEmpty(); }));
            const QRect first = Entry(sw, 0)->rect(), second = Entry(sw, 1)->rect();
            EXPECT_GT(first.width(), 10);
            EXPECT_GT(first.height(), 5);
            EXPECT_FALSE(Entry(sw, 0)->state().invisible);
            EXPECT_FALSE(list->state().invisible);
            EXPECT_TRUE(sw->state().expanded);
            EXPECT_TRUE(list->rect().contains(second));
            EXPECT_EQ(second.left(), first.left());
            EXPECT_GE(second.top(), first.bottom());
            // A point finds the list in the box, and the entry in the list.
            EXPECT_EQ(sw->childAt(second.center().x(), second.center().y()), list);
            EXPECT_EQ(list->childAt(second.center().x(), second.center().y()), Entry(sw, 1));
            Entry(sw, 1)->actionInterface()->doAction(kPress);
            EXPECT_TRUE(Pump([&] { return Name(sw) == Name(Entry(sw, 1)); }));
            EXPECT_TRUE(Pump([&] { return Entry(sw, 1)->rect().isEmpty(); })) << "closed again";
            ed.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kProgramMode);
        pt::Click(g_Dialog1, kScene3Button);
    });
}

// The dimming dialog's lamps are told apart by their frames only: a
// control reads its frame's title among its labels, after its caption.
TEST_F(ScenePageReading, DimmingControlsReadTheLampOfTheirFrame) {
    emu_.Model().SetSilent(true);
    Run([&] {
        pt::WhenModal([&](platform::Dialog& d) {
            struct Case { int id; std::vector<std::string> labels; const char* name; };
            const Case cases[] = {
                {1002, {"灯1"}, nullptr},                    // lamp 1's mode list
                {1282, {"灯光上限", "灯1"}, "灯光上限"},     // its upper slider
                {1673, {"灯光下限", "灯1"}, nullptr},        // its lower value list
                {1303, {"灯光下限", "灯12"}, "灯光下限"},    // lamp 12's lower slider
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.id);
                QAccessibleInterface* a = pt::Accessible(d, c.id);
                EXPECT_EQ(Labels(a), c.labels);
                if (c.name) {
                    EXPECT_EQ(Name(a).toStdString(), c.name);
                }
            }
            d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        });
        pt::Click(g_Dialog1, kDimming);
    });
}

// ---- the central-control page, connected through its own buttons ---------

namespace ids = res::central_page;
constexpr int kPortList = 1245, kSerialConnect = 1258;

class CentralPageReading : public testsupport::ConnectedWindowTest {
protected:
    Bytes CommandFrame() const override { return {}; }
    void ResetState() override {
        g_DeviceType = 0;
        g_CurrentCodeGroup = 0;
        std::memset(g_CodeFrame, 0, sizeof g_CodeFrame);
    }
    void RestoreState() override {
        g_PortOpen = 0;
        g_DeviceType = 0;
    }
    void OpenLink() override {
        pt::TypeText(g_MainDlg, kPortList, emu_.SlavePath());
        pt::Click(g_MainDlg, kSerialConnect);
        ASSERT_TRUE(Pump([] { return g_MainDlg.Item(kSerialConnect).GetText() == "断开"; })) << "not connected";
        ASSERT_TRUE(Pump([] { return g_ParameterRecordArrived.load(); })) << "no parameter answer";
    }

    testsupport::CentralStore store_{emu_};
};

TEST_F(CentralPageReading, ListsAndCodeBoxesReadTheirEntryAndTheirCaption) {
    testsupport::CentralStore::Group g;
    g.ir = {0x12, 0x34, 0x56, 0x78};
    g.cheer = 1;
    store_.SetGroup(5, g);
    InWindow(
        [&](platform::Dialog&) {
            QAccessibleInterface* groups = pt::Accessible(g_Dialog4, ids::kCodeGroupList);
            ASSERT_NE(groups, nullptr);
            EXPECT_EQ(Labels(groups), (std::vector<std::string>{"组号：", "编码"}));
            EXPECT_EQ(Name(groups), Name(Entry(groups, 0)));
            // Choosing group 5 the reader's way asks for it; its codes fill the boxes.
            Entry(groups, 5)->actionInterface()->doAction(kPress);
            ASSERT_TRUE(Pump([&] { return Name(groups) == Name(Entry(groups, 5)); })) << "group 5 not chosen";
            EXPECT_FALSE(Name(groups).isEmpty());
            QAccessibleInterface* ir1 = pt::Accessible(g_Dialog4, ids::kIrBox1);
            ASSERT_TRUE(Pump([&] { return Value(ir1) == QStringLiteral("12"); })) << "group 5's codes not shown";

            struct Case { int id; const char* name; const char* caption; };
            for (const Case& c : {Case{ids::kCheerList, "打开", "喝彩："}, Case{ids::kBooList, "关闭", "倒彩："},
                                  Case{ids::kIrBox1, "红外码：", "红外码："}, Case{ids::kIrBox4, "红外码：", "红外码："}}) {
                SCOPED_TRACE(c.id);
                QAccessibleInterface* a = pt::Accessible(g_Dialog4, c.id);
                EXPECT_EQ(Name(a).toStdString(), c.name);
                ASSERT_FALSE(Labels(a).empty());
                EXPECT_EQ(Labels(a).front(), c.caption);
            }
            EXPECT_EQ(Value(pt::Accessible(g_Dialog4, ids::kIrBox4)), QStringLiteral("78"));
            EXPECT_EQ(Value(pt::Accessible(g_Dialog4, ids::kCheerList)), QStringLiteral("打开"));
            EXPECT_EQ(ir1->role(), QAccessible::EditableText);
            ASSERT_NE(ir1->textInterface(), nullptr);
            EXPECT_EQ(ir1->textInterface()->text(0, 2), QStringLiteral("12"));
        },
        Clock::Driven);
}

// ---- the pages before the controller's parameters arrived ----------------

// Until then a page refuses each write with a modal box.
class BeforeParametersReading : public testsupport::ConnectedWindowTest {};

constexpr const char* kNoParameters = "尚未读到设备参数，请连接设备后重试！";

// Choosing an entry the reader's way returns before the choice runs, as a
// press does: the refusal of the speed must not hold the reader. A list
// disabled before the choice comes takes none.
TEST_F(BeforeParametersReading, ChoosingAnEntryReturnsBeforeTheBoxItsHandlerOpens) {
    InWindow(
        [&](platform::Dialog&) {
            testsupport::MessageBoxRecorder boxes;
            QAccessibleInterface* speeds = pt::Accessible(g_StaticSetDialog, res::settings_page::kBaudRateList);
            ASSERT_NE(speeds, nullptr);
            ASSERT_EQ(Name(speeds), QStringLiteral("9600"));
            ASSERT_EQ(Name(Entry(speeds, 0)), QStringLiteral("4800"));

            Entry(speeds, 0)->actionInterface()->doAction(kPress);
            EXPECT_EQ(boxes.Count(), 0u) << "the choice waited for the box";
            ASSERT_TRUE(boxes.WaitForCount(1));
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNoParameters});
            EXPECT_TRUE(pt::WaitUntil([&] { return Name(speeds) == QStringLiteral("9600"); })) << "refused: back";

            Entry(speeds, 0)->actionInterface()->doAction(kPress);
            g_StaticSetDialog.Item(res::settings_page::kBaudRateList).Enable(false);
            // Something queued after the choice, to know it has had its turn.
            bool after = false;
            QTimer::singleShot(0, [&] { after = true; });
            EXPECT_TRUE(pt::WaitUntil([&] { return after; }));
            g_StaticSetDialog.Item(res::settings_page::kBaudRateList).Enable(true);
            EXPECT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(Name(speeds), QStringLiteral("9600"));
        },
        Clock::Driven);
}

// A slider set the reader's way reads its new place at once; the release its
// page hears, and refuses, follows from the event loop.
TEST_F(BeforeParametersReading, SettingASliderReturnsBeforeTheBoxItsReleaseOpens) {
    InWindow(
        [&](platform::Dialog&) {
            testsupport::MessageBoxRecorder boxes;
            QAccessibleInterface* freq = pt::Accessible(g_Dialog4, ids::kIrFreqSlider);
            ASSERT_NE(freq, nullptr);
            ASSERT_NE(freq->valueInterface(), nullptr);
            freq->valueInterface()->setCurrentValue(5);
            EXPECT_EQ(boxes.Count(), 0u) << "the move waited for the box";
            EXPECT_EQ(freq->valueInterface()->currentValue().toInt(), 5);
            ASSERT_TRUE(boxes.WaitForCount(1));
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNoParameters});
        },
        Clock::Driven);
}

// ---- buttons, beside Qt's own ---------------------------------------------

// A reader finds on our buttons the actions it finds on Qt's own of the same
// kind, in the same order; the first one clicks.
TEST(ButtonReading, ButtonsOfferTheActionsOfQtsOwn) {
    constexpr int kPush = 1001, kCheck = 1002, kRadio = 1003;
    const platform::ControlTemplate controls[] = {
        {kPush, platform::Kind::PushButton, "确定", 10, 10, 40, 14},
        {kCheck, platform::Kind::CheckBox, "滑步", 10, 30, 40, 10},
        {kRadio, platform::Kind::RadioButton, "屏蔽", 10, 50, 40, 10, platform::style::kGroup},
    };
    const platform::DialogTemplate tpl{501, "按钮", 100, 80, "Terminal", 9, platform::dlgstyle::kCaption, controls};
    struct Clicks : platform::Dialog {
        explicit Clicks(const platform::DialogTemplate& t) : Dialog(t) {
            for (int id : {kPush, kCheck, kRadio}) OnClicked(id, [this, id] { clicked.push_back(id); });
        }
        std::vector<int> clicked;
    } dlg(tpl);

    QWidget qts;
    QPushButton push(QStringLiteral("确定"), &qts);
    QCheckBox check(QStringLiteral("滑步"), &qts);
    QRadioButton radio(QStringLiteral("屏蔽"), &qts);
    struct Case { int id; QWidget* qt; };
    const Case cases[] = {{kPush, &push}, {kCheck, &check}, {kRadio, &radio}};
    pt::WhenModal([&](platform::Dialog& d) {
        qts.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const QStringList names = pt::Accessible(d, c.id)->actionInterface()->actionNames();
            const QStringList qtNames = QAccessible::queryAccessibleInterface(c.qt)->actionInterface()->actionNames();
            EXPECT_EQ(names.join(',').toStdString(), qtNames.join(',').toStdString());
            ASSERT_FALSE(names.isEmpty());
            const std::size_t before = dlg.clicked.size();
            pt::Accessible(d, c.id)->actionInterface()->doAction(names.front());
            EXPECT_TRUE(pt::WaitUntil([&] { return dlg.clicked.size() > before; })) << "no click";
        }
        d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.clicked, (std::vector<int>{kPush, kCheck, kRadio}));
}

// ---- the usage-instructions viewer ----------------------------------------

constexpr int kNextButton = 1899, kPrevButton = 1900, kPicture = 1901;

// The picture-only paging buttons are named by what they do, and pressing
// them pages as a click does.
TEST(InstructionsViewerReading, PagingButtonsAreNamedByTheirAction) {
    g_AcInterfaceIndex = 0;
    testsupport::MessageBoxRecorder boxes;
    pt::WhenModal([&](platform::Dialog& d) {
        QAccessibleInterface* next = pt::Accessible(d, kNextButton);
        QAccessibleInterface* prev = pt::Accessible(d, kPrevButton);
        EXPECT_EQ(Name(next), QStringLiteral("下一页"));
        EXPECT_EQ(Name(prev), QStringLiteral("上一页"));
        EXPECT_EQ(next->role(), QAccessible::Button);
        next->actionInterface()->doAction(kPress);
        EXPECT_TRUE(pt::WaitUntil([&] { return d.Item(kPicture).GetImage() == 212; }));
        EXPECT_TRUE(boxes.WaitForCount(1));
        d.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_InstructDialog.DoModal();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"已经是最后一张了"});
}

}  // namespace
