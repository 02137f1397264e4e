// Pictures of every window for looking over the layouts: the main window on
// each of its seven tabs, the about box and each modal dialog, opened from
// the running main window without a controller. Usage: screenshots DIR
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/testing.h"
#include "res/dialogs/main_window.h"
#include "res/resources.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "sound/cheer_boo_dialog.h"

namespace pt = platform::testing;

namespace {

// Counts pictures that could not be written and dialogs that never opened; a nonzero count makes
// main return 1.
int g_failures = 0;

// Writes the picture to DIR/name.png, printing the path on stdout when it worked, or a line on
// stderr and a counted failure when it did not.
void Save(platform::Dialog& dlg, const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name + ".png";
    if (pt::SaveScreenshot(dlg, path)) {
        std::printf("%s\n", path.c_str());
    } else {
        std::fprintf(stderr, "could not save %s\n", path.c_str());
        ++g_failures;
    }
}

// Opens dlg modally, saves its picture and closes it again.
void Shoot(platform::Dialog& dlg, const std::string& dir, const std::string& name,
           const std::function<void()>& open = {}) {
    // The handler is registered before the dialog is opened because DoModal, or the open callback,
    // does not return until the handler has ended the dialog; shown stays false if nothing went
    // modal.
    bool shown = false;
    pt::WhenModal([&](platform::Dialog& opened) {
        shown = true;
        Save(opened, dir, name);
        opened.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    // A dialog reached only through the main window, such as the about box from its menu, is
    // opened by the callback instead, and dlg is then not shown with DoModal.
    if (open) open();
    else dlg.DoModal();
    if (!shown) {
        std::fprintf(stderr, "%s did not open\n", name.c_str());
        ++g_failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    platform::InitGuiForTests(argc, argv);
    res::InitResources();
    // No controller: whatever a window would ask is answered and printed.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRecord& box) {
        std::fprintf(stderr, "message box: %s\n", box.text.c_str());
        // A yes/no question is answered No; any other box gets OK.
        return box.type == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
    });
    // Every file dialog is answered with no file, as if cancelled.
    platform::SetFileDialogHandler([](const platform::FileDialogRequest&) { return std::optional<std::string>{}; });

    namespace ids = res::main_window;
    // Runs once the main window is modal; g_MainDlg.DoModal below blocks until the EndDialog at
    // the end of this handler.
    pt::WhenModal([&](platform::Dialog& main) {
        // Tabs 1 to 6 are shot first and tab 0 last, which leaves the window on tab 0 for the
        // dialogs that follow.
        for (int tab = 1; tab < 7; ++tab) {
            pt::ChooseTab(main, ids::kTab, tab);
            Save(main, dir, "main_tab" + std::to_string(tab));
        }
        pt::ChooseTab(main, ids::kTab, 0);
        Save(main, dir, "main_tab0");

        Shoot(main, dir, "about_box", [&] { pt::ChooseMenuItem(main, IDM_ABOUTBOX); });
        Shoot(g_Dialog6, dir, "scene_editor");
        Shoot(g_Dialog5, dir, "dimming");
        Shoot(g_Dialog10, dir, "cheer_boo");
        Shoot(g_Dialog8, dir, "moving_head_scene");
        Shoot(g_Dialog9, dir, "moving_head_sound");
        Shoot(g_AirtestDialog, dir, "split_aircon_test");
        Shoot(g_InstructDialog, dir, "instructions");
        Shoot(g_Dialog7, dir, "amplifier_codes");
        main.EndDialog(platform::Dialog::IDCANCEL_RESULT);
    });
    g_MainDlg.DoModal();
    return g_failures == 0 ? 0 : 1;
}
