// Opens every window of the tool as a person reaches it: the main window,
// then from it each modal window and the about box. `look` sees each one
// while it is open; the main window comes first.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "aircon/instructions_viewer.h"
#include "aircon/split_aircon_test.h"
#include "app/vantor_dlg.h"
#include "central/amplifier_codes_dialog.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/testing.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "sound/cheer_boo_dialog.h"

namespace testwindows {

inline void OpenEveryWindow(const std::function<void(platform::Dialog&)>& look) {
    namespace pt = platform::testing;
    std::vector<int> seen;
    pt::WhenModal([&](platform::Dialog& main) {
        seen.push_back(main.Template().id);
        look(main);
        platform::Dialog* modals[] = {&g_Dialog6, &g_Dialog5, &g_Dialog10, &g_Dialog7, &g_Dialog8,
                                      &g_Dialog9, &g_AirtestDialog, &g_InstructDialog};
        const auto lookAndClose = [&](platform::Dialog& open) {
            seen.push_back(open.Template().id);
            look(open);
            open.EndDialog(platform::Dialog::IDCANCEL_RESULT);
        };
        for (platform::Dialog* d : modals) {
            pt::WhenModal(lookAndClose);
            d->DoModal();
        }
        pt::WhenModal(lookAndClose);
        pt::ChooseMenuItem(main, 0x10);  // the about box
        main.EndDialog(platform::Dialog::IDOK_RESULT);
    });
    g_AirtestLineCount = 0;
    g_MainDlg.DoModal();
    EXPECT_EQ(seen.size(), 10u) << "not every window opened";
}

}  // namespace testwindows
