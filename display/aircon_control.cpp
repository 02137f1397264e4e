/*
 * Shows the air-conditioner module's reported state on the air-conditioner page: control mode,
 * unit type, run mode, fan speed and exhaust state. It also switches the page's data controls on
 * or off as a set. Each Show method first drops a value outside its range, then hands the control
 * updates to the GUI thread. The run mode is kept in g_AcRunMode so that ShowHeldRunMode can
 * restore it later. The control mode in g_AcControlMode decides which unit's fan-speed radios
 * follow a report.
 */
#include "display/aircon_control.h"

#include "display/control_groups.h"
#include "display/models.h"
#include "display/pages.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "protocol/aircon_frames.h"
#include "res/dialogs/aircon_page.h"

AirConditionerControl g_AirConditionerControl;
std::atomic<bool> g_AcFirstStatusDone{false};
std::atomic<int> g_AcControlMode{0};
std::atomic<int> g_AcRunMode{0};

namespace {
namespace ids = res::aircon_page;
using platform::Byte;

platform::Control Item(int id) { return PageItem(ids::kDialogId, id); }

// In one hand-over when called off the GUI thread.
void SetEnabled(std::initializer_list<int> list, bool enable) {
    platform::RunOnGuiThread([&] { ::SetEnabled(ids::kDialogId, list, enable); });
}

// Checks the radio at `index` of the group and clears the others.
template <std::size_t N>
void CheckOneOf(const int (&group)[N], int index) {
    // An index outside 0..N-1, such as -1, clears every radio of the group.
    for (std::size_t i = 0; i < N; ++i) Item(group[i]).SetCheck(static_cast<int>(i) == index ? 1 : 0);
}

constexpr int kControlModes[2] = {ids::kControlModeIndependent, ids::kControlModeSynchronised};
constexpr int kRunModes[3] = {ids::kRunModeCooling, ids::kRunModeHeating, ids::kRunModeFanOnly};
}  // namespace

void AirConditionerControl::ShowControlMode(Byte mode) {
    // Mode 1 checks the independent radio and mode 2 the synchronised one; any other byte leaves
    // both as they are.
    if (mode != 1 && mode != 2) return;
    platform::RunOnGuiThread([&] { CheckOneOf(kControlModes, mode - 1); });
}

void AirConditionerControl::ShowAcType(Byte type) {
    // Type 1 to 4 selects list item 0 to 3; only type 4 shows the central-unit controls, and types
    // 1 to 3 hide them.
    if (type < 1 || type > 4) return;
    platform::RunOnGuiThread([&] {
        Item(ids::kAcTypeList).SetCurSel(type - 1);
        const bool central = type == 4;
        for (int id : {ids::kCentralAcModeList, ids::kRs485AddressList, ids::kRs485AddressLabel,
                       ids::kFunctionIntroButton, ids::kPanelTempFromAc, ids::kPanelTempFromPanel,
                       ids::kCentralAcModeLabel, ids::kPanelTempLabel})
            Item(id).Show(central);
        // Type 4 shows the test button as it is; the others keep it where
        // it is but disabled.
        if (central)
            Item(ids::kSplitAcTestButton).Show(true);
        else
            Item(ids::kSplitAcTestButton).Enable(false);
    });
}

void AirConditionerControl::ShowRunMode(Byte mode) {
    if (mode < acframe::kRunCooling || mode > acframe::kRunFanOnly) return;
    // Stored before the hand-over, even if the page is not shown, so that ShowHeldRunMode can put
    // it back.
    g_AcRunMode = mode;
    platform::RunOnGuiThread([&] { CheckOneOf(kRunModes, mode - acframe::kRunCooling); });
}

void AirConditionerControl::ShowHeldRunMode() {
    const int mode = g_AcRunMode;
    // Mode 0, meaning nothing reported yet, passes -1, which clears all three radios.
    platform::RunOnGuiThread([&] { CheckOneOf(kRunModes, mode == 0 ? -1 : mode - acframe::kRunCooling); });
}

void AirConditionerControl::ShowFanSpeed(Byte unit, Byte code) {
    // The code is turned into a radio index: kFanSpeed1 gives 0, kFanSpeed1 + 2 gives 2. A code
    // below kFanSpeed1 gives a negative index and is dropped, as is any unit other than 1 or 2.
    const int index = code - acframe::kFanSpeed1;
    if (index < 0 || index >= acframe::kFanCodes || (unit != 1 && unit != 2)) return;
    const Byte model = g_DeviceType;
    bool ac1 = false;
    bool ac2 = false;
    const AcStatus status = AcStatusOf(model);
    // Which groups follow the report depends on the model status. For control-mode models,
    // independent mode (1) updates only the reporting unit's radios, synchronised mode (2) updates
    // both, and mode 0 updates neither. kBothUnits always updates both, and any other status
    // updates neither.
    if (status == AcStatus::kByControlMode) {
        const int mode = g_AcControlMode;
        if (mode == 1) {
            ac1 = unit == 1;
            ac2 = unit == 2;
        } else if (mode == 2) {
            ac1 = ac2 = true;
        }
    } else if (status == AcStatus::kBothUnits) {
        ac1 = ac2 = true;
    }
    platform::RunOnGuiThread([&] {
        if (ac1) CheckOneOf(ids::kAc1FanSpeed, index);
        if (ac2) CheckOneOf(ids::kAc2FanSpeed, index);
    });
}

// Both units' reports show in the first picture: the page offers one fan.
void AirConditionerControl::ShowExhaustState(Byte /*unit*/, Byte state) {
    if (state == acframe::kExhaustOn)
        Item(ids::kExhaustPicture1).SetImage(ids::kExhaustRunningImage);
    else if (state == acframe::kExhaustOff)
        Item(ids::kExhaustPicture1).SetImage(ids::kExhaustStoppedImage);
}

void AirConditionerControl::DisableAcControls() {
    // Enabling covers 29 ids and disabling 22: the seven extra ids that EnableAcControls turns on
    // are left as they were by DisableAcControls.
    SetEnabled({1369, 1370, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1449, 1450, 1457, 1600,
                1368, 1010, 1049, 1050, 1448, 1447},
               false);
}

void AirConditionerControl::EnableAcControls() {
    SetEnabled({1369, 1370, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1449, 1450, 1451, 1452,
                1457, 1599, 1600, 1368, 1010, 1049, 1050, 1448, 1447, 1453, 1456, 1455, 1454},
               true);
}
