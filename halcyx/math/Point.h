#pragma once
// A point of an image or the screen: x, y, signed 32-bit.
#include <cstdint>

namespace halcyx {

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Point& p) const { return x == p.x && y == p.y; }
};

} // namespace halcyx
