/*
 * Keeps each pixel in three bytes with no masks, so colours are read and written byte by byte
 * without conversion.
 */
#include "halcyx/image/Image24.h"

namespace halcyx {

namespace {

PixelFormat format24()
{
    PixelFormat f;
    f.bitsPerPixel = 24;
    return f;
}

} // namespace

Image24::Image24(const Size& size) : Image(format24(), size)
{
    size_t bytes = bufferSize(3);
    allocatePixels(bytes + 1);
    pixels()[bytes] = 0;
}

Color32 Image24::getPixel(const Point& p) const
{
    const uint8_t* at = row(p.y) + p.x * 3;
    // Color32 begins with blue, so the bytes go in as stored.
    return Color32{at[0], at[1], at[2], 255};
}

void Image24::setPixel(const Point& p, const Color32& colour)
{
    uint8_t* at = row(p.y) + p.x * 3;
    at[0] = colour.b;
    at[1] = colour.g;
    at[2] = colour.r;
}

} // namespace halcyx
