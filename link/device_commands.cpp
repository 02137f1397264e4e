#include "link/device_commands.h"

#include <atomic>

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "protocol/string_control.h"

namespace {

// The last restart: when its restart time ends, and the link epoch of its
// connection (a new connection has no restart under way).
std::atomic<bool> g_restarted{false};
std::atomic<std::uint32_t> g_restartEndsAt{0};
std::atomic<unsigned> g_restartEpoch{0};
}  // namespace

// Without a parameter answer of this connection nothing is sent: the rest of
// the record would be zeros over the controller's own settings.
// Nor while a job owns the line: the record carries the job's speed request.
bool WriteParameterBytes(std::initializer_list<std::pair<int, BYTE>> changes) {
    if (!LineFreeForPage()) return false;
    if (!g_ParameterRecordArrived) {
        platform::MessageBox(kParametersUnreadText);
        return false;
    }
    SendShared(g_ParameterRecord, kRecord20Size, [changes] {
        for (const auto& [index, value] : changes) g_ParameterRecord[index] = value;
        SealParameterWrite(g_ParameterRecord);
    });
    return true;
}

bool WriteParameterByte(int index, BYTE value) { return WriteParameterBytes({{index, value}}); }

void SendRestartCommand() {
    const BYTE model = g_DeviceType;
    if (g_LinkKind == kLinkNet) {
        SendShared(g_CommandFrame10, kCommandFrame10Size, [model] { FillRestart10(g_CommandFrame10, model); });
    } else {
        SendShared(g_CommandFrame, kCommandFrameSize, [model] { FillRestart(g_CommandFrame, model); });
    }
    g_restartEpoch = LinkEpoch();
    g_restartEndsAt = platform::GetTickCount() + kRestartTimeMs;
    g_restarted = true;
}

std::uint32_t RestartTimeLeftMs() {
    if (!g_restarted.load() || g_restartEpoch.load() != LinkEpoch()) return 0;
    const auto left = static_cast<std::int32_t>(g_restartEndsAt.load() - platform::GetTickCount());
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

void WaitOutRestart() {
    if (const std::uint32_t left = RestartTimeLeftMs()) platform::Sleep(left);
}
