#pragma once
// Three signed 32-bit integers x, y, z: tile and map positions.
#include <cstdint>

namespace halcyx {

class TOStream;

struct Integer3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Integer3() = default;
    // Builds one from x, y and z.
    constexpr Integer3(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

    // Exact equality of all three components.
    bool operator==(const Integer3& v) const { return x == v.x && y == v.y && z == v.z; }
};

// Writes "Integer3( x, y, z )" with the integers in decimal.
TOStream& writeInteger3(TOStream& out, const Integer3& v);

} // namespace halcyx
