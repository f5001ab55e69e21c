#include "halcyx/image/Image32.h"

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

} // namespace halcyx
