// The main window's file buttons: configuration files (lights, air
// conditioners, central control) and the moving-head area. Each starts a
// block transfer by asking the controller for the transfer speed; the parser
// drives the rest.
#include <cstring>

#include "app/vantor_dlg.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "res/dialogs/main_window.h"
#include "transfer/block_transfer.h"
#include "transfer/file_jobs.h"
#include "transfer/transfer_job.h"
#include "transfer/transfer_ui.h"

namespace {

namespace ids = res::main_window;

constexpr const char* kLoadQuestion = "下载配置将覆盖原有数据，是否确定下载？";
constexpr const char* kLoadQuestionTitle = "下载配置";
constexpr const char* kConfigNameText = "灯光-空调-中控";
constexpr const char* kMovingHeadNameText = "摇头灯";

int KindAt(int recordSize) { return recordSize == kSmallBlockSize ? small_block::kKind : memory_block::kKind; }

// The first record of the area in the file, from the start or only the first
// record; -1 when there is none.
long FirstRecordOf(BYTE kind, bool searchAll) {
    const auto data = g_TransferFile.Contents();
    const std::size_t size = static_cast<std::size_t>(g_TransferRecordSize.load());
    for (std::size_t at = 0; at + size <= data.size(); at += size) {
        if (data[at + static_cast<std::size_t>(KindAt(static_cast<int>(size)))] == kind) return static_cast<long>(at);
        if (!searchAll) break;
    }
    return -1;
}

// The record at the file's position into the load's record buffer, ready to
// be sent when the speed answer comes.
void TakeFirstRecord(long at) {
    const int size = g_TransferRecordSize.load();
    g_TransferFile.Seek(static_cast<std::size_t>(at));
    BYTE* record = size == kSmallBlockSize ? g_SmallBlockRecord : g_MemoryBlockRecord;
    std::lock_guard lock(FrameLock());
    g_TransferFile.Read(record, static_cast<std::size_t>(size));
    if (size == kMemoryBlockSize) SealMemoryBlock(record);
}

BYTE ChosenArea(CVantorDlg& dlg) {
    if (dlg.Item(ids::kAreaLights).GetCheck() == 1) return AREA_LIGHTS;
    if (dlg.Item(ids::kAreaAircon).GetCheck() == 1) return AREA_AIRCON;
    if (dlg.Item(ids::kAreaCentral).GetCheck() == 1) return AREA_CENTRAL;
    if (dlg.Item(ids::kAreaAll).GetCheck() == 1) return AREA_LIGHTS;
    return AREA_NO_RECORD;
}

// The load of a file: the question, the file, its checks, the first record
// of the area; then the speed request. movingHeads: the moving-head area.
void StartLoad(CVantorDlg& dlg, bool movingHeads) {
    if (!FileJobMayStart()) return;
    if (platform::MessageBox(kLoadQuestion, kLoadQuestionTitle, platform::MB_OKCANCEL) == platform::IDCANCEL) return;
    const auto path = ChooseLoadFile();
    if (!path || !OpenJobFile(*path)) return;

    const BYTE kind = movingHeads ? AREA_MOVING_HEADS : ChosenArea(dlg);
    const bool all = !movingHeads && dlg.Item(ids::kAreaAll).GetCheck() == 1;
    auto refuse = [&](const char* text, const char* title) {
        g_TransferFile.Close();
        dlg.Item(ids::kTransferStatus).Show(false);
        platform::MessageBox(text, title);
    };
    if (movingHeads) dlg.Item(ids::kTransferStatus).Show(true);
    if (g_TransferFile.Length() == 0) return refuse(kEmptyFileText, kHintTitle);
    if (movingHeads && g_TransferFile.Length() == kProgrammeFileSize) return refuse(kWrongTypeText, kHintTitle);
    if (!LoadFileIsWhole()) {
        dlg.Item(ids::kTransferStatus).Show(false);
        return;
    }
    const long at = FirstRecordOf(kind, !movingHeads);
    if (at < 0) return refuse(movingHeads ? kNotMovingHeadFileText : kAreaMissingText, "");

    {
        std::lock_guard lock(FrameLock());
        g_CommandFrame[4] = kind;
    }
    g_LoadAllAreas = all;
    TakeFirstRecord(at);
    ShowMainStatus(kLoadingText);
    // The bar runs once over the whole load, from its start.
    dlg.Item(ids::kProgress).SetPos(0);
    TakePendingForJob(TRANSFER_LOADING);
    StartJobWatch(false);
    SendSpeedRequest(TransferSpeedCode(), !movingHeads);
}

// The save of areas from the first count request on: kind 1 (then 2 and 3),
// 3 alone on a central-control-only controller, or 4.
void StartSave(CVantorDlg& dlg, const char* nameText, bool movingHeads) {
    if (!FileJobMayStart()) return;
    const auto path = ChooseSaveFile(DefaultFileName(nameText));
    if (!path || !CreateJobFile(*path)) return;
    BYTE kind = movingHeads ? AREA_MOVING_HEADS : AREA_LIGHTS;
    if (!movingHeads) {
        dlg.Item(ids::kAreaAll).SetCheck(1);
        for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral}) dlg.Item(id).SetCheck(0);
        if (g_CentralOnlyMode.load() == 1) kind = AREA_CENTRAL;
    }
    {
        std::lock_guard lock(FrameLock());
        FillBlockRequest(g_CommandFrame, CMD_READ_BLOCK_COUNT, g_DeviceType.load(), kind, 0);
    }
    g_TransferRecordSize = kMemoryBlockSize;
    g_BlockCount = 0;
    TakePendingForJob(TRANSFER_SAVING);
    StartJobWatch(true, {CMD_READ_BLOCK_COUNT, kind, 0});
    SendSpeedRequest(TransferSpeedCode(), true);
}

}  // namespace

void CVantorDlg::OnBnClickedLoadConfig() { StartLoad(*this, false); }
void CVantorDlg::OnBnClickedSaveConfig() { StartSave(*this, kConfigNameText, false); }
void CVantorDlg::OnBnClickedLoadEffectConfig() { StartLoad(*this, true); }
void CVantorDlg::OnBnClickedSaveEffectConfig() { StartSave(*this, kMovingHeadNameText, true); }
