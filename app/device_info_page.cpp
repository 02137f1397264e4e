#include "app/device_info_page.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "protocol/requests.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "link/link_state.h"
#include "display/pages.h"
#include "protocol/string_control.h"
#include "res/dialogs/device_info_page.h"

namespace ids = res::device_info_page;

namespace {
constexpr int kInfoLineSize = 0x5A;
// The text of a line ends before the line's sum byte.
constexpr int kInfoTextMax = kInfoLineSize - 7;

// Bytes 4 to 6 stay as the last command left them (FF FF FF after the
// information query). The controller does not answer, so nothing is purged.
void SendTest(BYTE command) {
    if (!LineFreeForPage()) return;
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
    RegisterFreshPage("device information page", *this);
    OnClicked(ids::kAllOnTest, [this] { OnBnClickedAllOnTest(); });
    OnClicked(ids::kAllOffTest, [this] { OnBnClickedAllOffTest(); });
}

bool Dialog11::OnInitDialog() {
    Item(ids::kAllOnTest).Enable(false);
    Item(ids::kAllOffTest).Enable(false);
    return true;
}

void Dialog11::WatchInfoRead() {
    lineArrived_ = false;
    watchdog_.Restart(*this);
}

// No line came: the lines stay empty, the tests disabled, and choosing the
// page again asks again.
void Dialog11::OnTimer(int id) {
    if (watchdog_.Fired(*this, id) && !lineArrived_) watchdog_.GiveUp(*this, {});
}

// A length that would run past the line is cut at its last text byte; the
// text also ends at a zero byte.
void Dialog11::ShowInfoLine(const BYTE* line) {
    lineArrived_ = true;
    Item(ids::kAllOnTest).Enable(true);
    Item(ids::kAllOffTest).Enable(true);
    const int number = line[4];
    if (number < 1 || number > 5) return;
    const auto* text = reinterpret_cast<const char*>(line + 6);
    const std::size_t length = strnlen(text, static_cast<std::size_t>(std::min<int>(line[5], kInfoTextMax)));
    Item(ids::kInfoLine[number - 1]).SetText(std::string(text, length));
}

void Dialog11::OnBnClickedAllOnTest() { SendTest(CMD_TEST_ALL_ON); }

void Dialog11::OnBnClickedAllOffTest() { SendTest(CMD_TEST_ALL_OFF); }
