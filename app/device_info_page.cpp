#include "app/device_info_page.h"

#include <mutex>

#include "link/com_link.h"
#include "protocol/requests.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "display/pages.h"
#include "protocol/string_control.h"
#include "res/dialogs/device_info_page.h"

namespace ids = res::device_info_page;

namespace {
// Bytes 4 to 6 stay as the last command left them (FF FF FF after the
// information query). The controller does not answer, so nothing is purged.
void SendTest(BYTE command) {
    SendShared(
        g_CommandFrame, kCommandFrameSize,
        [command] {
            FillCommandHead(g_CommandFrame, command, g_DeviceType);
            g_StringControl.Checksum(g_CommandFrame, kCommandFrameSize - 1);
        },
        false);
}
}  // namespace

Dialog11::Dialog11() : Dialog(res::kDeviceInfoPageTemplate) {
    RegisterPage(ids::kDialogId, this);
    OnClicked(ids::kAllOnTest, [this] { OnBnClickedAllOnTest(); });
    OnClicked(ids::kAllOffTest, [this] { OnBnClickedAllOffTest(); });
}

bool Dialog11::OnInitDialog() {
    Item(ids::kAllOnTest).Enable(false);
    Item(ids::kAllOffTest).Enable(false);
    return true;
}

void Dialog11::OnBnClickedAllOnTest() { SendTest(CMD_TEST_ALL_ON); }

void Dialog11::OnBnClickedAllOffTest() { SendTest(CMD_TEST_ALL_OFF); }
