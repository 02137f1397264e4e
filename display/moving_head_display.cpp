/*
 * Drives the controls of the two moving-head dialogs, scene and sound. Each public method hands
 * its work to RunOnGuiThread and picks the dialog by its id. The enable and disable pairs switch
 * one common set of editing controls, plus the ids that differ per dialog, which come from that
 * dialog's EditorIds. Channel values and page markers are drawn the same way for both dialogs,
 * through PageItem and the shared mh:: ids. Nothing is stored between calls.
 */
#include "display/moving_head_display.h"

#include <string>

#include "display/control_groups.h"
#include "display/pages.h"
#include "platform/thread.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/moving_head_sound_dialog.h"

namespace {

using platform::Byte;
namespace mh = res::moving_head;
namespace mhscene = res::moving_head_scene_dialog;
namespace mhsound = res::moving_head_sound_dialog;

constexpr int kChannelSliderMax = 255;
constexpr int kMovingHeadChannels = 20;
constexpr int kPages = 10;

// The editing controls of a moving-head dialog, held while the controller copies.
void MovingHeadEditor(const mh::EditorIds& e, bool enable) {
    // One flag goes to every control: the channel arrays, the page buttons, this dialog's
    // step-mode radios and the listed singles.
    SetEnabled(e.dialogId, mh::kChannelSlider, enable);
    SetEnabled(e.dialogId, mh::kChannelEdit, enable);
    SetEnabled(e.dialogId, mh::kPageButton, enable);
    SetEnabled(e.dialogId, e.stepModeRadios, enable);
    SetEnabled(e.dialogId,
               {mh::kCurrentStepList, mh::kTotalStepsList, e.copyPreviousStep, mh::kEffectTestButton,
                e.stepLearnButton, e.batchLearnButton, mh::kExitLearnButton, e.consoleChannelList, e.runTimeSlider,
                mh::kRunTimeEdit, mh::kPageZeroButton, mh::kPageFullButton, mh::kStepZeroButton, e.stepFullButton,
                mh::kRunModeList, mh::kCopySourceModeList, mh::kCopySourceStepList, mh::kCopySourcePageList,
                mh::kCopyToCurrentButton},
               enable);
}

// The two dialogs share the ids of their channel controls.
void ShowChannelValues(int dialogId, const Byte* values) {
    for (int i = 0; i < kMovingHeadChannels; ++i) {
        // Inverted scale: value 200 puts the slider at 55, and value 0 puts it at 255.
        PageItem(dialogId, mh::kChannelSlider[i]).SetPos(kChannelSliderMax - values[i]);
        PageItem(dialogId, mh::kChannelEdit[i]).SetText(std::to_string(values[i]));
    }
}

void ShowChannelPage(int dialogId, int page) {
    // Only the marker for page is shown, so a page outside 1..10 leaves all ten hidden.
    for (int p = 1; p <= kPages; ++p) PageItem(dialogId, mh::kPageMarker[p - 1]).Show(p == page);
}

}  // namespace

void MovingHeadDisplay::EnableMovingHeadSceneEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhscene::kIds, true); });
}
void MovingHeadDisplay::DisableMovingHeadSceneEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhscene::kIds, false); });
}
void MovingHeadDisplay::EnableMovingHeadSoundEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhsound::kIds, true); });
}
void MovingHeadDisplay::DisableMovingHeadSoundEditor() {
    platform::RunOnGuiThread([] { MovingHeadEditor(mhsound::kIds, false); });
}

// The values buffer is read inside the lambda, that is, when the GUI thread runs it rather than
// when this method is called.
void MovingHeadDisplay::ShowSceneChannelValues(const Byte* values) {
    platform::RunOnGuiThread([&] { ShowChannelValues(mhscene::kDialogId, values); });
}

void MovingHeadDisplay::ShowSoundChannelValues(const Byte* values) {
    platform::RunOnGuiThread([&] { ShowChannelValues(mhsound::kDialogId, values); });
}

void MovingHeadDisplay::ShowSceneChannelPage(int page) {
    platform::RunOnGuiThread([&] { ShowChannelPage(mhscene::kDialogId, page); });
}

void MovingHeadDisplay::ShowSoundChannelPage(int page) {
    platform::RunOnGuiThread([&] { ShowChannelPage(mhsound::kDialogId, page); });
}
