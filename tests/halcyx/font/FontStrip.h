#pragma once
// Font images made in code for the font and render tests: glyphs for the
// codes 32, 33, ... side by side; row 0 transparent but for the magenta
// marker in each glyph's last column; in every glyph, column 0 of rows 1 and
// below opaque white, everything else transparent.
#include <cstdint>
#include <vector>

#include "halcyx/font/AntiFont.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"

namespace halcyx::test {

inline RefPtr<Image32> makeStripImage(const std::vector<int32_t>& widths, int32_t height, bool markers = true)
{
    int32_t total = 0;
    for (int32_t w : widths)
        total += w;
    RefPtr<Image32> image = makeRef<Image32>(Size{total, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < total; ++x)
            image->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    int32_t x0 = 0;
    for (int32_t w : widths) {
        for (int32_t y = 1; y < height; ++y)
            image->setPixel(Point{x0, y}, Color32::white);
        if (markers)
            image->setPixel(Point{x0 + w - 1, 0}, Color32::rgb(255, 0, 255, 0));
        x0 += w;
    }
    return image;
}

// The font of a strip image, made as the font manager makes it.
inline RefPtr<AntiFont> makeStripFont(Image& strip)
{
    RefPtr<Image8Pal> palettised = createPalettized(strip, true);
    RefPtr<Image8Gray> alpha = createAlpha(strip);
    return AntiFont::create(WideString("test"), WideString("strip"), palettised.get(), alpha.get());
}

inline RefPtr<AntiFont> makeStripFont(const std::vector<int32_t>& widths, int32_t height)
{
    return makeStripFont(*makeStripImage(widths, height));
}

// Widths for the codes 32 up to `last`, all `width` but for some codes.
inline std::vector<int32_t> stripWidths(uint32_t last, int32_t width,
                                        std::initializer_list<std::pair<uint32_t, int32_t>> special = {})
{
    std::vector<int32_t> widths(last - 31, width);
    for (const auto& [code, w] : special)
        widths[code - 32] = w;
    return widths;
}

} // namespace halcyx::test
