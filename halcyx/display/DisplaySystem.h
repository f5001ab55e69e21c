#pragma once
// The display hardware as the DirectDraw families see it: whether the
// DirectDraw module and its entry points are there, the adapters with their
// identity, capabilities, display modes and 3D devices, and the desktop's
// pixel layout. The process's system describes the platform layer (one
// primary adapter offering the layer's modes, whose 3D device is the
// hardware drawing service, flagged as rasterising in hardware only when the
// service's renderer is accelerated); a caller may replace the description,
// for example to show the families a machine with other adapters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CanvasTypes.h"
#include "platform/PixelLayout.h"

namespace halcyx {

// The identity of an adapter or a 3D device; all zero for the primary adapter.
using DeviceGuid = std::array<uint8_t, 16>;

// Bits of SurfaceDescription::pixelFlags.
enum SurfacePixelFlag : uint32_t {
    kPixelPaletteIndexed4 = 0x08,
    kPixelPaletteIndexedTo8 = 0x10,
    kPixelPaletteIndexed8 = 0x20,
    kPixelRgb = 0x40,
    kPixelPaletteIndexed1 = 0x800,
    kPixelPaletteIndexed2 = 0x1000,
};
constexpr uint32_t kPixelPaletteIndexedAny = kPixelPaletteIndexed1 | kPixelPaletteIndexed2 | kPixelPaletteIndexed4 |
    kPixelPaletteIndexed8 | kPixelPaletteIndexedTo8;

// A display mode or surface as the system describes it.
struct SurfaceDescription {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t pixelFlags = 0; // SurfacePixelFlag
    uint32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

// Bits of Device3DDescription::deviceCaps.
enum Device3DCap : uint32_t {
    kDeviceFloatTransformedVertices = 1u << 0, // takes transformed and lit vertices as floats
    kDeviceHardwareRasterization = 1u << 19,
};
// Bits of Device3DDescription::renderBitDepths.
enum RenderBitDepth : uint32_t {
    kRenderDepth32 = 0x100,
    kRenderDepth24 = 0x200,
    kRenderDepth16 = 0x400,
    kRenderDepth8 = 0x800,
};

// What a 3D device can do with triangles: the capabilities its render
// state record reads.
struct Device3DCaps {
    int32_t minTextureWidth = 1;
    int32_t minTextureHeight = 1;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureAspectRatio = 0;
    int32_t maxTextureBlendStages = 0;
    int32_t maxSimultaneousTextures = 0;
    bool zBufferlessHSR = false;
    bool fogTable = false;
    bool fogVertex = false;
    bool pow2Textures = false;
    bool squareTexturesOnly = false;
    bool alphaPaletteTextures = false;
    bool cullNone = false;
    bool cullCW = false;
    bool cullCCW = false;
    bool srcBlendSrcAlpha = false;
    bool destBlendInvSrcAlpha = false;
    bool alphaFlatBlend = false;
    bool alphaGouraudBlend = false;
    bool colourGouraudRGB = false;
    bool colourGouraudMono = false;
    bool magFilterPoint = false;
    bool magFilterLinear = false;
    bool minFilterPoint = false;
    bool minFilterLinear = false;
    bool alphaCompareGreater = false;
};

// One 3D device of an adapter.
struct Device3DDescription {
    std::string descriptionText;
    std::string name;
    DeviceGuid guid{};
    uint32_t deviceCaps = 0;      // Device3DCap
    uint32_t renderBitDepths = 0; // RenderBitDepth
    Device3DCaps triangleCaps;
};

// Bits of AdapterCaps::caps2: the adapter cannot draw in 2D while a 3D scene
// is open; it can draw into a window.
constexpr uint32_t kCaps2No2DDuring3DScene = 1u << 1;
constexpr uint32_t kCaps2CanRenderWindowed = 1u << 19;
// Bit of AdapterCaps::surfaceCaps: depth-buffer surfaces can be made.
constexpr uint32_t kSurfaceCapsZBuffer = 1u << 17;
// Bits of AdapterCaps::paletteCaps.
constexpr uint32_t kPaletteCapsAllow256 = 1u << 1;
constexpr uint32_t kPaletteCapsAlpha = 1u << 10;

struct AdapterCaps {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t surfaceCaps = 0;
    uint32_t paletteCaps = 0;
};

// The adapter's hardware identity.
struct AdapterIdentifier {
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subsystemId = 0;
    std::string description;
};

struct AdapterDescription {
    DeviceGuid guid{}; // all zero: the primary adapter
    std::string description;
    std::string driverName;
    uint32_t monitor = 0;
    AdapterIdentifier identifier;
    AdapterCaps hardwareCaps;
    AdapterCaps emulationCaps;
    std::vector<SurfaceDescription> modes; // in the order the system reports them
    std::vector<Device3DDescription> devices3D;
    bool opens = true;          // a DirectDraw object can be made on it
    bool hasDirect3D = true;    // its Direct3D interface can be had
    bool hasDirectDraw2 = true; // its DirectX 3 interface can be had
    uint64_t textureMemory = 0; // bytes available to textures (0: the query fails)
};

struct DisplaySystem {
    bool moduleLoaded = true;   // the DirectDraw module is loaded
    bool hasEnumerateEx = true; // its extended enumeration entry point is there
    bool hasCreateEx = true;    // its DirectDraw 7 creation entry point is there
    std::vector<AdapterDescription> adapters;
    platform::PixelLayout desktopLayout;

    // The platform layer's system.
    static DisplaySystem platformSystem();
    // The adapter with this identity, or null.
    const AdapterDescription* findAdapter(const DeviceGuid& guid) const;
};

// The process's display system (the platform's until replaced).
DisplaySystem& displaySystem();
// Puts the platform's system back.
void resetDisplaySystem();

// The triangle capabilities of a 3D device made by the hardware drawing service.
Device3DCaps describeCanvas(const platform::CanvasCaps& canvas);
// A mode of the layer as a surface description.
SurfaceDescription describeLayout(int32_t width, int32_t height, const platform::PixelLayout& layout);
// The pixel layout of a description (bits and masks).
platform::PixelLayout layoutOf(const SurfaceDescription& description);
// Whether a guid is all zero.
bool isNullGuid(const DeviceGuid& guid);

} // namespace halcyx
