/*
 * Runs the same checks over the DirectDraw 7 and DirectDraw 3 images that wrap a display surface.
 * A surface's pixel layout selects the image class, and the image hands out pixels and pitch only
 * between the start and end of an access. Drawing goes through such an access, while a move within
 * the image is done by the surface. Results are read both through the image and straight from the
 * surface's memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "DisplayTestSupport.h"
#include "halcyx/display/directx3/DD3SurfaceImage.h"
#include "halcyx/display/directx7/DD7SurfaceImage.h"

using namespace halcyx;
using namespace displaytest;

namespace {

using SurfaceImageTest = DisplayTest;

// Red sits in the low byte and blue in the high one, the reverse of the ARGB order, so the depth
// alone cannot select the ARGB image class.
constexpr platform::PixelLayout kBlueHigh{32, 0x0000ffu, 0x00ff00u, 0xff0000u};

using ImageMaker = RefPtr<Image> (*)(DisplaySurface*);

struct ImageFamily {
    const char* what;
    ImageMaker make;
    const char* names[3]; // 16-bit, ARGB, other 32-bit
};

const ImageFamily kFamilies[] = {
    {"DirectDraw 7", createSurfaceImage, {"DD7Image16", "DD7Image32", "DD7Image32"}},
    {"DirectDraw 3", createDD3SurfaceImage, {"DDImage16", "DDImage32", "DDImage32"}},
};

} // namespace

TEST_F(SurfaceImageTest, TheSurfaceDecidesTheImageClassAndItsPixelsAreOnlyReachableWhileLocked)
{
    // The order has to match ImageFamily::names, as both are indexed by i.
    const platform::PixelLayout layouts[] = {platform::kLayout565, platform::kLayout8888, kBlueHigh};
    for (const ImageFamily& family : kFamilies) {
        EXPECT_FALSE(family.make(nullptr));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << family.what << " " << family.names[i] << " " << i);
            RefPtr<DisplaySurface> surface = DisplaySurface::createOffscreen(33, 20, layouts[i], SurfaceMemory::video);
            ASSERT_TRUE(surface);
            RefPtr<Image> image = family.make(surface.get());
            ASSERT_TRUE(image);
            // One reference is the test's and one is the image's. The image gives its own back
            // when it goes, which the last check of the loop confirms.
            EXPECT_EQ(surface->refCount(), 2);
            EXPECT_EQ(image->className().toUtf8(), family.names[i]);
            EXPECT_EQ(image->size(), (Size{33, 20}));
            EXPECT_EQ(image->format().redMask, layouts[i].redMask);
            // Blue-high 32 bits is a masked image, not the ARGB one.
            EXPECT_EQ(dynamic_cast<Image32*>(image.get()) != nullptr, i == 1);

            EXPECT_EQ(image->pixels(), nullptr);
            EXPECT_EQ(image->pitch(), 0);
            {
                Image::Access access(image.get());
                ASSERT_TRUE(access.ok());
                EXPECT_EQ(image->pitch(), surface->pixels().pitch());
                // The last pixel of the 33 by 20 surface, so a wrong pitch or row offset would put
                // it somewhere else. It is read back below from the surface itself, without the
                // image.
                image->setPixel(Point{32, 19}, Color32::rgb(255, 128, 8));
            }
            EXPECT_EQ(image->pixels(), nullptr);
            EXPECT_EQ(image->pitch(), 0);
            EXPECT_EQ(surfaceRaw(*surface, 32, 19), rawOf(*image, Color32::rgb(255, 128, 8)));

            // A lost surface cannot be locked: the bracket is refused with a warning.
            reports().clear();
            // Comes last because the surface cannot be locked from here on.
            surface->markLost();
            Image::Access refused(image.get());
            EXPECT_FALSE(refused.ok());
            EXPECT_TRUE(reported("couldn't lock surface"));
            image = nullptr;
            EXPECT_EQ(surface->refCount(), 1);
        }
    }
}

TEST_F(SurfaceImageTest, MovingWithinASurfaceImageBlitsTheClippedRectangleWithoutALock)
{
    for (const ImageFamily& family : kFamilies) {
        SCOPED_TRACE(family.what);
        RefPtr<DisplaySurface> surface =
            DisplaySurface::createOffscreen(64, 48, platform::kLayout565, SurfaceMemory::video);
        RefPtr<Image> image = family.make(surface.get());
        drawPattern(*image, 7);
        const Rect from{8, 8, 40, 30};
        const Rect clip{0, 0, 30, 40};
        // The 32 by 22 source would land on (12, 10)-(44, 32) and overlaps its target. The clip's
        // right edge at 30 cuts it, while its bottom edge at 40 is not reached.
        image->copyWithin(Point{12, 10}, &from, &clip);
        EXPECT_EQ(image->lockCount(), 0);
        // Arrives at (12, 10)-(30, 32): the clip cuts the right side.
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const bool moved = x >= 12 && x < 30 && y >= 10 && y < 32;
                // The shift is (12 - 8, 10 - 8) = (4, 2), so the pixel at (12, 10) must come from
                // (8, 8).
                const Point src = moved ? Point{x - 4, y - 2} : Point{x, y};
                ASSERT_EQ(rgbAt(*image, x, y), stored(*image, patternColour(src.x, src.y, 7))) << x << "," << y;
            }
    }
}
