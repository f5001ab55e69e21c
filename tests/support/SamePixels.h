#pragma once
// Whether two images of one size hold the same pixels.
#include "halcyx/image/Image.h"

namespace testsupport {

inline bool samePixels(halcyx::Image& a, halcyx::Image& b)
{
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x)
            if (!(a.readPixel(halcyx::Point{x, y}, nullptr) == b.readPixel(halcyx::Point{x, y}, nullptr)))
                return false;
    return true;
}

} // namespace testsupport
