// The editor of one moving-head programme, one page of one step at a time:
// shared by the scene dialog (Dialog8) and its sound-control twin (Dialog9).
// Same controls and handler families; what differs is given as a MovingHeadSetup.
#pragma once
#include <atomic>
#include <functional>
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
// The copy in progress: owner 1 the scene dialog, 0 the sound-control one;
// state 3 a sound-control step copy awaiting its data, 4 written back.
// (g_CopyState itself is shared with the scene copy, in link/link_state.h;
// g_MhSoundMode with the programme files, in display/programme_jobs.h.)
extern std::atomic<int> g_CopyOwner;
constexpr int kCopyIdle = COPY_IDLE;
constexpr int kCopyAwaitingData = 3;
constexpr int kCopyWrittenBack = 4;
// The step of the last page answer: the scene dialog's step number, the
// sound-control dialog's step index.
extern std::atomic<int> g_MhLastStep;
extern std::atomic<int> g_MhSoundLastStep;

struct MovingHeadSetup {
    const res::moving_head::EditorIds* ids = nullptr;
    bool scene = true;  // glide boxes, run mode at byte 7, bytes 30..31 FF FF on writes
    moving_head::EditorCodes codes{};
    int copyOwner = 0;
    int stepCopyState = 0;  // g_CopyState after a step copy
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
    // The page read's watchdog: no page of this opening by then is told.
    void OnTimer(int id) override;
    std::optional<platform::Color> OnCtlColor(int id) override;

    // Mode on the wire of this opening; -1 when the opener gave none.
    int WireMode() const { return wireMode_.load(); }
    // The page shown, 1..10.
    int PageShown() const;
    // Receive worker: keeps a page answer in g_StepPageRecord and shows it,
    // in one hand-over; show runs on the GUI thread before the copy.
    void TakePageAnswer(const BYTE* rec, const std::function<void()>& show);
    // Receive worker: the end of a copy hides the status text.
    void HideStatusText();
    // Receive worker: the editor back after a copy, once this opening holds a page.
    void EnableEditorAfterCopy();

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
    // A command built from the page held (mode, step, page); refused like a write.
    bool SendFromRecord(BYTE* frame, int n, const std::function<void(const BYTE* rec)>& fill);
    const MovingHeadSetup& Setup() const { return setup_; }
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
    void SendLearn(BYTE command, BYTE kind, bool pageAsHeld);
    void SendFill(BYTE value);
    void EnableWaitingControls(bool enable);
    bool HoldsOwnPage() const;  // under the frame lock

    MovingHeadSetup setup_;
    std::atomic<int> wireMode_{-1};
    // Set when this opening's first page answer arrived (GUI thread).
    bool answered_ = false;
    RecordWatchdog watchdog_;
    // The run-time slider position the edit last mirrored (GUI thread).
    int mirroredRunTime_ = -1;
    static std::atomic<const MovingHeadDialog*> recordOwner_;
};
