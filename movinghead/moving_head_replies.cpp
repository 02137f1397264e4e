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

constexpr const char* kBatchDoneText = "批量学习已完成 !";
constexpr const char* kBatchDoneTitle = "提示";
constexpr BYTE kProgressScene = 4;
constexpr BYTE kProgressSound = 3;
constexpr BYTE kLearnPageAnswer = 2;
constexpr BYTE kRunStateNotControlled = 0xAC;
constexpr int kRunStateNotControlledEntry = 2;


void CopyReply(const BYTE* reply, BYTE* out, int n) { std::memcpy(out, reply, static_cast<std::size_t>(n)); }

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

// Radios 单步 (1), 全部 (0), 双步 (2) by the step mode; another value changes none.
void CheckStepMode(BYTE mode) {
    static constexpr BYTE kModes[] = {1, 0, 2};
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes)) return;
    for (int i = 0; i < 3; ++i) g_Dialog9.Item(mh::kSoundStepModeRadios[i]).SetCheck(kModes[i] == mode ? 1 : 0);
}

bool IsSceneCommand(BYTE command) { return command < CMD_SC_READ_STEP_PAGE; }

// What the scene dialog's page answers show: a read its copy buttons and
// glide boxes too, a write echo its channels only for a page 1..10.
void ShowScenePage(const BYTE* r, bool read) {
    MovingHeadDialog& d = g_Dialog8;
    const int step = r[rec::kStep];
    d.Item(mh::kCurrentStepList).SetCurSel(step - 1);
    if (read) ShowCopyButtonsByStep(d, scene::kIds, step);
    d.Item(mh::kRunModeList).SetCurSel(r[rec::kRunMode]);
    ShowRunTime(d, scene::kRunTimeSlider, std::min(rec::RunTime(r), rec::kMaxRunTime));
    if (read || r[rec::kPage] <= rec::kPages) g_LightFunction.ShowSceneChannelValues(r + rec::kFirstValue);
    if (!read) return;
    for (int k = 0; k < rec::kChannels; ++k) {
        const BYTE glide = r[rec::kFirstGlide + k];
        if (glide == 0 || glide == 1) d.Item(scene::kGlideCheck[k]).SetCheck(glide);
    }
}

// The sound-control dialog's page answers, read or echo alike; a read of
// step 1, page 1 gives the step modes back.
void ShowSoundPage(const BYTE* r, bool firstPage) {
    MovingHeadDialog& d = g_Dialog9;
    const int step = r[rec::kStep];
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
}

// Total steps, the step list refilled 1..total, the step last shown kept
// while the mode has it, and the console channels.
void ShowMode(MovingHeadDialog& d, int consoleList, int total, int lastIndex, BYTE channels) {
    d.Item(mh::kTotalStepsList).SetCurSel(total - 1);
    platform::Control steps = d.Item(mh::kCurrentStepList);
    steps.ResetContent();
    for (int n = 1; n <= total; ++n) steps.InsertString(n - 1, g_StringControl.NumberToDigits(n));
    steps.SetCurSel(total > 0 ? (total >= lastIndex + 1 ? lastIndex : 0) : -1);
    ShowConsoleChannels(d, consoleList, channels);
}

MovingHeadDialog& CopyOwner() {
    return g_CopyOwner.load() == 1 ? static_cast<MovingHeadDialog&>(g_Dialog8) : static_cast<MovingHeadDialog&>(g_Dialog9);
}

}  // namespace

// A page answer of either dialog: read (F2, F5) or write echo (F1, F7).
bool ParseStepPageReply(const platform::Byte* reply) {
    BYTE r[kRecord64Size];
    CopyReply(reply, r, kRecord64Size);
    const BYTE command = r[rec::kCommand];
    const bool scene = IsSceneCommand(command);
    const bool read = command == CMD_MH_READ_STEP_PAGE || command == CMD_SC_READ_STEP_PAGE;
    const int step = r[rec::kStep];
    const bool firstPage = read && step == 1 && r[rec::kPage] == 1;
    MovingHeadDialog& d = scene ? static_cast<MovingHeadDialog&>(g_Dialog8) : static_cast<MovingHeadDialog&>(g_Dialog9);
    const bool taken = d.TakePageAnswer(r, [&] {
        if (scene) ShowScenePage(r, read);
        else ShowSoundPage(r, firstPage);
    });
    if (!taken) return true;
    if (scene) g_MhLastStep = step;
    else g_MhSoundLastStep = step - 1;
    // Every first page of a mode brings its total steps and console channels.
    if (firstPage) d.SendModeRead(scene ? CMD_MH_READ_MODE : CMD_SC_READ_MODE);
    return true;
}

// A mode answer or echo of either dialog (F3, F4; F8, F9).
bool ParseModeReply(const platform::Byte* reply) {
    BYTE r[kCommandFrameSize];
    CopyReply(reply, r, kCommandFrameSize);
    const bool scene = r[rec::kCommand] == CMD_MH_READ_MODE || r[rec::kCommand] == CMD_MH_WRITE_MODE;
    MovingHeadDialog& d = scene ? static_cast<MovingHeadDialog&>(g_Dialog8) : static_cast<MovingHeadDialog&>(g_Dialog9);
    if (!d.TakeModeAnswer(r)) return true;
    const int lastIndex = scene ? g_MhLastStep.load() - 1 : g_MhSoundLastStep.load();
    const int list = scene ? scene::kConsoleChannelList : sound::kConsoleChannelList;
    platform::RunOnGuiThread(
        [&] { ShowMode(d, list, r[rec::kTotalSteps], lastIndex, r[rec::kConsoleChannels]); });
    return true;
}

// The controller's end of a copy, short (FD 08 9B, byte 4 = 100) or long
// (FD 0A 9B): the copy's page is read again, and its end shown with it.
bool ParseCopyFinishedReply(const platform::Byte* reply) {
    CopyOwner().TakeCopyEnd();
    return true;
}

bool ParseCopyStepDataReply(const platform::Byte* reply) { return true; }

bool ParseCopyStepWriteReply(const platform::Byte* reply) {
    BYTE r[kRecord64Size];
    CopyReply(reply, r, kRecord64Size);
    return CopyOwner().TakeCopyStepAnswer(r);
}

bool ParseFillLearnProgressReply(const platform::Byte* reply) {
    if (reply[2] != CMD_LEARN_PROGRESS) return true;
    const BYTE editor = reply[7];
    const int learned = reply[5];
    if (editor != kProgressScene && editor != kProgressSound) return true;
    MovingHeadDialog& d = editor == kProgressScene ? static_cast<MovingHeadDialog&>(g_Dialog8)
                                                  : static_cast<MovingHeadDialog&>(g_Dialog9);
    const int counter = editor == kProgressScene ? scene::kLearnedSteps : sound::kLearnedSteps;
    d.Item(counter).SetText(g_StringControl.NumberToDigits(learned));
    if (learned == rec::kAllLearned) platform::MessageBox(kBatchDoneText, kBatchDoneTitle);
    return true;
}

bool ParseConsoleLearnReply(const platform::Byte* reply) {
    BYTE r[kRecord64Size];
    CopyReply(reply, r, kRecord64Size);
    const int step = r[rec::kStep];
    const bool exit = r[rec::kCommand] == CMD_LEARN_EXIT;
    auto show = [&] {
        if (!exit && r[rec::kPage] != kLearnPageAnswer) return;
        g_Dialog8.Item(mh::kCurrentStepList).SetCurSel(step - 1);
        if (step == 1) g_Dialog8.Item(scene::kCopyPreviousStepButton).Enable(false);
    };
    // The controller sends these answers with any sum: none is tested.
    MovingHeadDialog& open = g_Dialog9.IsOpen() ? static_cast<MovingHeadDialog&>(g_Dialog9)
                                                : static_cast<MovingHeadDialog&>(g_Dialog8);
    if (open.TakePageAnswer(r, show) && !exit && r[rec::kPage] == kLearnPageAnswer) g_MhLastStep = step;
    return true;
}
