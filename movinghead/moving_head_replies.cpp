#include "movinghead/moving_head_replies.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "display/light_function.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "movinghead/moving_head_scene_dialog.h"
#include "movinghead/moving_head_sound_dialog.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/moving_head_records.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/moving_head_sound_dialog.h"

namespace {

namespace rec = moving_head;
namespace mh = res::moving_head;
namespace scene = res::moving_head_scene_dialog;
namespace sound = res::moving_head_sound_dialog;

constexpr const char* kCopyDoneText = "复制完成!";
constexpr const char* kBatchDoneText = "批量学习已完成 !";
constexpr const char* kBatchDoneTitle = "提示";
constexpr BYTE kCopyDone = 100;
constexpr BYTE kProgressScene = 4;
constexpr BYTE kProgressSound = 3;
constexpr BYTE kLearnPageAnswer = 2;
constexpr BYTE kRunStateNotControlled = 0xAC;
constexpr int kRunStateNotControlledEntry = 2;
constexpr int kCopyWriteBackPauseMs = 10;

const BYTE* const b = g_RxBuffer;

void CopyReply(BYTE* out, int n) { std::memcpy(out, g_RxBuffer, static_cast<std::size_t>(n)); }

void SendModeRead(BYTE command) {
    SendShared(g_CommandFrame, kCommandFrameSize, [command] { rec::FillModeRead(g_CommandFrame, command); });
}

// The previous-step and step-before buttons by the step shown: none at
// step 1, the previous-step pair at step 2, all four later.
void ShowCopyButtonsByStep(MovingHeadDialog& d, const mh::EditorIds& ids, int step) {
    d.Item(ids.copyPreviousStep).Enable(step >= 2);
    d.Item(ids.copyPreviousCurrentPage).Enable(step >= 2);
    d.Item(ids.copyStepBeforeCurrentPage).Enable(step >= 3);
    d.Item(ids.copyStepBeforeAllPages).Enable(step >= 3);
}

void ShowRunTime(MovingHeadDialog& d, int slider, int ms) {
    d.Item(slider).SetPos(ms);
    d.Item(mh::kRunTimeEdit).SetText(std::to_string(ms));  // five digits
}

void ShowConsoleChannels(MovingHeadDialog& d, int list, BYTE channels) {
    if (channels == rec::kConsole192)
        d.Item(list).SetCurSel(0);
    else if (channels >= rec::kConsole200)
        d.Item(list).SetCurSel(1);
}

// Total steps, the step list refilled 1..total, and the step to select.
void ShowMode(MovingHeadDialog& d, int consoleList, int total, int select, BYTE channels) {
    d.Item(mh::kTotalStepsList).SetCurSel(total - 1);
    platform::Control steps = d.Item(mh::kCurrentStepList);
    steps.ResetContent();
    for (int n = 1; n <= total; ++n) steps.InsertString(n - 1, g_StringControl.NumberToDigits(n));
    steps.SetCurSel(total > 0 ? select : -1);
    ShowConsoleChannels(d, consoleList, channels);
}

int ScenePageRunTime(const BYTE* r) { return std::min(rec::RunTime(r), rec::kMaxRunTime); }

// Radios 单步 (1), 全部 (0), 双步 (2) by the step mode; another value changes none.
void CheckStepMode(BYTE mode) {
    static constexpr BYTE kModes[] = {1, 0, 2};
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) return;
    for (int i = 0; i < 3; ++i) g_Dialog9.Item(mh::kSoundStepModeRadios[i]).SetCheck(kModes[i] == mode ? 1 : 0);
}

}  // namespace

bool ParseMhStepPageReadReply() {
    BYTE r[kRecord64Size];
    CopyReply(r, kRecord64Size);
    const int step = r[rec::kStep];
    g_MhLastStep = step;
    g_Dialog8.TakePageAnswer(r, [&] {
        MovingHeadDialog& d = g_Dialog8;
        d.Item(mh::kCurrentStepList).SetCurSel(step - 1);
        ShowCopyButtonsByStep(d, scene::kIds, step);
        d.Item(mh::kRunModeList).SetCurSel(r[rec::kRunMode]);
        ShowRunTime(d, scene::kRunTimeSlider, ScenePageRunTime(r));
        g_LightFunction.ShowSceneChannelValues(r + rec::kFirstValue);
        for (int k = 0; k < rec::kChannels; ++k) {
            const BYTE glide = r[rec::kFirstGlide + k];
            if (glide == 0 || glide == 1) d.Item(scene::kGlideCheck[k]).SetCheck(glide);
        }
    });
    if (step == 1 && r[rec::kPage] == 1) SendModeRead(CMD_MH_READ_MODE);
    return true;
}

bool ParseMhStepPageWriteReply() {
    BYTE r[kRecord64Size];
    CopyReply(r, kRecord64Size);
    g_MhLastStep = r[rec::kStep];
    g_Dialog8.TakePageAnswer(r, [&] {
        MovingHeadDialog& d = g_Dialog8;
        d.Item(mh::kCurrentStepList).SetCurSel(r[rec::kStep] - 1);
        d.Item(mh::kRunModeList).SetCurSel(r[rec::kRunMode]);
        ShowRunTime(d, scene::kRunTimeSlider, ScenePageRunTime(r));
        if (r[rec::kPage] <= rec::kPages) g_LightFunction.ShowSceneChannelValues(r + rec::kFirstValue);
    });
    return true;
}

bool ParseMhModeReply() {
    const int total = b[rec::kTotalSteps];
    const BYTE channels = b[rec::kConsoleChannels];
    const int last = g_MhLastStep.load();
    platform::RunOnGuiThread(
        [&] { ShowMode(g_Dialog8, scene::kConsoleChannelList, total, total >= last ? last - 1 : 0, channels); });
    return true;
}

bool ParseScStepPageReply() {
    BYTE r[kRecord64Size];
    CopyReply(r, kRecord64Size);
    const int step = r[rec::kStep];
    const bool firstPage = r[rec::kCommand] == CMD_SC_READ_STEP_PAGE && step == 1 && r[rec::kPage] == 1;
    g_MhSoundLastStep = step - 1;
    g_Dialog9.TakePageAnswer(r, [&] {
        MovingHeadDialog& d = g_Dialog9;
        CheckStepMode(r[rec::kRunMode]);
        d.Item(mh::kCurrentStepList).SetCurSel(step - 1);
        ShowRunTime(d, sound::kRunTimeSlider, rec::RunTime(r));
        g_LightFunction.ShowSoundChannelValues(r + rec::kFirstValue);
        const BYTE state = r[rec::kRunState];
        d.Item(sound::kRunStateList).SetCurSel(state == kRunStateNotControlled ? kRunStateNotControlledEntry : state);
        ShowCopyButtonsByStep(d, sound::kIds, step);
        for (int id : mh::kSoundStepModeRadios) d.Item(id).Enable(step == 1);
        CheckStepMode(r[rec::kRunMode]);
        if (firstPage) {
            ShowCopyButtonsByStep(d, sound::kIds, 1);
            for (int id : mh::kSoundStepModeRadios) d.Item(id).Enable(true);
            d.Item(sound::kStepModeLabel).Enable(true);
        }
    });
    if (firstPage) SendModeRead(CMD_SC_READ_MODE);
    return true;
}

bool ParseScModeReply() {
    const int total = b[rec::kTotalSteps];
    const BYTE channels = b[rec::kConsoleChannels];
    const int last = g_MhSoundLastStep.load();
    platform::RunOnGuiThread(
        [&] { ShowMode(g_Dialog9, sound::kConsoleChannelList, total, total - 1 >= last ? last : 0, channels); });
    return true;
}

namespace {

// The end of a device-side copy: the message, then the owner's status text
// hidden and, for an 8-byte end, its editor back.
void EndCopy(bool reenable) {
    platform::MessageBox(kCopyDoneText);
    MovingHeadDialog& owner = g_CopyOwner.load() == 1 ? static_cast<MovingHeadDialog&>(g_Dialog8)
                                                      : static_cast<MovingHeadDialog&>(g_Dialog9);
    owner.HideStatusText();
    if (reenable) owner.EnableEditorAfterCopy();
}

}  // namespace

bool ParseCopyFinishedShortReply() {
    EndCopy(true);
    return true;
}

bool ParseCopyFinishedReply() {
    EndCopy(false);
    return true;
}

bool ParseCopyStepDataReply() { return true; }

bool ParseCopyStepWriteReply() {
    // Each step moves on only from the state it answers: a copy the dialog
    // started or dropped meanwhile keeps its own.
    const int state = CopyCode();
    if (state == kCopyWrittenBack) {
        if (!EndCopy(kCopyWrittenBack)) return true;
        // The page the dialog shows, read again with what was written.
        int entry = 0;
        int page = 1;
        platform::RunOnGuiThread([&] {
            entry = g_Dialog9.Item(mh::kCurrentStepList).GetCurSel();
            page = g_Dialog9.PageShown();
        });
        const BYTE mode = static_cast<BYTE>(g_MhSoundMode.load());
        SendShared(g_CommandFrame, kCommandFrameSize, [=] {
            rec::FillReadStepPageHeld(g_CommandFrame, CMD_SC_READ_STEP_PAGE, mode, static_cast<BYTE>(entry + 1),
                                      static_cast<BYTE>(page));
        });
    } else if (state == kCopyAwaitingData) {
        BYTE data[kRecord64Size];
        CopyReply(data, kRecord64Size);
        SleepOrEndParse(kCopyWriteBackPauseMs);
        SendShared(g_StepCopyRecord, kRecord64Size,
                   [&] { rec::FillCopyStepWrite(g_StepCopyRecord, data, g_StepPageRecord); });
        MoveCopy(kCopyAwaitingData, kCopyWrittenBack);
    }
    return true;
}

bool ParseFillLearnProgressReply() {
    if (b[2] != CMD_LEARN_PROGRESS) return true;
    const BYTE editor = b[7];
    const int learned = b[5];
    if (editor != kProgressScene && editor != kProgressSound) return true;
    MovingHeadDialog& d = editor == kProgressScene ? static_cast<MovingHeadDialog&>(g_Dialog8)
                                                  : static_cast<MovingHeadDialog&>(g_Dialog9);
    const int counter = editor == kProgressScene ? scene::kLearnedSteps : sound::kLearnedSteps;
    d.Item(counter).SetText(g_StringControl.NumberToDigits(learned));
    if (learned == rec::kAllLearned) platform::MessageBox(kBatchDoneText, kBatchDoneTitle);
    return true;
}

bool ParseConsoleLearnReply() {
    BYTE r[kRecord64Size];
    CopyReply(r, kRecord64Size);
    const int step = r[rec::kStep];
    const bool exit = r[rec::kCommand] == CMD_LEARN_EXIT;
    if (!exit && r[rec::kPage] == kLearnPageAnswer) g_MhLastStep = step;
    auto show = [&] {
        if (!exit && r[rec::kPage] != kLearnPageAnswer) return;
        g_Dialog8.Item(mh::kCurrentStepList).SetCurSel(step - 1);
        if (step == 1) g_Dialog8.Item(scene::kCopyPreviousStepButton).Enable(false);
    };
    // The controller sends these answers with any sum: none is tested.
    MovingHeadDialog& open = g_Dialog9.IsOpen() ? static_cast<MovingHeadDialog&>(g_Dialog9)
                                                : static_cast<MovingHeadDialog&>(g_Dialog8);
    open.TakePageAnswer(r, show);
    return true;
}
