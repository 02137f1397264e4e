#include "scenes/dimming_dialog.h"

#include <cstring>
#include <mutex>

#include "display/light_function.h"
#include "display/pages.h"
#include "display/record_watchdog.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "link/device_commands.h"
#include "protocol/commands.h"
#include "protocol/scene_records.h"
#include "protocol/string_control.h"
#include "res/dialogs/dimming_dialog.h"
#include "scenes/record_write.h"

namespace ids = res::dimming_dialog;
namespace rec = scene_record;

BYTE g_DimmingLowerRecord[kRecord64Size] = {};

namespace {

constexpr int kIconResource = 172;
constexpr int kLamps = ids::kLampCount;
constexpr int kValueItems = 51;  // "0", "2" .. "100"
constexpr int kBottom = rec::kLevelMax;  // position of limit 0
constexpr int kTop = 0;                  // position of limit 100

// The slider position that shows a record's limit byte.
int PositionOf(BYTE limit) { return limit >= rec::kLevelMax ? kTop : kBottom - limit; }

const DimmingSide kLower{ids::kLowerSlider, ids::kLowerValueList, g_DimmingLowerRecord, rec::kDimmingLowerRecord,
                         kBottom};
const DimmingSide kUpper{ids::kUpperSlider, ids::kUpperValueList, g_DimmingUpperRecord, rec::kDimmingUpperRecord,
                         kTop};

// Every control whose change is written: held until both records are in.
std::vector<int> EditControls() {
    std::vector<int> v;
    for (int lamp = 0; lamp < kLamps; ++lamp)
        v.insert(v.end(), {ids::kModeList[lamp], ids::kUpperSlider[lamp], ids::kLowerSlider[lamp],
                           ids::kUpperValueList[lamp], ids::kLowerValueList[lamp]});
    return v;
}
const std::vector<int>& EditControlIds() {
    static const std::vector<int> v = EditControls();
    return v;
}

}  // namespace

Dialog5::Dialog5() : Dialog(res::kDimmingDialogTemplate) {
    RegisterPage(ids::kDialogId, this);
    for (int lamp = 0; lamp < kLamps; ++lamp) {
        OnReleasedCapture(ids::kLowerSlider[lamp], [this, lamp] { OnNMReleasedcaptureLowerSlider(lamp); });
        OnReleasedCapture(ids::kUpperSlider[lamp], [this, lamp] { OnNMReleasedcaptureUpperSlider(lamp); });
        OnCustomDraw(ids::kLowerSlider[lamp], [this, lamp] { OnNMCustomdrawSlider(kLower, lamp); });
        OnCustomDraw(ids::kUpperSlider[lamp], [this, lamp] { OnNMCustomdrawSlider(kUpper, lamp); });
        OnSelChange(ids::kModeList[lamp], [this, lamp] { OnCbnSelchangeLampMode(lamp); });
        OnSelChange(ids::kUpperValueList[lamp], [this, lamp] { OnCbnSelchangeUpperValue(lamp); });
        OnSelChange(ids::kLowerValueList[lamp], [this, lamp] { OnCbnSelchangeLowerValue(lamp); });
    }
}

bool Dialog5::OnInitDialog() {
    m_Watchdog.Reset();
    SetIcon(kIconResource);
    for (const DimmingSide* side : {&kUpper, &kLower}) {
        for (int lamp = 0; lamp < kLamps; ++lamp) {
            platform::Control list = Item(side->lists[lamp]);
            for (int i = 0; i < kValueItems; ++i) list.InsertString(i, g_StringControl.NumberToDigits(2 * i));
            platform::Control slider = Item(side->sliders[lamp]);
            slider.SetRange(0, rec::kLevelMax);
            slider.SetPos(kBottom);
        }
    }
    // Lamp 1's list brings the template's empty row; the two inserts push
    // it to index 2.
    for (const char* text : ids::kLamp1ModeItems) Item(ids::kModeList[0]).AddString(text);
    for (int lamp = 0; lamp < kLamps; ++lamp) {
        platform::Control mode = Item(ids::kModeList[lamp]);
        mode.InsertString(0, "可调");
        mode.InsertString(1, "不可调");
        mode.SetCurSel(0);
    }
    m_LowerShown = false;
    m_UpperShown = false;
    m_ModeChosen.fill(false);
    m_Hold.Reset();
    HoldEdits();
    m_Watchdog.Arm(*this);
    return true;
}

// The controls of a record that never came show nothing; the edits stay
// held, and closing and opening again asks anew.
void Dialog5::OnTimer(int id) {
    if (id != RecordWatchdog::kTimer) return;
    m_Watchdog.Stop(*this);
    if (m_LowerShown && m_UpperShown) return;
    std::vector<int> blank;
    for (int lamp = 0; lamp < kLamps; ++lamp) {
        if (!m_LowerShown) blank.insert(blank.end(), {ids::kModeList[lamp], ids::kLowerValueList[lamp]});
        if (!m_UpperShown) blank.push_back(ids::kUpperValueList[lamp]);
    }
    m_Watchdog.GiveUp(*this, blank);
}

// Enter never closes the dialog; Esc does, through the cancel.
bool Dialog5::PreTranslateMessage(const platform::Msg& msg) {
    return msg.type == platform::Msg::KeyDown && msg.key == platform::VK_RETURN;
}

// The close box restarts the controller so it takes up the new limits.
void Dialog5::OnClose() {
    if (!LineFree()) return;
    SendRestartCommand();
    Dialog::OnClose();
}

// ---- Holding the edits until the controller's records are in.

void Dialog5::HoldEdits() { m_Hold.Hold(*this, EditControlIds()); }

void Dialog5::ReleaseIfBothShown() {
    if (m_LowerShown && m_UpperShown) m_Hold.Release(*this, EditControlIds());
}

// A record that comes after the watchdog gave up fills its blanked lists.
void Dialog5::LowerRecordShown() {
    if (!IsOpen()) return;
    m_LowerShown = true;
    if (m_Watchdog.GaveUp())
        for (int lamp = 0; lamp < kLamps; ++lamp) OnNMCustomdrawSlider(kLower, lamp);
    ReleaseIfBothShown();
}

void Dialog5::UpperRecordShown() {
    if (!IsOpen()) return;
    m_UpperShown = true;
    if (m_Watchdog.GaveUp())
        for (int lamp = 0; lamp < kLamps; ++lamp) OnNMCustomdrawSlider(kUpper, lamp);
    ReleaseIfBothShown();
}

bool Dialog5::RecordsReadyLocked() const {
    return m_LowerShown && m_UpperShown && g_DimmingLowerRecord[rec::kScene] == rec::kDimmingLowerRecord &&
           g_DimmingUpperRecord[rec::kScene] == rec::kDimmingUpperRecord;
}

// A change refused while a job owns the line: the controls show the records
// as they are again.
bool Dialog5::LineFree() {
    if (LineFreeForPage()) return true;
    BYTE lower[rec::kSize], upper[rec::kSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(lower, g_DimmingLowerRecord, rec::kSize);
        std::memcpy(upper, g_DimmingUpperRecord, rec::kSize);
    }
    if (m_LowerShown) {
        g_LightFunction.ShowDimmingModes(lower + rec::kLampSwitch);
        g_LightFunction.ShowDimmingLevelsA(lower + rec::kLampLevel);
    }
    if (m_UpperShown) g_LightFunction.ShowDimmingLevelsB(upper + rec::kLampLevel);
    for (int lamp = 0; lamp < kLamps; ++lamp) {
        OnNMCustomdrawSlider(kLower, lamp);
        OnNMCustomdrawSlider(kUpper, lamp);
    }
    return false;
}

// ---- Limits and modes.

// A smaller position is a higher limit.
bool Dialog5::OrderCheck(const DimmingSide& side, int lamp) {
    if (Item(ids::kLowerSlider[lamp]).GetPos() >= Item(ids::kUpperSlider[lamp]).GetPos()) return true;
    Item(side.sliders[lamp]).SetPos(side.resetPosition);
    return false;
}

int Dialog5::LimitShown(const DimmingSide& side, int lamp) {
    return g_StringControl.RoundDownToEven(rec::kLevelMax - Item(side.sliders[lamp]).GetPos());
}

int Dialog5::ModeByte(int lamp) {
    const int sel = Item(ids::kModeList[lamp]).GetCurSel();
    return sel < 0 ? -1 : rec::kSwitchOn + sel;
}

// A list can show neither a byte outside its rows nor lamp 1's 12 apart
// from its empty row, so only a mode the user chose is written.
void Dialog5::AddModes(Changes& changes) {
    for (int lamp = 0; lamp < kLamps; ++lamp)
        if (const int mode = ModeByte(lamp); m_ModeChosen[lamp] && mode >= 0)
            changes.emplace_back(rec::kLampSwitch + lamp, mode);
}

// A slider shows an odd limit one lower once sent, and none above 100: an
// untouched slider leaves its lamp's byte alone.
std::vector<Dialog5::Limit> Dialog5::Limits(const DimmingSide& side, int changedLamp) {
    std::vector<Limit> limits;
    for (int lamp = 0; lamp < kLamps; ++lamp)
        limits.push_back({rec::kLampLevel + lamp, LimitShown(side, lamp),
                          lamp == changedLamp ? -1 : Item(side.sliders[lamp]).GetPos()});
    return limits;
}

void Dialog5::WriteRecord(const DimmingSide& side, const Changes& changes, const std::vector<Limit>& limits) {
    WriteRecordIfReady(
        side.record, rec::kSize, rec::SealWrite, [this] { return RecordsReadyLocked(); },
        [&] {
            side.record[rec::kScene] = side.number;
            for (const auto& [offset, value] : changes) side.record[offset] = static_cast<BYTE>(value);
            for (const Limit& l : limits)
                if (l.keptAt != PositionOf(side.record[l.offset])) side.record[l.offset] = static_cast<BYTE>(l.value);
        });
}

void Dialog5::OnSliderReleased(const DimmingSide& side, int lamp) {
    if (!LineFree()) return;
    OrderCheck(side, lamp);
    Changes changes;
    AddModes(changes);
    WriteRecord(side, changes, Limits(side, lamp));
}

void Dialog5::OnValueList(const DimmingSide& side, int lamp) {
    if (!LineFree()) return;
    const int index = Item(side.lists[lamp]).GetCurSel();
    if (index < 0) return;
    Item(side.sliders[lamp]).SetPos(rec::kLevelMax - 2 * index);
    OrderCheck(side, lamp);
    WriteRecord(side, {{rec::kLampLevel + lamp, LimitShown(side, lamp)}});
}

void Dialog5::OnNMReleasedcaptureLowerSlider(int lamp) { OnSliderReleased(kLower, lamp); }
void Dialog5::OnNMReleasedcaptureUpperSlider(int lamp) { OnSliderReleased(kUpper, lamp); }
void Dialog5::OnCbnSelchangeUpperValue(int lamp) { OnValueList(kUpper, lamp); }
void Dialog5::OnCbnSelchangeLowerValue(int lamp) { OnValueList(kLower, lamp); }

// Record 25 only: record 26's mode bytes follow with the next upper release.
void Dialog5::OnCbnSelchangeLampMode(int lamp) {
    if (!LineFree()) return;
    const int mode = ModeByte(lamp);
    if (mode < 0) return;
    m_ModeChosen[lamp] = true;
    WriteRecord(kLower, {{rec::kLampSwitch + lamp, mode}}, Limits(kLower, -1));
}

// The list follows its slider whoever moved it; a selection by program
// sends nothing.
void Dialog5::OnNMCustomdrawSlider(const DimmingSide& side, int lamp) {
    if (m_Watchdog.GaveUp() && !(side.record == g_DimmingLowerRecord ? m_LowerShown : m_UpperShown)) return;
    Item(side.lists[lamp]).SetCurSel((rec::kLevelMax - Item(side.sliders[lamp]).GetPos()) / 2);
}
