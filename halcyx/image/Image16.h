#pragma once
// 16-bit image: a little-endian 16-bit value per pixel, channels through the
// format's masks (for example 565 or 555).
#include "halcyx/image/Image.h"

namespace halcyx {

class Image16 : public Image {
public:
    // The given format's masks at depth 16; width x height x 2 bytes (not cleared).
    Image16(const PixelFormat& format, const Size& size);

    // The value through the masks, alpha 255.
    Color32 getPixel(const Point& p) const override;
    // Stores the colour packed through the masks; alpha dropped.
    void setPixel(const Point& p, const Color32& colour) override;

protected:
    // Without a pixel buffer: the subclass provides pixels in lock.
    Image16(const PixelFormat& format, const Size& size, ExternalPixels);
    ~Image16() override = default;
};

} // namespace halcyx
