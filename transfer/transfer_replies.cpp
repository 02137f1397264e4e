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


constexpr std::uint32_t kAfterCountMs = 10;
constexpr std::uint32_t kAfterResendMs = 10;
constexpr std::uint32_t kProgrammeBlockMs = 20;
constexpr std::uint32_t kProgrammeAckMs = 150;
constexpr std::uint32_t kAfterLoadEndMs = 150;
bool SumMatches(int n) { return ReplySumMatches(n); }

std::uint32_t Now() { return platform::GetTickCount(); }
TransferJob& Job() { return TheTransferJob(); }

// A job's request asked again after its answer came damaged: the same
// bytes, a copy that does not move the job on.
void Resend(const BYTE* frame, int n) {
    EndReplyParse(false);
    Job().SentAgain(Now());
    SendJobFrame(frame, n, [] {}, false);
}

// Acknowledgements of the short form (FD 08 C7) name no block, so one that
// comes while a record is in flight may answer it or a copy of the record
// before. The next record therefore goes only once every send of the record
// before is answered, or once no answer to it has come for a while: an
// answer later than that is taken as lost. While one is held, every short
// acknowledgement is the record before's. Answers that came for the record
// in flight, parser thread only:
std::atomic<int> g_answersOfCurrent{0};
// The shortest hold, and the longest: as long as the record took to be
// answered, within these.
constexpr std::int32_t kShortestHoldMs = 300;
constexpr std::int32_t kLongestHoldMs = 2000;

BYTE Model() { return Job().Model(); }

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

// One request of the save in g_CommandFrame, sealed and sent without purge,
// and watched.
void Request(BYTE command, BYTE kind, int block) {
    SendJobRequest(
        g_CommandFrame, kCommandFrameSize, [=] { FillBlockRequest(g_CommandFrame, command, Model(), kind, block); },
        {command, kind, block}, AnswerBytesOf(command), false);
}

// A job's answer from a controller of another model than the job's: the
// job ends with its word.
bool EndOnOtherModel(bool saving) {
    FailTransferJob(std::string(saving ? (ProgrammeSaveRuns() ? kProgrammeSaveFailedText : kSaveFailedText)
                                       : (ProgrammeLoadRuns() ? kProgrammeLoadFailedText : kLoadFailedText)) +
                    "\n" + kModelChangedText);
    return true;
}

// A record could not be written: the save fails and the chosen file stays.
void FailWrite(const std::string& reason) {
    FailTransferJob(std::string(kSaveFailedText) + "\n" + g_TransferFile.Path() + "\n" + reason);
}

void EndSave() {
    BeginJobEnd();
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

// Count answers of both protocols: byte 5 and 6. One that is not the
// answer in flight (a copy's, after the count was taken) is dropped.
bool TakeCount(const BYTE* reply, int n, BYTE requestCommand, int recordSize) {
    if (!SaveRuns(recordSize)) return true;
    const TransferRequest asked = Job().Asked();
    const TransferJob::Reply match = Job().Match(reply, n);
    if (match == TransferJob::Reply::NotAsked) return true;
    if (!SumMatches(n)) {
        Resend(g_CommandFrame, kCommandFrameSize);
        return false;
    }
    if (match == TransferJob::Reply::OtherModel) return EndOnOtherModel(true);
    Job().Answered(Now());
    const int count = BlockNumber(reply + 5);
    g_BlockCount = count;
    if (count > 0) {
        Request(requestCommand, asked.kind, 1);
        ShowMainStatus(kSavingText);
    } else {
        ShowMainStatus(kSavingText);
        NextAreaOrEnd(asked.kind, recordSize);
    }
    if (g_CentralOnlyMode.load() != 1 && !SleepOrEndParse(kAfterCountMs)) return false;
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

bool ProgrammeSaveStep(int block) {
    const Window w = ProgrammeWindow();
    ShowProgrammeCounter(static_cast<BYTE>(block & 0xFF));
    if (block >= w.first && block < w.last) {
        if (!SleepOrEndParse(kProgrammeBlockMs)) return false;
        Request(CMD_READ_BLOCK, AREA_MOVING_HEADS, block + 1);
        return true;
    }
    if (block == w.last) {
        EndProgrammeJob(kSaveDoneText);
        ClearProgrammeFlags();
        AskNormalSpeed(false);
    }
    return true;
}

// A load's end clears the load's own codes; a read a page queued stays.
void EndLoadPending() { MovePending({TRANSFER_LOADING, TRANSFER_LOAD_FINISHING}, PENDING_IDLE); }

bool EndLoad(BYTE* record, int kindAt, int modelAt, BYTE counterLow) {
    BeginJobEnd();
    g_TransferFile.Close();
    {
        std::lock_guard lock(FrameLock());
        record[modelAt] = Model();
        record[kindAt] = AREA_NO_RECORD;
    }
    EndLoadPending();
    ShowMainCounter(counterLow);
    HideMainProgress();
    HoldDoneWord(kLoadDoneText);
    if (!SleepOrEndParse(kAfterLoadEndMs)) return false;
    // The controller answers at the transfer speed: the port follows the
    // answer, not before; the word after that.
    AskNormalSpeed(true);
    RefreshHostWindow();
    return true;
}

// The request a load's record is: the acknowledgement names its kind and
// block.
TransferRequest RecordRequest(const BYTE* record, int size) {
    const bool small = size == kSmallBlockSize;
    return {small ? CMD_WRITE_SMALL_BLOCK : CMD_BLOCK_WRITE_ACK, record[small ? small_block::kKind : memory_block::kKind],
            BlockNumber(record + (small ? small_block::kBlockHigh : memory_block::kBlockHigh))};
}

// Sends the load's record as it stands, sealed, with the purge.
template <class Seal>
void SendRecord(BYTE* record, int n, Seal seal) {
    SendJobRequest(record, n, [&] { seal(record); }, RecordRequest(record, n), 10, true);
}

// The held record goes now (every answer it waited for came).
void SendHeldRecord() {
    const std::vector<BYTE> held = Job().ReleaseHeld(Now());
    if (held.empty()) return;
    SendJobFrame(held.data(), static_cast<int>(held.size()), [] {});
}

// After an acknowledged record: the next record of the file goes out, or the
// load ends. layout: record size, kind and model offsets, block offset.
struct Layout {
    BYTE* record;
    int size, kindAt, modelAt, blockAt;
    void (*seal)(BYTE*);
};

// answersDue: answers to extra sends of the acknowledged record still to
// come; the next record is held back for them, for about as long as the
// record took to be answered (tookMs).
bool NextLoadRecord(const Layout& l, BYTE ackedKind, int answersDue = 0, std::int32_t tookMs = 0) {
    BYTE next[kMemoryBlockSize];
    const bool got = g_TransferFile.Read(next, static_cast<std::size_t>(l.size));
    if (!got) {
        return EndLoad(l.record, l.kindAt, l.modelAt, l.record[l.blockAt + 1]);
    }
    // The share of the load's records sent, once over the whole job.
    const std::size_t end = g_LoadAllAreas.load() ? g_TransferFile.Length()
                                                  : g_TransferFile.RunEnd(static_cast<std::size_t>(l.size),
                                                                          static_cast<std::size_t>(l.kindAt));
    const int progress = g_TransferFile.Progress(end);
    if (next[l.kindAt] != ackedKind && !g_LoadAllAreas.load()) {
        // The next record belongs to an area that was not chosen.
        return EndLoad(l.record, l.kindAt, l.modelAt, next[l.blockAt + 1]);
    }
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(l.record, next, static_cast<std::size_t>(l.size));
        l.record[l.modelAt] = Model();
    }
    if (g_TransferFile.AtEnd()) MovePending({TRANSFER_LOADING}, TRANSFER_LOAD_FINISHING);
    if (answersDue > 0) {
        const std::int32_t hold = std::clamp(tookMs, kShortestHoldMs, kLongestHoldMs);
        std::lock_guard lock(FrameLock());
        if (!JobSendsOn()) return true;
        l.seal(l.record);
        Job().Hold(Now(), l.record, l.size, RecordRequest(l.record, l.size), 10, hold, answersDue);
    } else {
        SendRecord(l.record, l.size, l.seal);
    }
    // The window follows while the record is on its way.
    ShowMainCounter(next[l.blockAt + 1]);
    SetMainProgress(progress);
    return true;
}

void SealSmall(BYTE* r) { SealSmallBlock(r); }
void SealMemory(BYTE* r) { SealMemoryBlock(r); }

bool ProgrammeLoadStep(int ackedBlock) {
    if (!SleepOrEndParse(kProgrammeAckMs)) return false;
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
        return true;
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
    return true;
}

}  // namespace

bool ReplySumMatches(int n) {
    const BYTE received = g_RxBuffer[n - 1];
    g_StringControl.Checksum(g_RxBuffer, n - 1);
    return g_RxBuffer[n - 1] == received;
}

void ResendEndingParse(const BYTE* frame, int n) {
    EndReplyParse(false);
    SendShared(frame, n, [] {}, false);
}

bool ParseBlockCountReply(const BYTE* reply) { return TakeCount(reply, 10, CMD_READ_BLOCK, kMemoryBlockSize); }

bool ParseSmallBlockCountReply(const BYTE* reply) { return TakeCount(reply, reply[1], CMD_READ_SMALL_BLOCK, kSmallBlockSize); }

namespace {

// A block a save asked for, in either protocol: where its fields are, and
// how it is kept.
struct BlockForm {
    int size, kindAt, blockAt, sumAt;
    BYTE request;
    BYTE* record;
    void (*toStored)(BYTE* record);
    bool trailer;  // the memory block's FF 88 89
};
void StoreMemoryBlock(BYTE* r) { ToStoredMemoryBlock(r, Model()); }
constexpr BlockForm kMemoryForm{kMemoryBlockSize, memory_block::kKind, memory_block::kBlockHigh, memory_block::kSum,
                                CMD_READ_BLOCK, g_MemoryBlockRecord, StoreMemoryBlock, true};
constexpr BlockForm kSmallForm{kSmallBlockSize, small_block::kKind, small_block::kBlockHigh, small_block::kSum,
                               CMD_READ_SMALL_BLOCK, g_SmallBlockRecord, ToStoredSmallBlock, false};

bool TakeBlock(const BYTE* reply, const BlockForm& f) {
    const bool programme = f.trailer && ProgrammeSaving();
    if (!programme && !SaveRuns(f.size)) return true;
    const BYTE kind = reply[f.kindAt];
    const int block = BlockNumber(reply + f.blockAt);
    // A copy's answer after the block was taken, or any block not asked for.
    const TransferJob::Reply match = Job().Match(reply, f.size);
    if (match == TransferJob::Reply::NotAsked) return true;
    const bool whole = SumMatches(f.sumAt + 1) && (!f.trailer || HasMemoryBlockTrailer(reply));
    if (!whole) {
        Resend(g_CommandFrame, kCommandFrameSize);
        // The parse ends after the pause either way.
        static_cast<void>(SleepOrEndParse(kAfterResendMs));
        return false;
    }
    if (match == TransferJob::Reply::OtherModel) return EndOnOtherModel(true);
    Job().Answered(Now());
    BYTE stored[kMemoryBlockSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(f.record, reply, static_cast<std::size_t>(f.size));
        f.toStored(f.record);
        std::memcpy(stored, f.record, static_cast<std::size_t>(f.size));
    }
    std::string reason;
    if (!g_TransferFile.Append(stored, static_cast<std::size_t>(f.size), &reason)) {
        FailWrite(reason);
        return true;
    }
    if (programme) return ProgrammeSaveStep(block);
    const BYTE counter = reply[f.blockAt + 1];
    if (block < g_BlockCount.load()) {
        // The next request goes first; the window follows while it is
        // answered.
        Request(f.request, kind, block + 1);
        ShowMainCounter(counter);
        SetMainProgress(SaveProgress(kind, block));
        if (!f.trailer && g_CentralOnlyMode.load() == 1 && !SleepOrEndParse(kAfterCountMs)) return false;
    } else {
        ShowMainCounter(counter);
        SetMainProgress(SaveProgress(kind, block));
        NextAreaOrEnd(kind, f.size);
    }
    return true;
}

// A record's acknowledgement, in either protocol: the one in flight's moves
// the load on; a damaged one has the record sent again as it went.
bool TakeAck(const BYTE* reply, BYTE* record, int size, int ackBytes, bool namesBlock, const Layout& layout) {
    const TransferJob::Reply match = Job().Match(reply, ackBytes);
    if (match == TransferJob::Reply::NotAsked) return true;
    if (!SumMatches(ackBytes)) {
        Resend(record, size);
        return false;
    }
    if (match == TransferJob::Reply::OtherModel) return EndOnOtherModel(false);
    // Every send of this record beyond the answers it had may still be
    // answered.
    const int due = namesBlock ? 0 : 1 + Job().Copies() - g_answersOfCurrent.load();
    g_answersOfCurrent = 0;
    const std::int32_t took = Job().Answered(Now());
    return NextLoadRecord(layout, reply[4], due, took);
}

}  // namespace

bool ParseMemoryBlockReply(const BYTE* reply) { return TakeBlock(reply, kMemoryForm); }

bool ParseSmallBlockReply(const BYTE* reply) { return TakeBlock(reply, kSmallForm); }

bool ParseBlockWriteAckReply(const BYTE* reply) {
    const bool programme = ProgrammeLoading();
    if (!programme && !LoadRuns(kMemoryBlockSize)) return true;
    const Layout layout{g_MemoryBlockRecord, kMemoryBlockSize, memory_block::kKind, memory_block::kModel,
                        memory_block::kBlockHigh, SealMemory};
    if (!programme) return TakeAck(reply, g_MemoryBlockRecord, kMemoryBlockSize, 10, true, layout);
    const TransferJob::Reply match = Job().Match(reply, 10);
    if (match == TransferJob::Reply::NotAsked) return true;
    if (!SumMatches(10)) {
        Resend(g_MemoryBlockRecord, kMemoryBlockSize);
        return false;
    }
    if (match == TransferJob::Reply::OtherModel) return EndOnOtherModel(false);
    Job().Answered(Now());
    return ProgrammeLoadStep(BlockNumber(reply + 5));
}

bool ParseSmallBlockAckReply(const BYTE* reply) {
    if (!LoadRuns(kSmallBlockSize)) return true;
    const bool namesBlock = reply[1] == 0x0A;
    if (!namesBlock) {
        if (Job().Holding()) {
            // An answer to the record before: the held record goes when the
            // last one due has come, else the hold starts again from now.
            if (reply[4] == Job().Asked().kind && Job().HeldAnswer(Now())) SendHeldRecord();
            return true;
        }
        if (Job().Match(reply, reply[1]) != TransferJob::Reply::NotAsked) ++g_answersOfCurrent;
    }
    return TakeAck(reply, g_SmallBlockRecord, kSmallBlockSize, reply[1], namesBlock,
                   {g_SmallBlockRecord, kSmallBlockSize, small_block::kKind, small_block::kModel,
                    small_block::kBlockHigh, SealSmall});
}

void StartLoadAckLedger() { g_answersOfCurrent = 0; }
