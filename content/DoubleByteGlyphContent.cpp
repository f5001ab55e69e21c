// The double-byte glyphs are synthesised: each glyph index of the GB2312
// grid gets a character-like figure of bars and boxes chosen by a hash of the
// index, drawn on a 16-unit grid and laid onto the pixels of each size, so a
// code looks alike at 12, 16 and 24 pixels and every build writes the same
// bytes. The matrices keep the engine's layout: per glyph, size groups of
// ceil(size / 8) bytes, each group running down one column, top bit first.
#include "content/DoubleByteGlyphContent.h"

#include <string>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "halcyx/font/DoubleByteGlyphs.h"

namespace kyvcontent {

namespace {

// A bar on the 16-unit grid, from (x0, y0) to (x1, y1) inclusive; horizontal or vertical.
struct Bar {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

// A part of a figure: the box it fills on the grid.
struct Box {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

uint32_t mixIndex(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// The bars of one part of a figure, chosen by `kind`.
void addPart(uint32_t kind, const Box& b, std::vector<Bar>& bars)
{
    const int32_t midX = (b.x0 + b.x1) / 2;
    const int32_t midY = (b.y0 + b.y1) / 2;
    switch (kind % 5) {
    case 0: // an open box
        bars.push_back({b.x0, b.y0, b.x1, b.y0});
        bars.push_back({b.x0, b.y1, b.x1, b.y1});
        bars.push_back({b.x0, b.y0, b.x0, b.y1});
        bars.push_back({b.x1, b.y0, b.x1, b.y1});
        break;
    case 1: // a box cut across
        addPart(0, b, bars);
        bars.push_back({b.x0, midY, b.x1, midY});
        break;
    case 2: // bars crossed by an upright
        bars.push_back({b.x0, b.y0 + (b.y1 - b.y0) / 4, b.x1, b.y0 + (b.y1 - b.y0) / 4});
        bars.push_back({b.x0, b.y1, b.x1, b.y1});
        if (kind & 8)
            bars.push_back({b.x0 + 1, midY, b.x1 - 1, midY});
        bars.push_back({midX, b.y0, midX, b.y1});
        break;
    case 3: // two uprights under a roof
        bars.push_back({b.x0, b.y0, b.x1, b.y0});
        bars.push_back({b.x0 + (b.x1 - b.x0) / 4, b.y0, b.x0 + (b.x1 - b.x0) / 4, b.y1});
        bars.push_back({b.x1 - (b.x1 - b.x0) / 4, b.y0, b.x1 - (b.x1 - b.x0) / 4, b.y1});
        break;
    default: // a comb
        bars.push_back({b.x0, b.y0, b.x0, b.y1});
        for (int32_t y = b.y0; y <= b.y1; y += (b.y1 - b.y0) / 2 > 0 ? (b.y1 - b.y0) / 2 : 1)
            bars.push_back({b.x0, y, b.x1, y});
        break;
    }
}

// The figure of a glyph index: one part, two side by side or two stacked.
std::vector<Bar> figureOf(int32_t index)
{
    const uint32_t h = mixIndex(static_cast<uint32_t>(index) + 0x9e3779b9U);
    std::vector<Bar> bars;
    switch (h % 3) {
    case 0:
        addPart(h >> 2, Box{1, 1, 14, 14}, bars);
        break;
    case 1:
        addPart(h >> 2, Box{0, 1, 6, 14}, bars);
        addPart(h >> 6, Box{8, 0, 15, 15}, bars);
        break;
    default:
        addPart(h >> 2, Box{2, 0, 13, 6}, bars);
        addPart(h >> 6, Box{0, 8, 15, 15}, bars);
        break;
    }
    return bars;
}

// The first pixel of a grid unit at a size: a bar of the thickness keeps one
// pixel of margin on each side.
int32_t pixelOf(int32_t unit, int32_t size, int32_t thickness)
{
    return 1 + unit * (size - 2 - thickness) / 15;
}

// The glyph's pixels (size x size, row by row) with its bars drawn.
std::vector<bool> rasterise(const std::vector<Bar>& bars, int32_t size)
{
    const int32_t thickness = size >= 24 ? 2 : 1;
    std::vector<bool> ink(static_cast<size_t>(size * size), false);
    for (const Bar& bar : bars) {
        const int32_t x0 = pixelOf(bar.x0, size, thickness);
        const int32_t y0 = pixelOf(bar.y0, size, thickness);
        const int32_t x1 = pixelOf(bar.x1, size, thickness) + (bar.x0 == bar.x1 ? thickness - 1 : 0);
        const int32_t y1 = pixelOf(bar.y1, size, thickness) + (bar.y0 == bar.y1 ? thickness - 1 : 0);
        for (int32_t y = y0; y <= y1 && y < size; ++y)
            for (int32_t x = x0; x <= x1 && x < size; ++x)
                ink[static_cast<size_t>(y * size + x)] = true;
    }
    return ink;
}

} // namespace

std::vector<uint8_t> synthesiseGlyphMatrix(int32_t size)
{
    const int32_t count = halcyx::DoubleByteGlyphs::glyphCount(size);
    const int32_t glyphBytes = halcyx::DoubleByteGlyphs::glyphBytes(size);
    const int32_t groupBytes = (size + 7) / 8;
    std::vector<uint8_t> matrix(static_cast<size_t>(count) * static_cast<size_t>(glyphBytes), 0);
    for (int32_t i = 0; i < count; ++i) {
        const std::vector<bool> ink = rasterise(figureOf(i), size);
        uint8_t* glyph = matrix.data() + static_cast<size_t>(i) * static_cast<size_t>(glyphBytes);
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                if (ink[static_cast<size_t>(y * size + x)])
                    glyph[x * groupBytes + y / 8] |= static_cast<uint8_t>(0x80 >> (y % 8));
            }
        }
    }
    return matrix;
}

int generateDoubleByteGlyphs(const GeneratorContext& context)
{
    const std::filesystem::path folder = context.output / "core";
    for (int32_t size : {12, 16, 24}) {
        const std::vector<uint8_t> matrix = synthesiseGlyphMatrix(size);
        const std::string matrixName = halcyx::DoubleByteGlyphs::matrixName(size).toUtf8();
        if (!writeFile(folder / matrixName, matrix.data(), matrix.size()))
            return fail("cannot write " + matrixName);
        // The work image's pixels are overwritten for every glyph built.
        const std::string imageName = halcyx::DoubleByteGlyphs::workImageName(size).toUtf8();
        if (!Canvas(size, size).writePng(folder / imageName))
            return fail("cannot write " + imageName);
    }
    return 0;
}

} // namespace kyvcontent
