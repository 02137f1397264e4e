#include "link/device_commands.h"

#include "link/com_link.h"
#include "link/link_state.h"
#include "platform/message_box.h"
#include "protocol/commands.h"
#include "protocol/frames.h"
#include "protocol/string_control.h"

namespace {
constexpr const char* kNoParametersText = "尚未读到设备参数，请连接设备后重试！";
}  // namespace

// Without a parameter answer of this connection nothing is sent: the rest of
// the record would be zeros over the controller's own settings.
bool WriteParameterBytes(std::initializer_list<std::pair<int, BYTE>> changes) {
    if (!g_ParameterRecordArrived) {
        platform::MessageBox(kNoParametersText);
        return false;
    }
    SendShared(g_ParameterRecord, kRecord20Size, [changes] {
        for (const auto& [index, value] : changes) g_ParameterRecord[index] = value;
        g_ParameterRecord[0] = FRAME_START_TOOL;
        g_ParameterRecord[2] = CMD_WRITE_PARAMETERS;
        g_StringControl.Checksum(g_ParameterRecord, kRecord20Size - 1);
    });
    return true;
}

bool WriteParameterByte(int index, BYTE value) { return WriteParameterBytes({{index, value}}); }

void SendRestartCommand() {
    const BYTE model = g_DeviceType;
    if (g_LinkKind == kLinkNet) {
        SendShared(g_CommandFrame10, kCommandFrame10Size, [model] {
            g_CommandFrame10[0] = 0xFA;
            g_CommandFrame10[1] = 0x0A;
            g_CommandFrame10[2] = CMD_RESTART;
            g_CommandFrame10[3] = model;
            g_CommandFrame10[7] = 0x82;
            g_StringControl.Checksum(g_CommandFrame10, 9);
        });
    } else {
        SendShared(g_CommandFrame, kCommandFrameSize, [model] {
            g_CommandFrame[0] = 0xFA;
            g_CommandFrame[1] = 0x08;
            g_CommandFrame[2] = CMD_RESTART;
            g_CommandFrame[3] = model;
            g_StringControl.Checksum(g_CommandFrame, 7);
        });
    }
}
