// Multi-byte numbers inside frames (block numbers, counts, run times) are
// sent high byte first.
#pragma once
#include "platform/types.h"

// Writes the low 16 bits of value at p[0] (high) and p[1] (low).
inline void PutBE16(platform::Byte* p, unsigned value) {
    p[0] = static_cast<platform::Byte>((value >> 8) & 0xFF);
    p[1] = static_cast<platform::Byte>(value & 0xFF);
}

inline unsigned GetBE16(const platform::Byte* p) {
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}
