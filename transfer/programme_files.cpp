// Saving and loading one moving-head programme as a file: the jobs behind
// the two moving-head dialogs' file buttons, which start a block transfer.
#include "transfer/programme_files.h"

#include <cstring>
#include <string>

#include "display/pages.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "res/dialogs/scene_editor.h"
#include "transfer/block_transfer.h"
#include "transfer/file_jobs.h"
#include "transfer/transfer_job.h"
#include "transfer/transfer_ui.h"

namespace {

constexpr const char* kSavingProgrammeText = "正在保存,请稍候…………";
constexpr const char* kLoadingProgrammeText = "正在加载,请稍候…………";

// The programme of a dialog: its mode, first block and default name text.
struct Programme {
    bool scene;
    int mode;
    int firstBlock;
    std::string nameText;
};

// Scene mode M is the scene editor's effect-light mode row.
Programme SceneProgramme() {
    const int m = PageItem(res::scene_editor::kDialogId, res::scene_editor::kEffectLightModeList).GetCurSel();
    return {true, m, 32 * m - 23, "场景效果灯模式" + std::to_string(m)};
}

Programme SoundProgramme() {
    const int n = g_MhSoundMode.load();
    std::string text = n == 7 ? "声控效果灯喝彩模式" : n == 8 ? "声控效果灯倒彩模式" : "声控效果灯模式" + std::to_string(n);
    return {false, n, 32 * n + 569, text};
}

bool ValidMode(const Programme& p) { return p.mode >= 1 && p.mode <= (p.scene ? 16 : 8); }

std::atomic<int>& SavingFlag(const Programme& p) { return p.scene ? g_MhSceneFileSaving : g_MhSoundFileSaving; }
std::atomic<int>& LoadingFlag(const Programme& p) { return p.scene ? g_MhSceneFileLoading : g_MhSoundFileLoading; }

void SetMode(const Programme& p) {
    if (p.scene)
        g_MhSceneFileMode = p.mode;
    else
        g_MhSoundMode = p.mode;
}

void SaveProgramme(const Programme& p) {
    if (!ValidMode(p) || !FileJobMayStart()) return;
    // The default name is the model's name, then the programme's text.
    const auto path = ChooseSaveFile(ModelNameOfCommandFrame() + p.nameText + ".qlt");
    if (!path || !CreateJobFile(*path)) return;
    SavingFlag(p) = 1;
    SetMode(p);
    StartProgrammeDisplay(p.scene, kSavingProgrammeText, true);
    {
        std::lock_guard lock(FrameLock());
        FillBlockRequest(g_CommandFrame, CMD_READ_BLOCK, g_DeviceType.load(), AREA_MOVING_HEADS, p.firstBlock);
    }
    g_TransferRecordSize = kMemoryBlockSize;
    StartJobWatch(true, {CMD_READ_BLOCK, AREA_MOVING_HEADS, p.firstBlock});
    SendSpeedRequest(TransferSpeedCode(), true);
}

void LoadProgramme(const Programme& p) {
    if (!ValidMode(p) || !FileJobMayStart()) return;
    const auto path = ChooseLoadFile();
    if (!path || !OpenJobFile(*path)) return;
    auto refuse = [](const char* text, const char* title) {
        g_TransferFile.Close();
        platform::MessageBox(text, title);
    };
    if (g_TransferFile.Length() == 0) return refuse(kEmptyFileText, kHintTitle);
    if (g_TransferFile.Length() != kProgrammeFileSize) return refuse(kWrongTypeText, kHintTitle);
    if (!LoadFileIsWhole()) return;
    // A programme file is what a programme save writes: the 32 blocks of one
    // window, in order, all of the moving-head area.
    const auto data = g_TransferFile.Contents();
    const int firstBlock = BlockNumber(&data[memory_block::kBlockHigh]);
    for (std::size_t r = 0; r < kProgrammeBlocks; ++r) {
        const BYTE* record = &data[r * kMemoryBlockSize];
        if (record[memory_block::kKind] != AREA_MOVING_HEADS) return refuse(kNotMovingHeadFileText, "");
        if (BlockNumber(record + memory_block::kBlockHigh) != firstBlock + static_cast<int>(r))
            return refuse(kWrongTypeText, kHintTitle);
    }

    g_TransferFile.Seek(0);
    {
        std::lock_guard lock(FrameLock());
        g_TransferFile.Read(g_MemoryBlockRecord, kMemoryBlockSize);
        SetBlockNumber(g_MemoryBlockRecord + memory_block::kBlockHigh, p.firstBlock);
        SealMemoryBlock(g_MemoryBlockRecord);
    }
    SetMode(p);
    LoadingFlag(p) = 1;
    // The sound dialog's counter shows with the first acknowledgement.
    StartProgrammeDisplay(p.scene, kLoadingProgrammeText, p.scene);
    g_TransferRecordSize = kMemoryBlockSize;
    StartJobWatch(false);
    SendSpeedRequest(TransferSpeedCode(), true);
}

}  // namespace

ProgrammeFileJobs& ProgrammeFileTransfers() {
    struct Transfers final : ProgrammeFileJobs {
        void SaveScene() override { SaveProgramme(SceneProgramme()); }
        void LoadScene() override { LoadProgramme(SceneProgramme()); }
        void SaveSound() override { SaveProgramme(SoundProgramme()); }
        void LoadSound() override { LoadProgramme(SoundProgramme()); }
    };
    static Transfers transfers;
    return transfers;
}
