// The editor of one effect step, shared by the sound-control page and its
// twin, the cheer and boo dialog: the same controls and ids, the same
// record, the same handler families. What differs is given as a StepEditorSetup.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "display/sound_step_display.h"
#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "protocol/frames.h"

struct StepEditorSetup {
    int dialogId = 0;
    std::vector<std::string> modeItems;  // entry i edits mode firstMode + i
    BYTE firstMode = 1;
    int durationSlider = 0;
    int durationEdit = 0;
    bool executionRadios = false;        // 1008..1010 write byte 38
    int loopCountList = platform::kNoId; // writes byte 44
    int icon = 0;                        // the window's icon, set at creation
    // Mode selection reads step 1 of the chosen sequence, not the selected step.
    bool modeReadsStepOne = false;
    // Step selection sends the record itself as the read of another step.
    bool stepReadInRecord = false;
    // Each opening keeps the data controls disabled until an answer of these
    // modes has been shown.
    bool waitsForItsAnswer = false;
    // An answer beyond its sequence's total asks for step 1.
    bool readsStepOneBeyondTotal = false;
    int answerDelayMs = 0;               // the parser waits this long before showing an answer
    void (SoundStepDisplay::*showLevels)(const BYTE*) = nullptr;
    int* duration = nullptr;             // the last duration typed, after range handling
    std::string* durationText = nullptr; // the box's text as last read
};

// The 8-byte read of one step in g_CommandFrame, sent and purged.
void SendStepRead(BYTE mode, BYTE step);

class StepEditorPage : public platform::Dialog {
public:
    StepEditorPage(const platform::DialogTemplate& tpl, StepEditorSetup setup);

    bool OnInitDialog() override;
    // Enter never closes the page; in the duration box it applies the value.
    bool PreTranslateMessage(const platform::Msg& msg) override;

    bool EditsMode(BYTE mode) const;
    int AnswerDelayMs() const { return setup_.answerDelayMs; }
    // Fills the controls from a step answer (GUI thread). True when step 1 of
    // the answer's mode is to be read instead.
    bool ShowStep(const BYTE* rec);
    // The step asked for never came (GUI thread): what the controls show
    // belongs to no answer, so the lists and the duration show nothing
    // until the next answer.
    void ShowStepUnread();

    // Mode selection reads a step and arms the page watchdog; step selection
    // only reads.
    void OnCbnSelchangeMode();
    void OnCbnSelchangeStep();
    // Opens the moving-head sound-control dialog for the selected mode.
    void OnBnClickedEffectLight();
    void OnCbnSelchangeTotalSteps();
    void OnNMReleasedcaptureChannelSlider(int channel);
    void OnCbnSelchangeChannelControl(int channel);
    void OnCbnSelchangeChannelValue(int channel);
    void OnNMReleasedcaptureFullColour(int which);
    void OnCbnSelchangeFullColour(int which);
    void OnNMReleasedcaptureDuration();
    void OnBnClickedExecutionMode(int which);
    void OnCbnSelchangeLoopCount();
    void OnBnClickedTest();
    void OnNMCustomdrawChannelSlider(int channel);
    void OnNMCustomdrawFullColour(int which);
    void OnNMCustomdrawDuration();

private:
    // Mode and step of the lists' selections.
    BYTE SelectedMode();
    BYTE SelectedStep();
    // Builds 48 bytes into out from the record under the frame lock, sends
    // them and purges. Refused unless the buffer holds a step this page
    // edits, shown here.
    void SendOnRecord(BYTE* out, const std::function<void(BYTE* out)>& build);
    // The step write: edit and seal the record in place.
    void WriteStep(const std::function<void(BYTE* rec)>& edit, BYTE total = 0xFF);
    // The controls that wait for the record, lamps 1..6 among them.
    void EnableDataControls(bool enable, bool lamps);
    void ApplyDurationText();
    // A refused choice of mode or step: the lists show the step held again.
    void ShowHeldSelection();
    void ShowExecutionMode(BYTE mode, bool firstStep);

    StepEditorSetup setup_;
    bool waiting_ = false;  // GUI thread only
    bool unread_ = false;   // GUI thread only: blanked by ShowStepUnread
};

// The receive worker's step query time-out: the sound-control page's step
// editor is disabled (and blanked when it asked), and the user told.
void StepQueryTimedOut();
