// The two UDP workers: discovery answers on port 8090 and replies on 8091.
#pragma once
#include <cstdint>
#include <string>

#include "link/link_events.h"
#include "platform/types.h"
#include "platform/udp_socket.h"

// Lists each controller that answers the probe in the main window's address
// list and greets the ones that carry g_IdentificationTag.
void DiscoveryThreadProc(LinkEvents& events);
// The receive pass over the data socket: datagrams from the controller
// addressed go to the parser.
void NetReceiveThreadProc(LinkEvents& events);

// Build settings: the identification text a discovery answer carries at
// offset 24, and the maker's device name of a listed controller.
extern std::string g_IdentificationTag;
extern const char* const g_MakerDeviceName;

// One row per address-list row: model code, then the model name
// zero-terminated in bytes 1..9.
constexpr int kDiscoveredRows = 10;
constexpr int kDiscoveredRowSize = 10;
extern platform::Byte g_DiscoveredDevices[kDiscoveredRows][kDiscoveredRowSize];

// Answers to the probe are taken only this long after it: a controller on
// the segment answers a broadcast within milliseconds, so two seconds spare
// a slow one while a datagram that comes later, from anyone, is ignored.
constexpr std::uint32_t kDiscoveryWindowMs = 2000;

// Called as the probe goes out: no controller listed, none addressed, and
// answers taken for kDiscoveryWindowMs from now.
void StartDiscovery();
// The user's choice of a listed controller, under the same lock as the
// discovery's first addressing (which goes only from the empty address), so
// neither overwrites the other. Returns whether another controller was
// addressed before.
bool ChooseController(std::uint32_t addr);
// Sends the identify to a controller: the discovery's greeting and a choice
// from the list. The receive pass counts an unanswered connect from the
// identify to the controller addressed, not from the address, which comes a
// moment before it.
void SendIdentifyTo(const platform::SockAddr& to);
// The address-list row of a controller that answered this discovery; -1 for
// any other host.
int DiscoveredRowOf(std::uint32_t addr);
// Whether a datagram to the data port reaches the parser: whatever the
// controller addressed sends, nothing else. Another listed controller's
// network identify answer goes to ListedControllerIdentified instead; every
// other datagram is dropped.
bool TakeDatagramFrom(LinkEvents& events, const platform::SockAddr& from, const platform::Byte* datagram, int n);
// Discovery answers the discovery worker has read and handled to the end
// (listed, greeted or dropped): an answer read and not yet handled is still
// on its way to being greeted.
std::uint64_t DiscoveryAnswersHandled();
