#include "app/identify_display.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "aircon/aircon_page.h"
#include "app/vantor_dlg.h"
#include "central/central_page.h"
#include "display/light_function.h"
#include "display/models.h"
#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/net_workers.h"
#include "platform/thread.h"
#include "protocol/frames.h"
#include "res/dialogs/main_window.h"
#include "scenes/scene_page.h"
#include "sound/sound_page.h"

namespace {

namespace ids = res::main_window;

// A central-control-only controller: its page alone, with plain group
// numbers. Runs on the GUI thread.
void EnterCentralOnlyMode(CVantorDlg& dlg) {
    g_Dialog1.ShowWindow(false);
    g_Dialog3.ShowWindow(false);
    g_Dialog2.ShowWindow(false);
    g_Dialog4.ShowWindow(true);
    dlg.Item(ids::kTab).SetCurSel(kTabCentral);
    g_CentralOnlyMode = 1;
    // One choice of the radio group: the central area alone.
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll})
        dlg.Item(id).SetCheck(id == ids::kAreaCentral ? 1 : 0);
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaAll, ids::kNetConnect}) dlg.Item(id).Enable(false);
    dlg.Item(ids::kLoadEffectConfig).Show(false);
    dlg.Item(ids::kSaveEffectConfig).Show(false);
    g_Dialog4.ShowCheerBooControls(false);
    g_Dialog4.ShowNumberedCodeGroups();
}

// Runs on the GUI thread.
void ShowSerialIdentifyHere(CVantorDlg& dlg, BYTE model) {
    dlg.Item(ids::kRestartDevice).Enable(true);
    dlg.Item(ids::kSerialPortList).Enable(false);
    dlg.Item(ids::kIpList).Enable(false);
    for (int id : {ids::kAreaLights, ids::kAreaAircon, ids::kAreaCentral, ids::kAreaAll}) dlg.Item(id).Enable(true);
    dlg.Item(ids::kSerialConnect).Enable(true);
    dlg.Item(ids::kSerialConnect).SetText(kDisconnectCaption);
    for (int id : {ids::kLoadConfig, ids::kSaveConfig, ids::kAllOn, ids::kAllOff}) dlg.Item(id).Enable(true);
    dlg.Item(ids::kNetConnect).Enable(false);

    const bool network = g_ComLink.IsNetwork();
    std::string name = dlg.ModelName(network);
    g_LightFunction.ApplyModelCodeFromStart(model, &name, network);
    dlg.SetModelName(network, name);

    const bool smallModel = IsSmallModel(model);
    for (int id : {ids::kLoadEffectConfig, ids::kSaveEffectConfig, ids::kHighSpeed, ids::kLowSpeed})
        dlg.Item(id).Enable(!smallModel);

    g_DeviceType = model;
    dlg.Item(ids::kSerialPortList).Enable(false);

    if (IsCentralOnly(model)) {
        EnterCentralOnlyMode(dlg);
    } else {
        dlg.Item(ids::kAreaLights).Enable(true);
        dlg.Item(ids::kAreaAircon).Enable(true);
        dlg.Item(ids::kNetConnect).Enable(false);
        dlg.Item(ids::kIpList).Enable(false);
        dlg.Item(ids::kAreaAll).Enable(true);
        dlg.Item(ids::kLoadEffectConfig).Show(true);
        dlg.Item(ids::kSaveEffectConfig).Show(true);
        g_Dialog4.ShowCheerBooControls(true);
        // A central-control-only controller before this one numbered them.
        g_Dialog4.ShowNamedCodeGroups();
    }

    dlg.UpdateData(false);
}

// The row keeps the name zero-terminated in bytes 1..9: a longer name is cut
// at a character boundary so the row never holds half a character.
void StoreDiscoveredModel(int row, BYTE model, const std::string& name) {
    constexpr std::size_t kNameMax = kDiscoveredRowSize - 2;
    std::size_t n = std::min(name.size(), kNameMax);
    if (n < name.size())
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::lock_guard lock(FrameLock());
    BYTE* r = g_DiscoveredDevices[row];
    std::memset(r, 0, kDiscoveredRowSize);
    r[0] = model;
    std::memcpy(r + 1, name.data(), n);
}

// The name comes from the serial-link table, whichever link answered. The
// answer fills the row of the controller that sent it; only the controller
// addressed is the one connected, whose model every frame carries. Runs on
// the GUI thread.
bool ShowNetworkIdentifyHere(CVantorDlg& dlg, BYTE model) {
    const platform::SockAddr from = g_LastDataSenderAddr.load();
    // Another row chosen meanwhile: this answer is of no controller addressed.
    if (from.addr != g_DeviceAddr.load().addr) return false;
    std::string name = dlg.ModelName(true);
    g_LightFunction.ApplyModelCodeFromStart(model, &name, false);
    const int row = DiscoveredRowOf(from.addr);
    if (row >= 0) StoreDiscoveredModel(row, model, name);
    g_DeviceType = model;
    {
        std::lock_guard lock(FrameLock());
        g_CommandFrame[3] = model;
        g_CommandFrame10[3] = model;
    }
    dlg.SetModelName(true, name);
    dlg.UpdateData(false);
    dlg.RereadShownPageIfDue();
    return true;
}

}  // namespace

void ShowSerialIdentify(CVantorDlg& dlg, BYTE model) {
    platform::RunOnGuiThread([&] { ShowSerialIdentifyHere(dlg, model); });
}

void ShowListedIdentify(int row, BYTE model) {
    platform::RunOnGuiThread([&] {
        const char* known = ModelName(model);
        StoreDiscoveredModel(row, model, known != nullptr ? known : "");
    });
}

bool ShowNetworkIdentify(CVantorDlg& dlg, BYTE model) {
    bool addressed = false;
    platform::RunOnGuiThread([&] { addressed = ShowNetworkIdentifyHere(dlg, model); });
    return addressed;
}
