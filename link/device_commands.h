// Commands several pages send alike: parameter writes and the restart.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/types.h"

// Sends the parameter record with the given bytes changed; without a
// parameter answer of this connection it shows why and sends nothing.
// Returns whether it sent.
// What a write of the controller's settings says before they were read.
inline constexpr const char* kParametersUnreadText = "尚未读到设备参数，请连接设备后重试！";
bool WriteParameterBytes(std::initializer_list<std::pair<int, platform::Byte>> changes);
bool WriteParameterByte(int index, platform::Byte value);

// How long the controller takes to come back after a restart.
inline constexpr std::uint32_t kRestartTimeMs = 3000;

// The restart command in the form of the link in use (8 bytes serial, 10 on
// the network), transmit purged. For the restart time after it the link
// sends nothing: a send meanwhile waits until it is over.
void SendRestartCommand();
// What is left of the restart time of this connection's last restart; 0
// when none is under way.
std::uint32_t RestartTimeLeftMs();
// Waits out the restart time, if one is under way (on the GUI thread the
// window keeps painting and drops input meanwhile).
void WaitOutRestart();
