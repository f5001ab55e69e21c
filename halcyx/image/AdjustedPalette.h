#pragma once
// One entry of a palette's cache of adjusted palettes: the adjustment it was
// built with and, per palette index, the destination pixel value.
#include <cstdint>
#include <vector>

namespace halcyx {

class AdjustedPalette {
public:
    uint8_t depth = 0;             // bits per pixel of the destination format
    uint32_t masks[3] = {};        // its red, green and blue masks (565 and 555 share a depth)
    float colorize[5] = {};        // colourise r, g, b, amount, desaturation
    float modulationBlend[7] = {}; // modulation r, g, b, blend r, g, b, blend amount
    std::vector<uint8_t> pixels;   // per index 4 bytes (depth 32) or 2 (depth 16), little-endian

    // Number of palette indices the table covers.
    uint32_t count() const;
    // The destination pixel of an index, for depth 16 and 32 tables.
    uint16_t pixel16(uint32_t index) const;
    uint32_t pixel32(uint32_t index) const;
};

} // namespace halcyx
