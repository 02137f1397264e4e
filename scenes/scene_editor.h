// Scene editor: one scene's outputs, levels and effects (modal).
#pragma once
#include <atomic>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "display/record_watchdog.h"
#include "link/frame_buffers.h"
#include "platform/dialog.h"
#include "scenes/edit_hold.h"
#include "protocol/frames.h"

// One output channel of the scene record: a lamp or an LED colour channel,
// with its switch list, level slider and level list.
struct SceneOutput {
    int switchList;
    int slider;
    int levelList;
    int switchByte;
    int levelByte;
};

// An effects list whose index is its byte, but for the not-controlled item
// (-1: none), which sends 0xAC.
struct EffectsList {
    int list;
    int byte;
    int notControlledItem;
};

// An effects slider sent as its position, and its list (position = step * index).
struct EffectsSlider {
    int slider;
    int list;
    int byte;
    int listStep;
};

// A slider and the value list that follows it.
struct SliderMirror {
    int slider;
    int list;
    enum Scale { InvertedLevel, Half, Direct } scale;
};

class Dialog6 : public platform::Dialog {
public:
    Dialog6();

    bool OnInitDialog() override;
    bool PreTranslateMessage(const platform::Msg& msg) override;
    void OnClose() override;
    void OnSize(int cx, int cy) override;
    // The read watchdog: records still missing are reported and the
    // controls they would fill blanked.
    void OnTimer(int id) override;

    // Outputs and levels; lamp 0..11, channel 0..14.
    void OnCbnSelchangeLampSwitch(int lamp);
    void OnCbnSelchangeLedSwitch(int channel);
    void OnNMReleasedcaptureLampSlider(int lamp);
    void OnNMReleasedcaptureLedSlider(int channel);
    void OnCbnSelchangeLampBrightness(int lamp);
    void OnCbnSelchangeLedBrightness(int channel);
    void OnNMReleasedcaptureGlobalBrightness();
    void OnCbnSelchangeGlobalBrightness();
    void OnBnClickedSwitchModeFixed();
    void OnBnClickedSwitchModeSwitch();
    void OnBnClickedBrightnessModeFixed();
    void OnBnClickedBrightnessModeInherit();
    void OnNMCustomdrawSlider(const SliderMirror& mirror);

    // Effects, copy and tests; channel 0..14 (LED1 red .. LED5 blue).
    void OnCbnSelchangeEffectLightMode();
    void OnBnClickedEffectLightScenes();
    void OnBnClickedGradientChannel(int channel);
    void OnCbnSelchangeGradientSpeed();
    void OnCbnSelchangeGradientMode();
    void OnCbnSelchangeGradientUpperLimit();
    void OnCbnSelchangeGradientLowerLimit();
    void OnNMReleasedcaptureGradientUpperLimit();
    void OnNMReleasedcaptureGradientLowerLimit();
    void OnCbnSelchangeBassSoundMode();
    void OnCbnSelchangeMicShakeMode();
    void OnNMReleasedcaptureFullColourMode();
    void OnNMReleasedcaptureFullColourSpeed();
    void OnNMReleasedcaptureFullColourBrightness();
    void OnCbnSelchangeFullColourMode();
    void OnCbnSelchangeFullColourSpeed();
    void OnCbnSelchangeFullColourBrightness();
    void OnCbnSelchangeMicShakeInterval();
    void OnBnClickedMicShakeHoldOff();
    void OnBnClickedMicShakeHoldOn();
    void OnBnClickedCopyToCurrent();
    void OnBnClickedGradientTest();

    // After the editor closed: a copy it started ends, and no answer it
    // waited for is taken any more.
    void EndOpening();
    // The scene of this opening, -1 while closed.
    int OpenedScene() const { return m_Scene.load(); }
    // The parser, under the frame lock, right after it copied a record of
    // the opened scene into its buffer.
    void SceneRecordArrived() { m_SceneRecordIn = true; }
    void EffectsRecordArrived() { m_EffectsRecordIn = true; }
    // The editing controls stay disabled until both records are in. Runs fn
    // (control calls that set enabled states) on the GUI thread as if the
    // controls were free, then holds them again while records are awaited;
    // once both records are in, lets them go for this opening.
    void ShowThroughHold(const std::function<void()>& fn);
    // Under the frame lock: both buffers hold this opening's records.
    bool RecordsReadyLocked() const;
    // The interval row of the last parameter answer; nothing while closed.
    void ShowMicShakeInterval(int row);

private:
    void FillLists();
    void RecordRectangles();
    void HoldEdits();
    void ReleaseEdits();
    // Sets one byte of g_SceneRecord and writes the record back; nothing
    // goes out before both records of the opened scene are in.
    void WriteSceneByte(int offset, int value);
    // The same for g_SceneEffectsRecord, several bytes at once.
    void WriteEffects(std::initializer_list<std::pair<int, int>> changes);
    void OnEffectsList(const EffectsList& list);
    void OnEffectsSlider(const EffectsSlider& slider);
    void OnEffectsSliderList(const EffectsSlider& slider);
    void WriteFullColourMode(int position);
    void WriteMicShakeTiming(int hold);
    void OnSwitchList(const SceneOutput& out);
    void OnLevelSlider(const SceneOutput& out);
    void OnLevelList(const SceneOutput& out);
    void WatchCopy();

    std::atomic<int> m_Scene{-1};
    std::atomic<bool> m_SceneRecordIn{false};
    std::atomic<bool> m_EffectsRecordIn{false};
    EditHold m_Hold;  // GUI thread only
    // Once it gave up, a value list follows its slider only when the
    // slider's record is in.
    RecordWatchdog m_Watchdog;
    // The copy's step at the copy watch's last look (GUI thread).
    int m_CopyStepSeen = 0;
    bool m_Showing = false;  // a record is being shown (GUI thread only)
};

// The dialog's window rectangle and its children's, recorded at opening.
extern std::vector<platform::Rect> g_SceneEditorRects;

extern Dialog6 g_Dialog6;

// Microphone-shake timing of the last parameter answer, read by the editor
// when it opens: the interval list's row and the continuation flag.
extern std::atomic<int> g_MicShakeInterval;
extern std::atomic<int> g_MicShakeContinue;
