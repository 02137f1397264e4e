/*
 * Sound-control programme editor for modes 1..6 plus cheer (7) and boo (8), built on
 * MovingHeadDialog with the sound ids, codes, texts and hooks. The mode is read from the shared
 * command frame under its lock and sent on the wire unchanged. The run-state choice is written
 * into the record's run-state byte. Only modes 1..6 show the step-mode radios, whose clicks
 * rewrite the page's run-mode byte. The copy-source list maps its entries back to wire modes.
 */
#include "movinghead/moving_head_sound_dialog.h"

#include <mutex>

#include "display/light_function.h"
#include "link/frame_buffers.h"
#include "protocol/moving_head_records.h"
#include "res/dialogs/moving_head_sound_dialog.h"

namespace {

namespace ids = res::moving_head_sound_dialog;
namespace rec = moving_head;

constexpr int kSoundModes = 6;
constexpr int kCheer = 7, kBoo = 8;
constexpr const char* kRunStates[] = {"不运行", "运行"};
constexpr const char* kConsoleModes[] = {"192", "200以上"};
// The radios 单步, 全部, 双步 and the step mode each writes.
constexpr BYTE kStepModes[] = {1, 0, 2};
// Entries of the sorted source list: "1" .. "6", "倒彩" (8), "喝彩" (7).
constexpr BYTE kSourceModes[] = {1, 2, 3, 4, 5, 6, kBoo, kCheer};

// The reply parser's CopyOwner picks this dialog for any g_CopyOwner value but 1, so copyOwner 0
// routes copy answers here.
MovingHeadSetup SoundSetup() {
    return {.ids = &ids::kIds, .scene = false, .codes = rec::kSoundEditorCodes, .copyOwner = 0,
            .stepCopyWritesBack = true,
            .copyQuestion = "是否从源场景复制到当前场景？",
            .pageCopyQuestions = {"是否复制上一步骤当前通道到当前步骤通道？", "是否复制前一步骤当前通道到当前步骤通道？"},
            .copyingText = "正在复制,请稍候……",
            .learnResetsCounter = true, .counterAfterBatchYes = true,
            .glideChecks = {},  // the sound steps have no glide
            .pageSelected = &g_MhSoundPageSelected, .rects = &g_MhSoundRects,
            .showPage = &LightFunction::ShowSoundChannelPage,
            .enableEditor = &LightFunction::EnableMovingHeadSoundEditor,
            .disableEditor = &LightFunction::DisableMovingHeadSoundEditor};
}

}  // namespace

Dialog9::Dialog9() : MovingHeadDialog(res::kMovingHeadSoundDialogTemplate, SoundSetup()) {
    // Radio i calls OnBnClickedStepMode(i); the index is mapped to a step mode there.
    for (int i = 0; i < 3; ++i) OnClicked(ids::kSoundStepModeRadios[i], [this, i] { OnBnClickedStepMode(i); });
    OnClicked(ids::kSaveFileButton, [this] { OnBnClickedSaveModeFile(); });
    OnClicked(ids::kLoadFileButton, [this] { OnBnClickedLoadModeFile(); });
}

// N is byte 4 of the command buffer: the opener's last read or test of it.
int Dialog9::OpeningMode() {
    BYTE n;
    {
        // The lock is held only while the one byte is copied out of the shared command frame.
        std::lock_guard lock(FrameLock());
        n = g_CommandFrame[rec::kMode];
    }
    // The text and mode are stored even when n is out of range, such as 0 or 9, before -1 is
    // returned.
    g_MhSoundModeText = g_StringControl.NumberToDigits(n);
    g_MhSoundMode = n;
    return n >= 1 && n <= kBoo ? n : -1;
}

std::string Dialog9::TitleFor(int mode) const {
    if (mode == kCheer) return "效果灯喝彩设置";
    if (mode == kBoo) return "效果灯倒彩设置";
    return "效果灯声控设置  模式" + g_MhSoundModeText;
}

void Dialog9::InitOwnControls(int mode) {
    if (mode >= 1) {
        // Mode 7 or 8 hides the radios and their label. A mode below 1 leaves their visibility as
        // it was.
        const bool stepModes = mode <= kSoundModes;
        for (int id : ids::kSoundStepModeRadios) Item(id).Show(stepModes);
        Item(ids::kStepModeLabel).Show(stepModes);
    }
    platform::Control sources = Item(ids::kCopySourceModeList);
    sources.ResetContent();
    for (int i = 0; i < 8; ++i) sources.InsertString(i, ids::kCopySourceModeItems[i]);
    FillList(Item(ids::kRunStateList), kRunStates);
    FillList(Item(ids::kConsoleChannelList), kConsoleModes);
}

BYTE Dialog9::SourceModeFor(int entry) const {
    // Entry 6 gives 8 (boo) and entry 7 gives 7 (cheer). An entry outside 0..7, such as -1 for no
    // selection, falls back to mode 1.
    return entry >= 0 && entry < static_cast<int>(std::size(kSourceModes)) ? kSourceModes[entry] : kSourceModes[0];
}

void Dialog9::PutRunMode(BYTE* r, int entry) const { r[rec::kRunState] = static_cast<BYTE>(entry); }

void Dialog9::OnBnClickedStepMode(int which) {
    // The radios are set one by one so that only the clicked one stays checked.
    for (int i = 0; i < 3; ++i) Item(ids::kSoundStepModeRadios[i]).SetCheck(i == which ? 1 : 0);
    // Index 0 writes mode 1, index 1 writes mode 0 and index 2 writes mode 2, the same order
    // CheckStepMode uses when a reply comes back.
    const BYTE mode = kStepModes[which];
    WritePage([mode](BYTE* r) { r[rec::kRunMode] = mode; });
}

void Dialog9::OnBnClickedSaveModeFile() { ProgrammeFiles().SaveSound(); }
void Dialog9::OnBnClickedLoadModeFile() {
    ProgrammeFiles().LoadSound();
    // The re-read is awaited only while the sound file-loading flag is 1 after LoadSound returns.
    if (g_MhSoundFileLoading.load() == 1) AwaitLoadReread();
}
