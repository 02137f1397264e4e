// A reply that answers a request of ours: the tool is told it asked, as if
// it had sent the request the reply answers. For tests that hand the parser
// an answer without the exchange before it.
#pragma once
#include <cstdint>
#include <vector>

#include "link/awaited_replies.h"

namespace testsupport {

inline void AskedFor(const std::vector<std::uint8_t>& reply) {
    if (reply.size() < 8 || reply[0] != 0xFD) return;
    std::uint8_t request[10] = {0xFA, 0x08, reply[2], reply[3], reply[4], reply[5], 0x00, 0x00, 0x00, 0x00};
    int n = 8;
    switch (reply[2]) {
        case 0xC2: request[2] = 0xC1; break;
        case 0xC8: request[2] = 0xCA; break;
        case 0xD0: request[2] = 0xD5; break;
        case 0xD7: request[2] = 0xD6; break;
        case 0xFE: request[1] = 0x0A, n = 10; break;
        default: break;
    }
    NoteRequestSent(request, n);
}

}  // namespace testsupport
