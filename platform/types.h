// Small value types shared by every layer above platform/.
#pragma once
#include <cstdint>

namespace platform {

using Byte = std::uint8_t;

struct Point {
    int x = 0;
    int y = 0;
};

// Edges in pixels (or dialog units in templates); right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

}  // namespace platform
