/*
 * Edits the moving-head step pages held on the controller. Each page edit first reads a step page
 * and then writes the changed record back. Reads, writes, mode frames and learn frames each record
 * in `awaited_` the answer they expect, so `TakePageAnswer`, `TakeModeAnswer` and `TakeAwaited`
 * accept only those answers. An accepted page answer becomes `g_StepPageRecord`, owned through
 * `recordOwner_`, and every write edits that shared record in place while it is this opening's and
 * no read is outstanding. Copies run as a sequence of copy codes: either awaiting data, then
 * written back, then rereading; or awaiting the end, then rereading. `kCopyTimer` asks each step
 * once more before the copy fails. Lock order is `FrameLock` before `awaitMu_` or `copyMu_`
 * wherever both are held.
 */
#include "movinghead/moving_head_dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "display/light_function.h"
#include "display/pages.h"
#include "display/typed_text.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/moving_head_records.h"
#include "protocol/string_control.h"

// Zero-based index of the channel page chosen with the page buttons; `PageShown` adds one to it,
// but only once a page button has been pressed.
std::atomic<int> g_MhPage{0};
std::atomic<int> g_MhScenePageSelected{0};
std::atomic<int> g_MhSoundPageSelected{0};
std::string g_MhSceneModeText;
std::string g_MhSoundModeText;
std::vector<platform::Rect> g_MhSceneRects;
std::vector<platform::Rect> g_MhSoundRects;
// The `copyOwner` value of the dialog whose copy runs; `OwnsCopy` and `DropCopy` compare it, so
// one dialog never ends or answers another's copy codes.
std::atomic<int> g_CopyOwner{0};
std::atomic<int> g_MhLastStep{0};
std::atomic<int> g_MhSoundLastStep{0};

// The dialog whose accepted answer last filled `g_StepPageRecord`; shared by every instance and
// cleared on each opening, so a record left from an earlier opening is never taken as this one's.
std::atomic<const MovingHeadDialog*> MovingHeadDialog::recordOwner_{nullptr};

namespace {

namespace mh = res::moving_head;
namespace rec = moving_head;

constexpr const char* kRunTimeRangeText = "输入错误,输入范围为(0-10000)";
constexpr const char* kRangeTitle = "警告";
constexpr const char* kCopyTitle = "警告！";
constexpr const char* kPreviousStepCopyQuestion = "是否复制上一步骤号到当前步骤号？";
constexpr const char* kStepBeforeCopyQuestion = "是否复制前一步骤号到当前步骤号？";
constexpr const char* kBatchQuestion = "批量学习将会重置通道数据,确定要继续吗?";
constexpr const char* kBatchTitle = "提示!";
constexpr const char* kNoPageText = "尚未读到当前步骤的数据，请稍后再试！";
constexpr const char* kNoSourceStepText = "没有可复制的源步骤！";
constexpr const char* kCopyBusyText = "上一个复制尚未完成，请稍后再试！";
constexpr const char* kAllText = "全部";
constexpr const char* kPageText = "page";
constexpr int kIconResource = 172;
constexpr int kNotANumber = -1;  // TypedDecimal after its "ERROR!"
constexpr int kRunTimeTick = 5;
constexpr int kCopySourceStepWithLastPage = 32;  // source step "32" goes with page 10
// Both copy timers sit above the watchdog's id, so `OnTimer` can tell them apart before handing
// anything to the watchdog.
constexpr int kCopyTimer = RecordWatchdog::kTimer + 1;
constexpr int kCopyWordTimer = RecordWatchdog::kTimer + 2;
constexpr std::uint32_t kCopyWriteBackPauseMs = 10;
// Every code a copy of this dialog can be in; ending each of them ends any copy this dialog
// started, whatever step it reached.
constexpr int kCopyCodes[] = {kCopyAwaitingData, kCopyWrittenBack, kCopyAwaitingEnd, kCopyRereading};
constexpr platform::Color kStatusColour{0, 0, 255};
constexpr platform::Color kMarkerColour{100, 0, 200};

// Entry i holds the number first+i, so a selected index plus first is the number: with first 1,
// entry 0 is step 1, which is why the step handlers add one to `GetCurSel`.
void FillNumbers(platform::Control list, int first, int last) {
    list.ResetContent();
    for (int n = first; n <= last; ++n) list.InsertString(n - first, g_StringControl.NumberToDigits(n));
}

// Bounds v to lo..hi, e.g. `Clamp(12000, 0, 10000)` gives 10000 and `Clamp(-3, 0, 10000)` gives 0.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool Yes(const char* question, const char* title) {
    return platform::MessageBox(question, title, platform::MB_YESNO) == platform::IDYES;
}

}  // namespace

// Registers the dialog under its dialog id and binds every handler; each page button passes its
// page one-based (button 0 gives page 1), and each slider handler gets its channel index.
MovingHeadDialog::MovingHeadDialog(const platform::DialogTemplate& tpl, MovingHeadSetup setup)
    : Dialog(tpl), setup_(std::move(setup)) {
    const mh::EditorIds& ids = *setup_.ids;
    RegisterPage(ids.dialogId, this);
    *setup_.pageSelected = 0;
    for (int k = 0; k < rec::kChannels; ++k) {
        OnCustomDraw(mh::kChannelSlider[k], [this, k] { OnNMCustomdrawChannelSlider(k); });
        OnReleasedCapture(mh::kChannelSlider[k], [this, k] { OnNMReleasedcaptureChannelSlider(k); });
    }
    for (int p = 0; p < rec::kPages; ++p) OnClicked(mh::kPageButton[p], [this, p] { OnBnClickedChannelPage(p + 1); });
    OnClicked(mh::kEffectTestButton, [this] { OnBnClickedEffectTest(); });
    OnSelChange(mh::kCurrentStepList, [this] { OnCbnSelchangeCurrentStep(); });
    OnSelChange(mh::kTotalStepsList, [this] { OnCbnSelchangeTotalSteps(); });
    OnSelChange(ids.consoleChannelList, [this] { OnCbnSelchangeConsoleChannelMode(); });
    OnSelChange(mh::kRunModeList, [this] { OnCbnSelchangeRunMode(); });
    OnCustomDraw(ids.runTimeSlider, [this] { OnNMCustomdrawRunTime(); });
    OnReleasedCapture(ids.runTimeSlider, [this] { OnNMReleasedcaptureRunTime(); });
    OnClicked(mh::kPageZeroButton, [this] { OnBnClickedPageZero(); });
    OnClicked(mh::kPageFullButton, [this] { OnBnClickedPageFull(); });
    OnClicked(mh::kStepZeroButton, [this] { OnBnClickedStepZero(); });
    OnClicked(ids.stepFullButton, [this] { OnBnClickedStepFull(); });
    OnSelChange(mh::kCopySourceStepList, [this] { OnCbnSelchangeCopyStep(); });
    OnClicked(mh::kCopyToCurrentButton, [this] { OnBnClickedCopyToCurrent(); });
    OnClicked(ids.copyPreviousStep, [this] { OnBnClickedCopyPreviousStep(); });
    OnClicked(ids.copyPreviousCurrentPage, [this] { OnBnClickedCopyPreviousCurrentPage(); });
    OnClicked(ids.copyStepBeforeCurrentPage, [this] { OnBnClickedCopyStepBeforeCurrentPage(); });
    OnClicked(ids.copyStepBeforeAllPages, [this] { OnBnClickedCopyStepBeforeAllPages(); });
    OnClicked(ids.stepLearnButton, [this] { OnBnClickedStepLearn(); });
    OnClicked(ids.batchLearnButton, [this] { OnBnClickedBatchLearn(); });
    OnClicked(mh::kExitLearnButton, [this] { OnBnClickedExitLearn(); });
}

// A negative opening mode leaves `wireMode_` at -1, so `HoldsOwnPage` stays false and no read is
// awaited; the frame lock is taken before `awaitMu_`, matching the order used inside the send
// callbacks.
bool MovingHeadDialog::OnInitDialog() {
    const mh::EditorIds& ids = *setup_.ids;
    SetIcon(kIconResource);
    const int mode = OpeningMode();
    {
        std::lock_guard lock(FrameLock());
        wireMode_ = mode < 0 ? -1 : WireModeOf(mode);
        // Nothing held yet belongs to this opening.
        recordOwner_ = nullptr;
        std::lock_guard await(awaitMu_);
        awaited_ = {};
        // The opener's read of step 1, page 1.
        if (mode >= 0) awaited_.read = PageKey{WireModeOf(mode), 1, 1};
    }
    // `answered_` false keeps edits disabled until this opening's first page answer; -1 is below
    // every slider position, so the first custom draw always mirrors the run time.
    answered_ = false;
    watchdog_.Reset();
    mirroredRunTime_ = -1;
    // A moving-head copy the controller never finished, of either dialog,
    // does not reach into this opening (the scene editor's own, beneath
    // this dialog, is its own).
    for (int code : kCopyCodes) EndCopy(code);
    {
        std::lock_guard lock(copyMu_);
        copyAsks_ = 0;
    }
    // Drops a copy result word left from an earlier opening, so its timer shows nothing stale.
    copyWord_ = nullptr;
    if (mode >= 0) SetWindowText(TitleFor(mode));

    // The sliders are inverted (value = `kMaxValue` - position), so starting at position
    // `kMaxValue` shows value 0.
    for (int id : mh::kChannelSlider) {
        Item(id).SetRange(0, rec::kMaxValue);
        Item(id).SetPos(rec::kMaxValue);
    }
    Item(ids.runTimeSlider).SetRange(0, rec::kMaxRunTime);
    Item(ids.runTimeSlider).SetTicFreq(kRunTimeTick);
    for (int id : {mh::kCurrentStepList, mh::kTotalStepsList}) FillNumbers(Item(id), 1, rec::kMaxSteps);
    platform::Control pages = Item(mh::kCopySourcePageList);
    pages.ResetContent();
    // Entry 0 is "all" and entry p is page p, so a selected entry doubles as the page number;
    // `OnBnClickedCopyToCurrent` maps entry 0 to `rec::kAll`.
    pages.InsertString(0, kAllText);
    for (int p = 1; p <= rec::kPages; ++p) pages.InsertString(p, kPageText + g_StringControl.NumberToDigits(p));
    platform::Control steps = Item(mh::kCopySourceStepList);
    steps.ResetContent();
    steps.InsertString(0, kAllText);
    // Same layout as the page list: entry 0 is "all" and entry s is step s.
    for (int s = 1; s <= rec::kMaxSteps; ++s) steps.InsertString(s, g_StringControl.NumberToDigits(s));
    InitOwnControls(mode);
    for (int id : {mh::kCurrentStepList, mh::kTotalStepsList, mh::kCopySourcePageList, mh::kCopySourceStepList,
                   mh::kCopySourceModeList, mh::kRunModeList, ids.consoleChannelList})
        Item(id).SetCurSel(0);
    Item(mh::kPageMarker[0]).Show(true);
    Item(mh::kProgress).Show(false);
    Item(ids.learnedSteps).SetText("0");
    Item(ids.statusText).Show(false);
    *setup_.pageSelected = 0;

    // Edits wait for this opening's first page answer.
    (g_LightFunction.*setup_.disableEditor)();
    EnableWaitingControls(false);

    // Slot 0 holds the dialog's own rect and slot i+1 holds child i in `ChildOrder`'s order;
    // `OnSize` scales every control from these opening sizes.
    setup_.rects->clear();
    setup_.rects->push_back(GetWindowRect());
    const int children = static_cast<int>(ChildOrder().size());
    for (int i = 0; i < children; ++i) setup_.rects->push_back(ChildWindowRect(i));
    // The watchdog runs only when a read was awaited; without a mode nothing could answer it.
    if (mode >= 0) watchdog_.Arm(*this);
    return true;
}

// The first page never came: the lists it would set show nothing, the
// editor stays disabled, and closing and opening again reads anew.
void MovingHeadDialog::OnTimer(int id) {
    // Both copy timers fire once: they are killed before acting. `copyWord_` is cleared before its
    // box opens, so the word is shown once even if the box's message loop runs timers.
    if (id == kCopyTimer || id == kCopyWordTimer) {
        KillTimer(id);
        if (id == kCopyTimer) OnCopyTimer();
        else if (copyWord_ != nullptr) platform::MessageBox(std::exchange(copyWord_, nullptr));
        return;
    }
    // The watchdog decides on its own timer; once any first answer has come, nothing is given up.
    if (!watchdog_.Fired(*this, id) || answered_) return;
    std::vector<int> unread = {mh::kCurrentStepList, mh::kTotalStepsList, mh::kRunModeList};
    unread.insert(unread.end(), setup_.glideChecks.begin(), setup_.glideChecks.end());
    watchdog_.GiveUp(*this, unread);
}

// The controls outside the copy-time editor group that build on the page held.
void MovingHeadDialog::EnableWaitingControls(bool enable) {
    // `copyPreviousStep` is not in this group: the step handlers enable it by the step shown.
    const mh::EditorIds& ids = *setup_.ids;
    for (int id : {ids.copyPreviousCurrentPage, ids.copyStepBeforeCurrentPage, ids.copyStepBeforeAllPages})
        Item(id).Enable(enable);
    for (int id : setup_.glideChecks) Item(id).Enable(enable);
}

// Reads `g_StepPageRecord`, so callers hold the frame lock. All three checks must pass: this
// dialog filled the record, its mode is known, and the record carries that mode.
bool MovingHeadDialog::HoldsOwnPage() const {
    return recordOwner_.load() == this && wireMode_.load() >= 0 && g_StepPageRecord[rec::kMode] == wireMode_.load();
}

// A read answer is taken only when it matches the single awaited key, which is then cleared so a
// duplicate is refused. Write echoes are counted per key: after two writes to one step and page,
// two echoes are taken and a third is refused. Learn answers need this dialog's mode; `CMD_LEARN`
// answers are taken for as long as learning is on, while each exit answer uses up one sent exit
// and ends learning.
bool MovingHeadDialog::TakeAwaited(BYTE cmd, const PageKey& key) {
    std::lock_guard lock(awaitMu_);
    Awaited& a = awaited_;
    if (cmd == setup_.codes.readPage) {
        if (a.read != key) return false;
        a.read.reset();
        return true;
    }
    if (cmd == setup_.codes.writePage) {
        if (a.echoes == 0 || a.echoKey != key) return false;
        --a.echoes;
        return true;
    }
    if (key.mode != wireMode_.load()) return false;
    if (cmd == CMD_LEARN) return a.learning;
    if (cmd == CMD_LEARN_EXIT && a.exits > 0) {
        --a.exits;
        a.learning = false;
        return true;
    }
    return false;
}

// While a read is outstanding the held record may be about to become another page, so writes and
// `HeldPage` refuse to use it.
bool MovingHeadDialog::ReadAwaited() const {
    std::lock_guard lock(awaitMu_);
    return awaited_.read.has_value();
}

// The writes' echoes before it answer a page no longer shown.
void MovingHeadDialog::AwaitRead(BYTE mode, BYTE step, BYTE page) {
    std::lock_guard lock(awaitMu_);
    awaited_.read = PageKey{mode, step, page};
    awaited_.echoes = 0;
}

// A write to a new step or page restarts the count, so only echoes of the last key written are
// accepted.
void MovingHeadDialog::AwaitEcho(const BYTE* written) {
    const PageKey key{written[rec::kMode], written[rec::kStep], written[rec::kPage]};
    std::lock_guard lock(awaitMu_);
    if (awaited_.echoKey != key) awaited_.echoes = 0;
    awaited_.echoKey = key;
    ++awaited_.echoes;
}

// Expects page 1 of the held step at its own mode; nothing is sent from here.
void MovingHeadDialog::AwaitLoadReread() {
    std::lock_guard lock(FrameLock());
    if (HoldsOwnPage()) AwaitRead(g_StepPageRecord[rec::kMode], g_StepPageRecord[rec::kStep], 1);
}

// Works on its own copy of the answer, so the caller's buffer is not read again. Acceptance and
// the record update run on the GUI thread, and `taken` reports whether this dialog accepted the
// answer.
bool MovingHeadDialog::TakePageAnswer(const BYTE* answer, const std::function<void()>& show) {
    BYTE copy[kRecord64Size];
    std::memcpy(copy, answer, kRecord64Size);
    bool taken = false;
    platform::RunOnGuiThread([&] {
        if (!IsOpen() || !TakeAwaited(copy[rec::kCommand], {copy[rec::kMode], copy[rec::kStep], copy[rec::kPage]}))
            return;
        taken = true;
        // Only the first answer in this dialog's own mode enables the editor and stops the
        // watchdog.
        if (!answered_ && copy[rec::kMode] == wireMode_.load()) {
            answered_ = true;
            watchdog_.Stop(*this);
            (g_LightFunction.*setup_.enableEditor)();
            EnableWaitingControls(true);
        }
        // The page a copy made, read again: the copy is over, and the
        // answer then sets the buttons that go by its step.
        if (copy[rec::kCommand] == setup_.codes.readPage && OwnsCopy(kCopyRereading) && EndCopy(kCopyRereading))
            FinishCopy(true);
        // `show` runs while `g_StepPageRecord` still holds the previous record; the new answer
        // replaces it only afterwards, under the frame lock.
        show();
        std::lock_guard lock(FrameLock());
        std::memcpy(g_StepPageRecord, copy, kRecord64Size);
        recordOwner_ = this;
    });
    return taken;
}

// Each mode frame sent adds one to `modes`, and each accepted answer in this dialog's mode uses
// one up; with none outstanding, an answer is refused.
bool MovingHeadDialog::TakeModeAnswer(const BYTE* answer) {
    // Asked of the GUI thread: before the lock, which a GUI-thread write takes.
    if (!IsOpen()) return false;
    std::lock_guard lock(awaitMu_);
    if (answer[rec::kMode] != wireMode_.load() || awaited_.modes == 0) return false;
    --awaited_.modes;
    return true;
}

// The count rises inside the send callback, so it rises only for a frame that was actually filled.
void MovingHeadDialog::SendModeRead(BYTE command) {
    SendShared(g_CommandFrame, kCommandFrameSize, [this, command] {
        rec::FillModeRead(g_CommandFrame, command);
        std::lock_guard lock(awaitMu_);
        ++awaited_.modes;
    });
}

// ---- Copies.

bool MovingHeadDialog::OwnsCopy(int code) const {
    return g_CopyOwner.load() == setup_.copyOwner && CopyCode() == code;
}

// Does nothing when another dialog owns the copy. This ends the codes but neither reports the copy
// nor kills its timer.
void MovingHeadDialog::DropCopy() {
    if (g_CopyOwner.load() != setup_.copyOwner) return;
    for (int code : kCopyCodes) EndCopy(code);
}

// `StartCopy` refusing means a copy is already under way, and the user is told. With `holdEditor`
// set, the editor stays disabled until `FinishCopy`.
void MovingHeadDialog::BeginCopy(int code, BYTE srcMode, BYTE srcStep, bool holdEditor) {
    // A copy of this dialog still running is over; the scene editor's,
    // beneath it, ends on its own.
    DropCopy();
    if (!StartCopy(code)) {
        platform::MessageBox(kCopyBusyText);
        return;
    }
    if (holdEditor) (g_LightFunction.*setup_.disableEditor)();
    g_CopyOwner = setup_.copyOwner;
    {
        std::lock_guard lock(copyMu_);
        // Page 0 here is unused: data answers are matched on mode and step only.
        copySource_ = PageKey{srcMode, srcStep, 0};
        copyAsks_ = 0;
    }
    Item(setup_.ids->statusText).SetText(setup_.copyingText);
    Item(setup_.ids->statusText).Show(true);
    SendCopyFrame();
}

// The frame is rebuilt from `copyFrame_` under `copyMu_`, so a repeat from `OnCopyTimer` sends the
// same request; each send restarts the answer window.
void MovingHeadDialog::SendCopyFrame() {
    SendShared(g_CopyFrame, kRecord20Size, [this] {
        std::lock_guard lock(copyMu_);
        std::memcpy(g_CopyFrame, copyFrame_, kRecord20Size);
    });
    platform::RunOnGuiThread([this] { SetTimer(kCopyTimer, kCopyAnswerWindowMs); });
}

void MovingHeadDialog::SendCopyWriteBack() {
    SendShared(g_StepCopyRecord, kRecord64Size, [this] {
        std::lock_guard lock(copyMu_);
        std::memcpy(g_StepCopyRecord, copyWriteBack_, kRecord64Size);
    });
    platform::RunOnGuiThread([this] { SetTimer(kCopyTimer, kCopyAnswerWindowMs); });
}

// The page shown, as the step held names it.
void MovingHeadDialog::SendCopyReread() {
    // Without an own page held nothing is sent, and the copy ends as failed rather than waiting
    // out its timer.
    const BYTE page = static_cast<BYTE>(PageShown());
    const BYTE command = setup_.codes.readPage;
    const bool sent = SendSharedIf(g_CommandFrame, kCommandFrameSize, [&] {
                          if (!HoldsOwnPage()) return false;
                          const BYTE* r = g_StepPageRecord;
                          rec::FillReadStepPage(g_CommandFrame, command, g_DeviceType, r[rec::kMode], r[rec::kStep],
                                                page);
                          AwaitRead(r[rec::kMode], r[rec::kStep], page);
                          return true;
                      }).has_value();
    if (!sent) {
        if (EndCopy(kCopyRereading)) FinishCopy(false);
        return;
    }
    platform::RunOnGuiThread([this] { SetTimer(kCopyTimer, kCopyAnswerWindowMs); });
}

void MovingHeadDialog::TakeCopyEnd() {
    if (!IsOpen()) return;
    // A copy that writes back can also end directly from awaiting data. The second move is tried
    // only when the first fails, and each move resets the repeat allowance.
    if (!MoveCopy(kCopyAwaitingEnd, kCopyRereading) && !MoveCopy(kCopyAwaitingData, kCopyRereading)) return;
    {
        std::lock_guard lock(copyMu_);
        copyAsks_ = 0;
    }
    SendCopyReread();
}

bool MovingHeadDialog::TakeCopyStepAnswer(const BYTE* answer) {
    // Returns false only when the pause was cut short by the parse ending. Every other exit
    // returns true, consuming the answer even when it is ignored.
    if (CopyCode() == kCopyAwaitingData) {
        BYTE data[kRecord64Size];
        std::memcpy(data, answer, kRecord64Size);
        // The controller takes the write-back only after a pause; whatever
        // closed or started meanwhile is looked at after it.
        if (!SleepOrEndParse(kCopyWriteBackPauseMs)) return false;
        // Closed, or the copy now belongs to another dialog: the answer is consumed and nothing is
        // sent.
        if (!IsOpen() || g_CopyOwner.load() != setup_.copyOwner) return true;
        {
            std::lock_guard lock(copyMu_);
            // A data frame for any other source mode or step is not this copy's and is ignored.
            if (data[rec::kMode] != copySource_.mode || data[rec::kStep] != copySource_.step) return true;
        }
        // Only the first data frame moves the state; a repeat finds it already moved and is
        // dropped.
        if (!MoveCopy(kCopyAwaitingData, kCopyWrittenBack)) return true;
        bool held = false;
        {
            std::lock_guard lock(FrameLock());
            held = HoldsOwnPage();
            std::lock_guard copyLock(copyMu_);
            // Written to the page shown.
            if (held) rec::FillCopyStepWrite(copyWriteBack_, data, g_StepPageRecord);
            copyAsks_ = 0;
        }
        // No own page to write into: the copy fails rather than writing an unknown page.
        if (!held) {
            if (EndCopy(kCopyWrittenBack)) FinishCopy(false);
            return true;
        }
        SendCopyWriteBack();
        return true;
    }
    // Only the acknowledgement ends the write-back: a repeated data frame does not.
    if (!IsOpen() || g_CopyOwner.load() != setup_.copyOwner) return true;
    // Only an acknowledgement in this dialog's own mode moves the copy on.
    if (answer[rec::kCommand] != CMD_COPY_STEP_ACK || answer[rec::kMode] != wireMode_.load()) return true;
    if (!MoveCopy(kCopyWrittenBack, kCopyRereading)) return true;
    {
        std::lock_guard lock(copyMu_);
        copyAsks_ = 0;
    }
    SendCopyReread();
    return true;
}

// A copy's request that goes unanswered is asked once more, then the user
// is told and the dialog given back.
void MovingHeadDialog::OnCopyTimer() {
    // A copy counts as running only while this dialog owns it and its code is one of the copy
    // codes.
    const int code = CopyCode();
    const bool running = g_CopyOwner.load() == setup_.copyOwner &&
                         std::find(std::begin(kCopyCodes), std::end(kCopyCodes), code) != std::end(kCopyCodes);
    bool askAgain = false;
    if (running && !JobOwnsLine()) {
        std::lock_guard lock(copyMu_);
        // Only the first time-out of a step asks again, because each state move resets the count.
        // While a job owns the line there is no repeat, and the copy fails at once.
        askAgain = copyAsks_++ == 0;
    }
    if (!askAgain) {
        DropCopy();
        FinishCopy(false);
        return;
    }
    // Written-back resends the write-back and rereading resends the read; awaiting data or
    // awaiting the end resends the copy request.
    if (code == kCopyWrittenBack) SendCopyWriteBack();
    else if (code == kCopyRereading) SendCopyReread();
    else SendCopyFrame();
}

void MovingHeadDialog::FinishCopy(bool done) {
    platform::RunOnGuiThread([this, done] {
        if (!IsOpen()) return;
        KillTimer(kCopyTimer);
        Item(setup_.ids->statusText).Show(false);
        // Editing comes back only if the first page has answered; otherwise it stays disabled, as
        // it was before the copy.
        if (answered_) (g_LightFunction.*setup_.enableEditor)();
        // Said once this hand-over is done: the receive worker goes on
        // meanwhile, so no answer waits behind the box.
        copyWord_ = done ? kCopyDoneText : kCopyFailedText;
        // The 1 ms timer shows the word after this GUI-thread callback has returned.
        SetTimer(kCopyWordTimer, 1);
    });
}

// For example, with a page button pressed and `g_MhPage` 2 this gives page 3; before any page
// button it gives page 1.
int MovingHeadDialog::PageShown() const { return setup_.pageSelected->load() == 1 ? g_MhPage.load() + 1 : 1; }

// The shared record itself is edited: the page byte is set to the page shown, the edit applied,
// the record sealed with the write code and sent, and one echo awaited. It is refused, with a
// message, while no own page is held or a read is outstanding.
bool MovingHeadDialog::WritePage(const std::function<void(BYTE*)>& edit) {
    if (!TakePendingForPage(PENDING_NONE)) return false;
    const BYTE page = static_cast<BYTE>(PageShown());
    const bool held = SendSharedIf(g_StepPageRecord, kRecord64Size, [&] {
                          if (!HoldsOwnPage() || ReadAwaited()) return false;
                          BYTE* r = g_StepPageRecord;
                          r[rec::kPage] = page;
                          edit(r);
                          rec::SealPageWrite(r, setup_.codes.writePage, setup_.scene);
                          AwaitEcho(r);
                          return true;
                      }).has_value();
    if (!held) platform::MessageBox(kNoPageText);
    return held;
}

// Copies the record out under the frame lock, so callers can use it without holding the lock.
bool MovingHeadDialog::HeldPage(BYTE* out) const {
    std::lock_guard lock(FrameLock());
    if (!HoldsOwnPage() || ReadAwaited()) return false;
    std::memcpy(out, g_StepPageRecord, kRecord64Size);
    return true;
}

void MovingHeadDialog::ShowHeldRunTime() {
    BYTE r[kRecord64Size];
    if (!HeldPage(r)) return;
    // A scene shows its run time limited to the slider's range; otherwise the stored value shows
    // as it is.
    const int ms = setup_.scene ? Clamp(rec::RunTime(r), 0, rec::kMaxRunTime) : rec::RunTime(r);
    Item(setup_.ids->runTimeSlider).SetPos(ms);
    Item(mh::kRunTimeEdit).SetText(std::to_string(ms));
}

void MovingHeadDialog::ShowHeldChannel(int k) {
    BYTE r[kRecord64Size];
    if (!HeldPage(r)) return;
    const int v = r[rec::kFirstValue + k];
    // Inverted slider: value v sits at position `kMaxValue` - v.
    Item(mh::kChannelSlider[k]).SetPos(rec::kMaxValue - v);
    Item(mh::kChannelEdit[k]).SetText(g_StringControl.NumberToDigits(v));
}

bool MovingHeadDialog::SendFromRecord(BYTE* frame, int n, const std::function<void(const BYTE*)>& fill,
                                      bool shownOnly) {
    // `shownOnly` alone makes a send wait for an outstanding read; page and step reads pass false,
    // so they may replace a read still awaited.
    if (!LineFreeForPage()) return false;
    return SendSharedIf(frame, n, [&] {
               if (!HoldsOwnPage() || (shownOnly && ReadAwaited())) return false;
               fill(g_StepPageRecord);
               return true;
           }).has_value();
}

bool MovingHeadDialog::PreTranslateMessage(const platform::Msg& msg) {
    // Every Enter key-down is consumed whatever its target; only the run-time and channel edits
    // act on it.
    if (msg.type != platform::Msg::KeyDown || msg.key != platform::VK_RETURN) return false;
    if (msg.targetId == mh::kRunTimeEdit) ApplyRunTimeText();
    for (int k = 0; k < rec::kChannels; ++k)
        if (msg.targetId == mh::kChannelEdit[k]) ApplyChannelText(k);
    return true;
}

void MovingHeadDialog::ApplyRunTimeText() {
    int ms = TypedDecimal(Item(mh::kRunTimeEdit).GetText());
    // Text that is not a number has had its "ERROR!"; nothing is written
    // for it and the box shows the page's run time again.
    if (ms == kNotANumber) {
        ShowHeldRunTime();
        return;
    }
    // An out-of-range time is warned about and then written limited to the range: 12000 is written
    // as the maximum.
    if (ms < 0 || ms > rec::kMaxRunTime) {
        platform::MessageBox(kRunTimeRangeText, kRangeTitle);
        ms = Clamp(ms, 0, rec::kMaxRunTime);
    }
    if (!WritePage([ms](BYTE* r) { rec::PutRunTime(r, ms); })) ShowHeldRunTime();
}

void MovingHeadDialog::ApplyChannelText(int k) {
    const int typed = TypedDecimal(Item(mh::kChannelEdit[k]).GetText());
    if (typed == kNotANumber) {
        ShowHeldChannel(k);
        return;
    }
    // Channel values are limited without a warning, and the slider follows the limited value.
    const int v = Clamp(typed, 0, rec::kMaxValue);
    Item(mh::kChannelSlider[k]).SetPos(rec::kMaxValue - v);
    if (!WritePage([k, v](BYTE* r) { r[rec::kFirstValue + k] = static_cast<BYTE>(v); })) ShowHeldChannel(k);
}

void MovingHeadDialog::OnNMCustomdrawChannelSlider(int k) {
    // Mirrors the thumb on every draw, unlike the run time, whose mirroring skips repaints of the
    // same position.
    Item(mh::kChannelEdit[k]).SetText(g_StringControl.NumberToDigits(rec::kMaxValue - Item(mh::kChannelSlider[k]).GetPos()));
}

void MovingHeadDialog::OnNMReleasedcaptureChannelSlider(int k) {
    const BYTE v = static_cast<BYTE>(rec::kMaxValue - Item(mh::kChannelSlider[k]).GetPos());
    if (!WritePage([k, v](BYTE* r) { r[rec::kFirstValue + k] = v; })) ShowHeldChannel(k);
}

void MovingHeadDialog::OnBnClickedChannelPage(int p) {
    if (!TakePendingForPage(PENDING_NONE)) return;
    g_MhPage = p - 1;
    (g_LightFunction.*setup_.showPage)(p);
    // Headers give absolute channel numbers: page p's first header is `kChannels`*(p-1)+1.
    for (int k = 0; k < rec::kChannels; ++k)
        Item(mh::kChannelHeader[k]).SetText(g_StringControl.NumberToDigits(rec::kChannels * (p - 1) + k + 1));
    *setup_.pageSelected = 1;
    const BYTE command = setup_.codes.readPage;
    // Asks for page p of the held step; the answer replaces the held record once it is taken.
    SendFromRecord(
        g_CommandFrame, kCommandFrameSize,
        [this, command, p](const BYTE* r) {
            rec::FillReadStepPage(g_CommandFrame, command, g_DeviceType, r[rec::kMode], r[rec::kStep],
                                  static_cast<BYTE>(p));
            AwaitRead(r[rec::kMode], r[rec::kStep], static_cast<BYTE>(p));
        },
        false);
}

void MovingHeadDialog::OnBnClickedEffectTest() {
    if (!TakePendingForPage(PENDING_NONE)) return;
    const BYTE command = setup_.codes.test;
    SendFromRecord(
        g_CommandFrame, kCommandFrameSize,
        [command](const BYTE* r) { rec::FillTest(g_CommandFrame, command, r[rec::kMode]); }, false);
}

void MovingHeadDialog::OnCbnSelchangeCurrentStep() {
    if (!TakePendingForPage(PENDING_NONE)) return;
    const int entry = Item(mh::kCurrentStepList).GetCurSel();
    // No selection gives -1 and sends nothing; otherwise entry e asks for step e+1 at the page
    // shown.
    if (entry < 0) return;
    // The previous-step copy waits for the new step's page: its answer
    // enables it by the step it brings.
    if (setup_.scene) Item(setup_.ids->copyPreviousStep).Enable(false);
    const BYTE command = setup_.codes.readPage;
    const BYTE page = static_cast<BYTE>(PageShown());
    SendFromRecord(
        g_CommandFrame, kCommandFrameSize,
        [this, command, entry, page](const BYTE* r) {
            rec::FillReadStepPage(g_CommandFrame, command, g_DeviceType, r[rec::kMode], static_cast<BYTE>(entry + 1),
                                  page);
            AwaitRead(r[rec::kMode], static_cast<BYTE>(entry + 1), page);
        },
        false);
}

void MovingHeadDialog::OnCbnSelchangeTotalSteps() {
    // No selection gives total 0 and sends nothing. Each frame sent adds one mode answer to
    // expect.
    const int total = Item(mh::kTotalStepsList).GetCurSel() + 1;
    if (total < 1) return;
    const BYTE console = Item(setup_.ids->consoleChannelList).GetCurSel() == 0 ? rec::kConsole192 : rec::kConsole200;
    const BYTE command = setup_.codes.writeMode;
    SendFromRecord(
        g_CommandFrame, kCommandFrameSize,
        [this, command, total, console](const BYTE* r) {
            rec::FillWriteMode(g_CommandFrame, command, g_DeviceType, r[rec::kMode], static_cast<BYTE>(total),
                               console);
            std::lock_guard lock(awaitMu_);
            ++awaited_.modes;
        },
        false);
}

// The console-channel setting travels in the same mode frame as the total, so both lists are sent
// again together.
void MovingHeadDialog::OnCbnSelchangeConsoleChannelMode() { OnCbnSelchangeTotalSteps(); }

void MovingHeadDialog::OnCbnSelchangeRunMode() {
    const int entry = Item(mh::kRunModeList).GetCurSel();
    if (entry < 0) return;
    WritePage([this, entry](BYTE* r) { PutRunMode(r, entry); });
}

void MovingHeadDialog::OnNMCustomdrawRunTime() {
    // Only a moved thumb is mirrored: a mere repaint keeps a run time beyond
    // the slider's range (or a value being typed) in the edit.
    const int pos = Item(setup_.ids->runTimeSlider).GetPos();
    if (pos == mirroredRunTime_) return;
    mirroredRunTime_ = pos;
    // Run times reach five digits, beyond NumberToDigits.
    Item(mh::kRunTimeEdit).SetText(std::to_string(pos));
}

void MovingHeadDialog::OnNMReleasedcaptureRunTime() {
    const int ms = Item(setup_.ids->runTimeSlider).GetPos();
    if (!WritePage([ms](BYTE* r) { rec::PutRunTime(r, ms); })) ShowHeldRunTime();
}

// Sets every channel of the page shown to 0 through the held record and one page write.
void MovingHeadDialog::OnBnClickedPageZero() {
    WritePage([](BYTE* r) { std::memset(r + rec::kFirstValue, 0, rec::kChannels); });
}

void MovingHeadDialog::OnBnClickedPageFull() {
    WritePage([](BYTE* r) { std::memset(r + rec::kFirstValue, rec::kMaxValue, rec::kChannels); });
}

// Every channel of the step shown to one value; the page is not read again.
void MovingHeadDialog::SendFill(BYTE value) {
    if (!TakePendingForPage(PENDING_NONE)) return;
    const BYTE editor = setup_.codes.editor;
    SendFromRecord(g_CommandFrame10, kCommandFrame10Size, [editor, value](const BYTE* r) {
        rec::FillFillStep(g_CommandFrame10, g_DeviceType, r[rec::kMode], r[rec::kStep], r[rec::kPage], editor, value);
    });
}

void MovingHeadDialog::OnBnClickedStepZero() { SendFill(rec::kFillZero); }
void MovingHeadDialog::OnBnClickedStepFull() { SendFill(rec::kFillFull); }

void MovingHeadDialog::FillList(platform::Control list, std::span<const char* const> items) {
    list.ResetContent();
    for (std::size_t i = 0; i < items.size(); ++i) list.InsertString(static_cast<int>(i), items[i]);
}

void MovingHeadDialog::OnCbnSelchangeCopyStep() {
    // Choosing source step entry `kCopySourceStepWithLastPage` also selects the last page entry,
    // `rec::kPages`.
    if (Item(mh::kCopySourceStepList).GetCurSel() == kCopySourceStepWithLastPage)
        Item(mh::kCopySourcePageList).SetCurSel(rec::kPages);
}

void MovingHeadDialog::OnBnClickedCopyToCurrent() {
    // The line check and the question come before the pending slot is taken, so a refused question
    // takes nothing.
    if (!LineFreeForPage() || !Yes(setup_.copyQuestion, kCopyTitle)) return;
    const int stepEntry = Item(mh::kCopySourceStepList).GetCurSel();
    const int pageEntry = Item(mh::kCopySourcePageList).GetCurSel();
    const BYTE srcStep = stepEntry <= 0 ? rec::kAll : static_cast<BYTE>(stepEntry);
    const BYTE srcPage = pageEntry <= 0 ? rec::kAll : static_cast<BYTE>(pageEntry);
    const BYTE srcMode = SourceModeFor(Item(mh::kCopySourceModeList).GetCurSel());
    if (!TakePendingForPage(PENDING_NONE)) return;
    BYTE held[kRecord64Size];
    if (!HeldPage(held)) {
        platform::MessageBox(kNoPageText);
        return;
    }
    {
        std::lock_guard lock(copyMu_);
        // Source entries of 0 (or no selection) become `rec::kAll`. The destination is the mode,
        // step and page held.
        rec::FillCopy(copyFrame_, g_DeviceType, srcMode, srcStep, srcPage, setup_.codes.editor, held[rec::kMode],
                      held[rec::kStep], held[rec::kPage]);
    }
    // The controller copies alone; the data frames it may send are not
    // written back for this copy.
    BeginCopy(kCopyAwaitingEnd, srcMode, srcStep, true);
}

void MovingHeadDialog::StepCopy(int back, bool allPages) {
    // Page copies pick their question by `back`, 1 or 2, from the setup; all-page copies have
    // fixed questions.
    const char* question = !allPages ? setup_.pageCopyQuestions[back - 1]
                           : back == 1 ? kPreviousStepCopyQuestion
                                       : kStepBeforeCopyQuestion;
    if (!LineFreeForPage() || !Yes(question, kCopyTitle)) return;
    BYTE held[kRecord64Size];
    if (!HeldPage(held)) {
        platform::MessageBox(kNoPageText);
        return;
    }
    const int step = held[rec::kStep];
    // The buttons follow the step shown; a source before step 1 does not exist.
    if (step - back < 1) {
        platform::MessageBox(kNoSourceStepText);
        return;
    }
    if (!TakePendingForPage(PENDING_NONE)) return;
    const BYTE mode = held[rec::kMode];
    const BYTE source = static_cast<BYTE>(step - back);
    {
        std::lock_guard lock(copyMu_);
        rec::FillCopy(copyFrame_, g_DeviceType, mode, source, allPages ? rec::kAll : held[rec::kPage],
                      setup_.codes.editor, mode, held[rec::kStep], held[rec::kPage]);
    }
    // Writes back through the data frames only when the setup says so; otherwise the copy just
    // waits for the controller's end.
    BeginCopy(setup_.stepCopyWritesBack ? kCopyAwaitingData : kCopyAwaitingEnd, mode, source, false);
    if (!setup_.scene) Item(setup_.ids->copyPreviousStep).Enable(Item(mh::kCurrentStepList).GetCurSel() != 0);
}

void MovingHeadDialog::OnBnClickedCopyPreviousStep() { StepCopy(1, true); }
void MovingHeadDialog::OnBnClickedCopyPreviousCurrentPage() { StepCopy(1, false); }
void MovingHeadDialog::OnBnClickedCopyStepBeforeCurrentPage() { StepCopy(2, false); }
void MovingHeadDialog::OnBnClickedCopyStepBeforeAllPages() { StepCopy(2, true); }

// byte 6 the page held, or as the buffer holds it (batch).
void MovingHeadDialog::SendLearn(BYTE command, BYTE kind, bool pageAsHeld) {
    if (!TakePendingForPage(PENDING_NONE)) return;
    SendFromRecord(g_CommandFrame10, kCommandFrame10Size, [=, this](const BYTE* r) {
        // A batch takes the page byte as `g_CommandFrame10` already holds it, not the page held.
        const BYTE page = pageAsHeld ? g_CommandFrame10[6] : r[rec::kPage];
        rec::FillLearn(g_CommandFrame10, command, g_DeviceType, r[rec::kMode], r[rec::kStep], page, kind);
        std::lock_guard lock(awaitMu_);
        // Exits are counted one per frame, while any other learn frame just turns learning on.
        if (command == CMD_LEARN_EXIT) ++awaited_.exits;
        else awaited_.learning = true;
    });
}

void MovingHeadDialog::OnBnClickedStepLearn() {
    if (setup_.learnResetsCounter) Item(setup_.ids->learnedSteps).SetText("0");
    SendLearn(CMD_LEARN, setup_.codes.editor, false);
}

void MovingHeadDialog::OnBnClickedBatchLearn() {
    // During a job it is refused before its question.
    if (!LineFreeForPage()) return;
    const int counter = setup_.ids->learnedSteps;
    // The setup chooses whether the counter resets before the question, even when it is refused,
    // or only after a yes.
    if (!setup_.counterAfterBatchYes) Item(counter).SetText("0");
    if (!Yes(kBatchQuestion, kBatchTitle)) return;
    if (setup_.counterAfterBatchYes) Item(counter).SetText("0");
    SendLearn(CMD_LEARN, setup_.codes.batch, true);
}

void MovingHeadDialog::OnBnClickedExitLearn() {
    Item(setup_.ids->learnedSteps).SetText("0");
    SendLearn(CMD_LEARN_EXIT, setup_.codes.editor, false);
}

// Closing always closes; the learning exit goes out only for a page this
// opening holds (without one no learning can have started).
void MovingHeadDialog::OnClose() {
    // Goes through `SendFromRecord`, so without an own page no frame leaves; the dialog closes
    // either way.
    SendLearn(CMD_LEARN_EXIT, setup_.codes.editor, false);
    DropCopy();
    EndDialog(IDCANCEL_RESULT);
}

// A copy belongs to its opening: closing ends it.
void MovingHeadDialog::OnCancel() {
    DropCopy();
    EndDialog(IDCANCEL_RESULT);
}

// Scales each child from its opening rect: left and top offsets are taken from the dialog's left
// and top edges, right and bottom offsets from its right and bottom edges. When the width doubles
// from 400 to 800, a left edge 100 px in moves to 200.
void MovingHeadDialog::OnSize(int, int) {
    const std::vector<platform::Rect>& rects = *setup_.rects;
    if (rects.empty()) return;
    const platform::Rect& r0 = rects.front();
    const platform::Rect now = GetWindowRect();
    if (r0.Width() == 0 || r0.Height() == 0) return;
    const float sx = static_cast<float>(now.Width()) / static_cast<float>(r0.Width());
    const float sy = static_cast<float>(now.Height()) / static_cast<float>(r0.Height());
    const int children = static_cast<int>(ChildOrder().size());
    // Bounded by both the current children and the rects recorded, so a different child count
    // never reads past the list.
    for (int i = 0; i < children && i + 1 < static_cast<int>(rects.size()); ++i) {
        const platform::Rect& c = rects[i + 1];
        const platform::Rect screen{static_cast<int>(now.left + sx * (c.left - r0.left)),
                                    static_cast<int>(now.top + sy * (c.top - r0.top)),
                                    static_cast<int>(now.right + sx * (c.right - r0.right)),
                                    static_cast<int>(now.bottom + sy * (c.bottom - r0.bottom))};
        MoveChild(i, ScreenToClient(screen));
    }
}

// The status text and the page markers get their colours; every other control keeps the default.
std::optional<platform::Color> MovingHeadDialog::OnCtlColor(int id) {
    if (id == setup_.ids->statusText) return kStatusColour;
    for (int marker : mh::kPageMarker)
        if (id == marker) return kMarkerColour;
    return std::nullopt;
}
