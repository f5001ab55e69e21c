/*
 * Stores each pixel as a 32-bit value, low byte first, and turns it into a colour through the
 * masks of the format. rawPixel and setRawPixel do the byte work; getPixel and setPixel add the
 * mask step, which a subclass can replace while keeping the storage.
 */
#include "halcyx/image/Image32Masked.h"

namespace halcyx {

namespace {

PixelFormat format32(const PixelFormat& given)
{
    PixelFormat f = given;
    f.bitsPerPixel = 32;
    return f;
}

} // namespace

Image32Masked::Image32Masked(const PixelFormat& format, const Size& size) : Image(format32(format), size)
{
    allocatePixels(bufferSize(4));
}

Image32Masked::Image32Masked(const PixelFormat& format, const Size& size, ExternalPixels)
    : Image(format32(format), size)
{
}

uint32_t Image32Masked::rawPixel(const Point& p) const
{
    const uint8_t* at = row(p.y) + p.x * 4;
    // Putting the value together from bytes gives the same result on any byte order and needs no
    // aligned row.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
        static_cast<uint32_t>(at[3]) << 24;
}

void Image32Masked::setRawPixel(const Point& p, uint32_t raw)
{
    uint8_t* at = row(p.y) + p.x * 4;
    at[0] = static_cast<uint8_t>(raw);
    at[1] = static_cast<uint8_t>(raw >> 8);
    at[2] = static_cast<uint8_t>(raw >> 16);
    at[3] = static_cast<uint8_t>(raw >> 24);
}

Color32 Image32Masked::getPixel(const Point& p) const
{
    return format().maskedToColor(rawPixel(p));
}

void Image32Masked::setPixel(const Point& p, const Color32& colour)
{
    setRawPixel(p, format().maskedFromColor(colour));
}

} // namespace halcyx
