// The two UDP workers: discovery answers on port 8090 and replies on 8091.
#pragma once
#include <cstdint>
#include <string>

#include "link/link_events.h"
#include "platform/types.h"
#include "platform/udp_socket.h"

// Lists each controller that answers the probe in the main window's address
// list and greets the one that carries g_IdentificationTag.
void DiscoveryThreadProc(LinkEvents& events);
// The receive pass over the data socket: datagrams from the controller
// addressed go to the parser.
void NetReceiveThreadProc(LinkEvents& events);
// Whether a datagram from this sender is the controller's.
bool TakesDatagramFrom(const platform::SockAddr& from);

// Build settings: the identification text a discovery answer carries at
// offset 24, and the maker's device name of a listed controller.
extern std::string g_IdentificationTag;
extern const char* const g_MakerDeviceName;
// Dotted address of the last discovery answer's sender; written by the
// discovery worker, so read through this.
std::string DiscoverySenderIp();

// One row per address-list row: model code, then the model name
// zero-terminated in bytes 1..9.
constexpr int kDiscoveredRows = 10;
constexpr int kDiscoveredRowSize = 10;
extern platform::Byte g_DiscoveredDevices[kDiscoveredRows][kDiscoveredRowSize];
