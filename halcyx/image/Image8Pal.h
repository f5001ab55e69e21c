#pragma once
// 8-bit palettised image: one byte per pixel, an index into the palette.
#include "halcyx/image/Image.h"

namespace halcyx {

class Image8Pal : public Image {
public:
    // Depth 8, width x height bytes (not cleared); the creator then gives it a palette.
    explicit Image8Pal(const Size& size);

    // The palette entry of the pixel's index, all four bytes (opaque black
    // when there is no palette or the index lies beyond it).
    Color32 getPixel(const Point& p) const override;
    // Stores the index Palette::findColor gives for the colour (low 8 bits);
    // without a palette the grey level, as for an empty palette.
    void setPixel(const Point& p, const Color32& colour) override;

protected:
    ~Image8Pal() override = default;
};

} // namespace halcyx
