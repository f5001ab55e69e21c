/*
 * Stores Color32 values directly as 32-bit pixels, so reading and writing use the raw pixel calls
 * of Image32Masked and skip the mask step, which would lose alpha. It also moves rectangles inside
 * one image.
 */
#include "halcyx/image/Image32.h"

#include <cstring>

namespace halcyx {

PixelFormat Image32::argbFormat()
{
    return PixelFormat(32, 0xFF0000u, 0xFF00u, 0xFFu);
}

Image32::Image32(const Size& size) : Image32Masked(argbFormat(), size)
{
}

Image32::Image32(const Size& size, ExternalPixels) : Image32Masked(argbFormat(), size, ExternalPixels{})
{
}

Color32 Image32::getPixel(const Point& p) const
{
    return Color32::fromValue(rawPixel(p));
}

void Image32::setPixel(const Point& p, const Color32& colour)
{
    setRawPixel(p, colour.value());
}

Image* Image32::copyWithin(const Point& destination, const Rect* source, const Rect* clip)
{
    Rect from;
    Rect to;
    if (!clipCopyRects(this, destination, source, clip, from, to))
        return this;
    Access access(this);
    if (!access.ok())
        return this;
    // A move downwards takes the rows from the last; each row is moved as a whole, whichever way it overlaps.
    const size_t bytes = static_cast<size_t>(to.width()) * 4;
    const int32_t rows = to.height();
    // With 5 rows moved from top 0 to top 2 the order is 4, 3, 2, 1, 0, so row 2 is read before
    // row 0 is written over it.
    const bool downwards = to.top > from.top;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t y = downwards ? rows - 1 - i : i;
        std::memmove(row(to.top + y) + static_cast<ptrdiff_t>(to.left) * 4,
                     row(from.top + y) + static_cast<ptrdiff_t>(from.left) * 4, bytes);
    }
    return this;
}

} // namespace halcyx
