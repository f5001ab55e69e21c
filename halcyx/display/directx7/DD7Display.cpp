#include "halcyx/display/directx7/DD7Display.h"

#include <chrono>
#include <thread>

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/display/directx7/DD7Init.h"
#include "halcyx/display/directx7/DD7SurfaceImage.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

namespace {

// Set while a present runs: a rebuild then would pull the surfaces away under it.
bool g_presenting = false;
// Set while a rebuild of this class runs (window messages may ask for another).
bool g_rebuilding = false;

const char* const kHardwareRenderName = "DirectX7_Render";

void sleepFrame()
{
    if (frameSleepMilliseconds >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(frameSleepMilliseconds));
}

bool isHardwareRender(Render* render)
{
    RenderDevice* device = render ? render->device() : nullptr;
    return device && device->name() == WideString(kHardwareRenderName);
}

} // namespace

DD7Display::DD7Display(DD7DisplayDevice* device) : Win32WindowDisplay(makeRef<Win32Window>()), device_(device)
{
}

DD7Display::~DD7Display()
{
    traceMessage("!   DD7Display::delete\n");
    destroy();
}

WideString DD7Display::className() const
{
    return WideString("DD7Display");
}

WideString DD7Display::name() const
{
    return WideString("dd7Display");
}

void DD7Display::destroy()
{
    if (driver_)
        driver_->setCooperativeLevel(window().desktopWindow(), false);
    destroyBuffers();
    window().destroyWindow();
}

void DD7Display::destroyBuffers()
{
    endScene();
    // The hardware render's textures and surfaces go with the Direct3D side.
    region3D_.clear();
    pendingMoves_.clear();
    cursor_.reset();
    inScene_ = false;
    backBuffer_ = nullptr;
    softwareSurface_ = nullptr;
    back_ = nullptr;
    primary_ = nullptr;
    driver_.reset();
}

bool DD7Display::setMode(const DisplayMode& mode)
{
    lastResult_ = kResultNone;
    // The record may be this display's own current mode: copy it first.
    const DisplayMode wanted = mode;
    destroy();
    fullscreen_ = !wanted.isWindowed();
    if (!window().create(Size{wanted.width, wanted.height}, this,
                         fullscreen_ ? WindowMode::fullscreen : WindowMode::resizableWindow, true)) {
        lastResult_ = kResultNoWindow;
        return false;
    }
    currentMode_ = wanted;
    return recreateBuffers();
}

bool DD7Display::setMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    std::vector<DDModeRecord>& modes = device_->modes();
    const auto firstOf = [&](int32_t bits) -> DDModeRecord* {
        for (DDModeRecord& r : modes) {
            if (r.bitsPerPixel == bits && r.width == width && r.height == height)
                return &r;
        }
        return nullptr;
    };

    if (bitsPerPixel == 0) {
        for (DDModeRecord& r : modes) {
            if (r.bitsPerPixel != 0)
                continue;
            r.width = width;
            r.height = height;
            if (setMode(r))
                return true;
            if (lastResult_ != kResultIncompatibleMode)
                return false;
            break;
        }
        // The desktop's depth does not suit: full screen of the same size.
        traceMessage("    Failed to set windowed mode, trying for 32\n");
        DDModeRecord* record = firstOf(32);
        if (!record) {
            traceMessage("    Failed to set windowed mode, trying for 16\n");
            record = firstOf(16);
        }
        return record && setMode(*record);
    }

    if (DDModeRecord* record = firstOf(bitsPerPixel))
        return setMode(*record);
    if (bitsPerPixel == 32) {
        if (DDModeRecord* record = firstOf(16))
            return setMode(*record);
    }
    traceMessage("    setMode(%d, %d, %d) failed\n");
    return false;
}

void DD7Display::getModes(std::vector<DisplayMode*>& modes)
{
    listModes(device_->modes(), modes);
}

bool DD7Display::hasHardware3D() const
{
    return canRenderDirect3D_;
}

bool DD7Display::isHardwareRendering() const
{
    return canRenderDirect3D_ && render_ != nullptr;
}

bool DD7Display::renderMismatch() const
{
    return renderMismatch_;
}

WideString DD7Display::preferredRenderName(bool wantHardware) const
{
    return WideString(wantHardware && canRenderDirect3D_ ? kHardwareRenderName : "software");
}

bool DD7Display::acceptsRenderDevice(bool wantHardware, RenderDevice* device) const
{
    if (!device)
        return false;
    if (device->isHardware() && !(wantHardware && canRenderDirect3D_))
        return false;
    const WideString name = device->name();
    return name == WideString("software") || name == WideString(kHardwareRenderName);
}

bool DD7Display::setCursor(Cursor* cursor)
{
    if (!cursor_)
        return false;
    cursor_->setCursor(cursor);
    return true;
}

bool DD7Display::supportsDisplayCursor() const
{
    return true;
}

void DD7Display::attachRender(Render* render)
{
    render_ = isHardwareRender(render) ? render : nullptr;
    region3D_.clear();
    region3DOffset_ = Point{};
    checkRenderCapability();
}

Image* DD7Display::getBackBuffer()
{
    return backBuffer_.get();
}

bool DD7Display::isPageFlipped() const
{
    return false;
}

bool DD7Display::isFullscreen() const
{
    return fullscreen_;
}

std::unique_ptr<DrawContext> DD7Display::createDrawContext(Image* target, const Region& region, const Point& origin)
{
    if (render_)
        return render_->createDrawContext(target, region, origin);
    return Display::createDrawContext(target, region, origin);
}

void DD7Display::lockBackBuffer()
{
    if (!render_ && backBuffer_)
        backBuffer_->beginAccess();
}

void DD7Display::unlockBackBuffer()
{
    if (!render_ && backBuffer_)
        backBuffer_->endAccess();
}

void DD7Display::copyWithinBackBuffer(const Point& destination, const Rect& source, const Rect* clip)
{
    if (!backBuffer_ || !back_)
        return;
    Rect from = source;
    Rect to{destination.x, destination.y, destination.x + source.width(), destination.y + source.height()};
    if (clip) {
        const Rect bounds = clip->intersected(Rect{0, 0, backBuffer_->width(), backBuffer_->height()});
        const Rect cut = to.intersected(bounds);
        // The source shrinks with the destination.
        from = Rect{from.left + (cut.left - to.left), from.top + (cut.top - to.top),
                    from.right - (to.right - cut.right), from.bottom - (to.bottom - cut.bottom)};
        to = cut;
        if (to.isEmpty() || from.isEmpty())
            return;
    }
    if (render_) {
        pendingMoves_.emplace_back(from, to);
        return;
    }
    back_->blit(toPixelRect(to), *back_, toPixelRect(from));
}

bool DD7Display::recreateBuffers()
{
    if (g_rebuilding)
        return false;
    g_rebuilding = true;
    const bool rebuilt = rebuildBuffers();
    g_rebuilding = false;
    return rebuilt;
}

void DD7Display::flipToGDISurface()
{
    if (fullscreen_ && driver_)
        driver_->flipToGDISurface();
}

void DD7Display::refreshWindow()
{
    if (!primary_ || !back_)
        return;
    if (fullscreen_) {
        primary_->blit(PixelRect{0, 0, primary_->width(), primary_->height()}, *back_, backRect());
        return;
    }
    const Rect client = window().clientRectOnScreen();
    primary_->blit(PixelRect{0, 0, client.width(), client.height()}, *back_, backRect());
}

PixelRect DD7Display::backRect() const
{
    return back_ ? PixelRect{0, 0, back_->width(), back_->height()} : PixelRect{};
}

bool DD7Display::isSurfaceUsable(DisplaySurface* surface)
{
    if (!surface || surface->isLost())
        return false;
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    const SurfaceLock result = surface->lock(pixels, pitch);
    if (result == SurfaceLock::ok) {
        surface->unlock();
        return true;
    }
    return result == SurfaceLock::stillDrawing;
}

bool DD7Display::isReady()
{
    if (!backBuffer_ || !primary_ || !back_ || !window().isActive())
        return false;
    const auto allUsable = [this] {
        return isSurfaceUsable(primary_.get()) && isSurfaceUsable(back_.get()) &&
            (softwareSurface_ == back_ || isSurfaceUsable(softwareSurface_.get()));
    };
    if (allUsable())
        return true;
    driver_->restoreAllSurfaces();
    const bool usable = allUsable();
    eventManager.sendEvent(DisplayChangeEvent(this));
    return usable;
}

int32_t DD7Display::beginScene()
{
    if (!render_) {
        inScene_ = false;
        return kSceneOk;
    }
    // The Direct3D device belongs to the Direct3D side, which this layer does not build.
    inScene_ = false;
    HX_WARNING("No device to beginScene on");
    return kSceneFailed;
}

int32_t DD7Display::endScene()
{
    if (render_) {
        HX_WARNING("No device to endScene on");
        return kSceneFailed;
    }
    inScene_ = false;
    return kSceneOk;
}

bool DD7Display::flushRenderList()
{
    // The hardware render's list is drawn with the Direct3D device; none is built here.
    return false;
}

void DD7Display::present(const Region& dirty, const Region*)
{
    if (!window().isActive() || !primary_)
        return;
    g_presenting = true;

    bool flushed = false;
    if (isReady() && device_->hardwareRasterization() && render_)
        flushed = flushRenderList();
    if (!flushed)
        sleepFrame();
    endScene();

    if (cursor_)
        cursor_->draw(cursorPosition_);
    const Rect client = window().clientRectOnScreen();
    if (back_ && primary_) {
        if (softwareSurface_ == back_) {
            primary_->blit(PixelRect{0, 0, client.width(), client.height()}, *back_, backRect());
        } else if (softwareSurface_) {
            primary_->blitRects(*softwareSurface_, pixelRects(dirty));
        }
    }
    if (cursor_)
        cursor_->restore();

    clearDepthAtNextScene_ = true;
    beginScene();
    g_presenting = false;
}

RefPtr<DisplaySurface> DD7Display::createSurfaceInMemory(int32_t width, int32_t height, SurfaceMemory memory,
                                                         uint32_t flags, const platform::PixelLayout* layout)
{
    if (!driver_)
        return nullptr;
    RefPtr<DisplaySurface> surface = driver_->createSurface(width, height, layout, memory);
    if (!surface) {
        HX_WARNING("Failed in createSurfaceDdsd");
        return nullptr;
    }
    if (flags & kSurfaceClear)
        surface->fill(nullptr, 0);
    return surface;
}

RefPtr<DisplaySurface> DD7Display::createSurface(int32_t width, int32_t height, uint32_t flags,
                                                 const platform::PixelLayout* layout)
{
    SurfaceMemory memory = SurfaceMemory::video;
    if (device_->softwareCountedAsHardware())
        memory = SurfaceMemory::system;
    else if (!(flags & kSurfaceVideoMemory) && (flags & kSurfaceSystemMemory))
        memory = SurfaceMemory::system;
    RefPtr<DisplaySurface> surface = createSurfaceInMemory(width, height, memory, flags, layout);
    if (!surface && (flags & kSurfaceVideoMemory)) {
        HX_WARNING("failed to create surface in video memory");
        const uint32_t retry = (flags & ~kSurfaceVideoMemory) | kSurfaceSystemMemory;
        surface = createSurfaceInMemory(width, height, SurfaceMemory::system, retry, layout);
    }
    return surface;
}

bool DD7Display::createPrimaryWindowed(int32_t width, int32_t height, uint32_t flags)
{
    primary_ = driver_->createScreenSurface(width, height);
    if (!primary_) {
        HX_FATAL("Failed to create primaryBlit surfaces");
        return false;
    }
    back_ = createSurface(width, height, (flags & kSurface3DDevice) | kSurfaceVideoMemory | kSurfaceClear, nullptr);
    if (!back_) {
        HX_WARNING("failed to create blitting backbuffer for windowed mode");
        primary_ = nullptr;
        return false;
    }
    return true;
}

bool DD7Display::createPrimaryFullscreen(uint32_t flags)
{
    primary_ = driver_->createScreenSurface(currentMode_.width, currentMode_.height);
    if (!primary_)
        return false;
    primary_->fill(nullptr, 0);
    const SurfaceDescription d = primary_->description();
    back_ = createSurface(d.width, d.height, (flags & kSurface3DDevice) | kSurfaceVideoMemory | kSurfaceClear, nullptr);
    if (!back_) {
        HX_WARNING("failed to create blitting backbuffer for fullscreen");
        primary_ = nullptr;
        return false;
    }
    return true;
}

RefPtr<DisplaySurface> DD7Display::createSystemSurface()
{
    const SurfaceDescription d = back_->description();
    RefPtr<DisplaySurface> surface = createSurface(d.width, d.height, kSurfaceSystemMemory | kSurfaceClear, nullptr);
    if (!surface)
        HX_WARNING("failed to create system memory buffer");
    return surface;
}

int32_t DD7Display::currentModeDepth() const
{
    const SurfaceDescription d = primary_->description();
    const int32_t bits = static_cast<int32_t>(d.bitsPerPixel);
    if (bits != 16 && bits != 32)
        return -bits;
    for (const DDModeRecord& r : device_->modes()) {
        if (r.width == d.width && r.height == d.height && r.bitsPerPixel == bits)
            return bits;
    }
    return 0;
}

bool DD7Display::checkRenderCapability()
{
    canRenderDirect3D_ = device_->has3DDevice() && device_->hardwareRasterization();
    if (!primary_)
        return false;
    const int32_t depth = currentModeDepth();
    if (depth < 0)
        return true;
    if (canRenderDirect3D_) {
        renderMismatch_ = false;
        if (depth != 0 && render_ && !isHardwareRender(render_))
            renderMismatch_ = true;
        if (depth == 0) {
            canRenderDirect3D_ = false;
            if (render_)
                renderMismatch_ = true;
        }
    } else if (render_) {
        renderMismatch_ = true;
    }
    return false;
}

bool DD7Display::buildDirect3DSide()
{
    // This layer has no Direct3D object: the device loses its hardware flag
    // and the display stays without buffers, as when the object is refused.
    device_->setHardwareRasterization(false);
    HX_WARNING("Failed to create IDirect3D7 in DD7Display::recreateBuffers\n");
    lastResult_ = kResultNoDirectDraw;
    destroy();
    return false;
}

bool DD7Display::rebuildBuffers()
{
    if (g_presenting) {
        HX_FATAL("DD7Display::recreateBuffers during flush()\n");
        return false;
    }
    textureCount_ = 0;
    destroyBuffers();

    driver_ = dd7CreateExAvailable() ? DisplayDriver::open(device_->adapter().guid) : nullptr;
    if (!driver_) {
        if (dd7CreateExAvailable())
            HX_WARNING("Failed to create DirectDraw7 interface\n");
        lastResult_ = kResultNoDirectDraw;
        destroy();
        return false;
    }

    platform::DesktopWindow& desktop = window().desktopWindow();
    const uint32_t flags3D = device_->has3DDevice() ? uint32_t{kSurface3DDevice} : 0u;
    if (!fullscreen_) {
        const Rect client = window().clientRectOnScreen();
        currentMode_.width = client.width();
        currentMode_.height = client.height();
        if (currentMode_.width < 1 || currentMode_.height < 1) {
            HX_WARNING("Invalid windowed mode dimensions (%d,%d)", currentMode_.width, currentMode_.height);
            lastResult_ = kResultEmptyWindow;
            destroy();
            return false;
        }
        if (!driver_->setCooperativeLevel(desktop, false)) {
            HX_WARNING("Could not set cooperative level");
            lastResult_ = kResultCooperativeLevel;
            destroy();
            return false;
        }
        if (!createPrimaryWindowed(currentMode_.width, currentMode_.height, flags3D)) {
            HX_FATAL("Could not create primary blitting surfaces");
            lastResult_ = kResultWindowedSurfaces;
            destroy();
            return false;
        }
        // The screen surface is clipped to the window it was made for.
        if (!window().hasWindow()) {
            HX_WARNING("Could not associate clipper with window handle");
            lastResult_ = kResultClipperWindow;
            destroy();
            return false;
        }
    } else {
        window().setBusy(true);
        const bool held = driver_->setCooperativeLevel(desktop, true);
        window().setBusy(false);
        if (!held) {
            HX_WARNING("Could not set cooperative level");
            lastResult_ = kResultCooperativeLevel;
            destroy();
            return false;
        }
        if (!driver_->setDisplayMode(currentMode_.width, currentMode_.height, currentMode_.bitsPerPixel)) {
            HX_WARNING("Could not set display mode");
            lastResult_ = kResultDisplayMode;
            destroy();
            return false;
        }
        if (!createPrimaryFullscreen(flags3D)) {
            HX_FATAL("Could not create primary and back surfaces");
            lastResult_ = kResultFullscreenSurfaces;
            destroy();
            return false;
        }
    }

    pageFlipped_ = false;
    if (!hardwareRendering) {
        softwareSurface_ = back_;
    } else {
        softwareSurface_ = createSystemSurface();
        if (!softwareSurface_) {
            HX_WARNING("Could not create software blitting surface");
            lastResult_ = kResultSoftwareSurface;
            destroy();
            return false;
        }
    }

    backBuffer_ = createSurfaceImage(softwareSurface_.get());
    if (!backBuffer_) {
        lastResult_ = kResultBackBufferImage;
        destroy();
        return false;
    }
    cursor_ = std::make_unique<DD7Cursor>(this, pageFlipped_);

    if (checkRenderCapability()) {
        lastResult_ = kResultIncompatibleMode;
        destroy();
        return false;
    }
    if (hardwareRendering && canRenderDirect3D_ && !buildDirect3DSide())
        return false;

    clearDepthAtNextScene_ = true;
    eventManager.sendEvent(DisplayChangeEvent(this));
    lastResult_ = kResultSuccess;
    return true;
}

} // namespace halcyx
