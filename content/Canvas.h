#pragma once
// A picture being painted by the content generators: floating-point colour
// with alpha (0 to 255 per channel), simple anti-aliased shapes blended over
// what is there, and the ways out into the engine's formats (a ZAR picture
// with alpha, or a JPEG through the engine's JPEG writer).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "halcyx/image/Image32.h"
#include "halcyx/memory/RefCount.h"

namespace kyvcontent {

// A colour, each channel 0 to 255.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 255;
};

// The colour of 0xRRGGBB with the alpha.
constexpr Rgba hex(uint32_t rgb, float alpha = 255)
{
    return Rgba{static_cast<float>(rgb >> 16 & 0xff), static_cast<float>(rgb >> 8 & 0xff),
                static_cast<float>(rgb & 0xff), alpha};
}
// The colour with another alpha.
constexpr Rgba withAlpha(Rgba c, float alpha)
{
    return Rgba{c.r, c.g, c.b, alpha};
}
// The colour part-way (0 to 1) from a to b, alpha included.
Rgba mix(Rgba a, Rgba b, float t);

// Deterministic noise, so every build writes the same bytes.
// A hash of two integers and a seed, 0 to 1.
float hashNoise(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise at a point, 0 to 1, on a lattice of the given cell size.
float valueNoise(float x, float y, float cell, uint32_t seed);
// Value noise summed over octaves (each half the cell and half the weight), 0 to 1.
float fractalNoise(float x, float y, float cell, int32_t octaves, uint32_t seed);

class Canvas {
public:
    // width x height pixels of the colour (transparent by default).
    Canvas(int32_t width, int32_t height, Rgba fill = Rgba{0, 0, 0, 0});

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The pixel; the caller keeps inside the picture.
    Rgba& at(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Sets every pixel to the colour.
    void reset(Rgba colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }
    // Blends the colour over one pixel by its alpha times the coverage (0 to 1); outside is ignored.
    void blend(int32_t x, int32_t y, Rgba colour, float coverage = 1.0f);
    // Replaces the pixels of [x0, x1) x [y0, y1) by the colour.
    void set(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour);
    // Blends the colour over [x0, x1) x [y0, y1).
    void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour);
    // Blends a top-to-bottom gradient over [x0, x1) x [y0, y1).
    void gradient(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba top, Rgba bottom);
    // Blends a one-pixel outline of [x0, x1) x [y0, y1).
    void frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour);
    // A raised edge: light top and left lines, dark bottom and right lines.
    void bevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba light, Rgba dark);
    // An anti-aliased filled circle.
    void disc(float cx, float cy, float radius, Rgba colour);
    // A soft round glow: the colour's alpha at the centre fading to nothing at the radius.
    void glow(float cx, float cy, float radius, Rgba colour);
    // An anti-aliased line of the given width with round ends.
    void line(float x0, float y0, float x1, float y1, float width, Rgba colour);
    // A filled polygon (even-odd), anti-aliased vertically by four sub-rows.
    void polygon(const std::vector<std::pair<float, float>>& corners, Rgba colour);
    // Fills everything below the ridge y = ridge(x) with the colour.
    template <typename Ridge> void belowRidge(Ridge ridge, Rgba colour)
    {
        for (int32_t x = 0; x < width_; ++x) {
            const float top = ridge(static_cast<float>(x));
            const int32_t first = static_cast<int32_t>(top);
            if (first >= height_)
                continue;
            if (first >= 0)
                blend(x, first, colour, 1.0f - (top - static_cast<float>(first)));
            for (int32_t y = std::max(first + 1, 0); y < height_; ++y)
                blend(x, y, colour);
        }
    }
    // Adds grain of the amplitude (in channel units) to the colour channels.
    void grain(float amount, uint32_t seed);
    // Darkens towards the corners by up to the amount (0 to 1).
    void vignette(float amount);
    // Blends another canvas over this one with its top-left corner at (x, y).
    void paste(const Canvas& other, int32_t x, int32_t y);
    // Makes every pixel with alpha 0 black, so clear pixels carry no colour.
    void clearTransparent();

    // The picture as an engine image.
    halcyx::RefPtr<halcyx::Image32> toImage() const;
    // Writes the picture as a ZAR picture (with its alpha).
    bool writeZar(const std::filesystem::path& path) const;
    // Writes the picture as an opaque JPEG of the quality.
    bool writeJpeg(const std::filesystem::path& path, int32_t quality) const;
    // Writes the picture as an RGBA PNG (zlib level 0-9, -1 for the default), making its folder.
    bool writePng(const std::filesystem::path& path, int32_t compressionLevel = -1) const;

private:
    int32_t width_;
    int32_t height_;
    std::vector<Rgba> pixels_;
};

// A width x height engine picture, transparent throughout (for drawing with
// the engine's primitives, pixel by pixel).
halcyx::RefPtr<halcyx::Image32> transparentImage(int32_t width, int32_t height);

} // namespace kyvcontent
