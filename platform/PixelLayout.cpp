/*
 * Converts single pixels between a surface's raw format and 0x00RRGGBB. Both conversions first
 * pass isUsableLayout, so widen and narrow can rely on masks of 1 to 8 contiguous bits. An
 * unusable layout yields 0 instead.
 */
#include "platform/PixelLayout.h"

#include <bit>

namespace platform {

namespace {

struct Channel {
    int shift;
    int width;
};

Channel channelOf(uint32_t mask)
{
    if (mask == 0)
        return {0, 0};
    return {std::countr_zero(mask), std::popcount(mask)};
}

bool isContiguous(uint32_t mask)
{
    if (mask == 0)
        return false;
    // Shifted down, a solid run of bits is one less than a power of two: 0x07e0 gives 0x3f, and
    // 0x3f & 0x40 is 0.
    const uint32_t low = mask >> std::countr_zero(mask);
    return (low & (low + 1)) == 0;
}

uint32_t widen(uint32_t raw, uint32_t mask)
{
    const Channel c = channelOf(mask);
    uint32_t v = (raw & mask) >> c.shift;
    v <<= 8 - c.width;
    // Repeats the bits downwards until eight are filled, so full intensity stays full: 5-bit 0x1f
    // becomes 0xf8, then 0xff.
    for (int filled = c.width; filled < 8; filled *= 2)
        v |= v >> filled;
    return v & 0xffu;
}

uint32_t narrow(uint32_t value8, uint32_t mask)
{
    const Channel c = channelOf(mask);
    return ((value8 >> (8 - c.width)) << c.shift) & mask;
}

} // namespace

bool isUsableLayout(const PixelLayout& layout)
{
    if (layout.bitsPerPixel != 16 && layout.bitsPerPixel != 32)
        return false;
    const uint32_t depthMask = layout.bitsPerPixel == 32 ? 0xffffffffu : 0xffffu;
    const uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
    uint32_t seen = 0;
    for (uint32_t m : masks) {
        // The limit of 8 bits keeps the shifts by 8 - width in widen and narrow from going
        // negative.
        if (!isContiguous(m) || (m & ~depthMask) != 0 || (m & seen) != 0 || std::popcount(m) > 8)
            return false;
        seen |= m;
    }
    return true;
}

int bytesPerPixel(const PixelLayout& layout)
{
    return isUsableLayout(layout) ? layout.bitsPerPixel / 8 : 0;
}

uint32_t rawToRgb(uint32_t raw, const PixelLayout& layout)
{
    if (!isUsableLayout(layout))
        return 0;
    return widen(raw, layout.redMask) << 16 | widen(raw, layout.greenMask) << 8 | widen(raw, layout.blueMask);
}

uint32_t rgbToRaw(uint32_t rgb, const PixelLayout& layout)
{
    if (!isUsableLayout(layout))
        return 0;
    return narrow((rgb >> 16) & 0xffu, layout.redMask) | narrow((rgb >> 8) & 0xffu, layout.greenMask) |
        narrow(rgb & 0xffu, layout.blueMask);
}

} // namespace platform
