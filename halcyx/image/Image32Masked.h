#pragma once
// 32-bit image with any three channel masks: a little-endian 32-bit value per pixel.
#include "halcyx/image/Image.h"

namespace halcyx {

class Image32Masked : public Image {
public:
    // The given format's masks at depth 32; width x height x 4 bytes (not cleared).
    Image32Masked(const PixelFormat& format, const Size& size);

    // The value through the masks, alpha 255.
    Color32 getPixel(const Point& p) const override;
    // Stores the colour packed through the masks; alpha dropped.
    void setPixel(const Point& p, const Color32& colour) override;

protected:
    // Without a pixel buffer: the subclass provides pixels in lock.
    Image32Masked(const PixelFormat& format, const Size& size, ExternalPixels);
    ~Image32Masked() override = default;

    // The raw little-endian value of a pixel, and storing one.
    uint32_t rawPixel(const Point& p) const;
    void setRawPixel(const Point& p, uint32_t raw);
};

} // namespace halcyx
