/*
 * Holds the table of texel layouts and converts a texel of a given layout to 0xAARRGGBB. The masks
 * drive the conversion: texelToArgb passes each one to widenTexelChannel, which isolates the
 * channel and stretches it to 8 bits. Each mask must be one unbroken run of bits.
 */
#include "platform/CanvasTypes.h"

#include <array>

namespace platform {

namespace {

// In the order a device lists them: the 16-bit formats first.
constexpr std::array<TexelLayout, 5> kTexelLayouts{{
    {TexelFormat::rgb565, 2, 0xf800u, 0x07e0u, 0x001fu, 0u},
    {TexelFormat::argb1555, 2, 0x7c00u, 0x03e0u, 0x001fu, 0x8000u},
    {TexelFormat::argb4444, 2, 0x0f00u, 0x00f0u, 0x000fu, 0xf000u},
    {TexelFormat::xrgb8888, 4, 0xff0000u, 0x00ff00u, 0x0000ffu, 0u},
    {TexelFormat::argb8888, 4, 0xff0000u, 0x00ff00u, 0x0000ffu, 0xff000000u},
}};

// The channel of a texel widened to 8 bits by repeating its bits.
uint32_t widenTexelChannel(uint32_t texel, uint32_t mask)
{
    // Also keeps the shift loop below from running without end, since an empty mask has no set bit
    // to find.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t bits = static_cast<uint32_t>(__builtin_popcount(mask));
    uint32_t v = (texel & mask) >> shift;
    if (bits >= 8)
        return (v >> (bits - 8)) & 0xffu;
    uint32_t out = 0;
    int filled = 0;
    // The 5-bit value 22 (10110) becomes 726 after two rounds with 10 bits filled; dropping the
    // lowest 2 gives 181 (10110101). Full 31 gives 255.
    while (filled < 8) {
        out = (out << bits) | v;
        filled += static_cast<int>(bits);
    }
    return (out >> (filled - 8)) & 0xffu;
}

} // namespace

std::span<const TexelLayout> canvasTexelLayouts()
{
    return kTexelLayouts;
}

const TexelLayout& texelLayout(TexelFormat format)
{
    for (const TexelLayout& l : kTexelLayouts) {
        if (l.format == format)
            return l;
    }
    // A format without a table row falls back to the last one, argb8888.
    return kTexelLayouts.back();
}

uint32_t texelToArgb(uint32_t texel, const TexelLayout& layout)
{
    // Without this case an empty alpha mask would widen to 0, fully transparent.
    const uint32_t a = layout.alphaMask ? widenTexelChannel(texel, layout.alphaMask) : 0xffu;
    return (a << 24) | (widenTexelChannel(texel, layout.redMask) << 16) |
        (widenTexelChannel(texel, layout.greenMask) << 8) | widenTexelChannel(texel, layout.blueMask);
}

} // namespace platform
