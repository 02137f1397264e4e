// Moving-head scene dialog: one page of one step of a scene programme.
#pragma once
#include "platform/dialog_template.h"
#include "res/dialogs/moving_head_controls.h"

namespace res {

extern const platform::DialogTemplate kMovingHeadSceneDialogTemplate;  // dialog 145

namespace moving_head_scene_dialog {
inline constexpr int kDialogId = 145;

// Shared with the sound-control dialog.
using namespace moving_head;
inline constexpr const EditorIds& kIds = kSceneIds;

inline constexpr int kPageLabel[10] = {1879, 1880, 1881, 1882, 1883, 1884, 1885, 1886, 1887, 1888};
// Glide flag of channel k of the page shown.
inline constexpr int kGlideCheck[20] = {1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831,
                                        1832, 1833, 1834, 1835, 1836, 1837, 1841, 1842, 1843, 1844};

inline constexpr int kConsoleChannelList = kSceneIds.consoleChannelList;  // 192 / 200以上
inline constexpr int kRunTimeSlider = kSceneIds.runTimeSlider;            // milliseconds, 0..10000
inline constexpr int kStepFullButton = kSceneIds.stepFullButton;
inline constexpr int kCopyPreviousStepButton = kSceneIds.copyPreviousStep;
inline constexpr int kCopyPreviousCurrentPageButton = kSceneIds.copyPreviousCurrentPage;
inline constexpr int kCopyStepBeforeCurrentPageButton = kSceneIds.copyStepBeforeCurrentPage;
inline constexpr int kCopyStepBeforeAllPagesButton = kSceneIds.copyStepBeforeAllPages;
inline constexpr int kStepLearnButton = kSceneIds.stepLearnButton;
inline constexpr int kBatchLearnButton = kSceneIds.batchLearnButton;
inline constexpr int kLearnedSteps = kSceneIds.learnedSteps;
inline constexpr int kSaveFileButton = kSceneIds.saveFileButton;
inline constexpr int kLoadFileButton = kSceneIds.loadFileButton;
inline constexpr int kBlockCounter = kSceneIds.blockCounter;
inline constexpr int kStatusText = kSceneIds.statusText;  // copies and file jobs
}  // namespace moving_head_scene_dialog

}  // namespace res
