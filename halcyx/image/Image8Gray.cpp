/*
 * Stores one grey byte per pixel; a colour is reduced to its grey level on writing, so its hue and
 * alpha cannot be read back.
 */
#include "halcyx/image/Image8Gray.h"

namespace halcyx {

namespace {

PixelFormat format8()
{
    PixelFormat f;
    f.bitsPerPixel = 8;
    return f;
}

} // namespace

Image8Gray::Image8Gray(const Size& size) : Image(format8(), size)
{
    allocatePixels(bufferSize(1));
}

Color32 Image8Gray::getPixel(const Point& p) const
{
    uint8_t v = row(p.y)[p.x];
    return Color32::rgb(v, v, v, 255);
}

void Image8Gray::setPixel(const Point& p, const Color32& colour)
{
    row(p.y)[p.x] = colour.greyLevel();
}

} // namespace halcyx
