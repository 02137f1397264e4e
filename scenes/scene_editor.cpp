/*
 * Runs the programming window of one scene: it fills the lists and sliders, keeps the editing
 * controls disabled until both the scene record and the effects record of the opened scene are in,
 * and then turns each control change into bytes written into the shared record buffer under the
 * frame lock and sent. Sliders and their lists mirror each other through custom-draw, and
 * selections made by program send nothing. ShowThroughHold runs the record display with the edits
 * released; the watchdog timer hands what never arrived to its give-up, and a second timer ends a
 * scene copy that stops making steps. OnSize rescales every child from rectangles taken at
 * opening, and EndOpening clears the opened scene so no later write passes.
 */
#include "scenes/scene_editor.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "display/pages.h"
#include "display/record_watchdog.h"
#include "link/awaited_replies.h"
#include "link/com_link.h"
#include "link/controller_reset.h"
#include "link/device_commands.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/pending_reads.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "protocol/moving_head_records.h"
#include "protocol/scene_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/moving_head_scene_dialog.h"
#include "res/dialogs/scene_editor.h"
#include "res/dialogs/scene_page.h"
#include "scenes/record_write.h"
#include "scenes/scene_page.h"
#include "scenes/scene_replies.h"

namespace ids = res::scene_editor;
namespace rec = scene_record;
namespace fx = scene_effects;

// Element 0 is the window rectangle at opening and element i + 1 is child i's, in ChildOrder;
// OnSize scales every relayout from these and does nothing while the vector is empty.
std::vector<platform::Rect> g_SceneEditorRects;

// Read at opening: the interval picks the interval list's row, and the continue value checks a
// hold radio only when it is 0 or 1.
std::atomic<int> g_MicShakeInterval{0};
std::atomic<int> g_MicShakeContinue{0};
// Both come from the controller's parameter record: the next one's own.
const ControllerResetRegistrar g_micShakeReset{"mic shake timing", [] {
    // The registered function sets both back to 0, so a later opening of scene 27 or 28 shows row
    // 0 and the hold-off radio checked.
    g_MicShakeInterval = 0;
    g_MicShakeContinue = 0;
}};

namespace {

constexpr int kIconResource = 172;
// With a step of 2, the 51 items read 0, 2 .. 100, and item i stands for level 2i.
constexpr int kLevelItems = 51;  // "0", "2" .. "100"
constexpr int kTicFrequency = 2;
constexpr int kByteSliderMax = 255;
// The mode list has 不控 at index 0 and 256 hex texts at 1..256, so the list index and the slider
// position are the same number.
constexpr int kFullColourSliderMax = 256;  // 0 not controlled, then the mode + 1
constexpr int kMicShakeIntervals = 61;     // "0" .. "60" seconds
// Source rows 0..36 show their numbers, except row 25, which reads 空白; the row index is what a
// copy sends.
constexpr int kCopySources = 37;
constexpr int kBlankCopySource = 25;
// How long the scene page's buttons stay disabled during the close-box blink.
constexpr unsigned kCloseBlinkMs = 100;
constexpr int kEffectLightPrograms = 16;  // items 1..16; 0 off, 17 not controlled
// FillModes with 16 programmes puts 关 at 0, programmes 1..16 next, and 不控 at 17, which is written
// as fx::kNotControlled.
constexpr int kEffectLightNotControlledItem = 17;
constexpr const char* kCopyQuestion = "确定要复制源场景到当前场景?";
constexpr const char* kCopySourceUnknownText = "请从列表中选择源场景！";
constexpr const char* kCopyFailedText = "复制失败，请重试！";
// One above the watchdog's id, so OnTimer can tell the copy watch from the record watch.
constexpr int kCopyTimer = RecordWatchdog::kTimer + 1;
// Parameter bytes of the microphone-shake timing; the bytes after them go
// as 0xFF.
constexpr int kShakeIntervalByte = 12;
constexpr int kShakeHoldByte = 13;
constexpr BYTE kShakeUnset = 0xFF;
// Marks a call from the interval list, distinct from the 0 and 1 of the hold radios.
constexpr int kShakeHoldUnset = -1;

// The third field is the list index written as fx::kNotControlled; -1 matches no index, so every
// speed row is written as its own index.
constexpr EffectsList kGradientSpeed{ids::kGradientSpeedList, fx::kGradientSpeed, -1};
// FillModes with 10 modes puts 不控 at index 11; likewise 7 follows the six bass modes, and 3 is the
// fourth mic-shake text.
constexpr EffectsList kGradientMode{ids::kGradientModeList, fx::kGradientMode, 11};
constexpr EffectsList kBassMode{ids::kBassModeList, fx::kBassMode, 7};
constexpr EffectsList kMicShakeMode{ids::kMicShakeModeList, fx::kMicShakeMode, 3};

// The last field is the slider steps per list row: gradient limit row 5 (text 10) moves the slider
// to 10, while a full-colour hex row moves it to its own index.
constexpr EffectsSlider kGradientUpper{ids::kGradientUpperSlider, ids::kGradientUpperList, fx::kGradientUpper, 2};
constexpr EffectsSlider kGradientLower{ids::kGradientLowerSlider, ids::kGradientLowerList, fx::kGradientLower, 2};
constexpr EffectsSlider kFullColourSpeed{ids::kFullColourSpeedSlider, ids::kFullColourSpeedList,
                                         fx::kFullColourSpeed, 1};
constexpr EffectsSlider kFullColourBrightness{ids::kFullColourBrightnessSlider, ids::kFullColourBrightnessList,
                                              fx::kFullColourBrightness, 1};

// Gradient channel n is bit 7 - n % 8 of mask byte n / 8.
struct GradientChannel {
    int button;
    int byte;
    BYTE bit;
};
// Example: channel 10 lands in mask byte fx::kGradientMask + 1 at bit 0x80 >> 2, that is 0x20.
constexpr std::array<GradientChannel, rec::kLedChannelCount> MakeGradientChannels() {
    std::array<GradientChannel, rec::kLedChannelCount> c{};
    for (int n = 0; n < rec::kLedChannelCount; ++n)
        c[n] = {ids::kGradientChannel[n], fx::kGradientMask + n / 8, static_cast<BYTE>(0x80 >> (n % 8))};
    return c;
}
constexpr auto kGradientChannels = MakeGradientChannels();

// Lamps 1..12, then LED1 red .. LED5 blue, with their record bytes.
constexpr std::array<SceneOutput, rec::kSwitchCount> MakeOutputs() {
    std::array<SceneOutput, rec::kSwitchCount> out{};
    // Indices 0..kLampCount − 1 are lamps and the LED channels follow, three per LED; Lamp() and
    // Led() rely on this order.
    for (int i = 0; i < rec::kLampCount; ++i)
        out[i] = {ids::kLampSwitch[i], ids::kLampSlider[i], ids::kLampLevel[i], rec::kLampSwitch + i,
                  rec::kLampLevel + i};
    for (int i = 0; i < rec::kLedChannelCount; ++i)
        out[rec::kLampCount + i] = {ids::kLedSwitch[i], ids::kLedSlider[i], ids::kLedLevel[i], rec::kLedSwitch + i,
                                    rec::kLedLevel + i};
    return out;
}
constexpr auto kOutputs = MakeOutputs();

const SceneOutput& Lamp(int lamp) { return kOutputs[lamp]; }
// LED channel c is kOutputs[kLampCount + c], so channel 0 is LED1 red.
const SceneOutput& Led(int channel) { return kOutputs[rec::kLampCount + channel]; }
// Lamps 7..12 have no level handlers: their level controls stay disabled.
bool HasLevelControls(int output) { return output < rec::kDimmableLamps || output >= rec::kLampCount; }

// Order matters: the first kSwitchCount entries mirror the outputs, then comes global brightness,
// and the five after it mirror the effects record's sliders, as MirrorsEffects counts them.
constexpr std::array<SliderMirror, rec::kSwitchCount + 6> MakeMirrors() {
    std::array<SliderMirror, rec::kSwitchCount + 6> m{};
    for (int i = 0; i < rec::kSwitchCount; ++i)
        m[i] = {kOutputs[i].slider, kOutputs[i].levelList, SliderMirror::InvertedLevel};
    int i = rec::kSwitchCount;
    // Half maps position p to row p / 2; Direct makes row and position equal, which suits the hex
    // lists and the mode list's extra 不控 row.
    m[i++] = {ids::kGlobalBrightnessSlider, ids::kGlobalBrightnessList, SliderMirror::Half};
    m[i++] = {ids::kGradientUpperSlider, ids::kGradientUpperList, SliderMirror::Half};
    m[i++] = {ids::kGradientLowerSlider, ids::kGradientLowerList, SliderMirror::Half};
    m[i++] = {ids::kFullColourSpeedSlider, ids::kFullColourSpeedList, SliderMirror::Direct};
    m[i++] = {ids::kFullColourBrightnessSlider, ids::kFullColourBrightnessList, SliderMirror::Direct};
    m[i++] = {ids::kFullColourModeSlider, ids::kFullColourModeList, SliderMirror::Direct};
    return m;
}
constexpr auto kMirrors = MakeMirrors();

// Every control whose change is written to the scene or effects record:
// held disabled until both records of the opened scene are in.
std::vector<int> EditControls() {
    // Sliders and lists alike are held, since either one writes; the mic-shake interval and hold
    // controls are not in the list and are never held.
    std::vector<int> v;
    for (const SceneOutput& o : kOutputs) v.insert(v.end(), {o.switchList, o.slider, o.levelList});
    v.insert(v.end(), std::begin(ids::kGradientChannel), std::end(ids::kGradientChannel));
    v.insert(v.end(),
             {ids::kGlobalBrightnessSlider, ids::kGlobalBrightnessList, ids::kSwitchModeFixed, ids::kSwitchModeSwitch,
              ids::kBrightnessModeFixed, ids::kBrightnessModeInherit, ids::kCopySourceList, ids::kCopyToCurrent,
              ids::kGradientModeList, ids::kGradientSpeedList, ids::kGradientUpperSlider, ids::kGradientUpperList,
              ids::kGradientLowerSlider, ids::kGradientLowerList, ids::kGradientTest, ids::kFullColourModeSlider,
              ids::kFullColourModeList, ids::kFullColourSpeedSlider, ids::kFullColourSpeedList,
              ids::kFullColourBrightnessSlider, ids::kFullColourBrightnessList, ids::kBassModeList,
              ids::kMicShakeModeList, ids::kEffectLightModeList, ids::kEffectLightScenes});
    return v;
}
const std::vector<int>& EditControlIds() {
    // Built once on first use, so Hold and Release always get the same ids.
    static const std::vector<int> v = EditControls();
    return v;
}

// The outputs' and the global brightness's controls show the scene record;
// the rest of the editing controls the effects record.
std::vector<int> SceneRecordControls() {
    // Only lists and radios: these are what the give-up is handed when the scene record is
    // missing, while the sliders keep their positions.
    std::vector<int> v;
    for (const SceneOutput& o : kOutputs) v.insert(v.end(), {o.switchList, o.levelList});
    v.insert(v.end(), {ids::kGlobalBrightnessList, ids::kSwitchModeFixed, ids::kSwitchModeSwitch,
                       ids::kBrightnessModeFixed, ids::kBrightnessModeInherit});
    return v;
}
std::vector<int> EffectsRecordControls() {
    return {ids::kGradientModeList,         ids::kGradientSpeedList,   ids::kGradientUpperList,
            ids::kGradientLowerList,        ids::kFullColourModeList,  ids::kFullColourSpeedList,
            ids::kFullColourBrightnessList, ids::kBassModeList,        ids::kMicShakeModeList,
            ids::kEffectLightModeList};
}
// Only an index greater than kSwitchCount counts as effects: the global-brightness mirror at
// kSwitchCount belongs to the scene record.
bool MirrorsEffects(const SliderMirror& m) { return &m - kMirrors.data() > rec::kSwitchCount; }

// Lists filled by index, in index order.
void FillNumbers(platform::Control list, int count, int step = 1) {
    // Example: count 51 with step 2 gives 0, 2 .. 100; count 11 with step 1 gives 0 .. 10.
    for (int i = 0; i < count; ++i) list.InsertString(i, g_StringControl.NumberToDigits(i * step));
}
void FillTexts(platform::Control list, std::initializer_list<const char*> texts) {
    int i = 0;
    for (const char* t : texts) list.InsertString(i++, t);
}
// "关", "1" .. "modes", then the not-controlled text.
void FillModes(platform::Control list, int modes, const char* notControlled) {
    // Example: modes 10 puts 关 at 0, 1 .. 10 at indices 1 .. 10, and the not-controlled text at
    // 11.
    list.InsertString(0, "关");
    for (int i = 1; i <= modes; ++i) list.InsertString(i, g_StringControl.NumberToDigits(i));
    list.InsertString(modes + 1, notControlled);
}
// Two hex digits per byte value, from index `first` on.
void FillHex(platform::Control list, int first) {
    for (int v = 0; v <= 0xFF; ++v) {
        // Zeroed so the third character ends the text; only the two hex digits go into the list.
        char text[3] = {0, 0, 0};
        const BYTE b = static_cast<BYTE>(v);
        g_StringControl.BytesToHex(1, text, &b);
        // Row first + v holds byte v: rows start at 1 in the mode list, after its 不控 row, and at 0
        // in the speed and brightness lists.
        list.InsertString(first + v, std::string(text, 2));
    }
}

}  // namespace

// Every handler is bound once per dialog object, not per opening, and each lambda captures its
// output's index.
Dialog6::Dialog6() : Dialog(res::kSceneEditorTemplate) {
    RegisterPage(ids::kDialogId, this);
    for (int i = 0; i < rec::kLampCount; ++i) {
        OnSelChange(Lamp(i).switchList, [this, i] { OnCbnSelchangeLampSwitch(i); });
        // Lamps without level controls get only the switch handler; their disabled slider and list
        // get none.
        if (!HasLevelControls(i)) continue;
        OnReleasedCapture(Lamp(i).slider, [this, i] { OnNMReleasedcaptureLampSlider(i); });
        OnSelChange(Lamp(i).levelList, [this, i] { OnCbnSelchangeLampBrightness(i); });
    }
    for (int i = 0; i < rec::kLedChannelCount; ++i) {
        OnSelChange(Led(i).switchList, [this, i] { OnCbnSelchangeLedSwitch(i); });
        OnReleasedCapture(Led(i).slider, [this, i] { OnNMReleasedcaptureLedSlider(i); });
        OnSelChange(Led(i).levelList, [this, i] { OnCbnSelchangeLedBrightness(i); });
    }
    OnReleasedCapture(ids::kGlobalBrightnessSlider, [this] { OnNMReleasedcaptureGlobalBrightness(); });
    OnSelChange(ids::kGlobalBrightnessList, [this] { OnCbnSelchangeGlobalBrightness(); });
    OnClicked(ids::kSwitchModeFixed, [this] { OnBnClickedSwitchModeFixed(); });
    OnClicked(ids::kSwitchModeSwitch, [this] { OnBnClickedSwitchModeSwitch(); });
    OnClicked(ids::kBrightnessModeFixed, [this] { OnBnClickedBrightnessModeFixed(); });
    OnClicked(ids::kBrightnessModeInherit, [this] { OnBnClickedBrightnessModeInherit(); });
    // m refers into kMirrors, a namespace-scope array, so the reference outlives the dialog.
    for (const SliderMirror& m : kMirrors) OnCustomDraw(m.slider, [this, &m] { OnNMCustomdrawSlider(m); });

    OnSelChange(ids::kEffectLightModeList, [this] { OnCbnSelchangeEffectLightMode(); });
    OnClicked(ids::kEffectLightScenes, [this] { OnBnClickedEffectLightScenes(); });
    for (int n = 0; n < rec::kLedChannelCount; ++n)
        OnClicked(kGradientChannels[n].button, [this, n] { OnBnClickedGradientChannel(n); });
    OnSelChange(ids::kGradientSpeedList, [this] { OnCbnSelchangeGradientSpeed(); });
    OnSelChange(ids::kGradientModeList, [this] { OnCbnSelchangeGradientMode(); });
    OnSelChange(ids::kGradientUpperList, [this] { OnCbnSelchangeGradientUpperLimit(); });
    OnSelChange(ids::kGradientLowerList, [this] { OnCbnSelchangeGradientLowerLimit(); });
    OnReleasedCapture(ids::kGradientUpperSlider, [this] { OnNMReleasedcaptureGradientUpperLimit(); });
    OnReleasedCapture(ids::kGradientLowerSlider, [this] { OnNMReleasedcaptureGradientLowerLimit(); });
    OnSelChange(ids::kBassModeList, [this] { OnCbnSelchangeBassSoundMode(); });
    OnSelChange(ids::kMicShakeModeList, [this] { OnCbnSelchangeMicShakeMode(); });
    OnReleasedCapture(ids::kFullColourModeSlider, [this] { OnNMReleasedcaptureFullColourMode(); });
    OnReleasedCapture(ids::kFullColourSpeedSlider, [this] { OnNMReleasedcaptureFullColourSpeed(); });
    OnReleasedCapture(ids::kFullColourBrightnessSlider, [this] { OnNMReleasedcaptureFullColourBrightness(); });
    OnSelChange(ids::kFullColourModeList, [this] { OnCbnSelchangeFullColourMode(); });
    OnSelChange(ids::kFullColourSpeedList, [this] { OnCbnSelchangeFullColourSpeed(); });
    OnSelChange(ids::kFullColourBrightnessList, [this] { OnCbnSelchangeFullColourBrightness(); });
    OnSelChange(ids::kMicShakeIntervalList, [this] { OnCbnSelchangeMicShakeInterval(); });
    OnClicked(ids::kMicShakeHoldOff, [this] { OnBnClickedMicShakeHoldOff(); });
    OnClicked(ids::kMicShakeHoldOn, [this] { OnBnClickedMicShakeHoldOn(); });
    OnClicked(ids::kCopyToCurrent, [this] { OnBnClickedCopyToCurrent(); });
    OnClicked(ids::kGradientTest, [this] { OnBnClickedGradientTest(); });
}

bool Dialog6::OnInitDialog() {
    m_Watchdog.Reset();
    // A size message of this opening must not scale from the last one's.
    g_SceneEditorRects.clear();
    SetWindowText("场景" + g_SceneNumberText + "  编程");
    SetIcon(kIconResource);
    // The scene number is parsed from the same text that forms the title, and becomes m_Scene
    // below.
    const int scene = g_StringControl.DecimalTextToInt(g_SceneNumberText);

    // The mic-shake interval and hold controls are shown only for scenes 27 and 28.
    const bool shakeRow = scene == 27 || scene == 28;
    for (int id : {ids::kMicShakeIntervalList, ids::kMicShakeIntervalLabel, ids::kMicShakeHoldOn,
                   ids::kMicShakeHoldOff, ids::kMicShakeHoldLabel})
        Item(id).Show(shakeRow);
    // Any other continue value leaves both radios as they were.
    if (shakeRow && (g_MicShakeContinue == 0 || g_MicShakeContinue == 1)) {
        Item(ids::kMicShakeHoldOn).SetCheck(g_MicShakeContinue == 1 ? 1 : 0);
        Item(ids::kMicShakeHoldOff).SetCheck(g_MicShakeContinue == 0 ? 1 : 0);
    }

    // The lists are filled before the selections and slider ranges below refer to their rows.
    FillLists();

    for (const SceneOutput& o : kOutputs) {
        Item(o.slider).SetRange(0, rec::kLevelMax);
        Item(o.slider).SetTicFreq(kTicFrequency);
        Item(o.slider).SetPos(rec::kLevelMax);  // inverted: level 0
    }
    for (int id : {ids::kGlobalBrightnessSlider, ids::kGradientUpperSlider, ids::kGradientLowerSlider}) {
        Item(id).SetRange(0, rec::kLevelMax);
        Item(id).SetTicFreq(kTicFrequency);
    }
    // Full-colour speed and brightness take any byte, 0..255; the mode slider has one extra
    // position for the 不控 row.
    Item(ids::kFullColourSpeedSlider).SetRange(0, kByteSliderMax);
    Item(ids::kFullColourBrightnessSlider).SetRange(0, kByteSliderMax);
    Item(ids::kFullColourModeSlider).SetRange(0, kFullColourSliderMax);

    platform::Control copySource = Item(ids::kCopySourceList);
    for (int i = 0; i < kCopySources; ++i)
        copySource.InsertString(i, i == kBlankCopySource ? "空白" : g_StringControl.NumberToDigits(i));
    // Row 0 is preselected, so the copy button finds a selection even before the user picks one.
    copySource.SetCurSel(0);

    // Lamps from kDimmableLamps on have their switch list disabled too, although its handler is
    // bound.
    for (int lamp = rec::kDimmableLamps; lamp < rec::kLampCount; ++lamp)
        for (int id : {Lamp(lamp).slider, Lamp(lamp).switchList, Lamp(lamp).levelList}) Item(id).Enable(false);

    Item(ids::kMicShakeIntervalList).SetCurSel(g_MicShakeInterval);
    // Only an effects record that names a programme lets it go: pressed with
    // the list at "关" it would ask for programme 0xFF.
    Item(ids::kEffectLightScenes).Enable(false);
    // Taken after every list is filled, so the first size message of this opening scales from this
    // layout.
    RecordRectangles();

    {
        // Set under the frame lock because RecordsReadyLocked reads these under it; clearing both
        // flags makes records from an earlier opening count for nothing.
        std::lock_guard lock(FrameLock());
        m_Scene = scene;
        m_SceneRecordIn = false;
        m_EffectsRecordIn = false;
    }
    m_Showing = false;
    // EditHold::Hold returns at once while already held, so Reset lets this opening record each
    // control's enabled state anew.
    m_Hold.Reset();
    HoldEdits();
    // Armed last, once the controls it may blank are filled.
    m_Watchdog.Arm(*this);
    return true;
}

// What the missing records would fill shows nothing; the edits stay held,
// and closing and opening again asks anew.
void Dialog6::OnTimer(int id) {
    // The copy watch is routed first, since both timers arrive here.
    if (id == kCopyTimer) return WatchCopy();
    if (id != RecordWatchdog::kTimer) return;
    // Not over the moving-head dialog opened from here: asked again later.
    if (PageIsOpen(res::moving_head_scene_dialog::kDialogId)) return;
    // Stopped only past the page check, so while the moving-head dialog is open the timer keeps
    // firing and asks again.
    m_Watchdog.Stop(*this);
    if (m_SceneRecordIn && m_EffectsRecordIn) return;
    std::vector<int> unread;
    if (!m_SceneRecordIn) unread = SceneRecordControls();
    if (!m_EffectsRecordIn) {
        const std::vector<int> effects = EffectsRecordControls();
        unread.insert(unread.end(), effects.begin(), effects.end());
        // The gradient buttons show the mask bits as text, so with no effects record their text is
        // cleared.
        for (int button : ids::kGradientChannel) Item(button).SetText("");
    }
    // A copy started meanwhile goes with the records it was to write over.
    EndSceneCopy();
    m_Watchdog.GiveUp(*this, unread);
}

void Dialog6::FillLists() {
    for (int i = 0; i < rec::kSwitchCount; ++i) {
        platform::Control list = Item(kOutputs[i].switchList);
        // Rows are 开, 关, then the not-controlled text, which is longer for lamps than for LED
        // channels; OnSwitchList writes row + kSwitchOn.
        FillTexts(list, {"开", "关", i < rec::kLampCount ? "不控制" : "不控"});
        list.SetCurSel(0);
        FillNumbers(Item(kOutputs[i].levelList), kLevelItems, 2);
    }
    for (int id : {ids::kGlobalBrightnessList, ids::kGradientUpperList, ids::kGradientLowerList})
        FillNumbers(Item(id), kLevelItems, 2);
    // Gradient speed rows 0..10, each written as its own index.
    FillNumbers(Item(ids::kGradientSpeedList), 11);
    FillModes(Item(ids::kGradientModeList), 10, "不控");
    FillModes(Item(ids::kBassModeList), 6, "不控");
    FillModes(Item(ids::kEffectLightModeList), 16, "不控");
    // 关, two mic-shake modes and 不控, so 不控 sits at index 3, as kMicShakeMode expects.
    FillTexts(Item(ids::kMicShakeModeList), {"关", "摇麦1", "摇麦2", "不控"});
    for (int id : {ids::kGradientModeList, ids::kBassModeList, ids::kEffectLightModeList, ids::kMicShakeModeList})
        Item(id).SetCurSel(0);
    // Rows 0..60; the row chosen is the interval byte that is written.
    FillNumbers(Item(ids::kMicShakeIntervalList), kMicShakeIntervals);
    Item(ids::kMicShakeIntervalList).SetCurSel(0);
    Item(ids::kFullColourModeList).InsertString(0, "不控");
    FillHex(Item(ids::kFullColourModeList), 1);
    FillHex(Item(ids::kFullColourSpeedList), 0);
    FillHex(Item(ids::kFullColourBrightnessList), 0);
}

// Walks the children in ChildOrder, the order in which OnSize moves them by index.
void Dialog6::RecordRectangles() {
    g_SceneEditorRects.clear();
    g_SceneEditorRects.push_back(GetWindowRect());
    const int children = static_cast<int>(ChildOrder().size());
    for (int i = 0; i < children; ++i) g_SceneEditorRects.push_back(ChildWindowRect(i));
}

// Every relayout starts from the rectangles of the opening, so resizing
// back and forth (or minimizing and restoring) puts each child back.
void Dialog6::OnSize(int /*cx*/, int /*cy*/) {
    if (g_SceneEditorRects.empty()) return;
    const platform::Rect c = GetWindowRect();
    const platform::Rect o = g_SceneEditorRects.front();
    // Guards the division: a zero-sized opening rectangle leaves the children where they are.
    if (o.Width() <= 0 || o.Height() <= 0) return;
    // Example: opened 600 wide and now 900 gives sx = 1.5; a child whose left edge lay 40 from the
    // window's left is placed 60 from it, and its right edge is scaled the same way from the
    // window's right.
    const float sx = static_cast<float>(c.Width()) / static_cast<float>(o.Width());
    const float sy = static_cast<float>(c.Height()) / static_cast<float>(o.Height());
    const int children = static_cast<int>(ChildOrder().size());
    // Bounded by both counts, so a child beyond the rectangles recorded at opening is not moved.
    for (int i = 0; i < children && i + 1 < static_cast<int>(g_SceneEditorRects.size()); ++i) {
        const platform::Rect& r = g_SceneEditorRects[i + 1];
        const platform::Rect screen{
            static_cast<int>(static_cast<float>(c.left) + sx * static_cast<float>(r.left - o.left)),
            static_cast<int>(static_cast<float>(c.top) + sy * static_cast<float>(r.top - o.top)),
            static_cast<int>(static_cast<float>(c.right) + sx * static_cast<float>(r.right - o.right)),
            static_cast<int>(static_cast<float>(c.bottom) + sy * static_cast<float>(r.bottom - o.bottom)),
        };
        // The rectangle is in screen coordinates, as GetWindowRect gives them, so it is converted
        // before the move.
        MoveChild(i, ScreenToClient(screen));
    }
}

// Enter never closes the editor; Esc still does, through the cancel.
bool Dialog6::PreTranslateMessage(const platform::Msg& msg) {
    // True swallows the key, so an Enter keydown never reaches the default button.
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

// The close box blinks the scene page's buttons off and on; Esc does not.
void Dialog6::OnClose() {
    namespace page = res::scene_page;
    // The first pass disables every scene page button and waits kCloseBlinkMs, the second enables
    // them; slots holding kNoId are skipped.
    for (bool enable : {false, true}) {
        for (int id : page::kSceneButton)
            if (id != platform::kNoId) g_Dialog1.Item(id).Enable(enable);
        if (!enable) platform::Sleep(kCloseBlinkMs);
    }
    Dialog::OnClose();
}

// ---- Holding the edits until the controller's records are in.

bool Dialog6::RecordsReadyLocked() const {
    const int scene = m_Scene.load();
    // m_Scene is -1 after EndOpening, so nothing passes then; both buffers must also still hold
    // the opened scene, so an answer for another scene arriving in between blocks every write.
    return scene >= 0 && m_SceneRecordIn && m_EffectsRecordIn && g_SceneRecord[rec::kScene] == scene &&
           g_SceneEffectsRecord[scene_effects::kScene] == scene;
}

void Dialog6::ShowMicShakeInterval(int row) { Item(ids::kMicShakeIntervalList).SetCurSel(row); }

void Dialog6::HoldEdits() { m_Hold.Hold(*this, EditControlIds()); }
void Dialog6::ReleaseEdits() { m_Hold.Release(*this, EditControlIds()); }

// For the code that shows a record: fn runs on the GUI thread with the edits released and
// m_Showing set, so the slider mirrors fill even after a give-up.
void Dialog6::ShowThroughHold(const std::function<void()>& fn) {
    platform::RunOnGuiThread([&] {
        // With the editor closed there is no hold to lift, and fn runs alone.
        if (!IsOpen()) {
            fn();
            return;
        }
        // Release returns at once when nothing is held, so wasHeld decides whether the hold is put
        // back.
        const bool wasHeld = m_Hold.IsHeld();
        ReleaseEdits();
        m_Showing = true;
        fn();
        m_Showing = false;
        // Lists blanked by the watchdog follow their sliders again once
        // their record is in.
        if (m_Watchdog.GaveUp())
            for (const SliderMirror& m : kMirrors) OnNMCustomdrawSlider(m);
        bool ready;
        {
            std::lock_guard lock(FrameLock());
            ready = RecordsReadyLocked();
        }
        // Held again only if it was held and a record is still missing; once both records are in,
        // the controls stay enabled for this opening.
        if (wasHeld && !ready) HoldEdits();
    });
}

// ---- Outputs and levels.

// While a job owns the line no edit is written, and the record stays.
void Dialog6::WriteSceneByte(int offset, int value) {
    if (!LineFreeForPage()) return;
    // The byte is set and the record sealed only while both records of this scene are in;
    // otherwise nothing is sent.
    WriteRecordIfReady(
        g_SceneRecord, rec::kSize, rec::SealWrite, [this] { return RecordsReadyLocked(); },
        [&] { g_SceneRecord[offset] = static_cast<BYTE>(value); });
}

void Dialog6::OnSwitchList(const SceneOutput& out) {
    // Row 开 writes kSwitchOn, 关 writes kSwitchOn + 1, and the not-controlled row writes kSwitchOn
    // + 2.
    WriteSceneByte(out.switchByte, Item(out.switchList).GetCurSel() + rec::kSwitchOn);
}

void Dialog6::OnLevelSlider(const SceneOutput& out) {
    // The slider is inverted: the level is kLevelMax minus the position, rounded down to even to
    // match the list's steps.
    WriteSceneByte(out.levelByte, g_StringControl.RoundDownToEven(rec::kLevelMax - Item(out.slider).GetPos()));
}

void Dialog6::OnLevelList(const SceneOutput& out) {
    const int index = Item(out.levelList).GetCurSel();
    // Example: row 5 (text 10) puts the slider at (51 − 1 − 5) × 2 = 90; the byte is then read
    // back from the slider, as after a drag.
    Item(out.slider).SetPos((kLevelItems - 1 - index) * 2);
    WriteSceneByte(out.levelByte, g_StringControl.RoundDownToEven(rec::kLevelMax - Item(out.slider).GetPos()));
}

void Dialog6::OnCbnSelchangeLampSwitch(int lamp) { OnSwitchList(Lamp(lamp)); }
void Dialog6::OnCbnSelchangeLedSwitch(int channel) { OnSwitchList(Led(channel)); }
void Dialog6::OnNMReleasedcaptureLampSlider(int lamp) { OnLevelSlider(Lamp(lamp)); }
void Dialog6::OnNMReleasedcaptureLedSlider(int channel) { OnLevelSlider(Led(channel)); }
void Dialog6::OnCbnSelchangeLampBrightness(int lamp) { OnLevelList(Lamp(lamp)); }
void Dialog6::OnCbnSelchangeLedBrightness(int channel) { OnLevelList(Led(channel)); }

void Dialog6::OnNMReleasedcaptureGlobalBrightness() {
    // Global brightness is not inverted: the level is the position itself, rounded down to even.
    WriteSceneByte(rec::kGlobalBrightness, g_StringControl.RoundDownToEven(Item(ids::kGlobalBrightnessSlider).GetPos()));
}

void Dialog6::OnCbnSelchangeGlobalBrightness() {
    platform::Control slider = Item(ids::kGlobalBrightnessSlider);
    // Row i puts the slider at 2i, so row 5 gives 10.
    slider.SetPos(2 * Item(ids::kGlobalBrightnessList).GetCurSel());
    WriteSceneByte(rec::kGlobalBrightness, g_StringControl.RoundDownToEven(slider.GetPos()));
}

// Fixed writes 1 and the other radio writes 0, for the switch-mode and brightness-mode bytes
// alike.
void Dialog6::OnBnClickedSwitchModeFixed() { WriteSceneByte(rec::kSwitchMode, 1); }
void Dialog6::OnBnClickedSwitchModeSwitch() { WriteSceneByte(rec::kSwitchMode, 0); }
void Dialog6::OnBnClickedBrightnessModeFixed() { WriteSceneByte(rec::kBrightnessMode, 1); }
void Dialog6::OnBnClickedBrightnessModeInherit() { WriteSceneByte(rec::kBrightnessMode, 0); }

// Follows every repaint: selecting by program raises no change, so
// nothing is sent while a thumb is dragged.
void Dialog6::OnNMCustomdrawSlider(const SliderMirror& m) {
    // After a give-up, a mirror whose record is missing keeps its list blank unless a record is
    // being shown.
    if (m_Watchdog.GaveUp() && !m_Showing && !(MirrorsEffects(m) ? m_EffectsRecordIn : m_SceneRecordIn)) return;
    const int pos = Item(m.slider).GetPos();
    int index = pos;
    // Example: position 37 selects row 18 on a Half slider, and row (kLevelMax − 37) / 2 on an
    // inverted output slider.
    if (m.scale == SliderMirror::InvertedLevel) index = (rec::kLevelMax - pos) / 2;
    if (m.scale == SliderMirror::Half) index = pos / 2;
    Item(m.list).SetCurSel(index);
}

// ---- Effects, copy and tests.

void Dialog6::WriteEffects(std::initializer_list<std::pair<int, int>> changes) {
    if (!LineFreeForPage()) return;
    // Sealed with fx::SealWrite and written only while both records are in, as for the scene
    // record.
    WriteRecordIfReady(
        g_SceneEffectsRecord, fx::kSize, fx::SealWrite, [this] { return RecordsReadyLocked(); },
        [&] {
            // All the changes of one call go into the same sealed record and a single send.
            for (const auto& [offset, value] : changes) g_SceneEffectsRecord[offset] = static_cast<BYTE>(value);
        });
}

void Dialog6::OnEffectsList(const EffectsList& l) {
    const int index = Item(l.list).GetCurSel();
    if (index < 0) return;
    // Example: gradient mode row 11 writes fx::kNotControlled and row 3 writes 3; a speed row is
    // always written as its index.
    WriteEffects({{l.byte, index == l.notControlledItem ? fx::kNotControlled : index}});
}

// The raw position is the byte: 0..kLevelMax for the gradient limits, 0..255 for full colour.
void Dialog6::OnEffectsSlider(const EffectsSlider& s) { WriteEffects({{s.byte, Item(s.slider).GetPos()}}); }

// The slider moves first; the byte is what it then shows, so slider, list
// and record agree.
void Dialog6::OnEffectsSliderList(const EffectsSlider& s) {
    const int index = Item(s.list).GetCurSel();
    if (index < 0) return;
    // Example: gradient upper row 10 (text 20) moves the slider to 20, and 20 is written.
    Item(s.slider).SetPos(s.listStep * index);
    OnEffectsSlider(s);
}

// Position 0 is "不控"; position p is mode p - 1.
void Dialog6::WriteFullColourMode(int position) {
    // Example: position 0 writes mode 0xFF and fx::kNotControlled; position 1 writes mode 0 with
    // fx::kFullColourControlled; position 256 writes mode 255.
    WriteEffects({{fx::kFullColourMode, (position - 1) & 0xFF},
                  {fx::kFullColourControl, position > 0 ? fx::kFullColourControlled : fx::kNotControlled}});
}

void Dialog6::OnCbnSelchangeEffectLightMode() {
    const int index = Item(ids::kEffectLightModeList).GetCurSel();
    if (index < 0) return;
    // Rows 1..16 name a programme and enable the scenes button; 关 and 不控 disable it.
    const bool program = index >= 1 && index <= kEffectLightPrograms;
    Item(ids::kEffectLightScenes).Enable(program);
    WriteEffects({{fx::kEffectLightMode, index == kEffectLightNotControlledItem ? fx::kNotControlled : index}});
}

// The first page of the chosen moving-head mode, sent by the receive
// worker; the mode is read as the request goes out.
const PendingReadRegistrar g_MovingHeadRead(PENDING_MH_READ, PENDING_MH_READ, [](int) {
    // List row 1 requests mode 0, so the rows 1..16 the button admits give modes 0..15.
    const int mode = g_Dialog6.Item(ids::kEffectLightModeList).GetCurSel() - 1;
    return PendingFill([mode](BYTE* f) {
        moving_head::FillReadStepPageHeld(f, CMD_MH_READ_STEP_PAGE, static_cast<BYTE>(mode), 1, 1);
    });
});

void Dialog6::OnBnClickedEffectLightScenes() {
    const int index = Item(ids::kEffectLightModeList).GetCurSel();
    // Also refuses when no row is selected (-1), and for 关 or 不控.
    if (index < 1 || index > kEffectLightPrograms) return;
    // When the pending read cannot be taken, the moving-head dialog does not open.
    if (!TakePendingForPage(PENDING_MH_READ)) return;
    OpenModalPage(res::moving_head_scene_dialog::kDialogId);
}

void Dialog6::OnBnClickedGradientChannel(int channel) {
    if (!LineFreeForPage()) return;
    const GradientChannel& c = kGradientChannels[channel];
    platform::Control button = Item(c.button);
    // The button's text is its state: a button reading 关 is turned on, and any other text is
    // turned off.
    const bool on = button.GetText() == "关";
    button.SetText(on ? "开" : "关");
    WriteRecordIfReady(
        g_SceneEffectsRecord, fx::kSize, fx::SealWrite, [this] { return RecordsReadyLocked(); }, [&] {
            // Only this channel's bit changes; the rest of the mask byte stays as the controller
            // sent it.
            if (on)
                g_SceneEffectsRecord[c.byte] |= c.bit;
            else
                g_SceneEffectsRecord[c.byte] &= static_cast<BYTE>(~c.bit);
        });
}

void Dialog6::OnCbnSelchangeGradientSpeed() { OnEffectsList(kGradientSpeed); }
void Dialog6::OnCbnSelchangeGradientMode() { OnEffectsList(kGradientMode); }
void Dialog6::OnCbnSelchangeBassSoundMode() { OnEffectsList(kBassMode); }
void Dialog6::OnCbnSelchangeMicShakeMode() { OnEffectsList(kMicShakeMode); }
void Dialog6::OnNMReleasedcaptureGradientUpperLimit() { OnEffectsSlider(kGradientUpper); }
void Dialog6::OnNMReleasedcaptureGradientLowerLimit() { OnEffectsSlider(kGradientLower); }
void Dialog6::OnNMReleasedcaptureFullColourSpeed() { OnEffectsSlider(kFullColourSpeed); }
void Dialog6::OnNMReleasedcaptureFullColourBrightness() { OnEffectsSlider(kFullColourBrightness); }
void Dialog6::OnCbnSelchangeGradientUpperLimit() { OnEffectsSliderList(kGradientUpper); }
void Dialog6::OnCbnSelchangeGradientLowerLimit() { OnEffectsSliderList(kGradientLower); }
void Dialog6::OnCbnSelchangeFullColourSpeed() { OnEffectsSliderList(kFullColourSpeed); }
void Dialog6::OnCbnSelchangeFullColourBrightness() { OnEffectsSliderList(kFullColourBrightness); }

void Dialog6::OnNMReleasedcaptureFullColourMode() { WriteFullColourMode(Item(ids::kFullColourModeSlider).GetPos()); }

void Dialog6::OnCbnSelchangeFullColourMode() {
    const int index = Item(ids::kFullColourModeList).GetCurSel();
    if (index < 0) return;
    platform::Control slider = Item(ids::kFullColourModeSlider);
    // Row and position are the same number: 不控 at 0, and mode m at m + 1.
    slider.SetPos(index);
    WriteFullColourMode(slider.GetPos());
}

// hold: 0 or 1 from the radios, kShakeHoldUnset from the interval list.
// With no interval chosen its byte stays as the controller sent it: the
// first pair then writes the hold byte, as the second does.
void Dialog6::WriteMicShakeTiming(int hold) {
    // Example: interval row 5 with the hold unset writes byte 12 = 5, byte 13 = 0xFF and 0xFF to
    // bytes 14..18; hold on with row 5 writes 13 = 1 instead.
    const int row = Item(ids::kMicShakeIntervalList).GetCurSel();
    // An interval list with nothing selected writes nothing.
    if (row < 0 && hold == kShakeHoldUnset) return;
    const BYTE h = hold == kShakeHoldUnset ? kShakeUnset : static_cast<BYTE>(hold);
    WriteParameterBytes({row < 0 ? std::pair<int, BYTE>{kShakeHoldByte, h}
                                 : std::pair<int, BYTE>{kShakeIntervalByte, static_cast<BYTE>(row)},
                         {kShakeHoldByte, h},
                         {14, kShakeUnset},
                         {15, kShakeUnset},
                         {16, kShakeUnset},
                         {17, kShakeUnset},
                         {18, kShakeUnset}});
}

void Dialog6::OnCbnSelchangeMicShakeInterval() { WriteMicShakeTiming(kShakeHoldUnset); }
void Dialog6::OnBnClickedMicShakeHoldOff() { WriteMicShakeTiming(0); }
void Dialog6::OnBnClickedMicShakeHoldOn() { WriteMicShakeTiming(1); }

// Only a source the list shows as selected is copied: text typed into the
// field that names no item sends nothing.
void Dialog6::OnBnClickedCopyToCurrent() {
    if (!LineFreeForPage()) return;
    platform::Control source = Item(ids::kCopySourceList);
    const int index = source.GetCurSel();
    // GetText differs from the row's own text when the user typed into the field; both that case
    // and no selection are refused.
    if (index < 0 || source.GetText() != source.GetLBText(index)) {
        platform::MessageBox(kCopySourceUnknownText);
        // The field shows the source a copy would take again.
        source.SetCurSel(std::max(index, 0));
        return;
    }
    if (platform::MessageBox(kCopyQuestion, "提示", platform::MB_YESNO) != platform::IDYES) return;
    // The copy is this opening's: its steps are taken only for it.
    if (!StartSceneCopy(index, OpenedScene())) return;
    // The step code as the copy starts, so the first watch tick can tell whether the copy has
    // moved.
    m_CopyStepSeen = CopyCode();
    SetTimer(kCopyTimer, kRecordWatchdogMs);
    // The command frame carries the source row, 0..36.
    SendShared(g_CommandFrame, kCommandFrameSize, [index] { rec::FillCopy(g_CommandFrame, static_cast<BYTE>(index)); });
}

// A copy that makes no step in a watch's time has lost a frame on the way:
// it ends, and the user is told.
void Dialog6::WatchCopy() {
    const int step = CopyCode();
    // A copy that ended on its own just stops the watch.
    if (!SceneCopyRunning()) {
        KillTimer(kCopyTimer);
        return;
    }
    // A new step since the last tick grants one more period.
    if (step != m_CopyStepSeen) {
        m_CopyStepSeen = step;
        return;
    }
    // The same step for a whole period: the watch stops, the copy ends and the user is told.
    KillTimer(kCopyTimer);
    EndSceneCopy();
    platform::MessageBox(kCopyFailedText);
}

// Stops the copy watch, ends the copy and forgets the three kinds of awaited reply of this
// opening.
void Dialog6::EndOpening() {
    KillTimer(kCopyTimer);
    EndSceneCopy();
    for (AwaitedReply kind : {AwaitedReply::SceneRecord, AwaitedReply::SceneEffects, AwaitedReply::CopySource})
        ForgetAwaitedReply(kind);
    std::lock_guard lock(FrameLock());
    // Set under the frame lock, as RecordsReadyLocked reads it there; from here on no write of
    // this opening can pass.
    m_Scene = -1;
}

void Dialog6::OnBnClickedGradientTest() {
    if (!LineFreeForPage()) return;
    // The test names the scene number the scene record buffer holds when the frame is filled.
    SendShared(g_CommandFrame, kCommandFrameSize,
               [] { rec::FillGradientTest(g_CommandFrame, g_SceneRecord[rec::kScene]); });
}
