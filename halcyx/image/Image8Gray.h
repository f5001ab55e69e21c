#pragma once
// 8-bit image without palette: one byte per pixel, a grey level or an alpha value.
#include "halcyx/image/Image.h"

namespace halcyx {

class Image8Gray : public Image {
public:
    // Depth 8, no masks, no palette; width x height bytes (not cleared).
    explicit Image8Gray(const Size& size);

    // Blue = green = red = the byte, alpha 255.
    Color32 getPixel(const Point& p) const override;
    // Stores the grey level (54 red + 183 green + 19 blue) >> 8.
    void setPixel(const Point& p, const Color32& colour) override;

protected:
    ~Image8Gray() override = default;
};

} // namespace halcyx
