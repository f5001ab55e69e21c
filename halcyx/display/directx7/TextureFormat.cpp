/*
 * Turns a texel layout's channel masks into the bit counts, shifts and texel size of a texture
 * format.
 */
#include "halcyx/display/directx7/TextureFormat.h"

namespace halcyx {

namespace {

int32_t maskBits(uint32_t mask)
{
    return __builtin_popcount(mask);
}

int32_t maskShift(uint32_t mask)
{
    // The count of trailing zeros is undefined for 0, so an absent channel gets 32, which is not a
    // usable shift for a 32-bit value.
    return mask == 0 ? 32 : __builtin_ctz(mask);
}

} // namespace

TextureFormat TextureFormat::fromLayout(const platform::TexelLayout& layout)
{
    TextureFormat f;
    f.pixelFormat = layout;
    f.pixelFlags = kPixelRgb;
    const int32_t bits = maskBits(layout.redMask | layout.greenMask | layout.blueMask | layout.alphaMask);
    const int32_t storedBits = layout.bytesPerTexel * 8;
    // The larger count wins, rounded up to bytes: 24 mask bits stored in 4 bytes give 4.
    f.bytesPerTexel = ((bits > storedBits ? bits : storedBits) + 7) / 8;
    f.redBits = maskBits(layout.redMask);
    f.greenBits = maskBits(layout.greenMask);
    f.blueBits = maskBits(layout.blueMask);
    f.alphaBits = maskBits(layout.alphaMask);
    f.redShift = maskShift(layout.redMask);
    f.greenShift = maskShift(layout.greenMask);
    f.blueShift = maskShift(layout.blueMask);
    f.alphaShift = maskShift(layout.alphaMask);
    return f;
}

} // namespace halcyx
