// The block transfer's replies. Each is first matched to what the job asked
// for (kind and block), then sum-tested: a reply nobody asked for, or a
// second answer to a request already answered, is dropped at the common end.
#include "transfer/transfer_replies.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/memory_block.h"
#include "protocol/string_control.h"
#include "transfer/block_transfer.h"
#include "transfer/transfer_host.h"
#include "transfer/transfer_job.h"
#include "transfer/transfer_ui.h"

namespace {

BYTE* const b = g_RxBuffer;

constexpr std::uint32_t kAfterCountMs = 10;
constexpr std::uint32_t kAfterResendMs = 10;
constexpr std::uint32_t kProgrammeBlockMs = 20;
constexpr std::uint32_t kProgrammeAckMs = 150;
constexpr std::uint32_t kAfterLoadEndMs = 150;
bool SumMatches(int n) { return ReplySumMatches(n); }

// A save's request asked again after a bad sum: it gets its own wait.
void Resend(const BYTE* frame, int n) {
    EndReplyParse(false);
    SendJobFrame(frame, n, [] {}, false);
    ArmSaveWatch();
}

void ResendLoadRecord(BYTE* record, int n, int modelAt) {
    EndReplyParse(false);
    if (SendJobFrame(record, n, [record, modelAt] { record[modelAt] = g_DeviceType.load(); }, false)) ++g_LoadResends;
    ArmLoadWatch();
}

// Acknowledgements of the short form (FD 08 C7) name no block, so one that
// comes while a record is in flight may answer it or an extra send of the
// record before. The next record therefore goes only once every send of the
// record before is answered, or once no answer to it has come for a while
// (g_LoadHeldSince): an answer later than that is taken as lost. While one is
// held, every short acknowledgement is the record before's. Answers that came
// for the record in flight, parser thread only:
std::atomic<int> g_answersOfCurrent{0};
// The shortest hold, and the longest: as long as the record took to be
// answered, within these.
constexpr std::int32_t kShortestHoldMs = 300;
constexpr std::int32_t kLongestHoldMs = 2000;

BYTE Model() { return g_DeviceType.load(); }

bool SaveRuns(int recordSize) {
    return PendingCode() == TRANSFER_SAVING && g_TransferFile.IsSaving() &&
           g_TransferRecordSize.load() == recordSize;
}

bool LoadRuns(int recordSize) {
    const int p = PendingCode();
    return (p == TRANSFER_LOADING || p == TRANSFER_LOAD_FINISHING) && g_TransferFile.IsOpen() &&
           !g_TransferFile.IsSaving() && g_TransferRecordSize.load() == recordSize && !ProgrammeLoadRuns();
}

bool ProgrammeSaving() { return ProgrammeSaveRuns() && g_TransferFile.IsSaving(); }
bool ProgrammeLoading() { return ProgrammeLoadRuns() && g_TransferFile.IsOpen() && !g_TransferFile.IsSaving(); }

// One request of the save in g_CommandFrame, sealed and sent without purge;
// the watchdog's clock restarts.
void Request(BYTE command, BYTE kind, int block) {
    SendJobFrame(
        g_CommandFrame, kCommandFrameSize,
        [=] {
            FillBlockRequest(g_CommandFrame, command, Model(), kind, block);
            SetTransferRequest({command, kind, block});
        },
        false);
    ArmSaveWatch();
}

bool Asked(BYTE command, BYTE kind, int block) {
    const TransferRequest r = LastTransferRequest();
    return r.command == command && r.kind == kind && r.block == block;
}

// Answers still to come to the watchdog's copies of requests the save has
// had answered (parser thread only). While they come, the controller is busy
// with them and the request in flight waits behind them: each one restarts
// its watch, so it is not asked again, and sent again, on their account.
int g_copiesDue = 0;

void CountCopiesOfAnswered() { g_copiesDue += g_SaveResends.exchange(0); }

// A save's answer that is not the one asked for: dropped; one owed to an
// earlier copy restarts the watch.
bool DropSaveAnswer() {
    if (g_copiesDue > 0) {
        --g_copiesDue;
        ArmSaveWatch();
    }
    return true;
}

// A record could not be written: the save fails and the chosen file stays.
void FailWrite(const std::string& reason) {
    FailTransferJob(std::string(kSaveFailedText) + "\n" + g_TransferFile.Path() + "\n" + reason);
}

void EndSave() {
    BeginJobEnd();
    g_SaveRequestTime = kNoSaveWatch;
    ClearPendingIf(TRANSFER_SAVING);
    std::string reason;
    const std::string path = g_TransferFile.Path();
    const bool saved = g_TransferFile.Commit(&reason);
    HideMainProgress();
    if (saved)
        HoldDoneWord(kSaveDoneText);
    else
        platform::MessageBox(std::string(kSaveFailedText) + "\n" + path + "\n" + reason);
    // The port follows when the controller answers; the word after that.
    AskNormalSpeed(true);
}

// An area's last block came (or the area is empty): the next area's count,
// or the end of the save.
void NextAreaOrEnd(BYTE kind, int recordSize) {
    const BYTE count = recordSize == kSmallBlockSize ? CMD_READ_SMALL_BLOCK_COUNT : CMD_READ_BLOCK_COUNT;
    if (kind == AREA_LIGHTS || kind == AREA_AIRCON) {
        Request(count, static_cast<BYTE>(kind + 1), 0);
        return;
    }
    EndSave();
}

// Count answers of both protocols: byte 5 and 6.
bool TakeCount(int n, BYTE askedCommand, BYTE requestCommand, int recordSize) {
    const TransferRequest asked = LastTransferRequest();
    if (!SaveRuns(recordSize)) return true;
    if (asked.command != askedCommand) return DropSaveAnswer();
    if (!SumMatches(n)) {
        Resend(g_CommandFrame, kCommandFrameSize);
        return false;
    }
    CountCopiesOfAnswered();
    const int count = BlockNumber(b + 5);
    g_BlockCount = count;
    ShowMainStatus(kSavingText);
    if (count > 0)
        Request(requestCommand, asked.kind, 1);
    else
        NextAreaOrEnd(asked.kind, recordSize);
    if (g_CentralOnlyMode.load() != 1) SleepOrEndParse(kAfterCountMs);
    return true;
}

// The bar runs once over the whole save: a full save's three areas share it.
int SaveProgress(BYTE kind, int block) {
    const int count = std::max(1, g_BlockCount.load());
    const bool threeAreas = kind <= AREA_CENTRAL && g_CentralOnlyMode.load() != 1;
    const int areas = threeAreas ? 3 : 1;
    const int index = threeAreas ? kind - AREA_LIGHTS : 0;
    return (index * 100 + std::min(block, count) * 100 / count) / areas;
}

// The programme window of the running programme job.
struct Window {
    int first, last;
};
Window ProgrammeWindow() {
    if (g_MhSceneFileSaving.load() == 1 || g_MhSceneFileLoading.load() == 1) {
        const int m = g_MhSceneFileMode.load();
        return {32 * m - 23, 32 * m + 8};
    }
    const int n = g_MhSoundMode.load();
    return {32 * n + 569, 32 * n + 600};
}

void EndProgrammeJob(const char* doneText) {
    BeginJobEnd();
    g_SaveRequestTime = kNoSaveWatch;
    g_LoadRequestTime = kNoLoadWatch;
    std::string reason;
    const std::string path = g_TransferFile.Path();
    bool done = true;
    if (g_TransferFile.IsSaving())
        done = g_TransferFile.Commit(&reason);
    else
        g_TransferFile.Close();
    EndProgrammeDisplay();
    if (done)
        HoldDoneWord(doneText);
    else
        platform::MessageBox(std::string(kSaveFailedText) + "\n" + path + "\n" + reason);
}

void ProgrammeSaveStep(int block) {
    const Window w = ProgrammeWindow();
    ShowProgrammeCounter(static_cast<BYTE>(block & 0xFF));
    if (block >= w.first && block < w.last) {
        SleepOrEndParse(kProgrammeBlockMs);
        Request(CMD_READ_BLOCK, AREA_MOVING_HEADS, block + 1);
        return;
    }
    if (block == w.last) {
        EndProgrammeJob(kSaveDoneText);
        ClearProgrammeFlags();
        AskNormalSpeed(false);
    }
}

// A load's end clears the load's own codes; a read a page queued stays.
void EndLoadPending() { MovePending({TRANSFER_LOADING, TRANSFER_LOAD_FINISHING}, PENDING_IDLE); }

void EndLoad(BYTE* record, int kindAt, int modelAt, BYTE counterLow) {
    BeginJobEnd();
    g_TransferFile.Close();
    g_LoadRequestTime = kNoLoadWatch;
    {
        std::lock_guard lock(FrameLock());
        record[modelAt] = Model();
        record[kindAt] = AREA_NO_RECORD;
    }
    EndLoadPending();
    ShowMainCounter(counterLow);
    HideMainProgress();
    HoldDoneWord(kLoadDoneText);
    SleepOrEndParse(kAfterLoadEndMs);
    // The controller answers at the transfer speed: the port follows the
    // answer, not before; the word after that.
    AskNormalSpeed(true);
    RefreshHostWindow();
}

// Sends the load's record as it stands, sealed, with the purge.
template <class Seal>
void SendRecord(BYTE* record, int n, Seal seal) {
    SendJobFrame(record, n, [&] { seal(record); });
    ArmLoadWatch();
}

// The held record goes now (every answer it waited for came).
void SendHeldRecord(BYTE* record, int n) {
    const auto sent = SendSharedIf(record, n, [] {
        if (g_LoadHeldSince.load() == 0) return false;
        g_LoadHeldSince = 0;
        return true;
    });
    if (!sent) return;
    g_LoadResends = 0;
    ArmLoadWatch();
}

// Milliseconds since the load's record went (or was last sent again after a
// bad sum).
std::int32_t SinceRecordSent() {
    return static_cast<std::int32_t>(platform::GetTickCount() - static_cast<std::uint32_t>(g_LoadRequestTime.load()));
}

// After an acknowledged record: the next record of the file goes out, or the
// load ends. layout: record size, kind and model offsets, block offset.
struct Layout {
    BYTE* record;
    int size, kindAt, modelAt, blockAt;
    void (*seal)(BYTE*);
};

// answersDue: answers to extra sends of the acknowledged record still to
// come; the next record is held back for them.
bool NextLoadRecord(const Layout& l, BYTE ackedKind, int answersDue = 0) {
    BYTE next[kMemoryBlockSize];
    const bool got = g_TransferFile.Read(next, static_cast<std::size_t>(l.size));
    if (!got) {
        EndLoad(l.record, l.kindAt, l.modelAt, l.record[l.blockAt + 1]);
        return true;
    }
    ArmLoadWatch();
    ShowMainCounter(next[l.blockAt + 1]);
    // The share of the load's records sent, once over the whole job.
    const std::size_t end = g_LoadAllAreas.load() ? g_TransferFile.Length()
                                                  : g_TransferFile.RunEnd(static_cast<std::size_t>(l.size),
                                                                          static_cast<std::size_t>(l.kindAt));
    const int progress = g_TransferFile.Progress(end);
    if (next[l.kindAt] != ackedKind && !g_LoadAllAreas.load()) {
        // The next record belongs to an area that was not chosen.
        EndLoad(l.record, l.kindAt, l.modelAt, next[l.blockAt + 1]);
        return true;
    }
    SetMainProgress(progress);
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(l.record, next, static_cast<std::size_t>(l.size));
        l.record[l.modelAt] = Model();
    }
    if (g_TransferFile.AtEnd()) MovePending({TRANSFER_LOADING}, TRANSFER_LOAD_FINISHING);
    if (answersDue > 0) {
        const std::int32_t hold = std::clamp(SinceRecordSent(), kShortestHoldMs, kLongestHoldMs);
        std::lock_guard lock(FrameLock());
        if (!JobSendsOn()) return true;
        l.seal(l.record);
        g_LoadRequestTime = kNoLoadWatch;
        g_LoadAnswersDue = answersDue;
        g_LoadHoldMs = hold;
        g_LoadHeldSince = static_cast<std::uint32_t>(platform::GetTickCount()) | 1u;
        return true;
    }
    SendRecord(l.record, l.size, l.seal);
    return true;
}

void SealSmall(BYTE* r) { SealSmallBlock(r); }
void SealMemory(BYTE* r) { SealMemoryBlock(r); }

void ProgrammeLoadStep(int ackedBlock) {
    SleepOrEndParse(kProgrammeAckMs);
    const int block = ackedBlock + 1;
    ShowProgrammeCounter(static_cast<BYTE>(block & 0xFF));
    BYTE next[kMemoryBlockSize];
    if (g_TransferFile.Read(next, kMemoryBlockSize) && next[memory_block::kKind] == AREA_MOVING_HEADS) {
        {
            std::lock_guard lock(FrameLock());
            std::memcpy(g_MemoryBlockRecord, next, kMemoryBlockSize);
            SetBlockNumber(g_MemoryBlockRecord + memory_block::kBlockHigh, block);
            g_MemoryBlockRecord[memory_block::kModel] = Model();
        }
        SendRecord(g_MemoryBlockRecord, kMemoryBlockSize, SealMemory);
        return;
    }
    // The end of the file (checked whole: every record is of the area). The
    // loading flag stays until the controller's answer to the normal speed,
    // read at the transfer speed, moves the port and re-reads the page.
    EndLoadPending();
    EndProgrammeJob(kLoadDoneText);
    g_MhSceneFileSaving = 0;
    g_MhSoundFileSaving = 0;
    AskNormalSpeed(false);
    RefreshHostWindow();
}

}  // namespace

bool ReplySumMatches(int n) {
    const BYTE received = b[n - 1];
    g_StringControl.Checksum(b, n - 1);
    return b[n - 1] == received;
}

void ResendEndingParse(const BYTE* frame, int n) {
    EndReplyParse(false);
    SendShared(frame, n, [] {}, false);
}

bool ParseBlockCountReply() { return TakeCount(10, CMD_READ_BLOCK_COUNT, CMD_READ_BLOCK, kMemoryBlockSize); }

bool ParseSmallBlockCountReply() {
    BYTE model;
    {
        std::lock_guard lock(FrameLock());
        model = g_CommandFrame[3];
    }
    if (b[3] != model) return true;
    return TakeCount(b[1], CMD_READ_SMALL_BLOCK_COUNT, CMD_READ_SMALL_BLOCK, kSmallBlockSize);
}

bool ParseMemoryBlockReply() {
    const bool programme = ProgrammeSaving();
    if (!programme && !SaveRuns(kMemoryBlockSize)) return true;
    const BYTE kind = b[memory_block::kKind];
    const int block = BlockNumber(b + memory_block::kBlockHigh);
    if (!Asked(CMD_READ_BLOCK, kind, block)) return DropSaveAnswer();
    const bool whole = SumMatches(memory_block::kSum + 1) && b[524] == 0xFF && b[525] == 0x88 && b[526] == 0x89;
    if (!whole) {
        Resend(g_CommandFrame, kCommandFrameSize);
        SleepOrEndParse(kAfterResendMs);
        return false;
    }
    CountCopiesOfAnswered();
    BYTE stored[kMemoryBlockSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(g_MemoryBlockRecord, b, kMemoryBlockSize);
        ToStoredMemoryBlock(g_MemoryBlockRecord, Model());
        std::memcpy(stored, g_MemoryBlockRecord, kMemoryBlockSize);
    }
    std::string reason;
    if (!g_TransferFile.Append(stored, kMemoryBlockSize, &reason)) {
        FailWrite(reason);
        return true;
    }
    if (programme) {
        ProgrammeSaveStep(block);
        return true;
    }
    ShowMainCounter(b[memory_block::kBlockLow]);
    SetMainProgress(SaveProgress(kind, block));
    if (block < g_BlockCount.load())
        Request(CMD_READ_BLOCK, kind, block + 1);
    else
        NextAreaOrEnd(kind, kMemoryBlockSize);
    return true;
}

bool ParseSmallBlockReply() {
    if (!SaveRuns(kSmallBlockSize)) return true;
    const BYTE kind = b[small_block::kKind];
    const int block = BlockNumber(b + small_block::kBlockHigh);
    if (!Asked(CMD_READ_SMALL_BLOCK, kind, block)) return DropSaveAnswer();
    if (!SumMatches(kSmallBlockSize)) {
        Resend(g_CommandFrame, kCommandFrameSize);
        SleepOrEndParse(kAfterResendMs);
        return false;
    }
    CountCopiesOfAnswered();
    BYTE stored[kSmallBlockSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(g_SmallBlockRecord, b, kSmallBlockSize);
        ToStoredSmallBlock(g_SmallBlockRecord);
        std::memcpy(stored, g_SmallBlockRecord, kSmallBlockSize);
    }
    std::string reason;
    if (!g_TransferFile.Append(stored, kSmallBlockSize, &reason)) {
        FailWrite(reason);
        return true;
    }
    ShowMainCounter(b[small_block::kBlockLow]);
    SetMainProgress(SaveProgress(kind, block));
    if (block < g_BlockCount.load()) {
        Request(CMD_READ_SMALL_BLOCK, kind, block + 1);
        if (g_CentralOnlyMode.load() == 1) SleepOrEndParse(kAfterCountMs);
    } else {
        NextAreaOrEnd(kind, kSmallBlockSize);
    }
    return true;
}

bool ParseBlockWriteAckReply() {
    const bool programme = ProgrammeLoading();
    if (!programme && !LoadRuns(kMemoryBlockSize)) return true;
    BYTE sentKind, sentHigh, sentLow;
    {
        std::lock_guard lock(FrameLock());
        sentKind = g_MemoryBlockRecord[memory_block::kKind];
        sentHigh = g_MemoryBlockRecord[memory_block::kBlockHigh];
        sentLow = g_MemoryBlockRecord[memory_block::kBlockLow];
    }
    // Only the acknowledgement of the record just sent moves the load on.
    if (b[4] != sentKind || b[5] != sentHigh || b[6] != sentLow) return true;
    if (!SumMatches(10)) {
        ResendLoadRecord(g_MemoryBlockRecord, kMemoryBlockSize, memory_block::kModel);
        return false;
    }
    g_LoadResends = 0;
    if (programme) {
        ProgrammeLoadStep(BlockNumber(b + 5));
        return true;
    }
    return NextLoadRecord({g_MemoryBlockRecord, kMemoryBlockSize, memory_block::kKind, memory_block::kModel,
                           memory_block::kBlockHigh, SealMemory},
                          b[4]);
}

bool ParseSmallBlockAckReply() {
    if (!LoadRuns(kSmallBlockSize)) return true;
    BYTE sentKind, sentHigh, sentLow;
    {
        std::lock_guard lock(FrameLock());
        sentKind = g_SmallBlockRecord[small_block::kKind];
        sentHigh = g_SmallBlockRecord[small_block::kBlockHigh];
        sentLow = g_SmallBlockRecord[small_block::kBlockLow];
    }
    if (b[4] != sentKind) return true;
    // The long form names the block it acknowledges: only the record in
    // flight's moves the load on.
    const bool namesBlock = b[1] == 0x0A;
    if (namesBlock && (b[5] != sentHigh || b[6] != sentLow)) return true;
    if (!namesBlock) {
        if (g_LoadHeldSince.load() != 0) {
            // An answer to the record before: the held record goes when the
            // last one due has come, else the hold starts again from now.
            if (g_LoadAnswersDue.fetch_sub(1) <= 1)
                SendHeldRecord(g_SmallBlockRecord, kSmallBlockSize);
            else
                g_LoadHeldSince = static_cast<std::uint32_t>(platform::GetTickCount()) | 1u;
            return true;
        }
        ++g_answersOfCurrent;
    }
    if (!SumMatches(b[1])) {
        ResendLoadRecord(g_SmallBlockRecord, kSmallBlockSize, small_block::kModel);
        return false;
    }
    // Every send of this record beyond the answers it had may still be
    // answered.
    const int due = namesBlock ? 0 : 1 + g_LoadResends.load() - g_answersOfCurrent.load();
    g_answersOfCurrent = 0;
    g_LoadResends = 0;
    return NextLoadRecord({g_SmallBlockRecord, kSmallBlockSize, small_block::kKind, small_block::kModel,
                           small_block::kBlockHigh, SealSmall},
                          b[4], due);
}

void StartSaveLedger() {
    g_copiesDue = 0;
    g_SaveResends = 0;
}

void StartLoadAckLedger() {
    g_answersOfCurrent = 0;
    g_LoadResends = 0;
    g_LoadHeldSince = 0;
}
