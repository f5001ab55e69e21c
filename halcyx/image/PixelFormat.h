#pragma once
// The layout of an image's pixels: depth, channel masks with their shifts
// and losses, and an optional palette.
#include <cstdint>

#include "halcyx/math/Color32.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class BIStream;
class BOStream;
class Palette;

class PixelFormat {
public:
    WideString name;          // empty unless set ("zar" for ZAR images)
    uint8_t bitsPerPixel = 0; // 0 (ZAR), 8, 16, 24 or 32
    uint32_t redMask = 0;     // channel bits of a 16- or 32-bit pixel; 0 otherwise
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint8_t redShift = 0; // lowest set bit of each mask
    uint8_t greenShift = 0;
    uint8_t blueShift = 0;
    uint8_t redLoss = 0; // 8 minus the channel's width in bits
    uint8_t greenLoss = 0;
    uint8_t blueLoss = 0;

    // Depth 0, no masks, no palette.
    PixelFormat();
    // A depth with the given masks (setMasks).
    PixelFormat(uint8_t bits, uint32_t red, uint32_t green, uint32_t blue);
    // Shares the name and the palette, copies the numbers.
    PixelFormat(const PixelFormat& other);
    PixelFormat& operator=(const PixelFormat& other);
    ~PixelFormat();

    // Stores the masks and derives shifts and losses; a zero mask, or a
    // channel wider than 8 bits, clears all three.
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
    // True for depth 32 with red 0xFF0000, green 0xFF00, blue 0xFF.
    bool isArgb32() const;

    // Raw pixel value to colour (16 bits through the masks, 24 bits as
    // bytes, any other depth the value itself).
    Color32 toColor(uint32_t raw) const;
    // Colour to raw pixel value (the reverse; 32 bits assumes ARGB).
    uint32_t fromColor(const Color32& colour) const;
    // Colour of a raw value through the masks, alpha 255.
    Color32 maskedToColor(uint32_t raw) const;
    // Raw value of a colour through the masks; the lost low bits are dropped.
    uint32_t maskedFromColor(const Color32& colour) const;

    // The palette (may be null).
    Palette* palette() const { return palette_.get(); }
    // Replaces the palette: retains the new one, releases the old one.
    void setPalette(Palette* palette);

    // Writes the name, the depth (one byte) and the three masks (u32).
    void write(BOStream& out) const;
    // Reads the same fields and calls setMasks with the masks read.
    void read(BIStream& in);

private:
    RefPtr<Palette> palette_;
};

} // namespace halcyx
