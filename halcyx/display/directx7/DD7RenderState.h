#pragma once
// What the DirectDraw 7 display keeps about its 3D device for drawing: the
// capabilities the drawing code consults, the device's default state, which
// of the sixteen fixed state blocks the device can run, and the switching
// between blocks with the block in force cached, so that consecutive
// primitives of one kind touch the device only once.
#include <array>
#include <cstdint>

#include "halcyx/display/DisplaySystem.h"

namespace platform {
class HardwareCanvas;
}

namespace halcyx {

class DD7Display;

// The fixed combinations of texture stage and blending settings.
enum RenderStateBlock : int32_t {
    None = 0,
    Tex = 1,
    TexA = 2,
    TexGA = 3,
    TexAdd = 4,
    GTex = 5,
    GTexA = 6,
    GTexGA = 7,
    GTexAdd = 8,
    GTexAddAlpha = 9,
    Shade = 10,
    ShadeAdd = 11,
    ShadeFAlpha = 12,
    ShadeVAlpha = 13,
    DualAlphaV1 = 14,
    DualAlphaV2 = 15,
    DualAlphaV3 = 16,
};
constexpr int32_t kRenderStateBlockCount = 16;

// A 4 x 4 matrix in row-vector layout: m[row][column], m[0][0] is m11.
using ProjectionMatrix = std::array<std::array<float, 4>, 4>;

// The projection the display installs: zero but m11 = 2 near / width,
// m22 = 2 near / height, m33 = far / (far - near), m34 = 1, m43 = -near m33.
ProjectionMatrix makeProjection(float width, float height, float nearZ, float farZ);

struct DD7RenderState {
    int32_t current = None;
    bool zBufferSurfaces = false;
    bool no2DDuring3DScene = false;
    bool alphaPalette = false;
    bool allow256 = false;
    std::array<bool, 5> spare{};
    int32_t minTextureWidth = 0;
    int32_t maxTextureWidth = 0;
    int32_t minTextureHeight = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureAspectRatio = 0;
    int32_t maxTextureBlendStages = 0;
    int32_t maxSimultaneousTextures = 0;
    bool dualTexture = false;
    bool zBufferlessHSR = false;
    bool fogTable = false;
    bool fogVertex = false;
    bool pow2Textures = false;
    bool squareTexturesOnly = false;
    bool cullNone = false;
    bool cullCW = false;
    bool cullCCW = false;
    bool srcBlendSrcAlpha = false;
    bool destBlendInvSrcAlpha = false;
    bool alphaShading = false;
    bool alphaGouraudBlend = false;
    bool colourGouraudRGB = false;
    bool colourGouraudMono = false;
    bool magFilterPoint = false;
    bool magFilterLinear = false;
    bool minFilterPoint = false;
    bool minFilterLinear = false;
    bool alphaTestCapable = false;
    std::array<bool, kRenderStateBlockCount> allowed{};

    // Fills every capability field from the adapter's caps and the 3D device's description.
    void readCaps(const AdapterCaps& caps, const Device3DDescription& device);
    // Current to None and the device into its default state.
    void initRenderState(platform::HardwareCanvas& device);
    // Current to None and the shorter default list restored.
    void resetRenderState(platform::HardwareCanvas& device);
    // Probes the sixteen blocks on the device (with the display's validation
    // texture bound) and fills allowed; current is left as it was.
    void findAllowedStates(DD7Display& display, platform::HardwareCanvas& device);
    // Switches to the block: true when the block was refused (device and
    // current unchanged); false when it is in force (no device call when it already was).
    bool apply(platform::HardwareCanvas& device, int32_t block);
    // Whether the probe let the block (1..16) pass.
    bool isAllowed(int32_t block) const;

    // Issues exactly the settings of a block (1..16) on the device.
    static void issueBlock(platform::HardwareCanvas& device, int32_t block);
    // The name a block's probe result is traced under ("" for None or out of range).
    static const char* blockName(int32_t block);
};

} // namespace halcyx
