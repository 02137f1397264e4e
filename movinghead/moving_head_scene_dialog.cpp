/*
 * Scene-programme editor for one effect-light mode, built on MovingHeadDialog. SceneSetup gives it
 * the scene's control ids, editor codes, question texts and page-display hooks, and the overrides
 * cover where scene and sound programmes differ. The mode comes from the scene editor's list and
 * goes on the wire as mode minus one. The run-mode choice is written into the record's run-mode
 * byte. The constructor wires the glide check boxes and the programme-file buttons.
 */
#include "movinghead/moving_head_scene_dialog.h"

#include "display/light_function.h"
#include "display/pages.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "protocol/moving_head_records.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/scene_editor.h"

namespace {

namespace ids = res::moving_head_scene_dialog;
namespace rec = moving_head;

constexpr int kModes = 16;
constexpr const char* kRunModes[] = {"单次运行", "循环运行"};
constexpr const char* kConsoleModes[] = {"192", "200以上"};

// copyOwner 1 matches the g_CopyOwner value for which the reply parser's CopyOwner routes copy
// answers to this dialog.
MovingHeadSetup SceneSetup() {
    return {.ids = &ids::kIds, .scene = true, .codes = rec::kSceneEditorCodes, .copyOwner = 1,
            .copyQuestion = "是否复制源摇头灯模式到当前当前？",
            .pageCopyQuestions = {"是否复制上一步骤当前通道到当前步骤通道号？", "是否复制前一步骤当前通道到当前步骤通道号？"},
            .copyingText = "正在复制,请稍候…………",
            .glideChecks = ids::kGlideCheck,
            .pageSelected = &g_MhScenePageSelected, .rects = &g_MhSceneRects,
            .showPage = &LightFunction::ShowSceneChannelPage,
            .enableEditor = &LightFunction::EnableMovingHeadSceneEditor,
            .disableEditor = &LightFunction::DisableMovingHeadSceneEditor};
}

}  // namespace

Dialog8::Dialog8() : MovingHeadDialog(res::kMovingHeadSceneDialogTemplate, SceneSetup()) {
    // Check box k (0-based) calls OnBnClickedGlide with k + 1, so the handler takes channels
    // 1-based.
    for (int k = 0; k < rec::kChannels; ++k) OnClicked(ids::kGlideCheck[k], [this, k] { OnBnClickedGlide(k + 1); });
    OnClicked(ids::kSaveFileButton, [this] { OnBnClickedSaveModeFile(); });
    OnClicked(ids::kLoadFileButton, [this] { OnBnClickedLoadModeFile(); });
}

// M is the scene editor's effect-light mode: its entries are "关", "1" .. "16", "不控".
int Dialog8::OpeningMode() {
    // The entry index is the mode. Entry 5 gives mode 5, titled with "5" and sent as 4. Entries 0
    // and 17 fall outside 1..16, so they return -1 and leave the mode text unchanged.
    const int m = PageItem(res::scene_editor::kDialogId, res::scene_editor::kEffectLightModeList).GetCurSel();
    if (m < 1 || m > kModes) return -1;
    g_MhSceneModeText = g_StringControl.NumberToDigits(m);
    return m;
}

std::string Dialog8::TitleFor(int) const { return "效果灯模式  模式" + g_MhSceneModeText; }

void Dialog8::InitOwnControls(int) {
    platform::Control modes = Item(ids::kCopySourceModeList);
    modes.ResetContent();
    // Entry m - 1 shows mode m, so SourceModeFor passes the entry index through unchanged: entry 0
    // is source 0, which is mode 1 on the wire.
    for (int m = 1; m <= kModes; ++m) modes.InsertString(m - 1, g_StringControl.NumberToDigits(m));
    FillList(Item(ids::kRunModeList), kRunModes);
    FillList(Item(ids::kConsoleChannelList), kConsoleModes);
}

void Dialog8::PutRunMode(BYTE* r, int entry) const { r[rec::kRunMode] = static_cast<BYTE>(entry); }

void Dialog8::OnBnClickedGlide(int k) {
    // Any check state other than 1 sends flag 0.
    const BYTE flag = Item(ids::kGlideCheck[k - 1]).GetCheck() == 1 ? 1 : 0;
    SendFromRecord(g_GlideFrame, kRecord64Size, [this, k, flag](const BYTE* r) {
        rec::FillGlide(g_GlideFrame, r, g_DeviceType, k, flag);
        AwaitEcho(r);
    });
}

void Dialog8::OnBnClickedSaveModeFile() { ProgrammeFiles().SaveScene(); }
void Dialog8::OnBnClickedLoadModeFile() {
    ProgrammeFiles().LoadScene();
    // The re-read is awaited only while the scene file-loading flag is 1 after LoadScene returns.
    if (g_MhSceneFileLoading.load() == 1) AwaitLoadReread();
}
