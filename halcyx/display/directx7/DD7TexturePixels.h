#pragma once
// The pixel work of the DirectDraw 7 display's texture factory, on 32-bit
// ARGB pixel buffers (0xAARRGGBB values, rows of pitch pixels): texture
// sizes, downscaling, dithering to a format's depth, premultiplying
// translucent pictures, packing into texels, and the layout of font glyph
// cells in one texture.
#include <cstdint>
#include <vector>

#include "halcyx/display/directx7/TextureFormat.h"

namespace halcyx {

// A glyph's place in a font texture, in texels (right and bottom exclusive).
struct GlyphRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Where each glyph cell of a font image goes in its texture.
struct FontGlyphLayout {
    int32_t width = 0;          // of the texture
    int32_t plannedHeight = 0;  // rows allocated
    int32_t usedHeight = 0;     // rows the texture is made with
    std::vector<int32_t> cellX; // per placed cell, its left column
    std::vector<int32_t> cellY; // per placed cell, its top row
    bool complete = true;       // false when the planned height ran out
};

// The smallest power of two not below n (1 for n below 2; 0x80000000 when none is big enough).
uint32_t nextPowerOfTwo(uint32_t n);
// The picture reduced by 2^shift in each direction (partial blocks dropped):
// colours weighted by alpha, alpha the block's sum >> 2 shift; the result's
// width and height are returned through the references. Empty when the result is empty.
std::vector<uint32_t> downscalePixels(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                      int32_t shift, int32_t& outWidth, int32_t& outHeight);
// Error diffusion of the colour channels (serpentine rows, limited error) so
// that dropping the given low bits of each channel keeps the average colour.
void ditherPixelsToFormat(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t redDrop,
                          int32_t greenDrop, int32_t blueDrop);
// Premultiplies colour by alpha and makes every pixel opaque when more than
// 10 % of pixels have alpha 220 or less; true when it did.
bool premultiplyTranslucentPixels(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height);
// Packs the picture into texels of the format (low byte first) on a surface
// of surfaceWidth x surfaceHeight with the given row length in bytes; texels
// outside the picture become 0.
void packTexturePixels(const TextureFormat& format, const uint32_t* pixels, int32_t pitch, int32_t width,
                       int32_t height, uint8_t* texels, int32_t texelPitch, int32_t surfaceWidth,
                       int32_t surfaceHeight);
// The cell boundaries of a font image's marker row (magenta ends a cell;
// column 0 never does): 0, each marker column + 1, and the width unless
// already last.
std::vector<int32_t> findGlyphColumns(const uint32_t* firstRow, int32_t width);
// Where the cells (widths from the boundaries) go in a texture for glyphs of
// a font image of the given height.
FontGlyphLayout packFontGlyphs(const std::vector<int32_t>& boundaries, int32_t imageHeight);
// 256 x 256 pixels alternating opaque black and transparent, the first pixel
// of each even row transparent.
std::vector<uint32_t> makeStippleImage();

} // namespace halcyx
