/*
 * Builds the optional cursor by filling a square image with white and wrapping it with the hot
 * spot.
 */
#include "tests/support/window/TestStyle.h"

#include "halcyx/image/Image32.h"

namespace windowtest {

TestStyle::TestStyle(bool withCursor)
{
    if (!withCursor)
        return;
    RefPtr<Image32> image = makeRef<Image32>(Size{kCursorSize, kCursorSize});
    {
        // The inner block ends this access before the cursor is made from the image.
        Image::Access access(image.get());
        for (int32_t y = 0; y < kCursorSize; ++y)
            for (int32_t x = 0; x < kCursorSize; ++x)
                image->setPixel(Point{x, y}, Color32::white);
    }
    normalCursor_ = makeRef<Cursor>(image.get(), kCursorHotSpot);
}

WideString TestStyle::name() const
{
    return WideString("testStyle");
}

} // namespace windowtest
