// Moving-head sound-control dialog: one page of one step of the programme that
// runs with a sound-control mode (1..6), the cheer (7) or the boo (8) sequence.
#pragma once
#include "platform/dialog_template.h"
#include "res/dialogs/moving_head_controls.h"

namespace res {

extern const platform::DialogTemplate kMovingHeadSoundDialogTemplate;  // dialog 149

namespace moving_head_sound_dialog {
inline constexpr int kDialogId = 149;

// Shared with the scene dialog; the "Page" labels have no ids here.
using namespace moving_head;
inline constexpr const EditorIds& kIds = kSoundIds;

inline constexpr int kRunStateList = moving_head::kRunModeList;        // 不运行 / 运行
inline constexpr int kConsoleChannelList = kSoundIds.consoleChannelList;  // 192 / 200以上
inline constexpr int kRunTimeSlider = kSoundIds.runTimeSlider;            // 0..10000
inline constexpr int kStepModeLabel = 1662;                               // 执行方式：
inline constexpr int kStepModeSingle = kSoundStepModeRadios[0];           // 单步
inline constexpr int kStepModeAll = kSoundStepModeRadios[1];              // 全部
inline constexpr int kStepModeDouble = kSoundStepModeRadios[2];           // 双步
inline constexpr int kStepFullButton = kSoundIds.stepFullButton;
inline constexpr int kCopyPreviousStepButton = kSoundIds.copyPreviousStep;
inline constexpr int kCopyPreviousCurrentPageButton = kSoundIds.copyPreviousCurrentPage;
inline constexpr int kCopyStepBeforeCurrentPageButton = kSoundIds.copyStepBeforeCurrentPage;
inline constexpr int kCopyStepBeforeAllPagesButton = kSoundIds.copyStepBeforeAllPages;
// The source-mode list is a sorted list whose items the template holds
// (the template format has no item lists, so the dialog adds these): sorted,
// "倒彩" (boo, mode 8) comes before "喝彩" (cheer, mode 7).
inline constexpr const char* kCopySourceModeItems[8] = {"1", "2", "3", "4", "5", "6", "倒彩", "喝彩"};
inline constexpr int kStepLearnButton = kSoundIds.stepLearnButton;
inline constexpr int kBatchLearnButton = kSoundIds.batchLearnButton;
inline constexpr int kLearnedSteps = kSoundIds.learnedSteps;
inline constexpr int kSaveFileButton = kSoundIds.saveFileButton;
inline constexpr int kLoadFileButton = kSoundIds.loadFileButton;
inline constexpr int kBlockCounter = kSoundIds.blockCounter;
inline constexpr int kStatusText = kSoundIds.statusText;  // copies and file jobs
}  // namespace moving_head_sound_dialog

}  // namespace res
