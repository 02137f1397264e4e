#include "scenes/scene_replies.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "display/light_function.h"
#include "display/models.h"
#include "link/com_link.h"
#include "link/awaited_replies.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/scene_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/scene_editor.h"
#include "scenes/dimming_dialog.h"
#include "scenes/scene_editor.h"
#include "scenes/scene_page.h"

namespace {

namespace ids = res::scene_editor;
namespace rec = scene_record;
namespace fx = scene_effects;


constexpr int kSwitchesWaitMs = 500;  // between the switch lists and the levels
constexpr int kDimmerWaitMs = 200;    // more on the two-dimmer models A9, AA
constexpr int kGradientNotControlledItem = 11;
constexpr int kBassNotControlledItem = 7;
constexpr int kShakeNotControlledItem = 3;
constexpr int kEffectLightNotControlledItem = 17;
// Scene reports name scenes 22, 25 and 26 by these codes; the scene then
// shown is the one the tool last played.
constexpr BYTE kReportScene22 = 0xB6, kReportScene25 = 0xB9, kReportScene26 = 0xBA;
constexpr int kReportSceneBase = 0xA0;

// The effects read of the scene byte 4 holds as the last request left it
// (the scene just read).
void SendEffectsRead() {
    SendShared(g_CommandFrame, kCommandFrameSize, [] { fx::FillRead(g_CommandFrame); });
}

// The effects read of a copy's source.
void SendEffectsRead(BYTE scene) {
    SendShared(g_CommandFrame, kCommandFrameSize, [scene] {
        g_CommandFrame[fx::kScene] = scene;
        fx::FillRead(g_CommandFrame);
    });
}

// The scene copy the editor started: its source and the scene it goes to.
std::atomic<int> g_copySource{-1};
std::atomic<int> g_copyTarget{-1};

constexpr int kSceneCopySteps[] = {COPY_SCENE_SOURCE, COPY_SCENE_EFFECTS, COPY_SCENE_SOURCE_EFFECTS,
                                   COPY_SCENE_EFFECTS_ECHO};

bool SmallModel() {
    const BYTE model = g_DeviceType;
    return IsSmallModel(model);
}

// A record of the opened scene marks its arrival in the same hold of the
// lock as its copy, so an edit is built on it whole or not at all.
// Whether the editor is open is asked before the lock is taken: the answer
// comes from the GUI thread, which may be waiting for the lock itself.
void CopyRecord(const BYTE* reply, BYTE* buffer, int n, void (Dialog6::*arrived)()) {
    const bool open = g_Dialog6.IsOpen();
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(buffer, reply, static_cast<std::size_t>(n));
        if (open && reply[rec::kScene] == g_Dialog6.OpenedScene()) (g_Dialog6.*arrived)();
    }
    // Frees the editor once both records are in.
    g_Dialog6.ShowThroughHold([] {});
}

bool ShowSceneLevels(const BYTE* reply) {
    BYTE model;
    BYTE asked;
    {
        std::lock_guard lock(FrameLock());
        model = g_CommandFrame[3];
        asked = g_CommandFrame[4];
    }
    const BYTE* levels = reply + rec::kLampLevel;
    if (WaitsBeforeSceneLevels(model) && !SleepOrEndParse(kDimmerWaitMs)) return false;
    g_Dialog6.ShowThroughHold([&] {
        switch (SceneLevelsOf(model)) {
            case SceneLevels::kTen: g_LightFunction.ShowLampLevels10(levels); break;
            case SceneLevels::kEight: g_LightFunction.ShowLampLevels8(levels); break;
            case SceneLevels::kEightTwoDimmers: g_LightFunction.ShowLampLevels8Dim2(levels); break;
            case SceneLevels::kTwelve: g_LightFunction.ShowLampLevels12(levels); break;
            case SceneLevels::kSixLamp:
                if (reply[rec::kScene] == asked) g_LightFunction.ApplySixLampLayout(levels);
                g_LightFunction.DisableBrightnessControls();
                break;
            default: break;
        }
    });
    return true;
}

// The effect-light list and its scenes button.
void ShowEffectLightMode(BYTE mode) {
    platform::Control list = g_Dialog6.Item(ids::kEffectLightModeList);
    platform::Control scenes = g_Dialog6.Item(ids::kEffectLightScenes);
    if (mode == fx::kNotControlled) {
        list.SetCurSel(kEffectLightNotControlledItem);
        scenes.Enable(false);
    } else if (mode != 0) {
        const bool small = SmallModel();
        list.SetCurSel(small ? 0 : mode);
        scenes.Enable(!small);
    } else {
        // Mode 0 is "关": no programme, whatever the list showed before.
        list.SetCurSel(0);
        scenes.Enable(false);
    }
}

void ShowEffects(const BYTE* reply) {
    g_LightFunction.ShowGradientChannelMask(reply + fx::kGradientMask);
    auto item = [](int id) { return g_Dialog6.Item(id); };
    item(ids::kGradientSpeedList).SetCurSel(reply[fx::kGradientSpeed]);
    const BYTE gradient = reply[fx::kGradientMode];
    item(ids::kGradientModeList).SetCurSel(gradient == fx::kNotControlled ? kGradientNotControlledItem : gradient);
    item(ids::kGradientUpperSlider).SetPos(reply[fx::kGradientUpper]);
    item(ids::kGradientLowerSlider).SetPos(reply[fx::kGradientLower]);
    const BYTE bass = reply[fx::kBassMode];
    item(ids::kBassModeList).SetCurSel(bass == fx::kNotControlled ? kBassNotControlledItem : bass);
    const BYTE shake = reply[fx::kMicShakeMode];
    if (shake <= 2) item(ids::kMicShakeModeList).SetCurSel(shake);
    if (shake == fx::kNotControlled) item(ids::kMicShakeModeList).SetCurSel(kShakeNotControlledItem);
    ShowEffectLightMode(reply[fx::kEffectLightMode]);
    const BYTE control = reply[fx::kFullColourControl];
    if (control == fx::kFullColourControlled) {
        item(ids::kFullColourModeList).SetCurSel(reply[fx::kFullColourMode] + 1);
        item(ids::kFullColourModeSlider).SetPos(reply[fx::kFullColourMode] + 1);
    } else if (control == fx::kNotControlled) {
        item(ids::kFullColourModeSlider).SetPos(0);
        item(ids::kFullColourModeList).SetCurSel(0);
    }
    item(ids::kFullColourSpeedList).SetCurSel(reply[fx::kFullColourSpeed]);
    item(ids::kFullColourSpeedSlider).SetPos(reply[fx::kFullColourSpeed]);
    item(ids::kFullColourBrightnessList).SetCurSel(reply[fx::kFullColourBrightness]);
    item(ids::kFullColourBrightnessSlider).SetPos(reply[fx::kFullColourBrightness]);
}

}  // namespace

bool StartSceneCopy(int source, int target) {
    EndSceneCopy();
    g_copySource = source;
    g_copyTarget = target;
    return StartCopy(COPY_SCENE_SOURCE);
}

void EndSceneCopy() {
    for (int step : kSceneCopySteps) EndCopy(step);
}

bool SceneCopyRunning() {
    const int code = CopyCode();
    for (int step : kSceneCopySteps)
        if (code == step) return true;
    return false;
}

// A record acts only as the answer of the read or write that asked for it:
// anything else is dropped before it is shown or kept.
bool ParseSceneRecordReply(const platform::Byte* reply) {
    const BYTE scene = reply[rec::kScene];
    if (!TakeAwaitedReply(AwaitedReply::SceneRecord, scene)) return true;
    // The echo of a copy's record write asks for the source's effects.
    if (reply[rec::kCommand] == CMD_WRITE_SCENE && scene == g_copyTarget.load() &&
        MoveCopy(COPY_SCENE_EFFECTS, COPY_SCENE_SOURCE_EFFECTS))
        SendEffectsRead(static_cast<BYTE>(g_copySource.load()));

    // A dimming record is copied before it is shown: the dialog lets its
    // controls go, in the same pass on the GUI thread as the display, only
    // once the buffer holds what the controls show.
    if (scene == rec::kDimmingLowerRecord) {
        {
            std::lock_guard lock(FrameLock());
            std::memcpy(g_SceneRecord, reply, rec::kSize);
            std::memcpy(g_DimmingLowerRecord, reply, rec::kSize);
        }
        platform::RunOnGuiThread([reply] {
            g_LightFunction.ShowDimmingModes(reply + rec::kLampSwitch);
            g_LightFunction.ShowDimmingLevelsA(reply + rec::kLampLevel);
            g_Dialog5.LowerRecordShown();
        });
        SendShared(g_CommandFrame, kCommandFrameSize,
                   [] { rec::FillRead(g_CommandFrame, rec::kDimmingUpperRecord); });
        // From the dialog's own read only (left on the network link, sent
        // and cleared on the serial one): a read another page queued goes
        // out first.
        MovePending({PENDING_IDLE, PENDING_READ_SCENE + rec::kDimmingLowerRecord, DIMMING_WAIT_UPPER},
                    DIMMING_WAIT_UPPER);
        return true;
    }
    if (scene == rec::kDimmingUpperRecord && ClearPendingIf(DIMMING_WAIT_UPPER)) {
        {
            std::lock_guard lock(FrameLock());
            std::memcpy(g_DimmingUpperRecord, reply, rec::kSize);
        }
        platform::RunOnGuiThread([reply] {
            g_LightFunction.ShowDimmingLevelsB(reply + rec::kLampLevel);
            g_Dialog5.UpperRecordShown();
        });
        return true;
    }

    if (!g_LightFunction.ShowLampSwitches(reply + rec::kLampSwitch)) return false;
    if (!SleepOrEndParse(kSwitchesWaitMs) || !ShowSceneLevels(reply)) return false;
    g_LightFunction.ShowBrightnessMode(reply[rec::kBrightnessMode]);
    g_LightFunction.ShowSwitchMode(reply[rec::kSwitchMode]);
    g_LightFunction.ShowGlobalBrightness(reply[rec::kGlobalBrightness]);
    if (reply[rec::kCommand] == CMD_READ_SCENE) SendEffectsRead();
    CopyRecord(reply, g_SceneRecord, rec::kSize, &Dialog6::SceneRecordArrived);
    return true;
}

// The source's record goes back as the edited scene's, only for the copy
// the editor asked for and only once.
bool ParseSceneCopySourceReply(const platform::Byte* reply) {
    const int source = g_copySource.load();
    const int target = g_copyTarget.load();
    if (reply[rec::kScene] != source || target != g_Dialog6.OpenedScene()) return true;
    if (!TakeAwaitedReply(AwaitedReply::CopySource, source) || !MoveCopy(COPY_SCENE_SOURCE, COPY_SCENE_EFFECTS))
        return true;
    SendShared(g_SceneCopyRecord, rec::kSize, [reply, target] {
        std::memcpy(g_SceneCopyRecord, reply, rec::kSize);
        g_SceneCopyRecord[rec::kScene] = static_cast<BYTE>(target);
        rec::SealWrite(g_SceneCopyRecord);
    });
    return true;
}

bool ParseSceneEffectsReply(const platform::Byte* reply) {
    const BYTE scene = reply[fx::kScene];
    if (!TakeAwaitedReply(AwaitedReply::SceneEffects, scene)) return true;
    const int target = g_copyTarget.load();
    if (reply[fx::kCommand] == CMD_READ_SCENE_EFFECTS && scene == g_copySource.load() &&
        MoveCopy(COPY_SCENE_SOURCE_EFFECTS, COPY_SCENE_EFFECTS_ECHO)) {
        // The source's effects go back as the edited scene's; the parse
        // ends here.
        SendShared(
            g_SceneEffectsRecord, fx::kSize,
            [reply, target] {
                std::memcpy(g_SceneEffectsRecord, reply, fx::kSize);
                g_SceneEffectsRecord[fx::kScene] = static_cast<BYTE>(target);
                fx::SealWrite(g_SceneEffectsRecord);
            },
            false);
        return false;
    }
    // The echo of the copy's effects write ends the copy and is shown.
    if (reply[fx::kCommand] == CMD_WRITE_SCENE_EFFECTS && scene == target) EndCopy(COPY_SCENE_EFFECTS_ECHO);
    g_Dialog6.ShowThroughHold([reply] { ShowEffects(reply); });
    CopyRecord(reply, g_SceneEffectsRecord, fx::kSize, &Dialog6::EffectsRecordArrived);
    ClearAnsweredPending();
    return true;
}

// A report answers a scene played, never a read: only a play's mark goes.
bool ParseSceneReport(const platform::Byte* reply) {
    ClearAnsweredPending();
    const BYTE code = reply[1];
    int scene = code - kReportSceneBase;
    if (code == kReportScene22 || code == kReportScene25 || code == kReportScene26) {
        std::lock_guard lock(FrameLock());
        scene = g_SceneTestFrame[1];
    }
    const int brightness = reply[5];
    platform::RunOnGuiThread([&] { g_Dialog1.ShowCurrentScene(scene, brightness); });
    return true;
}

bool ParseSceneEchoReport(const platform::Byte* reply) {
    ClearAnsweredPending();
    const int scene = reply[1];
    const int brightness = reply[32];
    platform::RunOnGuiThread([&] { g_Dialog1.ShowCurrentScene(scene, brightness); });
    return true;
}
