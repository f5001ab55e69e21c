#pragma once
// The span blitters that draw ZAR runs onto 16-bit (555, 565) and 32-bit
// images, a plain and a lit one per destination format, steered by the
// process-wide ZarDrawState. Each walks the runs line by line from the
// line-offset table and writes only the pixels the runs cover; the mode
// (plain, alpha test, faded; with or without the checkerboard) is chosen
// once per call.
#include <cstdint>
#include <span>

namespace halcyx {

class Image;
class ImageZAR;
class PixelFormat;
struct Rect;

// Draws the clipped source rectangle of a ZAR (in its pixels) into the
// clipped destination rectangle of the same size; `light` is the rectangle
// the corner light spans. The runs and the line-offset table are trusted.
using ZarBlitter = void (*)(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                            const Rect& destinationRect, std::span<const uint8_t> runs,
                            std::span<const int32_t> lineOffsets, uint8_t shadowIndex);

// The two blitters of one destination format.
struct ZarBlitterPair {
    ZarBlitter plain = nullptr;
    ZarBlitter lit = nullptr;
};

// 32-bit destinations (red in bits 16-23, green 8-15, blue 0-7).
void zarBlit32(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
               const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
               uint8_t shadowIndex);
void zarBlit32Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                  const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                  uint8_t shadowIndex);
// 16-bit destinations with masks 0x7c00, 0x3e0, 0x1f.
void zarBlit555(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                uint8_t shadowIndex);
void zarBlit555Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                   const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                   uint8_t shadowIndex);
// 16-bit destinations with masks 0xf800, 0x7e0, 0x1f.
void zarBlit565(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                uint8_t shadowIndex);
void zarBlit565Lit(const ImageZAR& zar, const Rect& source, const Rect& light, Image& destination,
                   const Rect& destinationRect, std::span<const uint8_t> runs, std::span<const int32_t> lineOffsets,
                   uint8_t shadowIndex);

// The blitters for a destination format, kept for the last format met;
// null for a format no blitter serves (the cache then stays as it was).
const ZarBlitterPair* selectZarBlitters(const PixelFormat& format);

} // namespace halcyx
