/*
 * Routes the link's events into the application. A reply goes to the main window's parser, a job
 * pass goes to the transfer's pass, and a timed-out query goes to the handler of the command it
 * asked. Listing a controller, losing the port and no controller answering all touch the main
 * window's controls, so those three are posted to the GUI thread with RunOnGuiThread. The other
 * events call straight through on the caller's thread.
 */
#include "app/link_events.h"

#include "app/identify_display.h"
#include "app/settings_page.h"
#include "app/vantor_dlg.h"
#include "central/central_replies.h"
#include "display/light_function.h"
#include "link/com_link.h"
#include "link/receive_pass.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "protocol/commands.h"
#include "res/dialogs/main_window.h"
#include "res/dialogs/scene_editor.h"
#include "scenes/scene_editor.h"
#include "sound/step_editor_page.h"
#include "transfer/block_transfer.h"

AppLinkEvents g_AppLinkEvents;

namespace ids = res::main_window;

void AppLinkEvents::ReplyArrived(const platform::Byte* bytes, int n) { g_MainDlg.ParseDeviceReply(bytes, n); }

void AppLinkEvents::JobPass() { RunTransferJobPass(); }

// Only a code-group read and an effect-step read have a timeout handler; a timeout for any other
// command is ignored.
void AppLinkEvents::QueryTimedOut(platform::Byte command) {
    if (command == CMD_READ_CODE_GROUP) {
        CodeGroupQueryTimedOut();
    } else if (command == CMD_READ_EFFECT_STEP) {
        StepQueryTimedOut();
    }
}

void AppLinkEvents::ControllerListed(int row, const std::string& ip) {
    platform::RunOnGuiThread([row, &ip] {
        platform::Control list = g_MainDlg.Item(ids::kIpList);
        list.InsertString(row, ip);
        // The selection stays on the controller addressed.
        if (platform::SockAddr::ParseIp(ip) == g_DeviceAddr.load().addr) list.SetCurSel(row);
        // The scene buttons come with a listed controller, yet only as the
        // addressed controller's model has them.
        std::string name;
        g_LightFunction.ApplyModelCodeFromStart(g_DeviceType.load(), &name, false);
    });
}

void AppLinkEvents::ListedControllerIdentified(int row, platform::Byte model) { ShowListedIdentify(row, model); }

void AppLinkEvents::PortLost() {
    platform::RunOnGuiThread([] { g_MainDlg.OnSerialPortLost(); });
}

void AppLinkEvents::NoControllerAnswered() {
    platform::RunOnGuiThread([] { g_MainDlg.OnNoControllerAnswered(); });
}

void AppLinkEvents::ParametersNotRead() { platform::MessageBox(kParametersNotReadText); }
