/*
 * Implements the step editor that the sound page and the cheer and boo dialog share; a setup picks
 * the modes, the optional controls and the reply behaviour. Every edit goes through WriteStep,
 * which rewrites the held step buffer g_EffectStepFrame and sends it sealed as a write. It does so
 * only after an answer of this editor's own modes has cleared waiting_ in ShowStep, and only while
 * the buffer holds one of those modes. The reply parser calls ShowStep on the GUI thread, and
 * reads go out in the shared command frame. Custom-draw handlers keep the lists and edits in step
 * with the sliders unless the page was blanked as unread.
 */
#include "sound/step_editor_page.h"

#include <array>
#include <cstring>
#include <mutex>

#include "display/light_function.h"
#include "display/models.h"
#include "display/pages.h"
#include "display/record_watchdog.h"
#include "display/typed_text.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "link/receive_pass.h"
#include "platform/thread.h"
#include "sound/sound_page.h"
#include "platform/message_box.h"
#include "protocol/effect_step.h"
#include "protocol/moving_head_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/moving_head_sound_dialog.h"
#include "res/dialogs/sound_page.h"

namespace {

namespace ids = res::sound_page;
namespace es = effect_step;

constexpr const char* kDurationRangeText = "输入错误,输入范围为(0-5000)";
constexpr const char* kDurationRangeTitle = "警告";
constexpr const char* kOnText = "开";
constexpr const char* kNotControlledText = "不控";
constexpr int kLampCount = 12;
constexpr int kDrivenLamps = 6;  // lamps 7..12 are never edited
// Value lists hold 0, 2, .., 100: entry i shows 2 * i, so 51 entries end at 100.
constexpr int kValueEntries = 51;
// Each full-colour list holds 00..FF, so a list entry and its slider position are the same number.
constexpr int kHexEntries = 256;
constexpr int kLoopCounts = 10;
// Only the duration edit's text is set to this when the page opens.
constexpr int kInitialDurationText = 1000;

// Lamps 1..12, then LED1 red .. LED5 blue: channel i owns record byte 6 + i.
struct LevelChannel {
    // Control ids of one channel: its slider, its on/not-controlled list and its value list.
    int slider, onOff, value;
};
// Channels 0..11 take the lamp ids and the later channels take the LED ids at i - 12; for example,
// channel 14 uses LED entry 2.
constexpr std::array<LevelChannel, es::kLevelCount> MakeChannels() {
    std::array<LevelChannel, es::kLevelCount> c{};
    for (int i = 0; i < es::kLevelCount; ++i)
        c[i] = i < kLampCount ? LevelChannel{ids::kLampSlider[i], ids::kLampOnOff[i], ids::kLampValue[i]}
                              : LevelChannel{ids::kLedSlider[i - kLampCount], ids::kLedOnOff[i - kLampCount],
                                             ids::kLedValue[i - kLampCount]};
    return c;
}
constexpr auto kChannels = MakeChannels();

// Full-colour mode, speed and brightness: slider, list (index = position),
// range and the bytes a position writes.
struct FullColourControl {
    // put stores a slider position in the record: speed and brightness as one byte each, the mode
    // through es::PutFullColourMode.
    int slider, list, max;
    void (*put)(BYTE* rec, int pos);
};
const FullColourControl kFullColour[] = {
    {ids::kFullColourModeSlider, ids::kFullColourModeList, es::kFullColourModeMax, es::PutFullColourMode},
    {ids::kFullColourSpeedSlider, ids::kFullColourSpeedList, 255,
     [](BYTE* rec, int pos) { rec[es::kFullColourSpeed] = static_cast<BYTE>(pos); }},
    {ids::kFullColourBrightnessSlider, ids::kFullColourBrightnessList, 255,
     [](BYTE* rec, int pos) { rec[es::kFullColourBrightness] = static_cast<BYTE>(pos); }},
};

// A radio's control id and the execution-mode byte it writes; the table index is what
// OnBnClickedExecutionMode receives.
struct ExecutionRadio {
    int id;
    BYTE mode;
};
constexpr ExecutionRadio kExecutionRadios[] = {
    {ids::kExecSingleStep, es::kExecutionSingleStep},
    {ids::kExecAll, es::kExecutionAll},
    {ids::kExecDoubleStep, es::kExecutionDoubleStep},
};

// Two upper-case hex digits of the low byte: 10 gives "0A", 255 gives "FF", 300 gives "2C".
std::string Hex2(int v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

// Rebuilds the list as first..last, with entry n - first showing n; FillNumbers(list, 1, 5) gives
// entries 0..4 showing 1..5.
void FillNumbers(platform::Control list, int first, int last) {
    list.ResetContent();
    for (int n = first; n <= last; ++n) list.InsertString(n - first, g_StringControl.NumberToDigits(n));
}

}  // namespace

// StepQueryTimedOut later reads byte 4 of this frame as the mode that was asked for.
void SendStepRead(BYTE mode, BYTE step) {
    SendShared(g_CommandFrame, kCommandFrameSize, [mode, step] { es::FillRead(g_CommandFrame, mode, step); });
}

// Binds each handler to its control id. Channel and full-colour handlers capture their table
// index. The radio and loop-count handlers are bound only when the setup has those controls.
StepEditorPage::StepEditorPage(const platform::DialogTemplate& tpl, StepEditorSetup setup)
    : Dialog(tpl), setup_(std::move(setup)) {
    RegisterPage(setup_.dialogId, this);
    OnSelChange(ids::kTotalStepsList, [this] { OnCbnSelchangeTotalSteps(); });
    for (int i = 0; i < es::kLevelCount; ++i) {
        OnReleasedCapture(kChannels[i].slider, [this, i] { OnNMReleasedcaptureChannelSlider(i); });
        OnSelChange(kChannels[i].onOff, [this, i] { OnCbnSelchangeChannelControl(i); });
        OnSelChange(kChannels[i].value, [this, i] { OnCbnSelchangeChannelValue(i); });
        OnCustomDraw(kChannels[i].slider, [this, i] { OnNMCustomdrawChannelSlider(i); });
    }
    for (int k = 0; k < static_cast<int>(std::size(kFullColour)); ++k) {
        OnReleasedCapture(kFullColour[k].slider, [this, k] { OnNMReleasedcaptureFullColour(k); });
        OnSelChange(kFullColour[k].list, [this, k] { OnCbnSelchangeFullColour(k); });
        OnCustomDraw(kFullColour[k].slider, [this, k] { OnNMCustomdrawFullColour(k); });
    }
    OnReleasedCapture(setup_.durationSlider, [this] { OnNMReleasedcaptureDuration(); });
    OnCustomDraw(setup_.durationSlider, [this] { OnNMCustomdrawDuration(); });
    if (setup_.executionRadios) {
        for (int k = 0; k < static_cast<int>(std::size(kExecutionRadios)); ++k)
            OnClicked(kExecutionRadios[k].id, [this, k] { OnBnClickedExecutionMode(k); });
    }
    if (setup_.loopCountList != platform::kNoId) OnSelChange(setup_.loopCountList, [this] { OnCbnSelchangeLoopCount(); });
    OnClicked(ids::kTest, [this] { OnBnClickedTest(); });
    OnSelChange(ids::kModeList, [this] { OnCbnSelchangeMode(); });
    OnSelChange(ids::kStepList, [this] { OnCbnSelchangeStep(); });
    OnClicked(ids::kEffectLightSoundSettings, [this] { OnBnClickedEffectLight(); });
}

// Covers modes from firstMode up to, but not including, firstMode plus the item count: the cheer
// and boo dialog (7, two items) edits 7 and 8, the sound page edits 1..6.
bool StepEditorPage::EditsMode(BYTE mode) const {
    return mode >= setup_.firstMode && mode < setup_.firstMode + setup_.modeItems.size();
}

bool StepEditorPage::OnInitDialog() {
    // Custom-draw syncing starts again on each opening.
    unread_ = false;
    for (const LevelChannel& ch : kChannels) {
        platform::Control values = Item(ch.value);
        for (int i = 0; i < kValueEntries; ++i) values.InsertString(i, g_StringControl.NumberToDigits(2 * i));
    }
    for (const FullColourControl& fc : kFullColour) {
        platform::Control list = Item(fc.list);
        for (int v = 0; v < kHexEntries; ++v) list.InsertString(v, Hex2(v));
    }
    // Only the mode list gets 不控 at entry 0, which moves hex value v to entry v + 1; entry and
    // slider position stay equal, so position 0 shows 不控.
    Item(ids::kFullColourModeList).InsertString(0, kNotControlledText);

    platform::Control modes = Item(ids::kModeList);
    for (std::size_t i = 0; i < setup_.modeItems.size(); ++i) modes.InsertString(static_cast<int>(i), setup_.modeItems[i]);
    modes.SetCurSel(0);
    for (int id : {ids::kStepList, ids::kTotalStepsList}) {
        FillNumbers(Item(id), 1, es::kMaxSteps);
        Item(id).SetCurSel(0);
    }
    if (setup_.loopCountList != platform::kNoId) {
        FillNumbers(Item(setup_.loopCountList), 1, kLoopCounts);
        Item(setup_.loopCountList).SetCurSel(0);
    }

    for (const LevelChannel& ch : kChannels) {
        platform::Control onOff = Item(ch.onOff);
        onOff.InsertString(0, kOnText);
        onOff.InsertString(1, kNotControlledText);
        onOff.SetCurSel(0);
        Item(ch.slider).SetRange(0, es::kLevelSliderMax);
        Item(ch.slider).SetPos(es::SliderForLevel(0));
    }
    Item(setup_.durationSlider).SetRange(0, es::kMaxDuration);
    Item(setup_.durationEdit).SetText(g_StringControl.NumberToDigits(kInitialDurationText));
    for (const FullColourControl& fc : kFullColour) Item(fc.slider).SetRange(0, fc.max);

    // Lamps 7..12 are channels 6..11. EnableDataControls skips them, so they stay disabled for the
    // life of the page.
    for (int lamp = kDrivenLamps; lamp < kLampCount; ++lamp)
        for (int id : {kChannels[lamp].onOff, kChannels[lamp].slider, kChannels[lamp].value}) Item(id).Enable(false);
    Item(ids::kEffectLightSoundSettings).Enable(true);
    if (setup_.icon != 0) SetIcon(setup_.icon);

    // Until an answer of its own modes the buffer holds some other step, or
    // zeros, or an answer of an earlier opening the controls do not show.
    waiting_ = setup_.waitsForItsAnswer;
    // Lamp channels are disabled too; ShowStep enables them again only when SoundLampCount gives a
    // negative count for the model.
    if (waiting_) EnableDataControls(false, true);
    return true;
}

// With lamps false the loop starts at channel 12, the LEDs, and leaves the lamp controls as they
// are. The mode list and the execution radios are not touched, so a mode can still be picked while
// waiting.
void StepEditorPage::EnableDataControls(bool enable, bool lamps) {
    for (int i = lamps ? 0 : kLampCount; i < es::kLevelCount; ++i) {
        if (i >= kDrivenLamps && i < kLampCount) continue;
        for (int id : {kChannels[i].onOff, kChannels[i].slider, kChannels[i].value}) Item(id).Enable(enable);
    }
    for (const FullColourControl& fc : kFullColour)
        for (int id : {fc.slider, fc.list}) Item(id).Enable(enable);
    for (int id : {setup_.durationSlider, setup_.durationEdit, ids::kStepList, ids::kTotalStepsList, ids::kTest,
                   ids::kEffectLightSoundSettings})
        Item(id).Enable(enable);
    if (setup_.loopCountList != platform::kNoId) Item(setup_.loopCountList).Enable(enable);
}

// Every Return key press is taken (true); only one from the duration edit applies its text. All
// other messages go on (false).
bool StepEditorPage::PreTranslateMessage(const platform::Msg& msg) {
    if (msg.type != platform::Msg::KeyDown || msg.key != platform::VK_RETURN) return false;
    if (msg.targetId == setup_.durationEdit) ApplyDurationText();
    return true;
}

// List entry plus firstMode: entry 1 of the cheer and boo dialog gives mode 8.
BYTE StepEditorPage::SelectedMode() {
    return static_cast<BYTE>(Item(ids::kModeList).GetCurSel() + setup_.firstMode);
}
// Entry 0 is step 1.
BYTE StepEditorPage::SelectedStep() { return static_cast<BYTE>(Item(ids::kStepList).GetCurSel() + 1); }

// When the line is not free, the change is undone on screen by showing the held buffer, but only
// if that buffer is an answered step of this editor's modes. Otherwise build fills out only under
// the same condition, checked inside SendSharedIf.
void StepEditorPage::SendOnRecord(BYTE* out, const std::function<void(BYTE*)>& build) {
    if (!LineFreeForPage()) {
        // The refused change goes: the step shows as the controller holds it.
        BYTE held[kEffectStepSize];
        {
            std::lock_guard lock(FrameLock());
            std::memcpy(held, g_EffectStepFrame, kEffectStepSize);
        }
        if (!waiting_ && EditsMode(held[es::kMode])) ShowStep(held);
        return;
    }
    SendSharedIf(out, kEffectStepSize, [&] {
        // Zeros before the first answer, a step of the other editor's modes,
        // or one of an earlier opening: none of them what the controls show.
        if (waiting_ || !EditsMode(g_EffectStepFrame[es::kMode])) return false;
        build(out);
        return true;
    });
}

// The edit lands in g_EffectStepFrame itself, so the held buffer becomes the record just sealed;
// total is passed to es::SealWrite unchanged.
void StepEditorPage::WriteStep(const std::function<void(BYTE*)>& edit, BYTE total) {
    SendOnRecord(g_EffectStepFrame, [&](BYTE* rec) {
        edit(rec);
        es::SealWrite(rec, total);
    });
}

// Puts the mode and step lists back to what the held buffer holds after a refused change. Held
// mode 8 with firstMode 7 selects entry 1. A buffer of the other editor's modes is left alone,
// because its entry does not exist here.
void StepEditorPage::ShowHeldSelection() {
    BYTE rec[kEffectStepSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(rec, g_EffectStepFrame, kEffectStepSize);
    }
    if (waiting_ || !EditsMode(rec[es::kMode])) return;
    Item(ids::kModeList).SetCurSel(rec[es::kMode] - setup_.firstMode);
    Item(ids::kStepList).SetCurSel(rec[es::kStep] - 1);
}

void StepEditorPage::OnCbnSelchangeMode() {
    if (!LineFreeForPage()) return ShowHeldSelection();
    MarkPageQuery();
    // The cheer and boo dialog reads step 1 of the new mode; the sound page reads the step that is
    // selected.
    SendStepRead(SelectedMode(), setup_.modeReadsStepOne ? 1 : SelectedStep());
}

void StepEditorPage::OnCbnSelchangeStep() {
    if (!LineFreeForPage()) return ShowHeldSelection();
    const BYTE step = SelectedStep();
    // Without stepReadInRecord a step change is a plain read of that step.
    if (!setup_.stepReadInRecord) {
        SendStepRead(SelectedMode(), step);
        return;
    }
    // The record goes out as the read from a copy: until the answer the
    // buffer keeps the step its levels belong to, so an edit in between
    // cannot write them into the step asked for.
    BYTE read[kEffectStepSize];
    // read is a local array, so g_EffectStepFrame keeps its levels while the read goes out.
    SendOnRecord(read, [step](BYTE* r) {
        std::memcpy(r, g_EffectStepFrame, kEffectStepSize);
        es::FillReadInRecord(r, step);
    });
}

// The first page of the moving-head sound mode, sent by the receive
// worker; byte 4 keeps the mode of the page's last step read or test.
const PendingReadRegistrar g_SoundMovingHeadRead(PENDING_SC_READ, PENDING_SC_READ, [](int) {
    // Byte 4 stays as the buffer holds it.
    return PendingFill([](BYTE* f) { moving_head::FillReadStepPageHeld(f, CMD_SC_READ_STEP_PAGE, f[4], 1, 1); });
});

void StepEditorPage::OnBnClickedEffectLight() {
    // The dialog opens only when the pending slot can be taken for PENDING_SC_READ; the registrar
    // above builds that read.
    if (!TakePendingForPage(PENDING_SC_READ)) return;
    OpenModalPage(res::moving_head_sound_dialog::kDialogId);
}

// Entry e means e + 1 steps. The step's data is left as held and only resealed with the new total.
void StepEditorPage::OnCbnSelchangeTotalSteps() {
    const int entry = Item(ids::kTotalStepsList).GetCurSel();
    if (entry < 0) return;
    WriteStep([](BYTE*) {}, static_cast<BYTE>(entry + 1));
}

// Written only when the slider is released, so one drag sends one write; es::LevelFromSlider turns
// the position into the level byte.
void StepEditorPage::OnNMReleasedcaptureChannelSlider(int channel) {
    const BYTE level = es::LevelFromSlider(Item(kChannels[channel].slider).GetPos());
    WriteStep([channel, level](BYTE* rec) { rec[es::kFirstLevel + channel] = level; });
}

// Entry 0 (开) enables the slider and writes level 0; entry 1 disables it and writes
// es::kNotControlled.
void StepEditorPage::OnCbnSelchangeChannelControl(int channel) {
    const bool on = Item(kChannels[channel].onOff).GetCurSel() == 0;
    Item(kChannels[channel].slider).Enable(on);
    const BYTE level = on ? 0 : es::kNotControlled;
    WriteStep([channel, level](BYTE* rec) { rec[es::kFirstLevel + channel] = level; });
}

// The value entry moves the slider, then writes exactly as a slider release would, so both paths
// store the same level.
void StepEditorPage::OnCbnSelchangeChannelValue(int channel) {
    const int entry = Item(kChannels[channel].value).GetCurSel();
    if (entry < 0) return;
    Item(kChannels[channel].slider).SetPos(es::SliderForValueEntry(entry));
    OnNMReleasedcaptureChannelSlider(channel);
}

void StepEditorPage::OnNMReleasedcaptureFullColour(int which) {
    const FullColourControl& fc = kFullColour[which];
    const int pos = Item(fc.slider).GetPos();
    WriteStep([&fc, pos](BYTE* rec) { fc.put(rec, pos); });
}

// The entry becomes the slider position as it stands; for the mode list, entry 0 (不控) is position
// 0.
void StepEditorPage::OnCbnSelchangeFullColour(int which) {
    const int entry = Item(kFullColour[which].list).GetCurSel();
    if (entry < 0) return;
    Item(kFullColour[which].slider).SetPos(entry);
    OnNMReleasedcaptureFullColour(which);
}

void StepEditorPage::OnNMReleasedcaptureDuration() {
    const int ms = Item(setup_.durationSlider).GetPos();
    WriteStep([ms](BYTE* rec) { es::PutDuration(rec, ms); });
}

void StepEditorPage::ApplyDurationText() {
    // A request the receive worker has not sent yet is dropped.
    if (!TakePendingForPage(PENDING_NONE)) return;
    *setup_.durationText = Item(setup_.durationEdit).GetText();
    int ms = TypedDecimal(*setup_.durationText);
    // Text that is not a number has had its "ERROR!"; nothing is written for it.
    if (ms < 0) return;
    // A value above es::kMaxDuration brings a warning and is clamped, and the clamped value is
    // what gets stored, shown and written; for example, 7000 becomes the maximum.
    if (ms > es::kMaxDuration) {
        platform::MessageBox(kDurationRangeText, kDurationRangeTitle);
        ms = es::kMaxDuration;
    }
    *setup_.duration = ms;
    Item(setup_.durationSlider).SetPos(ms);
    Item(setup_.durationEdit).SetText(g_StringControl.NumberToDigits(ms));
    WriteStep([ms](BYTE* rec) { es::PutDuration(rec, ms); });
}

// The radios are checked by hand: only the clicked index keeps its check.
void StepEditorPage::OnBnClickedExecutionMode(int which) {
    for (int k = 0; k < static_cast<int>(std::size(kExecutionRadios)); ++k)
        Item(kExecutionRadios[k].id).SetCheck(k == which ? 1 : 0);
    const BYTE mode = kExecutionRadios[which].mode;
    WriteStep([mode](BYTE* rec) { rec[es::kExecutionMode] = mode; });
}

void StepEditorPage::OnCbnSelchangeLoopCount() {
    const int entry = Item(setup_.loopCountList).GetCurSel();
    if (entry < 0) return;
    // Entry e writes a loop count of e + 1.
    WriteStep([entry](BYTE* rec) { rec[es::kLoopCount] = static_cast<BYTE>(entry + 1); });
}

void StepEditorPage::OnBnClickedTest() {
    if (!LineFreeForPage()) return;
    // Tests the mode of the held buffer, not the mode list's selection; the two can differ while
    // the page still waits for its answer.
    SendShared(g_CommandFrame, kCommandFrameSize, [] { es::FillTest(g_CommandFrame, g_EffectStepFrame[es::kMode]); });
}

void StepEditorPage::OnNMCustomdrawChannelSlider(int channel) {
    // Skipped while the page is unread, so a redraw does not refill the blanked value list.
    if (unread_) return;
    Item(kChannels[channel].value).SetCurSel(es::ValueEntryForSlider(Item(kChannels[channel].slider).GetPos()));
}

void StepEditorPage::OnNMCustomdrawFullColour(int which) {
    if (unread_) return;
    // List entry set equal to the slider position, which is the same index mapping that
    // OnCbnSelchangeFullColour uses in the other direction.
    Item(kFullColour[which].list).SetCurSel(Item(kFullColour[which].slider).GetPos());
}

void StepEditorPage::OnNMCustomdrawDuration() {
    // Shows the raw slider position as the duration text.
    if (unread_) return;
    Item(setup_.durationEdit).SetText(std::to_string(Item(setup_.durationSlider).GetPos()));
}

// On any step but the first, the three radios are disabled. On step 1 a mode byte none of them
// carries leaves them as they were; a known one checks its radio and enables all three.
void StepEditorPage::ShowExecutionMode(BYTE mode, bool firstStep) {
    if (!firstStep) {
        for (const ExecutionRadio& r : kExecutionRadios) Item(r.id).Enable(false);
        return;
    }
    bool known = false;
    for (const ExecutionRadio& r : kExecutionRadios) known = known || r.mode == mode;
    if (!known) return;
    for (const ExecutionRadio& r : kExecutionRadios) {
        Item(r.id).SetCheck(r.mode == mode ? 1 : 0);
        Item(r.id).Enable(true);
    }
}

bool StepEditorPage::ShowStep(const BYTE* rec) {
    // Once an answer is shown, redraws sync the lists again.
    unread_ = false;
    // Only the first answer of this editor's own modes ends the wait.
    if (waiting_ && EditsMode(rec[es::kMode])) {
        waiting_ = false;
        // Before the levels, which disable the sliders of channels not
        // controlled; lamps by model were set with this answer already.
        EnableDataControls(true, SoundLampCount(g_DeviceType.load()) < 0);
    }
    Item(ids::kModeList).SetCurSel(rec[es::kMode] - setup_.firstMode);
    const int step = rec[es::kStep] - 1;
    const int total = rec[es::kTotalSteps];
    bool readStepOne = false;
    platform::Control steps = Item(ids::kStepList);
    // With es::kNoTotal the total list shows the maximum and the step list keeps its entries.
    if (total == es::kNoTotal) {
        Item(ids::kTotalStepsList).SetCurSel(es::kMaxSteps - 1);
        steps.SetCurSel(step);
    } else {
        // The step list is rebuilt to 1..total. For example, a total of 4 with step 6 answered on
        // the sound page selects step 1 and asks for it.
        Item(ids::kTotalStepsList).SetCurSel(total - 1);
        FillNumbers(steps, 1, total);
        if (setup_.readsStepOneBeyondTotal && step >= total) {
            steps.SetCurSel(0);
            // Step 1 itself beyond the total (a total of 0) would be asked
            // for again with every answer.
            readStepOne = rec[es::kStep] != 1;
        } else {
            steps.SetCurSel(step);
        }
        // Loop count byte 1 is entry 0.
        if (setup_.loopCountList != platform::kNoId) Item(setup_.loopCountList).SetCurSel(rec[es::kLoopCount] - 1);
    }

    (g_LightFunction.*setup_.showLevels)(rec + es::kFirstLevel);

    const int modePos = es::FullColourModePosition(rec);
    // A negative position leaves the mode slider and list as they were.
    if (modePos >= 0) {
        Item(ids::kFullColourModeSlider).SetPos(modePos);
        Item(ids::kFullColourModeList).SetCurSel(modePos);
    }
    // Speed and brightness set only their sliders; their lists follow through custom draw.
    Item(ids::kFullColourSpeedSlider).SetPos(rec[es::kFullColourSpeed]);
    Item(ids::kFullColourBrightnessSlider).SetPos(rec[es::kFullColourBrightness]);

    if (setup_.executionRadios) ShowExecutionMode(rec[es::kExecutionMode], rec[es::kStep] == 1);

    const int ms = es::ShownDuration(rec);
    Item(setup_.durationSlider).SetPos(ms);
    Item(setup_.durationEdit).SetText(g_StringControl.NumberToDigits(ms));
    // ShowStep only reports the need; ParseEffectStepReply sends the step 1 read itself.
    return readStepOne;
}

// Marks the page unread so custom draw leaves the blanks alone, then blanks the step list, the
// channel and full-colour lists and, where present, the radios. Sliders and the mode list keep
// what they show.
void StepEditorPage::ShowStepUnread() {
    unread_ = true;
    std::vector<int> blank{ids::kStepList};
    for (const LevelChannel& c : kChannels) blank.insert(blank.end(), {c.onOff, c.value});
    for (const FullColourControl& fc : kFullColour) blank.push_back(fc.list);
    if (setup_.executionRadios)
        for (const ExecutionRadio& r : kExecutionRadios) blank.push_back(r.id);
    BlankUnreadControls(*this, blank);
    Item(setup_.durationEdit).SetText("");
}

// Takes the mode last asked for from byte 4 of the command frame, under the frame lock.
void StepQueryTimedOut() {
    BYTE mode = 0;
    {
        std::lock_guard lock(FrameLock());
        mode = g_CommandFrame[4];
    }
    g_LightFunction.DisableLightControls();
    // The cheer and boo dialog stays editable on the step it shows.
    if (g_Dialog3.EditsMode(mode)) platform::RunOnGuiThread([] { g_Dialog3.ShowStepUnread(); });
    platform::MessageBox(kRecordNotReadText);
}
