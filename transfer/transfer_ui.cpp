/*
 * Shows a transfer's progress in the main window and in the programme dialog (scene or sound) that
 * runs the job. Control changes go through platform::RunOnGuiThread, with counter text built
 * beforehand on the calling thread; SetMainProgress alone sets the bar directly. The caller names
 * the programme dialog at start, the scene flags name it afterwards, and the end resets both
 * dialogs together.
 */
#include "transfer/transfer_ui.h"

#include "display/pages.h"
#include "platform/thread.h"
#include "protocol/string_control.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/moving_head_sound_dialog.h"
#include "transfer/transfer_job.h"

namespace {

namespace mw = res::main_window;

// The control ids of one programme dialog, so a single code path serves both the scene and the
// sound dialog.
struct ProgrammeControls {
    int dialogId, saveButton, loadButton, counter, status;
};
constexpr ProgrammeControls kScene{res::moving_head_scene_dialog::kDialogId, res::moving_head_scene_dialog::kSaveFileButton,
                                   res::moving_head_scene_dialog::kLoadFileButton,
                                   res::moving_head_scene_dialog::kBlockCounter, res::moving_head_scene_dialog::kStatusText};
constexpr ProgrammeControls kSound{res::moving_head_sound_dialog::kDialogId, res::moving_head_sound_dialog::kSaveFileButton,
                                   res::moving_head_sound_dialog::kLoadFileButton,
                                   res::moving_head_sound_dialog::kBlockCounter, res::moving_head_sound_dialog::kStatusText};

platform::Control Main(int id) { return PageItem(mw::kDialogId, id); }

// A job counts as a scene job while either scene file flag is 1; every other programme job is
// shown in the sound dialog.
bool SceneJob() { return g_MhSceneFileSaving.load() == 1 || g_MhSceneFileLoading.load() == 1; }

platform::Control Of(const ProgrammeControls& c, int id) { return PageItem(c.dialogId, id); }

}  // namespace

// The third character is forced to 0 after the call, so the returned string holds at most two
// characters.
std::string CounterText(platform::Byte low) {
    char text[3] = {0, 0, 0};
    StringControl().BytesToHex(1, text, &low);
    text[2] = 0;
    return text;
}

void ShowMainStatus(const std::string& text) {
    platform::RunOnGuiThread([&text] {
        Main(mw::kTransferStatus).SetText(text);
        Main(mw::kTransferStatus).Show(true);
        Main(mw::kProgress).Show(true);
    });
}

void SetMainProgress(int position) { Main(mw::kProgress).SetPos(position); }

void ShowMainCounter(platform::Byte low) {
    const std::string text = CounterText(low);
    platform::RunOnGuiThread([&text] {
        Main(mw::kBlockCounter).SetText(text);
        Main(mw::kBlockCounter).Show(true);
    });
}

void HideMainProgress() {
    platform::RunOnGuiThread([] {
        for (int id : {mw::kTransferStatus, mw::kProgress, mw::kBlockCounter}) Main(id).Show(false);
    });
}

// Both file buttons stay disabled until EndProgrammeDisplay enables them again; the counter
// appears only when showCounter is set.
void StartProgrammeDisplay(bool sceneDialog, const std::string& status, bool showCounter) {
    const ProgrammeControls& c = sceneDialog ? kScene : kSound;
    platform::RunOnGuiThread([&] {
        Of(c, c.saveButton).Enable(false);
        Of(c, c.loadButton).Enable(false);
        Of(c, c.status).SetText(status);
        Of(c, c.status).Show(true);
        if (showCounter) Of(c, c.counter).Show(true);
    });
}

void ShowProgrammeCounter(platform::Byte low) {
    // The dialog is chosen from the flags on every call, so they must be set before the counter is
    // first shown.
    const ProgrammeControls& c = SceneJob() ? kScene : kSound;
    const std::string text = CounterText(low);
    platform::RunOnGuiThread([&] {
        Of(c, c.counter).SetText(text);
        Of(c, c.counter).Show(true);
    });
}

// Both dialogs are reset whichever job ran, and the main window's block counter is hidden as well.
void EndProgrammeDisplay() {
    platform::RunOnGuiThread([] {
        for (const ProgrammeControls* c : {&kScene, &kSound}) {
            Of(*c, c->counter).Show(false);
            Of(*c, c->status).Show(false);
            Of(*c, c->saveButton).Enable(true);
            Of(*c, c->loadButton).Enable(true);
        }
        Main(mw::kBlockCounter).Show(false);
    });
}
