#pragma once
// The pre-transformed vertex forms the 3D device draws: screen position,
// depth and its reciprocal, a diffuse colour (ARGB in one word) and zero, one
// or two texture coordinate pairs. The device does no transform or lighting.
#include <cstdint>

namespace halcyx {

// A textured, coloured vertex.
struct TLVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t diffuse = 0; // ARGB
    float u = 0.0f;
    float v = 0.0f;
};

// A coloured vertex without texture.
struct ColourVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t diffuse = 0; // ARGB
};

// A coloured vertex with two texture coordinate sets.
struct DualTLVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t diffuse = 0; // ARGB
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

// The depths the drawing uses, with rhw = 1 / z.
constexpr float kFlatDepth = 0.01f; // tiles, boxes, lines, flat shapes
constexpr float kFlatRhw = 100.0f;
constexpr float kSpriteDepth = 0.001f;
constexpr float kSpriteRhw = 999.99994f;
constexpr float kStippleDepth = 0.005f;
constexpr float kStippleRhw = 200.0f;
constexpr float kGlyphDepth = 0.0001f;
constexpr float kGlyphRhw = 10000.0f;

// Packs four bytes into an ARGB word.
constexpr uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

} // namespace halcyx
