/*
 * Stores one palette index per pixel and goes through the palette both ways, so a pixel's colour
 * changes with its palette entry.
 */
#include "halcyx/image/Image8Pal.h"

#include "halcyx/image/Palette.h"

namespace halcyx {

namespace {

PixelFormat format8()
{
    PixelFormat f;
    f.bitsPerPixel = 8;
    return f;
}

} // namespace

Image8Pal::Image8Pal(const Size& size) : Image(format8(), size)
{
    allocatePixels(bufferSize(1));
}

Color32 Image8Pal::getPixel(const Point& p) const
{
    uint8_t index = row(p.y)[p.x];
    const Palette* pal = palette();
    // The index is checked against the size because a palette may hold fewer than 256 entries.
    if (pal == nullptr || index >= pal->size()) {
        return Color32::black;
    }
    return pal->color(index);
}

void Image8Pal::setPixel(const Point& p, const Color32& colour)
{
    Palette* pal = palette();
    uint32_t index = pal ? pal->findColor(colour) : colour.greyLevel();
    row(p.y)[p.x] = static_cast<uint8_t>(index);
}

} // namespace halcyx
