#pragma once
// The records of the hardware drawing service: texel layouts of its
// textures, what a canvas can do, its drawing state (texture stages,
// blending, alpha test, depth) and its vertices.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The texel layouts a canvas texture can hold; texels are stored low byte first.
enum class TexelFormat : uint8_t { rgb565, argb1555, argb4444, xrgb8888, argb8888 };

struct TexelLayout {
    TexelFormat format = TexelFormat::argb8888;
    uint8_t bytesPerTexel = 4;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0; // 0: no alpha (read as opaque)
};

// Every layout a canvas offers, in the order the service lists them.
std::span<const TexelLayout> canvasTexelLayouts();
// The layout of a format.
const TexelLayout& texelLayout(TexelFormat format);
// A texel of the layout as 0xAARRGGBB; short channels widened by repeating their bits.
uint32_t texelToArgb(uint32_t texel, const TexelLayout& layout);

// What a canvas can do, as the service reports it.
struct CanvasCaps {
    bool available = false;    // a canvas can be opened at all
    std::string rendererName;  // the system renderer (and, for a GL one, the GL renderer's name)
    bool accelerated = false;  // drawn by graphics hardware (a software GL is not)
    bool depthBuffer = false;  // has a depth buffer with depth test and write
    bool alphaTest = false;    // can drop pixels by their alpha
    int32_t textureStages = 1; // textures combined in one pass
    bool powerOfTwoTextures = false;
    bool squareTextures = false;
    int32_t minTextureSide = 1;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    bool pointFilter = true;
    bool linearFilter = true;
    bool alphaBlend = true;     // source alpha / inverse source alpha, and source alpha / one
    bool additiveBlend = false; // one / one and other composed factor pairs
    uint64_t textureMemory = 0; // bytes the service lets textures take
};

// Arguments and operations of a texture stage.
enum class CanvasArg : uint8_t { texture, diffuse, current, factor };
enum class CanvasOp : uint8_t { disable, selectArg1, selectArg2, modulate };
enum class CanvasBlend : uint8_t { zero, one, srcAlpha, invSrcAlpha };
enum class CanvasFilter : uint8_t { point, linear };
enum class CanvasCompare : uint8_t { never, less, equal, lessEqual, greater, notEqual, greaterEqual, always };

// The number of texture stages the state records (a canvas may run fewer).
constexpr int32_t kCanvasStageCount = 3;

struct CanvasStage {
    CanvasOp colourOp = CanvasOp::disable;
    CanvasArg colourArg1 = CanvasArg::texture;
    CanvasArg colourArg2 = CanvasArg::current;
    CanvasOp alphaOp = CanvasOp::disable;
    CanvasArg alphaArg1 = CanvasArg::texture;
    CanvasArg alphaArg2 = CanvasArg::current;
    CanvasFilter minFilter = CanvasFilter::point;
    CanvasFilter magFilter = CanvasFilter::point;

    friend bool operator==(const CanvasStage&, const CanvasStage&) = default;
};

// Everything that steers how triangles are drawn.
struct CanvasState {
    std::array<CanvasStage, kCanvasStageCount> stages{};
    bool blend = false;
    CanvasBlend sourceBlend = CanvasBlend::one;
    CanvasBlend destBlend = CanvasBlend::zero;
    bool alphaTest = false;
    CanvasCompare alphaFunc = CanvasCompare::always;
    uint8_t alphaRef = 0;
    uint32_t textureFactor = 0; // 0xAARRGGBB
    bool depthTest = false;
    bool depthWrite = false;
    CanvasCompare depthFunc = CanvasCompare::lessEqual;

    friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

// A transformed, lit vertex: position in frame pixels (pixel centres at
// +0.5), depth 0..1, colour 0xAARRGGBB, texture coordinates 0..1.
struct CanvasVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t diffuse = 0xffffffffu;
    float u = 0.0f;
    float v = 0.0f;
};

enum class CanvasPrimitive : uint8_t { triangleList, triangleStrip, triangleFan, lineList, lineStrip };

} // namespace platform
