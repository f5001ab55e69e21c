/*
 * Keeps each pixel in two bytes, low byte first, and leaves the split into channels to the masks
 * of the image's format.
 */
#include "halcyx/image/Image16.h"

namespace halcyx {

namespace {

PixelFormat format16(const PixelFormat& given)
{
    // Works on a copy, so a format given at another depth keeps its masks and the caller's object
    // stays untouched.
    PixelFormat f = given;
    f.bitsPerPixel = 16;
    return f;
}

} // namespace

Image16::Image16(const PixelFormat& format, const Size& size) : Image(format16(format), size)
{
    allocatePixels(bufferSize(2));
}

Image16::Image16(const PixelFormat& format, const Size& size, ExternalPixels) : Image(format16(format), size)
{
}

Color32 Image16::getPixel(const Point& p) const
{
    const uint8_t* at = row(p.y) + p.x * 2;
    return format().maskedToColor(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8);
}

void Image16::setPixel(const Point& p, const Color32& colour)
{
    uint32_t raw = format().maskedFromColor(colour);
    uint8_t* at = row(p.y) + p.x * 2;
    at[0] = static_cast<uint8_t>(raw);
    at[1] = static_cast<uint8_t>(raw >> 8);
}

} // namespace halcyx
