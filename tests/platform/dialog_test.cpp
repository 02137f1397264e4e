// Dialogs from templates, driven through the real widgets.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "platform/thread.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/message_box_recorder.h"

namespace {

using namespace platform;
namespace t = platform::testing;

enum : int {
    kOk = 100, kCombo = 101, kSlider = 102, kVSlider = 103,
    kRadioA = 104, kRadioB = 105, kRadioC = 106, kRadioD = 107,
    kLabel = 108, kEdit = 109, kCheck = 110,
};

const ControlTemplate kTplControls[] = {
        {kOk, Kind::PushButton, "确定", 10, 10, 50, 14, style::kDefault},
        {kCombo, Kind::ComboList, "", 10, 30, 60, 80},
        {kSlider, Kind::Slider, "", 10, 50, 100, 15},
        {kVSlider, Kind::Slider, "", 150, 10, 17, 76, style::kVertical},
        {kRadioA, Kind::RadioButton, "甲", 10, 70, 30, 10, style::kGroup},
        {kRadioB, Kind::RadioButton, "乙", 40, 70, 30, 10},
        {kRadioC, Kind::RadioButton, "丙", 70, 70, 30, 10, style::kGroup},
        {kRadioD, Kind::RadioButton, "丁", 100, 70, 30, 10},
        {kLabel, Kind::Static, "标签文字", 10, 90, 60, 8},
        {kEdit, Kind::Edit, "", 10, 105, 40, 12},
        {kCheck, Kind::CheckBox, "选择", 60, 105, 40, 10},
        {kNoId, Kind::Static, "无编号", 110, 105, 40, 8},
};
const DialogTemplate kTpl{
    500, "测试对话框", 200, 150, "Terminal", 9, dlgstyle::kCaption | dlgstyle::kSysMenu, kTplControls};

// Records what the platform tells it.
class TestDialog : public Dialog {
public:
    explicit TestDialog(const DialogTemplate& tpl = kTpl) : Dialog(tpl) {
        OnClicked(kOk, [this] { log.push_back("clicked ok"); });
        OnClicked(kRadioB, [this] { log.push_back("clicked b"); });
        OnClicked(kCheck, [this] { log.push_back("clicked check"); });
        OnSelChange(kCombo, [this] { log.push_back("sel combo " + std::to_string(Item(kCombo).GetCurSel())); });
        OnReleasedCapture(kSlider, [this] { log.push_back("released " + std::to_string(Item(kSlider).GetPos())); });
        OnReleasedCapture(kVSlider, [this] { log.push_back("released v " + std::to_string(Item(kVSlider).GetPos())); });
        OnCustomDraw(kSlider, [this] { drawnPos = Item(kSlider).GetPos(); });
        OnEditChange(kEdit, [this] { log.push_back("edit " + Item(kEdit).GetText()); });
    }
    bool OnInitDialog() override {
        Item(kCombo).AddString("零");
        Item(kCombo).AddString("一");
        Item(kCombo).AddString("二");
        return true;
    }
    void OnOK() override { log.push_back("ok"); Dialog::OnOK(); }
    void OnCancel() override { log.push_back("cancel"); Dialog::OnCancel(); }
    void OnClose() override { log.push_back("close"); Dialog::OnClose(); }
    bool PreTranslateMessage(const Msg& m) override {
        return swallowEnter && m.type == Msg::KeyDown && m.key == VK_RETURN;
    }
    std::optional<Color> OnCtlColor(int id) override {
        if (id == kLabel) ++ctlColorAsked;
        return std::nullopt;
    }
    void OnTimer(int id) override { log.push_back("timer " + std::to_string(id)); }
    void OnLButtonDown(unsigned flags, Point pt) override {
        log.push_back("down " + std::to_string(flags) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }

    std::vector<std::string> log;
    int drawnPos = -1;
    bool swallowEnter = false;
    int ctlColorAsked = 0;
};

// Runs dlg modally with fn acting inside; fn's dialog is ended afterwards
// (result 42) unless fn ended it.
int RunModal(Dialog& dlg, const std::function<void(Dialog&)>& fn, bool end = true) {
    t::WhenModal([fn, end](Dialog& d) {
        fn(d);
        if (end && !t::EndRequested(d)) d.EndDialog(42);
    });
    return dlg.DoModal();
}

Rect ClientRectOf(Dialog& d, int id) { return d.ScreenToClient(d.Item(id).GetWindowRect()); }

TEST(DialogGeometry, DialogUnitsBecomePixelsWithTheTemplateFont) {
    TestDialog dlg;
    RunModal(dlg, [](Dialog& d) {
        // A 9-point font has a 12-pixel cell; the CJK face fits its glyphs
        // into it at 10 pixels, where Latin letters are 6 pixels wide on
        // average. A unit is a quarter of the letter across and an eighth of
        // the cell down: 1.5 pixels both ways, halves rounded up.
        EXPECT_EQ(d.GetClientRect(), (Rect{0, 0, 300, 225}));
        EXPECT_EQ(ClientRectOf(d, kOk), (Rect{15, 15, 90, 36}));
        EXPECT_EQ(ClientRectOf(d, kVSlider), (Rect{225, 15, 251, 129}));
        // A combo box shows one line; its template height is the dropped list's.
        EXPECT_EQ(ClientRectOf(d, kCombo), (Rect{15, 45, 105, 65}));
        EXPECT_EQ(d.MapDialogRect(Rect{1, 2, 4, 8}), (Rect{2, 3, 6, 12}));
        EXPECT_EQ(d.ChildOrder(), (std::vector<int>{kOk, kCombo, kSlider, kVSlider, kRadioA, kRadioB, kRadioC,
                                                     kRadioD, kLabel, kEdit, kCheck, kNoId}));
    });
}

TEST(DialogNotifications, UserActionsRunHandlersProgramValuesDoNot) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        Control combo = d.Item(kCombo);
        EXPECT_EQ(combo.GetCurSel(), -1) << "adding items selects none";
        combo.SetCurSel(1);
        d.Item(kCheck).SetCheck(1);
        d.Item(kRadioB).SetCheck(1);
        d.Item(kSlider).SetPos(30);
        d.Item(kEdit).SetText("程序");
        EXPECT_TRUE(dlg.log.empty());

        t::Click(d, kOk);
        t::ChooseItem(d, kCombo, 2);
        t::Click(d, kCheck);
        t::TypeText(d, kEdit, "12");
        EXPECT_EQ(d.Item(kCheck).GetCheck(), 0) << "the click cleared the box the program checked";
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"clicked ok", "sel combo 2", "clicked check", "edit 1", "edit 12"}));
}

TEST(DialogNotifications, SliderReleaseOnDragAndOnTheReleaseOfAKeyThatMovedIt) {
    static constexpr int kRight = 0x27, kLeft = 0x25, kHome = 0x24, kPageDown = 0x22, kPageUp = 0x21;
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        t::DragSlider(d, kSlider, 60);
        EXPECT_EQ(d.Item(kSlider).GetPos(), 60);
        EXPECT_EQ(dlg.drawnPos, 60);
        t::PressKey(d, kSlider, kRight);
        EXPECT_EQ(d.Item(kSlider).GetPos(), 61);
        EXPECT_EQ(dlg.drawnPos, 61) << "custom-draw follows a keyboard move";
        // A held key moves on every repeat and tells once, when let go.
        t::HoldKey(d, kSlider, kLeft, 4);
        EXPECT_EQ(d.Item(kSlider).GetPos(), 56);
        t::PressKey(d, kSlider, kPageUp);
        // A key that moves nothing tells nothing.
        d.Item(kSlider).SetPos(0);
        t::PressKey(d, kSlider, kHome);
        t::PressKey(d, kSlider, kLeft);
        t::PressKey(d, kSlider, kPageDown);
        d.Item(kSlider).SetPos(33);
        EXPECT_EQ(dlg.drawnPos, 33) << "custom-draw follows the program's SetPos";
        d.Item(kSlider).SetRange(0, 20);
        EXPECT_EQ(dlg.drawnPos, 20);
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"released 60", "released 61", "released 56", "released 76"}));
}

TEST(DialogNotifications, VerticalSliderHasItsMinimumAtTheTop) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.Item(kVSlider).SetPos(50);
        const Rect r = ClientRectOf(d, kVSlider);
        // A click on the track above the thumb pages towards the top: the minimum.
        t::MouseAt(d, Point{(r.left + r.right) / 2, r.top + 4}, 0, true);
        EXPECT_LT(d.Item(kVSlider).GetPos(), 50);
        t::DragSlider(d, kVSlider, 90);
        EXPECT_EQ(d.Item(kVSlider).GetPos(), 90);
    });
    ASSERT_EQ(dlg.log.size(), 2u);
    EXPECT_EQ(dlg.log[1], "released v 90");
}

TEST(DialogControls, RadioGroupsAreExclusiveOnlyWithinTheirGroup) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.Item(kRadioA).SetCheck(1);
        d.Item(kRadioC).SetCheck(1);
        t::Click(d, kRadioB);
        EXPECT_EQ(d.Item(kRadioA).GetCheck(), 0);
        EXPECT_EQ(d.Item(kRadioB).GetCheck(), 1);
        EXPECT_EQ(d.Item(kRadioC).GetCheck(), 1);
        t::Click(d, kRadioB);  // clicking the checked one keeps it checked
        EXPECT_EQ(d.Item(kRadioB).GetCheck(), 1);
        d.Item(kRadioB).SetCheck(0);  // the program may clear every radio of a group
        EXPECT_EQ(d.Item(kRadioB).GetCheck(), 0);
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"clicked b", "clicked b"}));
}

// Tab visits a radio group once, at its checked radio, else at its first
// one that can take the focus; the arrows go round inside the group,
// choosing as they go, and pass over a radio that cannot take the focus.
TEST(DialogKeys, ARadioGroupIsOneTabStopWithTheArrowsInside) {
    static constexpr int kTab = 0x09, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        const auto press = [&](int vk, unsigned flags = 0) {
            t::QueueKey(d, vk, flags);
            ProcessEvents();
            return t::FocusedControl(d);
        };
        const auto cycle = [&](unsigned flags) {
            std::vector<int> stops;
            for (int i = 0; i < 8; ++i) stops.push_back(press(kTab, flags));
            return stops;
        };
        t::PressKey(d, kOk, kTab);
        ASSERT_EQ(t::FocusedControl(d), kCombo);
        EXPECT_EQ(cycle(0), (std::vector<int>{kSlider, kVSlider, kRadioA, kRadioC, kEdit, kCheck, kOk, kCombo}));
        EXPECT_EQ(cycle(MK_SHIFT), (std::vector<int>{kOk, kCheck, kEdit, kRadioC, kRadioA, kVSlider, kSlider, kCombo}));

        // In the group: round it both ways, each move a choice.
        for (int i = 0; i < 3; ++i) press(kTab);
        ASSERT_EQ(t::FocusedControl(d), kRadioA);
        const std::vector<std::pair<int, int>> moves = {
            {kDown, kRadioB}, {kRight, kRadioA}, {kUp, kRadioB}, {kLeft, kRadioA}};
        for (const auto& [key, to] : moves) {
            EXPECT_EQ(press(key), to) << key;
            EXPECT_EQ(d.Item(to).GetCheck(), 1) << key;
            EXPECT_EQ(d.Item(to == kRadioA ? kRadioB : kRadioA).GetCheck(), 0) << key;
        }
        EXPECT_EQ(d.Item(kRadioC).GetCheck() + d.Item(kRadioD).GetCheck(), 0) << "the other group changed";
        EXPECT_EQ(press(kDown), kRadioB);

        // The checked radio is the stop, from either side.
        EXPECT_EQ(press(kTab), kRadioC);
        EXPECT_EQ(press(kTab, MK_SHIFT), kRadioB);
        // A radio that cannot take the focus is passed over, and a group
        // whose checked radio cannot leaves its stop to the first that can.
        d.Item(kRadioA).Enable(false);
        EXPECT_EQ(press(kUp), kRadioB);
        d.Item(kRadioD).SetCheck(1);
        d.Item(kRadioD).Show(false);
        EXPECT_EQ(press(kTab), kRadioC);
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"clicked b", "clicked b", "clicked b"}));
}

// A global page object of one file may be built before the template of
// another file it refers to: the controls must still be found.
TEST(DialogControls, ControlsOfATemplateFilledAfterTheDialogAreFound) {
    DialogTemplate late{503, "", 100, 60, "宋体", 9, 0, {}};
    Dialog dlg(late);
    static const ControlTemplate kLate[] = {{7, Kind::Static, "后来", 5, 5, 40, 10}};
    late.controls = kLate;
    EXPECT_TRUE(dlg.HasItem(7));
    RunModal(dlg, [](Dialog& d) { EXPECT_EQ(d.Item(7).GetText(), "后来"); });
}

TEST(DialogControls, MissingIdIsAProgrammingError) {
    std::vector<std::string> errors;
    SetProgrammingErrorHandler([&](std::string_view what) { errors.emplace_back(what); });
    TestDialog dlg;
    Control c = dlg.Item(999);
    EXPECT_FALSE(c.IsValid());
    c.SetText("x");  // harmless
    // A picture whose image exists in neither form.
    static const ControlTemplate kPicture[] = {{1, Kind::Picture, "", 0, 0, 50, 50, 0, 9876}};
    const DialogTemplate pictureTpl{502, "", 100, 60, "宋体", 9, 0, kPicture};
    Dialog pictureDlg(pictureTpl);
    RunModal(pictureDlg, [](Dialog& d) { EXPECT_FALSE(d.Item(1).IsAnimating()); });
    SetProgrammingErrorHandler([](std::string_view what) { ADD_FAILURE() << "programming error: " << what; });
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("999"), std::string::npos);
    EXPECT_NE(errors[1].find("9876"), std::string::npos);
}

// Resizable dialogs hear of every new client size and relayout their children.
class ResizingDialog : public Dialog {
public:
    explicit ResizingDialog(const DialogTemplate& tpl) : Dialog(tpl) {}
    void OnSize(int cx, int cy) override { sizes.push_back(std::to_string(cx) + "x" + std::to_string(cy)); }
    std::vector<std::string> sizes;
};

TEST(DialogGeometry, ResizableDialogGetsOnSizeAndChildrenMoveByPosition) {
    static const ControlTemplate kControls[] = {{kNoId, Kind::Static, "甲", 4, 4, 20, 8},
                                                {7, Kind::PushButton, "乙", 30, 4, 40, 14}};
    const DialogTemplate tpl{503, "", 100, 60, "Terminal", 9, dlgstyle::kCaption | dlgstyle::kResizable, kControls};
    ResizingDialog dlg(tpl);
    RunModal(dlg, [](Dialog& d) {
        const Rect w = d.GetWindowRect();
        const Rect label = d.ScreenToClient(d.ChildWindowRect(0));
        d.MoveWindow(Rect{w.left, w.top, w.left + w.Width() + 50, w.top + w.Height() + 30});
        EXPECT_EQ(d.GetClientRect(), (Rect{0, 0, 200, 120}));
        EXPECT_EQ(d.ScreenToClient(d.ChildWindowRect(0)), label);
        d.MoveChild(1, Rect{60, 10, 140, 40});
        EXPECT_EQ(ClientRectOf(d, 7), (Rect{60, 10, 140, 40}));
    });
    ASSERT_FALSE(dlg.sizes.empty());
    EXPECT_EQ(dlg.sizes.back(), "200x120");
}

// The tests' screen is 1920 x 1200; at its template's units this window
// would need 2100 x 1350 pixels of client area.
TEST(DialogGeometry, AWindowTooLargeForTheScreenShrinksItsUnitsEvenly) {
    static const ControlTemplate kControls[] = {{kLabel, Kind::Static, "右下角的标签", 1300, 892, 100, 8}};
    const DialogTemplate tpl{504, "", 1400, 900, "宋体", 9, dlgstyle::kCaption, kControls};
    ResizingDialog dlg(tpl);
    RunModal(dlg, [](Dialog& d) {
        const Rect client = d.GetClientRect();
        EXPECT_LE(client.Width(), 1920);
        EXPECT_LE(client.Height(), 1200 - 30);  // room for the title bar
        EXPECT_GT(client.Height(), 1200 - 40);  // shrunk no more than it has to
        // Both ways alike: the template's proportions stay.
        EXPECT_NEAR(client.Width() * 1350.0 / (client.Height() * 2100.0), 1.0, 0.01);
        const Rect label = ClientRectOf(d, kLabel);
        EXPECT_EQ(label.right, client.right);
        EXPECT_EQ(label.bottom, client.bottom);
        EXPECT_EQ(d.MapDialogRect(Rect{0, 0, 1400, 900}), client);
    });
}

// From a helper, before it ends a GUI-thread pause: until the pause has
// taken the input queued in it. The helper moves the clock on regardless.
void AwaitInputTaken() {
    if (!testsupport::WaitFor([] { return t::QueuedInputTaken(); }, 10000))
        ADD_FAILURE() << "the pause did not take the queued input within 10 s";
}

// A person's click queued while the GUI thread pauses in a handler is
// dropped, not run once the pause is over; a dialog opened during the pause
// (as a message box may be) takes its clicks as usual.
TEST(DialogInput, APauseDropsInputToTheWindowsOpenButNotToOneItOpens) {
    TestDialog outer, inner;
    RunModal(outer, [&](Dialog&) {
        virtual_clock::Install(false);
        std::thread helper([&] {
            if (testsupport::AwaitSleepers(1)) {
                RunOnGuiThread([&] {
                    RunModal(inner, [&](Dialog& d) {
                        t::QueueClick(d, kCheck);
                        ProcessEvents();
                    });
                    t::QueueClick(outer, kCheck);
                });
                AwaitInputTaken();
            }
            virtual_clock::Advance(100);
        });
        Sleep(100);
        helper.join();
        virtual_clock::Uninstall();
        ProcessEvents();
        EXPECT_EQ(outer.log, std::vector<std::string>{});
        EXPECT_EQ(inner.log, std::vector<std::string>{"clicked check"});
    });
}

// What ends an action is no action of its own: a button pressed before a
// pause and let go in it clicks, while a whole click queued in the pause
// still does nothing.
TEST(DialogInput, AReleaseInAPauseEndsThePressBeforeIt) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        t::QueueMouseDown(d, kOk);
        ProcessEvents();
        virtual_clock::Install(false);
        std::thread helper([&] {
            if (testsupport::AwaitSleepers(1)) {
                RunOnGuiThread([&] {
                    t::QueueMouseUp(d, kOk);
                    t::QueueClick(d, kCheck);
                });
                AwaitInputTaken();
            }
            virtual_clock::Advance(50);
        });
        Sleep(50);
        helper.join();
        EXPECT_EQ(dlg.log, std::vector<std::string>{"clicked ok"}) << "not clicked within the pause";
        virtual_clock::Uninstall();
        ProcessEvents();
        EXPECT_EQ(dlg.log, std::vector<std::string>{"clicked ok"});
    });
}

// Work queued as a pause's time runs out runs after the pause, with the
// windows listening again: the click it brings is taken.
TEST(DialogInput, WorkQueuedAsAPauseEndsRunsAfterItAndTakesInput) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        virtual_clock::Install(false);
        bool afterPause = false, ranAfterPause = false;
        std::thread helper([&] {
            if (!testsupport::AwaitSleepers(1)) return;
            RunOnGuiThread([&] {
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        ranAfterPause = afterPause;
                        t::QueueClick(d, kCheck);
                        ProcessEvents();
                    },
                    Qt::QueuedConnection);
                virtual_clock::Advance(50);
            });
        });
        Sleep(50);
        afterPause = true;
        helper.join();
        ProcessEvents();
        EXPECT_TRUE(ranAfterPause);
        EXPECT_EQ(dlg.log, std::vector<std::string>{"clicked check"});
        virtual_clock::Uninstall();
    });
}

TEST(DialogLifetime, ClosedModalDialogHasNoControlsAndReopensFresh) {
    TestDialog dlg;
    EXPECT_FALSE(dlg.Item(kLabel).IsValid()) << "not open yet";
    RunModal(dlg, [](Dialog& d) {
        d.Item(kLabel).SetText("改过");
        d.Item(kCheck).SetCheck(1);
        d.SetWindowText("标题");
    });
    Control label = dlg.Item(kLabel);
    EXPECT_FALSE(label.IsValid());
    EXPECT_EQ(label.GetText(), "");
    EXPECT_EQ(label.GetCheck(), 0);
    EXPECT_EQ(dlg.Item(kCombo).GetCurSel(), -1);
    label.SetText("无人");  // does nothing
    RunModal(dlg, [](Dialog& d) {
        EXPECT_EQ(d.Item(kLabel).GetText(), "标签文字");
        EXPECT_EQ(d.Item(kCheck).GetCheck(), 0);
        EXPECT_EQ(d.Item(kCombo).GetCount(), 3);
        EXPECT_EQ(d.GetWindowText(), "测试对话框");
    });
}

TEST(DialogKeys, EscCancelsWithoutOnCloseAndTheCloseBoxRunsOnClose) {
    TestDialog esc;
    EXPECT_EQ(RunModal(esc, [](Dialog& d) { t::PressKey(d, kEdit, VK_ESCAPE); }, false), Dialog::IDCANCEL_RESULT);
    EXPECT_EQ(esc.log, (std::vector<std::string>{"cancel"}));

    TestDialog box;
    EXPECT_EQ(RunModal(box, [](Dialog& d) { t::CloseBox(d); }, false), Dialog::IDCANCEL_RESULT);
    EXPECT_EQ(box.log, (std::vector<std::string>{"close", "cancel"}));
}

TEST(DialogKeys, EnterPressesTheFocusedButtonOrRunsOnOKUnlessSwallowed) {
    TestDialog onEdit;
    EXPECT_EQ(RunModal(onEdit, [](Dialog& d) { t::PressKey(d, kEdit, VK_RETURN); }, false), Dialog::IDOK_RESULT);
    EXPECT_EQ(onEdit.log, (std::vector<std::string>{"ok"}));

    TestDialog onButton;
    RunModal(onButton, [](Dialog& d) { t::PressKey(d, kOk, VK_RETURN); });
    EXPECT_EQ(onButton.log, (std::vector<std::string>{"clicked ok"}));

    TestDialog swallowing;
    swallowing.swallowEnter = true;
    EXPECT_EQ(RunModal(swallowing, [](Dialog& d) {
                  t::PressKey(d, kEdit, VK_RETURN);
                  t::PressKey(d, kOk, VK_RETURN);
                  EXPECT_TRUE(d.IsOpen());
              }),
              42);
    EXPECT_TRUE(swallowing.log.empty());
}

// Buttons 1 and 2 are OK and Cancel: without a handler of their own they
// run OnOK and OnCancel; a handler bound to them runs instead.
const ControlTemplate kOkCancelControls[] = {{IDOK, Kind::PushButton, "确定", 10, 10, 50, 14},
                                             {IDCANCEL, Kind::PushButton, "取消", 70, 10, 50, 14},
                                             {kEdit, Kind::Edit, "", 10, 30, 40, 12}};
const DialogTemplate kOkCancelTpl{504, "", 150, 60, "宋体", 9, dlgstyle::kCaption, kOkCancelControls};

struct OkCancelDialog : Dialog {
    OkCancelDialog() : Dialog(kOkCancelTpl) {}
    void OnOK() override { log.push_back("ok"); Dialog::OnOK(); }
    void OnCancel() override { log.push_back("cancel"); Dialog::OnCancel(); }
    std::vector<std::string> log;
};

TEST(DialogKeys, ButtonsOneAndTwoAreOkAndCancelUnlessBound) {
    for (const auto& [id, bound, expected] :
         {std::tuple{IDOK, false, "ok"}, {IDCANCEL, false, "cancel"}, {IDOK, true, "bound"}}) {
        SCOPED_TRACE(expected);
        OkCancelDialog dlg;
        if (bound) dlg.OnClicked(IDOK, [&dlg] { dlg.log.push_back("bound"); });
        const int result = RunModal(dlg, [id = id](Dialog& d) { t::Click(d, id); });
        EXPECT_EQ(dlg.log, (std::vector<std::string>{expected}));
        EXPECT_EQ(result, bound ? 42 : id);
    }
}

// The default button is the one the template marks, else OK.
TEST(DialogKeys, ReturnNeverPressesADisabledDefaultButton) {
    TestDialog marked;
    OkCancelDialog ok;
    for (auto [dlg, id] : {std::pair<Dialog*, int>{&marked, kOk}, {&ok, IDOK}}) {
        SCOPED_TRACE(id);
        RunModal(*dlg, [id = id](Dialog& d) {
            d.Item(id).Enable(false);
            t::PressKey(d, kEdit, VK_RETURN);
            EXPECT_FALSE(t::EndRequested(d));
        });
    }
    EXPECT_TRUE(marked.log.empty());
    EXPECT_TRUE(ok.log.empty());
}

TEST(DialogKeys, EscInAnOpenListClosesOnlyTheList) {
    TestDialog dlg;
    RunModal(dlg, [](Dialog& d) {
        d.Item(kCombo).SetCurSel(1);
        t::Click(d, kCombo);  // drops the list
        ASSERT_TRUE(t::PressKeyInOpenList(0x28));  // down
        ASSERT_TRUE(t::PressKeyInOpenList(VK_ESCAPE));
        EXPECT_FALSE(t::PressKeyInOpenList(VK_ESCAPE)) << "the list closed";
        EXPECT_FALSE(t::EndRequested(d));
        EXPECT_EQ(d.Item(kCombo).GetCurSel(), 1);
    });
    EXPECT_TRUE(dlg.log.empty());
}

TEST(DialogMouse, ButtonDownOverAPlainLabelReachesTheDialogWithShift) {
    TestDialog dlg;
    RunModal(dlg, [](Dialog& d) {
        const Rect r = ClientRectOf(d, kLabel);
        t::MouseAt(d, Point{r.left + 5, r.top + 3}, MK_SHIFT, true);
        EXPECT_EQ(r.left + 5, 20);
    });
    ASSERT_EQ(dlg.log.size(), 1u);
    EXPECT_EQ(dlg.log[0].rfind("down " + std::to_string(MK_LBUTTON | MK_SHIFT) + " 20,", 0), 0u) << dlg.log[0];
}

TEST(DialogControls, AccessibleNameIsTheVisibleTextAndStaticsAskForColour) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        EXPECT_EQ(t::AccessibleName(d, kOk), "确定");
        EXPECT_EQ(t::AccessibleName(d, kLabel), "标签文字");
        EXPECT_EQ(dlg.ctlColorAsked, 1);
        d.Item(kOk).SetText("重启设备(&R)");
        d.Item(kLabel).SetText("新的");
        EXPECT_EQ(t::AccessibleName(d, kOk), "重启设备(R)");
        EXPECT_EQ(t::AccessibleName(d, kLabel), "新的");
        EXPECT_EQ(d.Item(kOk).GetText(), "重启设备(&R)");
        EXPECT_EQ(dlg.ctlColorAsked, 2);
    });
}

// ---- pages in a tab control ----

enum : int { kTab = 200, kPageEdit = 300 };

const ControlTemplate kMainControls[] = {{kTab, Kind::Tab, "", 5, 5, 290, 190}};
const DialogTemplate kMainTpl{600, "主窗口", 300, 200, "宋体", 9, dlgstyle::kCaption | dlgstyle::kSysMenu, kMainControls};
const ControlTemplate kPageControls[] = {{kPageEdit, Kind::Edit, "", 10, 10, 60, 12}};
const DialogTemplate kPageTpl{601, "", 200, 100, "宋体", 9, dlgstyle::kChild, kPageControls};

class LoggingDialog : public Dialog {
public:
    LoggingDialog(const DialogTemplate& tpl, std::string name, std::vector<std::string>& log)
        : Dialog(tpl), name_(std::move(name)), log_(log) {}
    bool PreTranslateMessage(const Msg& m) override {
        if (m.type == Msg::KeyDown) log_.push_back(name_ + " " + std::to_string(m.targetId) + " " + std::to_string(m.key));
        return false;
    }
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(DialogPages, APageInATabControlSeesMessagesFirst) {
    std::vector<std::string> log;
    LoggingDialog main(kMainTpl, "main", log);
    LoggingDialog page(kPageTpl, "page", log);
    int tabChanges = 0;
    main.OnSelChange(kTab, [&] { ++tabChanges; });
    const int result = RunModal(main, [&](Dialog& d) {
        Control tab = d.Item(kTab);
        tab.InsertItem(0, "场景编程");
        tab.InsertItem(1, "关  于");
        ASSERT_TRUE(page.Create(d, kTab));
        page.MoveWindow(Rect{10, 30, 300, 200});
        page.ShowWindow(true);
        EXPECT_EQ(page.ScreenToClient(page.GetWindowRect()).left, 0);
        EXPECT_EQ(d.ScreenToClient(page.GetWindowRect()).left, 8 + 10);
        tab.SetCurSel(1);
        EXPECT_EQ(tabChanges, 0);
        t::ChooseTab(d, kTab, 0);
        EXPECT_EQ(tabChanges, 1);
        EXPECT_EQ(tab.GetCurSel(), 0);
        t::PressKey(page, kPageEdit, 'A');
        t::PressKey(page, kPageEdit, VK_ESCAPE);  // Esc in a page ends the window holding it
    }, false);
    EXPECT_EQ(log, (std::vector<std::string>{"page 300 65", "main 300 65", "page 300 27", "main 300 27"}));
    EXPECT_EQ(result, Dialog::IDCANCEL_RESULT);
    EXPECT_FALSE(page.IsOpen()) << "the page went with its parent";
    EXPECT_FALSE(page.Item(kPageEdit).IsValid());
}

// ---- threads, timers, shell services ----

TEST(DialogThreads, WorkerWritesAStaticAndShowsABoxWhileTheGuiRunsThenStops) {
    testsupport::MessageBoxRecorder boxes;
    TestDialog dlg;
    std::atomic<int> passes{0};
    RunModal(dlg, [&](Dialog& d) {
        WorkerThread worker;
        worker.Create([&] {
            while (WorkerCheckpoint()) {
                const int n = ++passes;
                d.Item(kLabel).SetText("第" + std::to_string(n) + "次");
                if (n == 3) MessageBox("完成", "提示", MB_OK);
            }
        });
        worker.Resume();
        EXPECT_TRUE(t::WaitUntil([&] { return passes >= 20; }));
        worker.Stop();  // on the GUI thread while the worker hands calls over
        EXPECT_EQ(d.Item(kLabel).GetText(), "第" + std::to_string(passes.load()) + "次");
    });
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "完成");
    EXPECT_EQ(boxes.Records()[0].title, "提示");
    EXPECT_TRUE(boxes.ShownOnGuiThread(0)) << "the worker's box is carried over to the GUI thread";
}

// A worker keeps calling on a dialog that opens and closes under it: the
// calls reach the controls while it is open and nothing once it is closed.
TEST(DialogThreads, WorkerCallsOnADialogThatOpensAndClosesStaySound) {
    TestDialog dlg;
    std::atomic<int> passes{0};
    std::atomic<int> seenOpen{0};
    WorkerThread worker;
    worker.Create([&] {
        while (WorkerCheckpoint()) {
            dlg.Item(kLabel).SetText("工作");
            if (dlg.Item(kLabel).GetText() == "工作") ++seenOpen;
            ++passes;
        }
    });
    worker.Resume();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        RunModal(dlg, [&](Dialog&) {
            const int start = seenOpen;
            EXPECT_TRUE(t::WaitUntil([&] { return seenOpen >= start + 3; }));
        });
        EXPECT_FALSE(dlg.Item(kLabel).IsValid());
        EXPECT_EQ(dlg.Item(kLabel).GetText(), "");
    }
    worker.Stop();
    EXPECT_GE(passes.load(), seenOpen.load());
}

TEST(DialogTimers, WindowTimersRunOnTheVirtualClockUntilKilledOrClosed) {
    virtual_clock::Install(false);
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.SetTimer(1, 200);
        d.SetTimer(2, 500);
        virtual_clock::Advance(450);
        ProcessEvents();
        d.KillTimer(1);
        virtual_clock::Advance(600);
        ProcessEvents();
    });
    virtual_clock::Advance(1000);  // closed: its timers went with the window
    ProcessEvents();
    virtual_clock::Uninstall();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"timer 1", "timer 1", "timer 2", "timer 2"}));
}

TEST(ShellServices, BoxTitleDefaultsToTheApplicationAndFileNamesGetTheDefaultExtension) {
    testsupport::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(MessageBox("是否确定退出？", "", MB_YESNO), IDYES);
    SetApplicationTitle("VantorV1.8.0");
    MessageBox("再来");
    SetApplicationTitle("Vantor");
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Records()[0].title, "Vantor");
    EXPECT_EQ(boxes.Records()[0].type, MB_YESNO);
    EXPECT_EQ(boxes.Records()[1].title, "VantorV1.8.0");

    std::string answer;
    SetFileDialogHandler([&](const FileDialogRequest&) { return std::optional<std::string>(answer); });
    const FileDialogRequest save{false, "qlt", "配置", "配置文件(*.qlt)|*.qlt||"};
    answer = "/tmp/房间1";
    EXPECT_EQ(FileDialog(save), "/tmp/房间1.qlt");
    answer = "/tmp/room.bin";
    EXPECT_EQ(FileDialog(save), "/tmp/room.bin");
    SetFileDialogHandler([](const FileDialogRequest&) { return std::optional<std::string>(); });
    EXPECT_EQ(FileDialog(save), std::nullopt);
    SetFileDialogHandler(nullptr);
}

}  // namespace

// ---- assistive technology ----
#include <QAccessible>
#include <QAccessibleValueInterface>

namespace {

using namespace platform;
namespace t = platform::testing;

QAccessibleInterface* ChildWithRole(QAccessibleInterface* parent, QAccessible::Role role, int n) {
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        if (c && c->role() == role && n-- == 0) return c;
        if (QAccessibleInterface* deeper = ChildWithRole(c, role, n)) return deeper;
    }
    return nullptr;
}

TEST(DialogAccessibility, ControlsPresentTheirTrueRoles) {
    TestDialog dlg;
    RunModal(dlg, [](Dialog& d) {
        const std::pair<int, QAccessible::Role> cases[] = {
            {kOk, QAccessible::Button},       {kCheck, QAccessible::CheckBox}, {kRadioA, QAccessible::RadioButton},
            {kRadioD, QAccessible::RadioButton}, {kCombo, QAccessible::ComboBox}, {kSlider, QAccessible::Slider},
        };
        for (const auto& [id, role] : cases) {
            SCOPED_TRACE(id);
            QAccessibleInterface* a = t::Accessible(d, id);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), role);
        }
        d.Item(kRadioA).SetCheck(1);
        const QAccessible::State s = t::Accessible(d, kRadioA)->state();
        EXPECT_TRUE(s.checkable);
        EXPECT_TRUE(s.checked);
        EXPECT_EQ(t::Accessible(d, kRadioA)->text(QAccessible::Name), QStringLiteral("甲"));
    });
}

// Press and toggle do what a click does: the handler runs, a check box
// flips, a radio button clears the others of its group and stays checked.
// The click follows from the event loop.
TEST(DialogAccessibility, ButtonActionsRunTheClickHandlerWithItsEffects) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const auto act = [&](int id, const QString& action) {
            const std::size_t before = dlg.log.size();
            t::Accessible(d, id)->actionInterface()->doAction(action);
            EXPECT_TRUE(t::WaitUntil([&] { return dlg.log.size() > before; })) << "no click";
        };
        act(kOk, press);
        act(kCheck, toggle);
        EXPECT_EQ(d.Item(kCheck).GetCheck(), 1);
        act(kCheck, press);
        EXPECT_EQ(d.Item(kCheck).GetCheck(), 0);

        d.Item(kRadioA).SetCheck(1);
        d.Item(kRadioC).SetCheck(1);
        for (const QString& action : {toggle, press, toggle}) {
            SCOPED_TRACE(action.toStdString());
            act(kRadioB, action);
            EXPECT_EQ(d.Item(kRadioA).GetCheck(), 0);
            EXPECT_EQ(d.Item(kRadioB).GetCheck(), 1);
            EXPECT_EQ(d.Item(kRadioC).GetCheck(), 1) << "another group";
        }

        d.Item(kOk).Enable(false);
        EXPECT_FALSE(t::Accessible(d, kOk)->actionInterface()->actionNames().contains(press));
        t::Accessible(d, kOk)->actionInterface()->doAction(press);
        // Pressed, then disabled before the click comes: no click.
        d.Item(kOk).Enable(true);
        t::Accessible(d, kOk)->actionInterface()->doAction(press);
        d.Item(kOk).Enable(false);
        t::Accessible(d, kCheck)->actionInterface()->doAction(press);  // a click after it, to wait for
        EXPECT_TRUE(t::WaitUntil([&] { return dlg.log.back() == "clicked check"; }));
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"clicked ok", "clicked check", "clicked check", "clicked b",
                                                 "clicked b", "clicked b", "clicked check"}));
}

TEST(DialogAccessibility, ChoosingAComboEntryAndSettingASliderNotifyAsAPersonDoes) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.Item(kCombo).SetCurSel(0);
        QAccessibleInterface* combo = t::Accessible(d, kCombo);
        ASSERT_EQ(combo->childCount(), 1);
        ASSERT_EQ(combo->child(0)->childCount(), 3);
        QAccessibleInterface* item = combo->child(0)->child(2);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("二"));
        EXPECT_FALSE(item->state().selected);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(t::WaitUntil([&] { return d.Item(kCombo).GetCurSel() == 2; }));
        EXPECT_TRUE(item->state().selected);
        EXPECT_EQ(combo->text(QAccessible::Value), QStringLiteral("二"));

        QAccessibleValueInterface* slider = t::Accessible(d, kSlider)->valueInterface();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->maximumValue().toInt(), 100);
        slider->setCurrentValue(40);
        EXPECT_EQ(d.Item(kSlider).GetPos(), 40);
        EXPECT_EQ(dlg.drawnPos, 40);
        EXPECT_TRUE(t::WaitUntil([&] { return dlg.log.size() == 2; })) << "no release";
        d.Item(kSlider).Enable(false);
        slider->setCurrentValue(70);
        EXPECT_EQ(d.Item(kSlider).GetPos(), 40) << "a disabled slider does not move";
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"sel combo 2", "released 40"}));
}

// An edit box is named by the static above it and holds its text as its
// value; an edit made through it is typing: the dialog hears it, and a box
// that would not take it as typed (disabled, read-only, refused by its
// digits-only filter) keeps its text.
TEST(DialogAccessibility, AnEditBoxReadsItsCaptionAndTakesEditsAsTyping) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        QAccessibleInterface* edit = t::Accessible(d, kEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->role(), QAccessible::EditableText);
        EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("标签文字"));
        ASSERT_EQ(edit->relations(QAccessible::Label).size(), 1);
        EXPECT_EQ(edit->relations(QAccessible::Label).front().first->text(QAccessible::Name), QStringLiteral("标签文字"));
        QAccessibleEditableTextInterface* typing = edit->editableTextInterface();
        ASSERT_NE(typing, nullptr);
        typing->insertText(0, QStringLiteral("12"));
        typing->replaceText(1, 2, QStringLiteral("34"));
        typing->deleteText(0, 1);
        EXPECT_EQ(edit->text(QAccessible::Value), QStringLiteral("34"));
        EXPECT_EQ(edit->textInterface()->text(0, 1), QStringLiteral("3"));
        EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("标签文字")) << "the text is no name";
        d.Item(kEdit).SetText("56");
        EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("标签文字"));
        d.Item(kEdit).Enable(false);
        typing->insertText(0, QStringLiteral("7"));
        EXPECT_EQ(edit->text(QAccessible::Value), QStringLiteral("56"));
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"edit 12", "edit 134", "edit 34"}));

    const ControlTemplate controls[] = {
        {kEdit, Kind::Edit, "", 10, 10, 40, 12, style::kNumber},
        {kLabel, Kind::Edit, "9", 10, 30, 40, 12, style::kReadOnly},
    };
    const DialogTemplate tpl{501, "过滤", 100, 60, "Terminal", 9, dlgstyle::kCaption, controls};
    struct Filtered : Dialog {
        explicit Filtered(const DialogTemplate& t) : Dialog(t) {
            OnEditChange(kEdit, [this] { log.push_back("edit " + Item(kEdit).GetText()); });
        }
        std::vector<std::string> log;
    } filtered(tpl);
    RunModal(filtered, [&](Dialog& d) {
        t::Accessible(d, kEdit)->editableTextInterface()->insertText(0, QStringLiteral("1a"));
        t::Accessible(d, kEdit)->editableTextInterface()->insertText(0, QStringLiteral("8"));
        t::Accessible(d, kLabel)->editableTextInterface()->insertText(0, QStringLiteral("1"));
        EXPECT_EQ(d.Item(kEdit).GetText(), "8");
        EXPECT_EQ(d.Item(kLabel).GetText(), "9");
        EXPECT_TRUE(t::Accessible(d, kLabel)->state().readOnly);
    });
    EXPECT_EQ(filtered.log, std::vector<std::string>{"edit 8"});
}

// A caption's mnemonic is no part of the name it gives, whether it is a
// static in front of the control or the title of the group box around it.
TEST(DialogAccessibility, CaptionsNameTheirControlsWithoutTheMnemonic) {
    const ControlTemplate controls[] = {
        {kNoId, Kind::GroupBox, "电平(&L)", 5, 5, 90, 50},
        {kLabel, Kind::Static, "数值(&V)", 10, 15, 30, 10},
        {kEdit, Kind::Edit, "", 45, 15, 40, 12},
        {kSlider, Kind::Slider, "", 10, 35, 70, 12},
    };
    const DialogTemplate tpl{502, "助记", 100, 60, "Terminal", 9, dlgstyle::kCaption, controls};
    Dialog dlg(tpl);
    RunModal(dlg, [&](Dialog& d) {
        EXPECT_EQ(t::Accessible(d, kEdit)->text(QAccessible::Name), QStringLiteral("数值(V)"));
        EXPECT_EQ(t::Accessible(d, kSlider)->text(QAccessible::Name), QStringLiteral("电平(L)"));
    });
}

// A vertical slider is a level that grows upwards: it reads, and is set by,
// minimum + maximum - position, over a range of 100 or of 255 alike; a
// horizontal one reads its position.
TEST(DialogAccessibility, AVerticalSliderReadsTheLevelItShows) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        struct Case { int id; int max; int pos; int shown; };
        for (const Case& c : {Case{kVSlider, 100, 82, 18}, Case{kVSlider, 255, 55, 200}, Case{kSlider, 255, 55, 55}}) {
            SCOPED_TRACE(c.max);
            d.Item(c.id).SetRange(0, c.max);
            d.Item(c.id).SetPos(c.pos);
            QAccessibleInterface* a = t::Accessible(d, c.id);
            EXPECT_EQ(a->valueInterface()->currentValue().toInt(), c.shown);
            EXPECT_EQ(a->text(QAccessible::Value), QString::number(c.shown));
            EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), c.max);
            const std::size_t before = dlg.log.size();
            a->valueInterface()->setCurrentValue(c.shown - 1);
            EXPECT_EQ(d.Item(c.id).GetPos(), c.id == kVSlider ? c.pos + 1 : c.pos - 1);
            EXPECT_TRUE(t::WaitUntil([&] { return dlg.log.size() > before; })) << "no release";
        }
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"released v 83", "released v 56", "released 54"}));
}

TEST(DialogAccessibility, PressingATabSelectsItWithTheNotification) {
    std::vector<std::string> log;
    LoggingDialog main(kMainTpl, "main", log);
    int tabChanges = 0;
    main.OnSelChange(kTab, [&] { ++tabChanges; });
    RunModal(main, [&](Dialog& d) {
        d.Item(kTab).InsertItem(0, "场景编程");
        d.Item(kTab).InsertItem(1, "关  于");
        QAccessibleInterface* tab = ChildWithRole(t::Accessible(d, kTab), QAccessible::PageTab, 1);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("关  于"));
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(d.Item(kTab).GetCurSel(), 1);
    });
    EXPECT_EQ(tabChanges, 1);
}

TEST(DialogAccessibility, ReturnInAnOpenListPicksTheEntryAndClosesOnlyTheList) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.Item(kCombo).SetCurSel(0);
        QAccessibleInterface* combo = t::Accessible(d, kCombo);
        combo->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        ASSERT_TRUE(t::PressKeyInOpenList(0x28));  // down
        ASSERT_TRUE(t::PressKeyInOpenList(VK_RETURN));
        EXPECT_FALSE(t::PressKeyInOpenList(VK_RETURN)) << "the list closed";
        EXPECT_TRUE(d.IsOpen());
    });
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"sel combo 1"}));
}

}  // namespace

namespace {

// A level slider's groove, as drawn, at a share of its height from the top.
// The picture's file is this process's own: suites run side by side.
QColor GrooveAt(Dialog& d, double fromTop) {
    const std::string file = ::testing::TempDir() + "/vantor_groove_" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(t::SaveScreenshot(d, file));
    const QImage img(QString::fromStdString(file));
    std::remove(file.c_str());
    const Rect r = ClientRectOf(d, kVSlider);
    return QColor(img.pixel((r.left + r.right) / 2, r.top + static_cast<int>(fromTop * (r.bottom - r.top))));
}

bool Blue(const QColor& c) { return c.blue() > c.red() + 40; }

// A level (position 100 - level) fills its groove from the bottom up to the
// thumb; level 0 shows an empty groove, enabled or not.
TEST(DialogDrawing, AVerticalLevelSliderFillsFromItsBottom) {
    TestDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        d.Item(kVSlider).SetPos(82);
        const QColor empty = GrooveAt(d, 0.3);
        EXPECT_FALSE(Blue(empty));
        EXPECT_EQ(GrooveAt(d, 0.6), empty);
        EXPECT_TRUE(Blue(GrooveAt(d, 0.96))) << "level 18 shows no fill below its thumb";
        d.Item(kVSlider).SetPos(0);
        EXPECT_TRUE(Blue(GrooveAt(d, 0.3))) << "level 100 is not filled";
        EXPECT_TRUE(Blue(GrooveAt(d, 0.6)));
        d.Item(kVSlider).SetPos(100);
        d.Item(kVSlider).Enable(false);
        EXPECT_EQ(GrooveAt(d, 0.3), empty) << "a disabled slider at level 0 shows a filled groove";
        EXPECT_EQ(GrooveAt(d, 0.6), empty);
    });
}

}  // namespace

namespace {

// A dialog whose first control waits, disabled, for what it edits.
class WaitingFirstDialog : public TestDialog {
public:
    bool OnInitDialog() override {
        TestDialog::OnInitDialog();
        Item(kOk).Enable(false);
        return true;
    }
};

TEST(DialogFocus, AFirstControlDisabledAtTheOpeningTakesTheFocusOnceEnabled) {
    WaitingFirstDialog dlg;
    RunModal(dlg, [&](Dialog& d) {
        EXPECT_EQ(t::FocusedControl(d), 0) << "the focus went to a control after the first";
        d.Item(kOk).Enable(true);
        EXPECT_EQ(t::FocusedControl(d), kOk);
        // Only the first enabling: later ones leave the focus alone.
        t::Click(d, kCheck);
        d.Item(kOk).Enable(false);
        d.Item(kOk).Enable(true);
        EXPECT_EQ(t::FocusedControl(d), kCheck);
    });
    // Where a person has pressed meanwhile, the focus stays where it went.
    RunModal(dlg, [&](Dialog& d) {
        t::Click(d, kCheck);
        d.Item(kOk).Enable(true);
        EXPECT_EQ(t::FocusedControl(d), kCheck);
    });
}

}  // namespace
