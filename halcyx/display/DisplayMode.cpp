/*
 * Builds the two kinds of mode entry; both start from the struct's defaults, so a number that is
 * not set stays 0.
 */
#include "halcyx/display/DisplayMode.h"

namespace halcyx {

DisplayMode DisplayMode::windowed()
{
    DisplayMode mode;
    mode.name = WideString("Windowed");
    mode.flags = kWindowedFlag;
    return mode;
}

DisplayMode DisplayMode::fullscreen(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t redMask,
                                    uint32_t greenMask, uint32_t blueMask)
{
    DisplayMode mode;
    // The casts match the arguments to %ld; 640, 480 and 16 give "640 x 480 x 16".
    mode.name.format("%ld x %ld x %ld", static_cast<long>(width), static_cast<long>(height),
                     static_cast<long>(bitsPerPixel));
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bitsPerPixel;
    mode.redMask = redMask;
    mode.greenMask = greenMask;
    mode.blueMask = blueMask;
    return mode;
}

} // namespace halcyx
