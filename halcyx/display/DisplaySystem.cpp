/*
 * Translates what the platform layer reports about the display into the terms the DirectDraw
 * families read. platformSystem gathers the desktop layout, the offered modes and one 3D device
 * into a single adapter, using describeLayout for the modes and describeCanvas for the triangle
 * capabilities. The result lives in one process-wide object, which displaySystem hands out by
 * reference and resetDisplaySystem overwrites in place. layoutOf turns a description back into a
 * platform layout.
 */
#include "halcyx/display/DisplaySystem.h"

#include <algorithm>

#include "platform/HardwareCanvas.h"
#include "platform/VideoModes.h"

namespace halcyx {

Device3DCaps describeCanvas(const platform::CanvasCaps& canvas)
{
    Device3DCaps caps;
    // Without a canvas the defaults stand: smallest texture side 1 and largest 0, so no texture
    // size fits.
    if (!canvas.available)
        return caps;
    caps.minTextureWidth = canvas.minTextureSide;
    caps.minTextureHeight = canvas.minTextureSide;
    caps.maxTextureWidth = canvas.maxTextureWidth;
    caps.maxTextureHeight = canvas.maxTextureHeight;
    caps.maxTextureAspectRatio = 0;
    caps.maxTextureBlendStages = canvas.textureStages;
    caps.maxSimultaneousTextures = canvas.textureStages;
    caps.pow2Textures = canvas.powerOfTwoTextures;
    caps.squareTexturesOnly = canvas.squareTextures;
    caps.cullNone = true;
    caps.srcBlendSrcAlpha = canvas.alphaBlend;
    caps.destBlendInvSrcAlpha = canvas.alphaBlend;
    caps.alphaGouraudBlend = canvas.alphaBlend;
    caps.colourGouraudRGB = true;
    caps.magFilterPoint = canvas.pointFilter;
    caps.magFilterLinear = canvas.linearFilter;
    caps.minFilterPoint = canvas.pointFilter;
    caps.minFilterLinear = canvas.linearFilter;
    caps.alphaCompareGreater = canvas.alphaTest;
    return caps;
}

DisplaySystem DisplaySystem::platformSystem()
{
    DisplaySystem system;
    system.desktopLayout = platform::desktopLayout();

    AdapterDescription adapter;
    adapter.description = "Desktop display";
    adapter.driverName = "display";
    adapter.identifier.description = "Desktop display";
    adapter.hardwareCaps.caps2 = kCaps2CanRenderWindowed;
    adapter.emulationCaps.caps2 = kCaps2CanRenderWindowed;
    for (const platform::VideoMode& m : platform::offeredVideoModes())
        adapter.modes.push_back(describeLayout(m.width, m.height, m.layout));

    // The 3D device is the window's hardware drawing service; it rasterises
    // in hardware only when its renderer is accelerated (a GL drawn by the
    // processor is a software rasteriser).
    const platform::CanvasCaps& canvas = platform::HardwareCanvas::probe();
    Device3DDescription rasterizer;
    // The text and the name are chosen separately: an available canvas that is not accelerated
    // reports its renderer's own name here, but is still named "Software Rasterizer" below.
    rasterizer.descriptionText = canvas.available ? canvas.rendererName : std::string("Software rasterizer");
    rasterizer.name = canvas.available && canvas.accelerated ? "Hardware Rasterizer" : "Software Rasterizer";
    rasterizer.guid = DeviceGuid{0x53, 0x57, 0x52, 0x41, 0x53, 0x54, 0x45, 0x52, 0, 0, 0, 0, 0, 0, 0, 1};
    rasterizer.deviceCaps = kDeviceFloatTransformedVertices;
    if (canvas.available && canvas.accelerated)
        rasterizer.deviceCaps |= kDeviceHardwareRasterization;
    rasterizer.renderBitDepths = kRenderDepth16 | kRenderDepth32;
    adapter.hasDirect3D = canvas.available;
    adapter.textureMemory = canvas.textureMemory;
    // Depth-buffer support goes into both the hardware and the emulation caps, so a reader of
    // either finds the same answer.
    if (canvas.depthBuffer) {
        adapter.hardwareCaps.surfaceCaps |= kSurfaceCapsZBuffer;
        adapter.emulationCaps.surfaceCaps |= kSurfaceCapsZBuffer;
    }
    rasterizer.triangleCaps = describeCanvas(canvas);
    adapter.devices3D.push_back(rasterizer);

    system.adapters.push_back(adapter);
    return system;
}

// Searches in list order and gives the first match. The pointer leads into the adapters vector, so
// it goes stale when that list changes or the system is reset.
const AdapterDescription* DisplaySystem::findAdapter(const DeviceGuid& guid) const
{
    for (const AdapterDescription& a : adapters) {
        if (a.guid == guid)
            return &a;
    }
    return nullptr;
}

namespace {

DisplaySystem& systemInstance()
{
    // Built on the first call, so the platform is probed then and not at program start.
    static DisplaySystem system = DisplaySystem::platformSystem();
    return system;
}

} // namespace

DisplaySystem& displaySystem()
{
    return systemInstance();
}

void resetDisplaySystem()
{
    // Assigning into the existing object keeps references from displaySystem valid, but pointers
    // into its old adapters no longer hold.
    systemInstance() = DisplaySystem::platformSystem();
}

SurfaceDescription describeLayout(int32_t width, int32_t height, const platform::PixelLayout& layout)
{
    SurfaceDescription d;
    d.width = width;
    d.height = height;
    d.pixelFlags = kPixelRgb;
    d.bitsPerPixel = layout.bitsPerPixel;
    d.redMask = layout.redMask;
    d.greenMask = layout.greenMask;
    d.blueMask = layout.blueMask;
    return d;
}

platform::PixelLayout layoutOf(const SurfaceDescription& description)
{
    platform::PixelLayout layout;
    // Capped before narrowing to a byte: 300 becomes 255, where a plain cast would wrap to 44.
    layout.bitsPerPixel = static_cast<uint8_t>(std::min<uint32_t>(description.bitsPerPixel, 255));
    layout.redMask = description.redMask;
    layout.greenMask = description.greenMask;
    layout.blueMask = description.blueMask;
    return layout;
}

bool isNullGuid(const DeviceGuid& guid)
{
    return std::all_of(guid.begin(), guid.end(), [](uint8_t b) { return b == 0; });
}

} // namespace halcyx
