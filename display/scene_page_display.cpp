/*
 * Switches the scene page's controls as one group: the scene button, the dimming button and each
 * scene label in the id range. The public pair posts the change to the GUI thread, while the
 * dimming-only switch expects its caller to be there already.
 */
#include "display/scene_page_display.h"

#include "display/control_groups.h"
#include "display/pages.h"
#include "platform/thread.h"
#include "res/dialogs/scene_page.h"

namespace {

namespace scenes = res::scene_page;

void SceneButtons(bool enable) {
    SetEnabled(scenes::kDialogId, scenes::kSceneButton, enable);
    SetEnabled(scenes::kDialogId, {scenes::kDimmingSettings}, enable);
    // The label range is inclusive at both ends, so kLastSceneLabel is switched too.
    for (int id = scenes::kFirstSceneLabel; id <= scenes::kLastSceneLabel; ++id)
        PageItem(scenes::kDialogId, id).Enable(enable);
}

}  // namespace

void ScenePageDisplay::EnableSceneButtons() {
    platform::RunOnGuiThread([] { SceneButtons(true); });
}
void ScenePageDisplay::DisableSceneButtons() {
    platform::RunOnGuiThread([] { SceneButtons(false); });
}

void ScenePageDisplay::DisableDimmingButton() { SetEnabled(scenes::kDialogId, {scenes::kDimmingSettings}, false); }
