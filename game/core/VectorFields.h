#pragma once
// A vector as a record field: three floats, x then y then z.
#include <bit>
#include <cstdint>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

// Puts x, y and z as the record holds them (little-endian).
inline void putVector(uint8_t bytes[12], const halcyx::Vector3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        const auto bits = std::bit_cast<uint32_t>(values[i]);
        bytes[4 * i] = static_cast<uint8_t>(bits);
        bytes[4 * i + 1] = static_cast<uint8_t>(bits >> 8);
        bytes[4 * i + 2] = static_cast<uint8_t>(bits >> 16);
        bytes[4 * i + 3] = static_cast<uint8_t>(bits >> 24);
    }
}

// Writes x, y and z (little-endian, in one write).
inline void writeVector(halcyx::BOStream& out, const halcyx::Vector3& v)
{
    uint8_t bytes[12];
    putVector(bytes, v);
    out.write(bytes, 12);
}

// Reads x, y and z (zeros once the stream has failed, as its readers give).
inline halcyx::Vector3 readVector(halcyx::BIStream& in)
{
    halcyx::Vector3 v;
    v.x = in.readFloat();
    v.y = in.readFloat();
    v.z = in.readFloat();
    return v;
}

} // namespace kyv
