#include "link/device_commands.h"

#include "link/com_link.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/requests.h"
#include "protocol/string_control.h"

namespace {
constexpr const char* kNoParametersText = "尚未读到设备参数，请连接设备后重试！";
}  // namespace

// Without a parameter answer of this connection nothing is sent: the rest of
// the record would be zeros over the controller's own settings.
// Nor while a job owns the line: the record carries the job's speed request.
bool WriteParameterBytes(std::initializer_list<std::pair<int, BYTE>> changes) {
    if (!LineFreeForPage()) return false;
    if (!g_ParameterRecordArrived) {
        platform::MessageBox(kNoParametersText);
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
}
