#pragma once
// The encoder that turns an 8-bit palettised picture with an optional alpha
// picture into ZAR runs. Alpha 25 or less is transparent, 230 or more opaque,
// anything between translucent; a translucent pixel whose palette colour has
// red, green and blue all below 10 is a shadow pixel, and the darkest such
// colour of the image becomes its shadow colour.
#include <cstdint>
#include <span>
#include <vector>

#include "halcyx/math/Color32.h"

namespace halcyx {

// Alpha at or below which a pixel is transparent.
constexpr uint8_t ZarTransparentAlpha = 25;
// Alpha from which a pixel is opaque.
constexpr uint8_t ZarOpaqueAlpha = 230;
// Channels below this make a translucent pixel a shadow pixel.
constexpr uint8_t ZarShadowLimit = 10;

// Encodes one line of `width` palette indices (with their alpha values, or
// none: all opaque) into `line`, which is emptied first. `darkestSum` is the
// running red + green + blue of the darkest shadow colour met so far; a
// darker one makes its index the `shadowIndex`. `colours` holds 256 entries.
void encodeZarLine(const uint8_t* pixels, const uint8_t* alpha, std::span<const Color32> colours, int32_t width,
                   std::vector<uint8_t>& line, uint8_t& shadowIndex, int32_t& darkestSum);

// Encodes `height` lines (rows `pixelPitch` and `alphaPitch` bytes apart) into
// `runs`, one line after the other, and the start of each line into
// `lineOffsets`. False, with both emptied, for an empty size, a palette of
// fewer than 256 colours or runs beyond 2 GiB.
bool encodeZarRuns(const uint8_t* pixels, int32_t pixelPitch, const uint8_t* alpha, int32_t alphaPitch,
                   std::span<const Color32> colours, int32_t width, int32_t height, std::vector<uint8_t>& runs,
                   std::vector<int32_t>& lineOffsets, uint8_t& shadowIndex);

} // namespace halcyx
