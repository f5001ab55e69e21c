#pragma once
// Little-endian fields of a zip archive's headers, appended to a byte string.
#include <cstdint>
#include <string>

namespace kyvpack {

inline void put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace kyvpack
