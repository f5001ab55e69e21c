/*
 * Reads destination pixels out of a packed byte table whose entry width follows from the depth.
 */
#include "halcyx/image/AdjustedPalette.h"

namespace halcyx {

uint32_t AdjustedPalette::count() const
{
    if (depth == 32) {
        return static_cast<uint32_t>(pixels.size() / 4);
    }
    if (depth == 16) {
        return static_cast<uint32_t>(pixels.size() / 2);
    }
    return 0;
}

// The index must be below count(). Bytes 0x34, 0x12 give 0x1234 on any host.
uint16_t AdjustedPalette::pixel16(uint32_t index) const
{
    const uint8_t* at = pixels.data() + index * 2;
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t AdjustedPalette::pixel32(uint32_t index) const
{
    // Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a
    // signed int.
    const uint8_t* at = pixels.data() + index * 4;
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
        static_cast<uint32_t>(at[3]) << 24;
}

} // namespace halcyx
