/*
 * Decodes air-conditioner replies handed over by the receive worker. A status reply answers the
 * page's watchdog. When it targets the configuration, it is held in g_AcParameterReply under
 * FrameLock and copied into the shared flags. Rows are drawn on the GUI thread according to the
 * model's AcStatusOf, and the first status of a run may send one configuration query. The baud
 * report and traffic dump feed the split-test window.
 */
#include "aircon/aircon_replies.h"

#include <cstring>
#include <mutex>
#include <string>

#include "aircon/aircon_page.h"
#include "aircon/split_aircon_test.h"
#include "display/aircon_control.h"
#include "display/models.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/thread.h"
#include "protocol/aircon_frames.h"
#include "protocol/big_endian.h"
#include "protocol/frames.h"
#include "res/dialogs/aircon_page.h"

namespace {
namespace ids = res::aircon_page;
using platform::Byte;

// Matches the page's address list, 0 to 254.
constexpr int kAddressItems = 255;

// Item of a list, or no selection for a value the list does not hold.
int ItemOrNone(int item, int count) { return item >= 0 && item < count ? item : -1; }

// CF 0A 00 00 00 00 00 00 B0: the configuration read.
void SendConfigQuery() {
    SendShared(g_AcFrame, kAcFrameSize, [] { acframe::FillConfigQuery(g_AcFrame); });
}

void ShowConfiguration(const Byte* r) {
    g_AirConditionerControl.ShowControlMode(r[acframe::kStatusControlMode]);
    g_AirConditionerControl.ShowAcType(r[acframe::kStatusAcType]);
    // Only 1 means the panel, so exactly one of the two radios ends up checked.
    const bool fromPanel = r[acframe::kStatusPanelSource] == 1;
    g_Dialog2.Item(ids::kPanelTempFromPanel).SetCheck(fromPanel ? 1 : 0);
    g_Dialog2.Item(ids::kPanelTempFromAc).SetCheck(fromPanel ? 0 : 1);
    // Brand code 1 selects item 0; code 0 gives -1 and clears the selection.
    g_Dialog2.Item(ids::kCentralAcModeList).SetCurSel(ItemOrNone(r[acframe::kStatusBrandCode] - 1, 255));
    // An address of 0 to 254 selects that item; 255 clears the selection.
    g_Dialog2.Item(ids::kRs485AddressList).SetCurSel(ItemOrNone(r[acframe::kStatusAddress], kAddressItems));
}

// A unit's status on its own row (unit 1 or 2), or on both rows.
void ShowUnits(const Byte* r, bool row1, bool row2) {
    // The run mode is shown once whichever unit reported. Fan speed and exhaust go by the unit
    // byte, while room and set temperatures go by the row flags.
    const Byte unit = r[acframe::kStatusUnit];
    g_AirConditionerControl.ShowRunMode(r[acframe::kStatusRunMode]);
    g_AirConditionerControl.ShowFanSpeed(unit, r[acframe::kStatusFanCode]);
    const std::string room = std::to_string(r[acframe::kStatusRoomTemp]);
    // For example, kMinSetTemp + 2 selects item 2; a value outside the list clears the selection.
    const int setTemp = ItemOrNone(r[acframe::kStatusSetTemp] - acframe::kMinSetTemp,
                                   acframe::kMaxSetTemp - acframe::kMinSetTemp + 1);
    if (row1) {
        g_Dialog2.Item(ids::kAc1RoomTemp).SetText(room);
        g_Dialog2.Item(ids::kAc1SetTempList).SetCurSel(setTemp);
    }
    if (row2) {
        g_Dialog2.Item(ids::kAc2RoomTemp).SetText(room);
        g_Dialog2.Item(ids::kAc2SetTempList).SetCurSel(setTemp);
    }
    g_AirConditionerControl.ShowExhaustState(unit, r[acframe::kStatusExhaust]);
}

bool IsUnit(Byte unit) { return unit == acframe::kTargetUnit1 || unit == acframe::kTargetUnit2; }

// Returns whether the first status of the run was this one (and marks it).
bool TakeFirstStatus() { return !g_AcFirstStatusDone.exchange(true); }
}  // namespace

bool ParseAcStatusReply(const platform::Byte* reply) {
    Byte r[kAcFrameSize];
    std::memcpy(r, reply, kAcFrameSize);
    const Byte unit = r[acframe::kStatusUnit];
    // Any status answers the watchdog, whatever its unit byte.
    g_Dialog2.StatusArrived();

    if (unit == acframe::kTargetConfig) {
        {
            std::lock_guard lock(FrameLock());
            // Held under FrameLock, the same lock ShowHeldAcConfiguration copies it under.
            std::memcpy(g_AcParameterReply, r, kCommandFrameSize);
        }
        g_AcControlMode = r[acframe::kStatusControlMode];
        // A field of 1 blocks storing a default; any other value allows it.
        g_PowerOnDefaultCleared = r[acframe::kStatusPowerOnDefault] != 1 ? 1 : 0;
        // Code 1 gives index 0; the viewer falls back to its reserved set for any index outside
        // its table, including -1 from code 0.
        g_AcInterfaceIndex = r[acframe::kStatusBrandCode] - 1;
        platform::RunOnGuiThread([&] { ShowConfiguration(r); });
    }

    const Byte model = g_DeviceType;
    bool query = false;
    const AcStatus status = AcStatusOf(model);
    if (status == AcStatus::kByControlMode) {
        const int mode = g_AcControlMode;
        // Only mode 1 consumes the first-status mark. That first status sends a query when the
        // model asks for one on any first status, or when it came from unit 2.
        if (mode == 1 && TakeFirstStatus())
            query = QueriesAcConfigOnAnyFirstStatus(model) || unit == acframe::kTargetUnit2;
        platform::RunOnGuiThread([&] {
            // Mode 1 draws only the reporting unit's row, and mode 2 copies one unit's status onto
            // both rows. Any other mode draws nothing but still enables the controls.
            if (mode == 1 && IsUnit(unit))
                ShowUnits(r, unit == acframe::kTargetUnit1, unit == acframe::kTargetUnit2);
            else if (mode == 2 && IsUnit(unit))
                ShowUnits(r, true, true);
            g_AirConditionerControl.EnableAcControls();
        });
    } else if (status == AcStatus::kBothUnits) {
        platform::RunOnGuiThread([&] {
            // Draws every unit status on both rows, whatever the control mode.
            if (IsUnit(unit)) ShowUnits(r, true, true);
            g_AirConditionerControl.EnableAcControls();
        });
    } else if (status == AcStatus::kExhaustFan) {
        // The first status of an exhaust-fan model queries the configuration only when it came
        // from unit 2; its controls are disabled and only the exhaust state is shown.
        if (TakeFirstStatus()) query = unit == acframe::kTargetUnit2;
        platform::RunOnGuiThread([&] {
            g_AirConditionerControl.DisableAcControls();
            if (IsUnit(unit)) g_AirConditionerControl.ShowExhaustState(unit, r[acframe::kStatusExhaust]);
        });
    }
    // At most one query goes out per reply, after every branch has decided.
    if (query) SendConfigQuery();
    return true;
}

void ShowHeldAcConfiguration() {
    Byte r[kCommandFrameSize];
    {
        std::lock_guard lock(FrameLock());
        std::memcpy(r, g_AcParameterReply, kCommandFrameSize);
    }
    // Only a held reply starting with kStatusStart is drawn, so before the first configuration
    // status nothing changes.
    if (r[0] == acframe::kStatusStart) ShowConfiguration(r);
}

bool ParseAcBaudReport(const platform::Byte* reply) {
    // Replies without the marker are still accepted, and nothing is shown.
    if (reply[acframe::kBaudMarkerOffset] != acframe::kBaudMarker) return true;
    struct Rate {
        unsigned code;
        const char* text;
    };
    // 0x4718 is the controller's code for its 18200 setting.
    static constexpr Rate kRates[] = {{0x12C0, "4800"},  {0x2580, "9600"},  {0x3840, "14400"}, {0x4718, "18200"},
                                      {0x9600, "38400"}, {0xDAC0, "56000"}, {0xE100, "57600"}};
    // The code is read big-endian; a code not in the table leaves the shown speed unchanged.
    const unsigned code = GetBE16(reply + acframe::kBaudRateOffset);
    for (const Rate& rate : kRates)
        if (rate.code == code) g_AirtestDialog.ShowLineSpeed(rate.text);
    return true;
}

bool ParseAcTrafficDump(const platform::Byte* reply) {
    const Byte* f = reply;
    // Shape A is tested apart from B and C, so one frame can be appended for A and again for B or
    // C; B is tried before C.
    if (acframe::IsShapeA(f)) g_AirtestLogText.AppendFrame(f, acframe::kShapeA);
    if (acframe::IsShapeB(f))
        g_AirtestLogText.AppendFrame(f, acframe::kShapeB);
    else if (acframe::IsShapeC(f))
        g_AirtestLogText.AppendFrame(f, acframe::kShapeC);
    return true;
}
