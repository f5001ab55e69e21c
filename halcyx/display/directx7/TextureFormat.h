#pragma once
// One texture format of the 3D device, with the counts and shifts derived
// from its masks that the texel packing uses.
#include <cstdint>

#include "halcyx/display/DisplaySystem.h"
#include "platform/CanvasTypes.h"

namespace halcyx {

struct TextureFormat {
    platform::TexelLayout pixelFormat; // as the device listed it, used unchanged for new textures
    uint32_t pixelFlags = kPixelRgb;   // SurfacePixelFlag of the format
    int32_t bytesPerTexel = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t redShift = 0;
    int32_t greenShift = 0;
    int32_t blueShift = 0;
    int32_t alphaShift = 0;

    // The record of a device format: bytes (bits + 7) / 8, set bits of each
    // mask, the lowest set bit of each (32 for an empty mask); alpha counted
    // only when the format has alpha.
    static TextureFormat fromLayout(const platform::TexelLayout& layout);
    // Whether the format is palette-indexed (never chosen for textures).
    bool isPaletteIndexed() const { return (pixelFlags & kPixelPaletteIndexedAny) != 0; }
};

} // namespace halcyx
