#pragma once
// How a display surface stores its pixels: 16 or 32 bits with red, green and
// blue masks (the engine's 5-6-5, 5-5-5 and 8-8-8 formats, or other masks).
#include <cstdint>

namespace platform {

struct PixelLayout {
    uint8_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

inline constexpr PixelLayout kLayout565{16, 0xf800u, 0x07e0u, 0x001fu};
inline constexpr PixelLayout kLayout555{16, 0x7c00u, 0x03e0u, 0x001fu};
inline constexpr PixelLayout kLayout8888{32, 0xff0000u, 0x00ff00u, 0x0000ffu};

// True for 16 or 32 bits with three contiguous, disjoint masks of 1-8 bits inside the depth.
bool isUsableLayout(const PixelLayout& layout);
// Bytes of one pixel: 2 or 4 (0 for an unusable layout).
int bytesPerPixel(const PixelLayout& layout);
// A raw pixel as 0x00RRGGBB; short channels are widened by repeating their bits.
uint32_t rawToRgb(uint32_t raw, const PixelLayout& layout);
// 0x00RRGGBB as a raw pixel; the low bits a channel has no room for are dropped.
uint32_t rgbToRaw(uint32_t rgb, const PixelLayout& layout);

} // namespace platform
