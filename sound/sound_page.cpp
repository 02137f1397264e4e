#include "sound/sound_page.h"

#include "link/com_link.h"
#include "link/link_state.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "protocol/commands.h"
#include "protocol/string_control.h"
#include "res/dialogs/sound_page.h"

int g_SoundDuration = 0;
std::string g_SoundDurationText;

namespace {

namespace ids = res::sound_page;
constexpr int kModes = 6;

StepEditorSpec SoundPageSpec() {
    StepEditorSpec spec;
    spec.dialogId = ids::kDialogId;
    for (int mode = 1; mode <= kModes; ++mode) spec.modeItems.push_back(g_StringControl.NumberToDigits(mode));
    spec.firstMode = 1;
    spec.durationSlider = ids::kDurationSlider;
    spec.durationEdit = ids::kDurationEdit;
    spec.executionRadios = true;
    spec.readsStepOneBeyondTotal = true;
    spec.showLevels = &LightFunction::ShowSoundLevels;
    spec.duration = &g_SoundDuration;
    spec.durationText = &g_SoundDurationText;
    return spec;
}

}  // namespace

Dialog3::Dialog3() : StepEditorPage(res::kSoundPageTemplate, SoundPageSpec()) {
    OnSelChange(ids::kModeList, [this] { OnCbnSelchangeMode(); });
    OnSelChange(ids::kStepList, [this] { OnCbnSelchangeStep(); });
    OnClicked(ids::kEffectLightSoundSettings, [this] { OnBnClickedEffectLightSoundSettings(); });
}

void Dialog3::OnCbnSelchangeMode() {
    SendStepRead(SelectedMode(), SelectedStep());
    g_QueryLoopCount = g_RxLoopCount.load();
    g_QueryFrameCount = g_RxFrameCount.load();
}

void Dialog3::OnCbnSelchangeStep() { SendStepRead(SelectedMode(), SelectedStep()); }

void Dialog3::OnBnClickedEffectLightSoundSettings() {
    g_PendingCommand = PENDING_SC_READ;
    if (g_LinkKind == kLinkNet) {
        const BYTE mode = SelectedMode();
        SendShared(g_CommandFrame, kCommandFrameSize, [mode] {
            g_CommandFrame[0] = FRAME_START_TOOL;
            g_CommandFrame[1] = kCommandFrameSize;
            g_CommandFrame[2] = CMD_SC_READ_STEP_PAGE;
            g_CommandFrame[3] = g_DeviceType;
            g_CommandFrame[4] = mode;
            g_CommandFrame[5] = 1;
            g_CommandFrame[6] = 1;
            g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
        });
    }
    g_Dialog9.DoModal();
}
