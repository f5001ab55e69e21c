#pragma once
// Operations that copy pixels between images and derive new images from old
// ones: plain and dithered copies, palettising, grey and alpha images,
// undoing blending over black, resizing, cutting out and cropping, and empty
// images of the same kind. Each has a general form through getPixel and
// setPixel (most announce themselves with a "Performance issue" warning);
// the layouts that allow it work on the pixel buffers directly. Every
// operation takes lock brackets on the images it touches, source first.
#include <cstdint>
#include <span>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"

namespace halcyx {

class Palette;

// Copying (source rectangle null: the whole source; clip null: no clip).

// Copies the clipped rectangle pixel by pixel, alpha included, no blending.
void copyTo(Image& source, Image& destination, const Point& at, const Rect* sourceRect, const Rect* clip);
// The same clipping, with Floyd-Steinberg error diffusion into the destination.
void ditherTo(Image& source, Image& destination, const Point& at, const Rect* sourceRect, const Rect* clip);

// Palettising.

// A new 8-bit image with a palette of at most 256 colours chosen for the image.
RefPtr<Image8Pal> createPalettized(Image& image, bool dither);
// A new 8-bit image over a copy of the palette's colours padded or cut to 256.
RefPtr<Image8Pal> createImage8Pal(Image& image, const Palette& palette, bool dither);
// createImage8Pal for each image (null: none), all over one copy of the palette
// whose nearest-colour table is built once for the whole set.
std::vector<RefPtr<Image8Pal>> createImage8PalSet(std::span<Image* const> images, const Palette& palette, bool dither);
// Quantises the image into `palette` (at most min(n, 256) colours); returns the colour count.
int32_t generatePalette(Image& image, int32_t maxColors, Palette& palette);

// Grey and alpha.

// A new grey image: (54 red + 183 green + 19 blue) >> 8 of each pixel.
RefPtr<Image8Gray> createGrayscale(Image& image);
// A new 8-bit image of each pixel's alpha.
RefPtr<Image8Gray> createAlpha(Image& image);
// The image un-blended from black by an 8-bit alpha image of the same size
// (whose bytes may be raised in place); null for a wrong alpha image.
RefPtr<Image32> createRemoveAlphaBlack(Image& image, Image& alpha);
// Moves the alpha into a new grey image (snapped near 0 and 255) and leaves
// the image opaque with un-blended colours.
RefPtr<Image8Gray> splitAlpha(Image32& image);
// Takes each pixel's alpha from the red byte of an 8-bit image of the same size.
void replaceAlpha(Image32& image, Image& alpha);

// Geometry.

// createResized to the size times the factors (truncated).
RefPtr<Image32> createScaled(Image& image, float factorX, float factorY);
// A new 32-bit ARGB image of the size, nearest neighbour.
RefPtr<Image32> createResized(Image& image, const Size& size);
// A new image of the image's kind holding the rectangle (null when it is
// empty); parts outside the image come out zero.
RefPtr<Image> createSubImage(Image& image, const Rect& rect);
// The smallest rectangle holding every pixel whose alpha is above the
// threshold; (width - 1, height - 1, 1, 1) when there is none.
Rect findOptimalCropRect(Image& image, uint8_t threshold);
// A new image of the same kind and format (uninitialised pixels).
RefPtr<Image> createCompatible(const Image& image, const Size& size);
// A new image of the same kind holding a copy of every pixel.
RefPtr<Image> clone(Image& image);

// Alpha layers.

// Makes the base alpha and its overlays' alphas exclusive, pixel by pixel;
// refuses (with a report, changing nothing) a missing or differently sized overlay.
void separateOverlays(Image8Gray& base, std::span<Image8Gray* const> overlays);

} // namespace halcyx
