#pragma once
// 24-bit image: three bytes per pixel, blue, green, red.
#include "halcyx/image/Image.h"

namespace halcyx {

class Image24 : public Image {
public:
    // Depth 24, no masks; width x height x 3 bytes plus one spare byte set
    // to 0, so that a 4-byte read of the last pixel stays inside.
    explicit Image24(const Size& size);

    // The three bytes, alpha 255.
    Color32 getPixel(const Point& p) const override;
    // Stores blue, green, red in that order; alpha dropped.
    void setPixel(const Point& p, const Color32& colour) override;

protected:
    ~Image24() override = default;
};

} // namespace halcyx
