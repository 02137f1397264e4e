// The editor of one moving-head programme, one page of one step at a time:
// shared by the scene dialog (Dialog8) and its sound-control twin (Dialog9).
// Same controls and handler families; what differs is given as a MovingHeadSetup.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/frame_buffers.h"
#include "link/link_state.h"

#include "display/moving_head_display.h"
#include "display/programme_jobs.h"
#include "display/record_watchdog.h"
#include "platform/dialog.h"
#include "protocol/frames.h"
#include "protocol/moving_head_records.h"
#include "res/dialogs/moving_head_controls.h"

// Displayed page - 1 of the last page button pressed; kept across openings
// and shared by both dialogs.
extern std::atomic<int> g_MhPage;
extern std::atomic<int> g_MhScenePageSelected;
extern std::atomic<int> g_MhSoundPageSelected;
extern std::string g_MhSceneModeText;
extern std::string g_MhSoundModeText;
extern std::vector<platform::Rect> g_MhSceneRects;
extern std::vector<platform::Rect> g_MhSoundRects;
// The copy in progress: owner 1 the scene dialog, 0 the sound-control one.
// Its codes: 3 a sound-control step copy awaiting the controller's step
// data, 4 that data written back and its acknowledgement awaited, 41 a copy
// the controller makes alone awaiting its end, 42 the copy's page read again.
// (g_CopyState itself is shared with the scene copy, in link/link_state.h;
// g_MhSoundMode with the programme files, in display/programme_jobs.h.)
extern std::atomic<int> g_CopyOwner;
constexpr int kCopyAwaitingData = 3;
constexpr int kCopyWrittenBack = 4;
constexpr int kCopyAwaitingEnd = 41;
constexpr int kCopyRereading = 42;
inline constexpr const char* kCopyDoneText = "复制完成!";
inline constexpr const char* kCopyFailedText = "复制失败!";
// How long a copy's next answer may take before it is asked again, and then
// before the user is told.
inline constexpr unsigned kCopyAnswerWindowMs = 3000;
// The step of the last page answer: the scene dialog's step number, the
// sound-control dialog's step index.
extern std::atomic<int> g_MhLastStep;
extern std::atomic<int> g_MhSoundLastStep;

struct MovingHeadSetup {
    const res::moving_head::EditorIds* ids = nullptr;
    bool scene = true;  // glide boxes, run mode at byte 7, bytes 30..31 FF FF on writes
    moving_head::EditorCodes codes{};
    int copyOwner = 0;
    bool stepCopyWritesBack = false;  // a step copy's data comes back to be written to the page shown
    const char* copyQuestion = "";
    // The questions of the page copies: from the previous step, from the
    // step before; the whole-step copies ask the same in both editors.
    const char* pageCopyQuestions[2] = {};
    const char* copyingText = "";
    bool learnResetsCounter = false;  // step-by-step learning starts the counter at 0
    bool counterAfterBatchYes = false;
    std::span<const int> glideChecks;  // scene only
    std::atomic<int>* pageSelected = nullptr;
    std::vector<platform::Rect>* rects = nullptr;
    void (MovingHeadDisplay::*showPage)(int) = nullptr;
    void (MovingHeadDisplay::*enableEditor)() = nullptr;
    void (MovingHeadDisplay::*disableEditor)() = nullptr;
};

class MovingHeadDialog : public platform::Dialog {
public:
    MovingHeadDialog(const platform::DialogTemplate& tpl, MovingHeadSetup setup);

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnClose() override;
    void OnSize(int cx, int cy) override;
    // Esc: as the close box, without the learning exit.
    void OnCancel() override;
    // The page read's and the copy's watchdogs, and the copy's last word.
    void OnTimer(int id) override;
    std::optional<platform::Color> OnCtlColor(int id) override;

    // The page shown, 1..10.
    int PageShown() const;
    // Receive worker: a page answer (read, write echo or learning answer)
    // that this opening asked for is kept in g_StepPageRecord and shown, in
    // one hand-over; show runs on the GUI thread before the copy. Any other
    // (late, repeated, unasked, another mode's) is dropped: false.
    bool TakePageAnswer(const BYTE* rec, const std::function<void()>& show);
    // Receive worker: a mode answer this opening asked for (false otherwise).
    bool TakeModeAnswer(const BYTE* answer);
    // Receive worker: the mode read a first page brings, awaited before it goes.
    void SendModeRead(BYTE command);
    // Receive worker, the answers of this opening's copy; each moves the
    // copy on once, from the step it answers, and any other is dropped.
    // The controller's end of a copy.
    void TakeCopyEnd();
    // The controller's step data (written back) or its acknowledgement;
    // false when the parse outlived its link.
    bool TakeCopyStepAnswer(const BYTE* answer);

    void OnNMCustomdrawChannelSlider(int k);
    void OnNMReleasedcaptureChannelSlider(int k);
    void OnBnClickedChannelPage(int p);
    void OnBnClickedEffectTest();
    void OnCbnSelchangeCurrentStep();
    void OnCbnSelchangeTotalSteps();
    void OnCbnSelchangeConsoleChannelMode();
    void OnCbnSelchangeRunMode();
    void OnNMCustomdrawRunTime();
    void OnNMReleasedcaptureRunTime();
    void OnBnClickedPageZero();
    void OnBnClickedPageFull();
    void OnBnClickedStepZero();
    void OnBnClickedStepFull();
    void OnCbnSelchangeCopyStep();
    void OnBnClickedCopyToCurrent();
    void OnBnClickedCopyPreviousStep();
    void OnBnClickedCopyPreviousCurrentPage();
    void OnBnClickedCopyStepBeforeCurrentPage();
    void OnBnClickedCopyStepBeforeAllPages();
    void OnBnClickedStepLearn();
    void OnBnClickedBatchLearn();
    void OnBnClickedExitLearn();

protected:
    // The opening's mode as the opener left it (1..16 or 1..8), or -1; and
    // the title for it.
    virtual int OpeningMode() = 0;
    virtual BYTE WireModeOf(int mode) const = 0;
    virtual std::string TitleFor(int mode) const = 0;
    // What one dialog adds to the opening.
    virtual void InitOwnControls(int mode) = 0;
    // Source mode of a copy for the entry chosen in 1664.
    virtual BYTE SourceModeFor(int entry) const = 0;
    // What a run-mode choice writes.
    virtual void PutRunMode(BYTE* rec, int entry) const = 0;

    // Read, edit, write back of the page shown: refused, with a word to
    // the user, unless the buffer holds a page of this opening's mode.
    bool WritePage(const std::function<void(BYTE* rec)>& edit);
    // A command built from the page held (mode, step, page); refused like a
    // write. shownOnly: also while the page shown is still being read.
    bool SendFromRecord(BYTE* frame, int n, const std::function<void(const BYTE* rec)>& fill, bool shownOnly = true);
    // A programme load's end reads page 1 of the step held again: awaited.
    void AwaitLoadReread();
    // A write of this page record goes out: its echo is awaited (under the frame lock).
    void AwaitEcho(const BYTE* written);
    static void FillList(platform::Control list, std::span<const char* const> items);

private:
    void ApplyRunTimeText();
    void ApplyChannelText(int k);
    // A refused edit's control back to what the page held shows; left as
    // it is while this opening holds no page.
    void ShowHeldRunTime();
    void ShowHeldChannel(int k);
    bool HeldPage(BYTE* out) const;
    void StepCopy(int back, bool allPages);
    // Starts a copy at code with the frame in copyFrame_; source mode and
    // step name the step data a write-back copy takes; holdEditor disables
    // the editing controls until the copy is over.
    void BeginCopy(int code, BYTE srcMode, BYTE srcStep, bool holdEditor);
    bool OwnsCopy(int code) const;
    // The copy's next request: asked, awaited and watched.
    void SendCopyFrame();
    void SendCopyWriteBack();
    void SendCopyReread();
    void OnCopyTimer();
    // The copy over: its text hidden, the editor back, and its word ("done"
    // or "failed") said once the GUI thread is free.
    void FinishCopy(bool done);
    // Ends whatever copy of this dialog runs (no word).
    void DropCopy();
    void SendLearn(BYTE command, BYTE kind, bool pageAsHeld);
    void SendFill(BYTE value);
    void EnableWaitingControls(bool enable);
    bool HoldsOwnPage() const;  // under the frame lock
    // The page read awaited for the page the dialog now shows.
    void AwaitRead(BYTE mode, BYTE step, BYTE page);

    // The answers this opening waits for: the page read last asked (a new
    // read makes the ones before it late), the echoes of the writes since,
    // the mode answers, and learning. Each is taken once.
    struct PageKey {
        BYTE mode = 0, step = 0, page = 0;
        bool operator==(const PageKey&) const = default;
    };
    struct Awaited {
        std::optional<PageKey> read;
        PageKey echoKey;
        int echoes = 0;
        int modes = 0;
        bool learning = false;
        int exits = 0;
    };
    // Takes an answer of command cmd for key: true when awaited.
    bool TakeAwaited(BYTE cmd, const PageKey& key);
    bool ReadAwaited() const;

    MovingHeadSetup setup_;
    std::atomic<int> wireMode_{-1};
    // Set when this opening's first page answer arrived (GUI thread).
    bool answered_ = false;
    RecordWatchdog watchdog_;
    mutable std::mutex awaitMu_;  // after the frame lock, never before
    Awaited awaited_;
    // This dialog's copy: the frames it sends again, the step data it
    // takes, and how often its watchdog has asked again (under copyMu_).
    mutable std::mutex copyMu_;
    BYTE copyFrame_[kRecord20Size] = {};
    BYTE copyWriteBack_[kRecord64Size] = {};
    BYTE copyReread_[kCommandFrameSize] = {};
    PageKey copySource_;
    int copyAsks_ = 0;
    // The copy's last word, said from a timer (GUI thread).
    const char* copyWord_ = nullptr;
    // The run-time slider position the edit last mirrored (GUI thread).
    int mirroredRunTime_ = -1;
    static std::atomic<const MovingHeadDialog*> recordOwner_;
};
