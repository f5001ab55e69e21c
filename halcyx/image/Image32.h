#pragma once
// 32-bit ARGB image: each pixel is the Color32 itself (blue, green, red,
// alpha), masks red 0xFF0000, green 0xFF00, blue 0xFF.
#include "halcyx/image/Image32Masked.h"

namespace halcyx {

class Image32 : public Image32Masked {
public:
    // Depth 32 with the ARGB masks, empty name; width x height x 4 bytes (not cleared).
    explicit Image32(const Size& size);

    // The stored colour, alpha included.
    Color32 getPixel(const Point& p) const override;
    // Stores the colour, alpha included.
    void setPixel(const Point& p, const Color32& colour) override;
    // Moves a rectangle (null: all) to a point within the image, cut to the image and the clip; overlap-safe.
    Image* copyWithin(const Point& destination, const Rect* source, const Rect* clip) override;

    // The ARGB format of every Image32.
    static PixelFormat argbFormat();

protected:
    // Without a pixel buffer: the subclass provides pixels in lock.
    Image32(const Size& size, ExternalPixels);
    ~Image32() override = default;
};

} // namespace halcyx
