#include "sound/sound_replies.h"

#include <cstring>
#include <mutex>

#include "display/light_function.h"
#include "display/models.h"
#include "link/awaited_replies.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "protocol/effect_step.h"
#include "sound/cheer_boo_dialog.h"
#include "sound/sound_page.h"

namespace es = effect_step;

// Before the sum test: even a damaged answer shows the controller is there.
bool ApplyStepModelRule() {
    const BYTE model = g_DeviceType;
    if (IsSmallModel(model)) return g_LightFunction.DisableLightControls();
    g_LightFunction.EnableLightControls();
    return true;
}

// Only the step asked for last is shown and kept: a late, repeated or
// unasked one would put its levels under the step the page shows.
bool ParseEffectStepReply(const platform::Byte* reply) {
    BYTE rec[kEffectStepSize];
    std::memcpy(rec, reply, kEffectStepSize);
    if (!TakeAwaitedReply(AwaitedReply::Step, StepReplyKey(rec[es::kMode], rec[es::kStep]))) return true;

    StepEditorPage& page = rec[es::kMode] < es::kFirstCheerBooMode ? static_cast<StepEditorPage&>(g_Dialog3)
                                                                  : static_cast<StepEditorPage&>(g_Dialog10);
    if (page.AnswerDelayMs() > 0 && !SleepOrEndParse(static_cast<std::uint32_t>(page.AnswerDelayMs()))) return false;

    // Shown and kept in one hand-over: no edit runs between the controls
    // showing this step and the buffer holding it.
    bool readStepOne = false;
    platform::RunOnGuiThread([&] {
        readStepOne = page.ShowStep(rec);
        std::lock_guard lock(FrameLock());
        std::memcpy(g_EffectStepFrame, rec, kEffectStepSize);
    });
    if (readStepOne) SendStepRead(rec[es::kMode], 1);
    return true;
}
