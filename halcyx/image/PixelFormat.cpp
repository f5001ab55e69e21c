/*
 * Converts between raw pixel values and colours and keeps the channel layout those conversions
 * need. The constructor with masks and the stream reader both pass their masks to setMasks, which
 * derives the shifts and losses, so the three stay in step. The conversions then choose by depth:
 * 16 bits goes through the masks, 24 bits uses fixed byte positions, and other depths take the
 * value as it is.
 */
#include "halcyx/image/PixelFormat.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Palette.h"

namespace halcyx {

namespace {

// Shift (lowest set bit) and width (run of set bits from there) of a mask;
// a mask that reaches bit 31 counts as 8 bits wide (loss 0).
void analyseMask(uint32_t mask, uint8_t& shift, int& width)
{
    int s = 0;
    // Ends only because setMasks turns zero masks away first; with no set bit the shift count
    // would pass 31, which is undefined in C++.
    while (((mask >> s) & 1u) == 0) {
        ++s;
    }
    int i = s;
    while (i < 32 && ((mask >> i) & 1u) != 0) {
        ++i;
    }
    shift = static_cast<uint8_t>(s);
    width = i == 32 ? 8 : i - s;
}

} // namespace

PixelFormat::PixelFormat() = default;

PixelFormat::PixelFormat(uint8_t bits, uint32_t red, uint32_t green, uint32_t blue) : bitsPerPixel(bits)
{
    setMasks(red, green, blue);
}

PixelFormat::PixelFormat(const PixelFormat& other) = default;
PixelFormat& PixelFormat::operator=(const PixelFormat& other) = default;
PixelFormat::~PixelFormat() = default;

void PixelFormat::setMasks(uint32_t red, uint32_t green, uint32_t blue)
{
    // Cleared first and filled only once all three channels have passed, so an early return leaves
    // no half-set layout.
    redMask = greenMask = blueMask = 0;
    redShift = greenShift = blueShift = 0;
    redLoss = greenLoss = blueLoss = 0;
    if (red == 0 || green == 0 || blue == 0) {
        return;
    }
    uint8_t shifts[3];
    int widths[3];
    const uint32_t masks[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        analyseMask(masks[c], shifts[c], widths[c]);
        // A channel of more than 8 bits would need a negative loss; such
        // formats are not supported and read as having no masks.
        if (widths[c] > 8) {
            return;
        }
    }
    redMask = red;
    greenMask = green;
    blueMask = blue;
    redShift = shifts[0];
    greenShift = shifts[1];
    blueShift = shifts[2];
    // The green mask of 565, 0x7E0, has shift 5 and width 6, so its loss is 2.
    redLoss = static_cast<uint8_t>(8 - widths[0]);
    greenLoss = static_cast<uint8_t>(8 - widths[1]);
    blueLoss = static_cast<uint8_t>(8 - widths[2]);
}

bool PixelFormat::isArgb32() const
{
    return bitsPerPixel == 32 && redMask == 0xFF0000u && greenMask == 0xFF00u && blueMask == 0xFFu;
}

Color32 PixelFormat::maskedToColor(uint32_t raw) const
{
    auto channel = [raw](uint32_t mask, uint8_t shift, uint8_t loss) {
        // Full red in 565 is 0xF800: shifted down it is 31, and 31 << 3 gives 248, not 255,
        // because the lost low bits come back as zeros. Cleared masks give 0.
        return static_cast<uint8_t>(((raw & mask) >> shift) << loss);
    };
    return Color32::rgb(channel(redMask, redShift, redLoss), channel(greenMask, greenShift, greenLoss),
                        channel(blueMask, blueShift, blueLoss), 255);
}

uint32_t PixelFormat::maskedFromColor(const Color32& colour) const
{
    auto channel = [](uint8_t value, uint32_t mask, uint8_t shift, uint8_t loss) {
        return ((static_cast<uint32_t>(value) >> loss) << shift) & mask;
    };
    return channel(colour.r, redMask, redShift, redLoss) | channel(colour.g, greenMask, greenShift, greenLoss) |
        channel(colour.b, blueMask, blueShift, blueLoss);
}

Color32 PixelFormat::toColor(uint32_t raw) const
{
    switch (bitsPerPixel) {
    case 16:
        return maskedToColor(raw);
    case 24:
        return Color32::rgb(static_cast<uint8_t>(raw >> 16), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw),
                            255);
    default:
        // Depth 8 lands here too: the value is not looked up in the palette.
        return Color32::fromValue(raw);
    }
}

uint32_t PixelFormat::fromColor(const Color32& colour) const
{
    switch (bitsPerPixel) {
    case 16:
        return maskedFromColor(colour);
    case 24:
        return static_cast<uint32_t>(colour.r) << 16 | static_cast<uint32_t>(colour.g) << 8 | colour.b;
    default:
        return colour.value();
    }
}

void PixelFormat::setPalette(Palette* palette)
{
    palette_.reset(palette);
}

void PixelFormat::write(BOStream& out) const
{
    out.writeWideString(name);
    out.writeByte(bitsPerPixel);
    out.writeUInt(redMask);
    out.writeUInt(greenMask);
    out.writeUInt(blueMask);
}

void PixelFormat::read(BIStream& in)
{
    // The fields must be read in the order write puts them. The palette is not part of the stream,
    // so the one held before stays.
    in.readWideString(name);
    bitsPerPixel = in.readByte();
    uint32_t red = in.readUInt();
    uint32_t green = in.readUInt();
    uint32_t blue = in.readUInt();
    setMasks(red, green, blue);
}

} // namespace halcyx
