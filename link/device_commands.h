// Commands several pages send alike: parameter writes and the restart.
#pragma once
#include <initializer_list>
#include <utility>

#include "platform/types.h"

// Sends the parameter record with the given bytes changed; without a
// parameter answer of this connection it shows why and sends nothing.
// Returns whether it sent.
bool WriteParameterBytes(std::initializer_list<std::pair<int, platform::Byte>> changes);
bool WriteParameterByte(int index, platform::Byte value);

// The restart command in the form of the link in use (8 bytes serial, 10 on
// the network), transmit purged.
void SendRestartCommand();
