/*
 * Runs the window, surfaces and optional Direct3D side of one DirectDraw 7 device. setMode makes a
 * window, then recreateBuffers builds the driver, the surfaces, the software side's image, the
 * cursor and, if wanted, the 3D device with its textures. Each present flushes the render list,
 * ends the scene, which copies the 3D picture into the back surface, blits to the screen and
 * begins the next scene. render_ is set only while a hardware render is attached, and much of the
 * code branches on it. A rebuild that fails once begun leaves a code in lastResult_ and destroys
 * window and buffers.
 */
#include "halcyx/display/directx7/DD7Display.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/display/directx7/DD7Init.h"
#include "halcyx/display/directx7/DD7SurfaceImage.h"
#include "halcyx/display/directx7/DD7TextureOwner.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

namespace {

// The sources the display's reports name: its buffers and scenes, and its textures.
const char* const kDisplaySource = "halcyx/display/directx7/dd7_display";
const char* const kTextureSource = "halcyx/display/directx7/dd7_display_tex";

// Set while a present runs: a rebuild then would pull the surfaces away under it.
bool g_presenting = false;
// Set while a rebuild of this class runs (window messages may ask for another).
bool g_rebuilding = false;

const char* const kHardwareRenderName = "DirectX7_Render";

// How long an idle frame waits for input before the loop goes on.
constexpr int32_t kIdleFrameMilliseconds = 10;

void sleepFrame()
{
    // A negative setting turns the wait off altogether.
    if (frameSleepMilliseconds >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(frameSleepMilliseconds));
}

bool isHardwareRender(Render* render)
{
    // The render is recognised by its device's name, not its type; a null render or one without a
    // device counts as not hardware.
    RenderDevice* device = render ? render->device() : nullptr;
    return device && device->name() == WideString(kHardwareRenderName);
}

} // namespace

DD7Display::DD7Display(DD7DisplayDevice* device) : Win32WindowDisplay(makeRef<Win32Window>()), device_(device)
{
    // The texture limits that createTextureSurface obeys come from these capabilities, so they are
    // read once here, before buffers exist.
    if (device_)
        renderState_.readCaps(device_->adapter().hardwareCaps, device_->device3DDescription());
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
    // The screen is given up first, while driver and window still exist. After an earlier destroy
    // driver_ is null, so a repeated call passes over this.
    if (driver_)
        driver_->setCooperativeLevel(window().desktopWindow(), false);
    // destroyBuffers leaves the stipple pixels alone, so a plain rebuild can reuse them; they go
    // only here.
    stipplePixels_.clear();
    stipplePixels_.shrink_to_fit();
    destroyBuffers();
    window().destroyWindow();
}

void DD7Display::destroyBuffers()
{
    // This has to come first: ending an open scene may still copy the 3D picture from device3D_
    // into back_, and both are released below.
    endScene();
    // The fonts' textures and the hardware render's let their surfaces go before the device does.
    fontManager.releaseTextures();
    renderList_.clear();
    if (auto* owner = dynamic_cast<DD7TextureOwner*>(render_)) {
        owner->purgeTextures();
        owner->releaseSurfaces();
    }
    stippleTexture_ = nullptr;
    validationTexture_ = nullptr;
    // The hardware render's textures and surfaces go with the Direct3D side:
    // closing the device loses every texture made on it.
    device3D_.reset();
    hasZBuffer_ = false;
    textureFormats_.clear();
    luminanceAlphaFormats_.clear();
    region3D_.clear();
    pendingMoves_.clear();
    cursor_.reset();
    inScene_ = false;
    // The image goes before the surfaces it draws into, and the driver that made the surfaces goes
    // last.
    backBuffer_ = nullptr;
    softwareSurface_ = nullptr;
    back_ = nullptr;
    primary_ = nullptr;
    driver_.reset();
}

bool DD7Display::setMode(const DisplayMode& mode)
{
    // Cleared so that an old code cannot mislead the overload below, which reads lastResult_ after
    // a failure to decide whether to try full screen.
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
    // recreateBuffers reads currentMode_ and fullscreen_, so both are set before it runs. For a
    // window it then replaces the width and height with those of the actual client area.
    currentMode_ = wanted;
    return recreateBuffers();
}

// Depth 0 asks for the windowed record; another depth needs an exact match in the device's list. A
// request for 32 bits falls back to 16, but 16 never to 32: 800x600x32 on a device listing just
// 800x600x16 gives the 16-bit mode.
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
            // The size is written into the device's own record, so its mode list shows the last
            // windowed size asked for, even if setting the mode fails.
            r.width = width;
            r.height = height;
            if (setMode(r))
                return true;
            // Only an unsuitable desktop depth goes on to full screen. On a 24-bit desktop
            // currentModeDepth returns -24, checkRenderCapability returns true, and the rebuild
            // ends with kResultIncompatibleMode.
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
    // Asking for hardware still gives "software" while Direct3D cannot be used, so callers need
    // not test that themselves.
    return WideString(wantHardware && canRenderDirect3D_ ? kHardwareRenderName : "software");
}

bool DD7Display::acceptsRenderDevice(bool wantHardware, RenderDevice* device) const
{
    if (!device)
        return false;
    // A hardware device needs both the wish and the ability; a software device passes this test
    // either way and is then judged by its name alone.
    if (device->isHardware() && !(wantHardware && canRenderDirect3D_))
        return false;
    const WideString name = device->name();
    return name == WideString("software") || name == WideString(kHardwareRenderName);
}

bool DD7Display::setCursor(Cursor* cursor)
{
    // The cursor object exists only between a rebuild and the next destroyBuffers, so a cursor set
    // without buffers is refused and not remembered.
    if (!cursor_)
        return false;
    cursor_->setCursor(cursor);
    // The new number makes present's idle test fail, so a changed cursor is shown even when the
    // mouse and the frame stand still.
    ++cursorSerial_;
    return true;
}

bool DD7Display::supportsDisplayCursor() const
{
    return true;
}

void DD7Display::attachRender(Render* render)
{
    // A software render is stored as null. Elsewhere a non-null render_ can therefore be read as
    // "the hardware render draws".
    render_ = isHardwareRender(render) ? render : nullptr;
    region3D_.clear();
    region3DOffset_ = Point{};
    // renderMismatch_ depends on render_, so it is worked out again after the change.
    checkRenderCapability();
}

Image* DD7Display::getBackBuffer()
{
    return backBuffer_.get();
}

bool DD7Display::isPageFlipped() const
{
    // Full screen is presented by a blit too, not by flipping.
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
    // With a hardware render attached, neither this nor unlockBackBuffer touches the image. Calls
    // must come in pairs, with no render attached or detached in between, or beginAccess and
    // endAccess no longer match.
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
        // A 20-pixel-wide block at x 0 moved to x 90 in a 100-pixel-wide buffer covers 90 to 110.
        // It is cut to 90 to 100, and the source's right edge moves in by the same 10 pixels, to
        // 10.
        const Rect cut = to.intersected(bounds);
        // The source shrinks with the destination.
        from = Rect{from.left + (cut.left - to.left), from.top + (cut.top - to.top),
                    from.right - (to.right - cut.right), from.bottom - (to.bottom - cut.bottom)};
        to = cut;
        if (to.isEmpty() || from.isEmpty())
            return;
    }
    // With a hardware render the move is queued in pendingMoves_ instead of being done on the back
    // surface now.
    if (render_) {
        pendingMoves_.emplace_back(from, to);
        return;
    }
    back_->blit(toPixelRect(to), *back_, toPixelRect(from));
}

bool DD7Display::recreateBuffers()
{
    // The flag belongs to the file, not the object, so a rebuild of one display also turns away a
    // rebuild of another. The refused call changes nothing and leaves lastResult_ as it was.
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
    // Copies the back surface as it stands: the scene is not ended and the cursor is not drawn, so
    // 3D drawing not yet resolved is left out.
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

void DD7Display::renderReset()
{
    // Marking the surfaces lost makes the next isReady restore them and send the display change
    // event.
    if (primary_)
        primary_->markLost();
    if (back_)
        back_->markLost();
}

bool DD7Display::isDeviceLost() const
{
    // A surface that does not exist is not counted as lost, so a display without buffers answers
    // false.
    return (primary_ && primary_->isLost()) || (back_ && back_->isLost());
}

bool DD7Display::isSurfaceUsable(DisplaySurface* surface)
{
    // A surface in memory locks whenever it is not lost, so the answer is
    // taken without the trial lock, which would count as a change of its pixels.
    return surface && !surface->isLost();
}

bool DD7Display::isReady()
{
    if (!backBuffer_ || !primary_ || !back_ || !window().isActive())
        return false;
    // Without hardware rendering softwareSurface_ is the back surface itself and needs no second
    // test.
    const auto allUsable = [this] {
        return isSurfaceUsable(primary_.get()) && isSurfaceUsable(back_.get()) &&
            (softwareSurface_ == back_ || isSurfaceUsable(softwareSurface_.get()));
    };
    if (allUsable())
        return true;
    driver_->restoreAllSurfaces();
    const bool usable = allUsable();
    // The event is sent whether or not restoring helped. The answer is taken before it, so what
    // the listeners do does not alter the result.
    eventManager.sendEvent(DisplayChangeEvent(this));
    return usable;
}

int32_t DD7Display::beginScene()
{
    // Software drawing needs no scene, so this counts as success and leaves inScene_ false.
    if (!render_) {
        inScene_ = false;
        return kSceneOk;
    }
    if (!device3D_) {
        inScene_ = false;
        reportErrorAt(warningChannel, kDisplaySource, 1122, "No device to beginScene on");
        return kSceneFailed;
    }
    // The device's frame is always open for drawing: a scene only brackets it.
    inScene_ = true;
    // The flag makes the depth clear happen once per presented frame: present sets it, the first
    // scene after that uses it up, and further scenes in the same frame keep their depth values.
    if (clearDepthAtNextScene_) {
        clearDepthAtNextScene_ = false;
        immediate_.resetTileStrip();
        if (hasZBuffer_)
            device3D_->clearDepth(nullptr, 0.00001f);
    }
    return kSceneOk;
}

int32_t DD7Display::endScene()
{
    // The copy needs an open scene and a 3D region. A second endScene in a row finds inScene_
    // false and copies nothing, yet still returns kSceneOk.
    if (render_) {
        if (!device3D_) {
            reportErrorAt(warningChannel, kDisplaySource, 1091, "No device to endScene on");
            return kSceneFailed;
        }
        // The device draws off screen: ending the scene puts what it drew
        // this frame into the back surface, as drawing on it would have.
        if (inScene_ && !region3D_.isEmpty())
            resolve3DFrame();
    }
    inScene_ = false;
    return kSceneOk;
}

bool DD7Display::resolve3DFrame()
{
    if (!device3D_ || !back_)
        return false;
    // Limits the copy to the part of the render's viewport that lies on the device, so software
    // drawing outside it in the back surface stays.
    const Rect view = render_ ? render_->viewport().intersected(viewport3D_) : viewport3D_;
    if (view.isEmpty())
        return false;
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (back_->lock(pixels, pitch) != SurfaceLock::ok)
        return false;
    const bool copied =
        device3D_->copyToPixels(pixels, pitch, back_->layout(), back_->width(), back_->height(), toPixelRect(view));
    // The surface is unlocked even when the copy failed; only the result tells the difference.
    back_->unlock();
    return copied;
}

bool DD7Display::flushRenderList()
{
    return renderList_.flush(*this);
}

void DD7Display::present(const Region& dirty, const Region*)
{
    // Forgetting the shown frame makes the next active present blit in full rather than take the
    // idle path.
    if (!window().isActive() || !primary_) {
        shown_ = ShownFrame{};
        return;
    }
    // From here on, each way out has to lower the flag again, or rebuildBuffers would refuse all
    // later rebuilds. It covers isReady below, whose event may lead a listener to ask for one.
    g_presenting = true;

    bool flushed = false;
    // isReady stands first so that lost surfaces are restored in software mode as well. Without a
    // render, flushed stays false and the frame sleeps.
    if (isReady() && device_->hardwareRasterization() && render_)
        flushed = flushRenderList();
    if (!flushed)
        sleepFrame();
    // Ending the scene puts the 3D picture into the back surface, so it must happen before the
    // surface is compared or blitted below.
    endScene();

    const Rect client = window().clientRectOnScreen();
    // The whole back surface goes to the screen below; when nothing has
    // opened it for change, the cursor stands where it stood and nothing was
    // put on the screen past it, the picture shown is already this frame.
    if (softwareSurface_ == back_ && back_ && !flushed && region3D_.isEmpty() && shown_.valid &&
        shown_.backChanges == back_->pixels().changeCount() &&
        shown_.primaryChanges == primary_->pixels().changeCount() &&
        shown_.cursorAt == cursorPosition_ && shown_.cursorSerial == cursorSerial_ &&
        shown_.clientWidth == client.width() && shown_.clientHeight == client.height()) {
        // An idle frame: rather than run the next one at once, wait a frame's
        // time for input (which the next poll then takes).
        if (window().hasWindow())
            window().desktopWindow().waitForEvent(kIdleFrameMilliseconds);
        // The idle path leaves the same state as a full present: a depth clear asked for and the
        // next scene open.
        clearDepthAtNextScene_ = true;
        beginScene();
        g_presenting = false;
        return;
    }

    // The cursor is in the back buffer only for the length of the blit. It is taken out before the
    // change counts are noted, so its own drawing does not make the next frame look changed.
    if (cursor_)
        cursor_->draw(cursorPosition_);
    if (back_ && primary_) {
        if (softwareSurface_ == back_) {
            primary_->blit(PixelRect{0, 0, client.width(), client.height()}, *back_, backRect());
        } else if (softwareSurface_) {
            // The 3D area comes from the back surface, the rest from the software surface.
            Region copy(dirty);
            if (render_) {
                // With a dirty region of 640x480 and a 3D region over its top 300 rows, just rows
                // 300 to 479 come from the software surface. The viewport is blitted first, so
                // dirty software pixels inside it but outside the 3D region land on top. The
                // region is then cleared and must be set again for the next frame.
                copy.subtractRegion(region3D_);
                if (!region3D_.isEmpty()) {
                    const PixelRect view = toPixelRect(render_->viewport());
                    primary_->blit(view, *back_, view);
                    region3D_.clear();
                }
            }
            primary_->blitRects(*softwareSurface_, pixelRects(copy));
        }
    }
    if (cursor_)
        cursor_->restore();
    // Filled in only after the cursor is restored and the blit is done, so the counts describe the
    // picture as the next present will find it.
    shown_ = ShownFrame{};
    if (back_ && primary_) {
        shown_.valid = true;
        shown_.backChanges = back_->pixels().changeCount();
        shown_.primaryChanges = primary_->pixels().changeCount();
        shown_.cursorAt = cursorPosition_;
        shown_.cursorSerial = cursorSerial_;
        shown_.clientWidth = client.width();
        shown_.clientHeight = client.height();
    }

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
        reportErrorAt(warningChannel, kDisplaySource, 1717, "Failed in createSurfaceDdsd");
        return nullptr;
    }
    // Without kSurfaceClear nothing is filled here, so the caller must write the pixels before
    // showing them.
    if (flags & kSurfaceClear)
        surface->fill(nullptr, 0);
    return surface;
}

RefPtr<DisplaySurface> DD7Display::createSurface(int32_t width, int32_t height, uint32_t flags,
                                                 const platform::PixelLayout* layout)
{
    SurfaceMemory memory = SurfaceMemory::video;
    // A device whose software counts as hardware gets system memory whatever the flags say.
    // Otherwise video memory is used unless system memory alone is asked for; with neither flag it
    // is video memory too.
    if (device_->softwareCountedAsHardware())
        memory = SurfaceMemory::system;
    else if (!(flags & kSurfaceVideoMemory) && (flags & kSurfaceSystemMemory))
        memory = SurfaceMemory::system;
    RefPtr<DisplaySurface> surface = createSurfaceInMemory(width, height, memory, flags, layout);
    // Only callers that named video memory get the second try; a failure without that flag returns
    // null at once.
    if (!surface && (flags & kSurfaceVideoMemory)) {
        reportErrorAt(warningChannel, kDisplaySource, 1543, "failed to create surface in video memory");
        const uint32_t retry = (flags & ~kSurfaceVideoMemory) | kSurfaceSystemMemory;
        surface = createSurfaceInMemory(width, height, SurfaceMemory::system, retry, layout);
    }
    return surface;
}

bool DD7Display::createPrimaryWindowed(int32_t width, int32_t height, uint32_t flags)
{
    primary_ = driver_->createScreenSurface(width, height);
    if (!primary_) {
        reportErrorAt(fatalChannel, kDisplaySource, 1664, "Failed to create primaryBlit surfaces");
        return false;
    }
    back_ = createSurface(width, height, (flags & kSurface3DDevice) | kSurfaceVideoMemory | kSurfaceClear, nullptr);
    if (!back_) {
        reportErrorAt(warningChannel, kDisplaySource, 1657, "failed to create blitting backbuffer for windowed mode");
        // The screen surface is dropped too, so no primary without a back surface remains; present
        // tests primary_ before it goes on.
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
    // The back surface takes the size the screen surface really has, not the size of the mode
    // asked for.
    const SurfaceDescription d = primary_->description();
    back_ = createSurface(d.width, d.height, (flags & kSurface3DDevice) | kSurfaceVideoMemory | kSurfaceClear, nullptr);
    if (!back_) {
        reportErrorAt(warningChannel, kDisplaySource, 1692, "failed to create blitting backbuffer for fullscreen");
        primary_ = nullptr;
        return false;
    }
    return true;
}

RefPtr<DisplaySurface> DD7Display::createSystemSurface()
{
    // Reads the size from back_, so the back surface must exist before this is called.
    const SurfaceDescription d = back_->description();
    RefPtr<DisplaySurface> surface = createSurface(d.width, d.height, kSurfaceSystemMemory | kSurfaceClear, nullptr);
    if (!surface)
        reportErrorAt(warningChannel, kDisplaySource, 1573, "failed to create system memory buffer");
    return surface;
}

// Gives 16 or 32 when the device lists a mode of the screen's size and depth, 0 when it lists
// none, and the negated depth when the depth is neither 16 nor 32, such as -24. It needs primary_.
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
    // The return value does not say whether 3D works: true means the screen's depth cannot be used
    // at all and the rebuild must give up. The ability itself goes into canRenderDirect3D_, which
    // is set even when there is no primary surface yet.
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
        // A screen size and depth missing from the device's list rules out Direct3D but not the
        // mode: the display goes on with software drawing.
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

// Needs driver, window and back surface. Each failure records its code and calls destroy, so after
// false the caller must return without touching a surface.
bool DD7Display::buildDirect3DSide()
{
    // The Direct3D object: the window's hardware drawing service.
    if (!driver_ || !driver_->adapter().hasDirect3D || !platform::HardwareCanvas::probe().available) {
        // Turned off on the device itself, so a later checkRenderCapability finds no 3D ability
        // and a new attempt can go on with software drawing.
        device_->setHardwareRasterization(false);
        reportErrorAt(warningChannel, kDisplaySource, 848,
                      "Failed to create IDirect3D7 in DD7Display::recreateBuffers\n");
        lastResult_ = kResultNoDirectDraw;
        destroy();
        return false;
    }
    const int32_t width = back_->width();
    const int32_t height = back_->height();

    // The device on the back surface's size; the frame it draws is read back
    // into the back surface when the display presents.
    auto device = std::make_unique<platform::HardwareCanvas>();
    const bool wantsZBuffer = renderState_.zBufferSurfaces && !renderState_.zBufferlessHSR;
    if (!device->open(window().desktopWindow(), width, height)) {
        reportErrorAt(warningChannel, kDisplaySource, 920,
                      "Failed to create IDirect3DDevice7 in DD7Display::recreateBuffers\n");
        lastResult_ = kResultDirect3DDevice;
        destroy();
        return false;
    }
    if (wantsZBuffer && !device->caps().depthBuffer) {
        reportErrorAt(warningChannel, kDisplaySource, 908, "Failed to create Z buffer");
        lastResult_ = kResultZBuffer;
        destroy();
        return false;
    }
    hasZBuffer_ = wantsZBuffer;
    // The canvas stays local until it has opened and passed the depth test; a failure before this
    // closes it on return, and device3D_ stays null.
    device3D_ = std::move(device);

    textureFormats_.clear();
    luminanceAlphaFormats_.clear();
    for (const platform::TexelLayout& layout : platform::canvasTexelLayouts()) {
        const TextureFormat format = TextureFormat::fromLayout(layout);
        if (format.isPaletteIndexed())
            continue;
        textureFormats_.push_back(format);
    }
    if (textureFormats_.empty()) {
        reportErrorAt(warningChannel, kDisplaySource, 930, "Failed to enumerate 3D texture formats");
        lastResult_ = kResultTextureFormats;
        destroy();
        return false;
    }

    viewport3D_ = Rect{0, 0, width, height};
    projection_ = makeProjection(static_cast<float>(width), static_cast<float>(height), 256.0f, 12000.0f);

    // Making a texture needs both device3D_ and the format list, so this cannot move above them.
    // The texture is ready before the states are tried.
    if (!validationTexture_)
        validationTexture_ = createValidationTexture();
    renderState_.findAllowedStates(*this, *device3D_);
    traceMessage("    VidMem: total %uKb, local %uKb, non-local %uKb, system %uKb\n            primary %uKb, zBuffer "
                 "%uKb, texture %uKb, Plain %uKb\n");

    // Texture-memory tiers.
    lowTextureMemory_ = false;
    textureReduction_ = 0;
    // Settled before the fonts and the render bring their textures back, because texture creation
    // reads both values. Each later test may overwrite the reduction, so the last threshold that
    // applies wins.
    const uint64_t memory = freeTextureMemory();
    if (memory < kLowTextureMemory)
        lowTextureMemory_ = true;
    if (memory < kReduceOnceMemory)
        textureReduction_ = 1;
    if (memory < kReduceTwiceMemory)
        textureReduction_ = 2;
    // A screen below 32 bits gets textures with about 4 bits per colour. A windowed mode has depth
    // 0, so there the back surface's real depth decides.
    if (currentMode_.bitsPerPixel != 0 && currentMode_.bitsPerPixel < 32)
        lowTextureMemory_ = true;
    else if (currentMode_.bitsPerPixel == 0 && back_->layout().bitsPerPixel < 32)
        lowTextureMemory_ = true;

    // The fonts' textures and the render's come back from their source pictures.
    fontManager.restoreTextures(*this);
    if (auto* owner = dynamic_cast<DD7TextureOwner*>(render_))
        owner->restoreSurfaces(*this);

    if (hasZBuffer_ && !stippleTexture_) {
        // Survives a rebuild and is used again. The flags below switch off dithering,
        // premultiplying and shrinking, so texture creation leaves the kept pixels unchanged.
        if (stipplePixels_.empty())
            stipplePixels_ = makeStippleImage();
        stippleTexture_ = createTextureFromPixels(stipplePixels_.data(), 256, 256, 256,
                                                  kTextureFullSize | kTextureNoDither | kTextureNoPremultiply |
                                                      kTextureFourBitColour);
    }
    beginScene();
    return true;
}

bool DD7Display::additiveAlpha() const
{
    return renderState_.isAllowed(GTexAddAlpha);
}

void DD7Display::set3DRegion(const Point& offset, const Region& region)
{
    // Stores the region in back buffer coordinates, cut to the viewport, and starts a new render
    // list with it. The region decides whether endScene copies the 3D picture and which area
    // present leaves out of the software copy.
    region3D_.clear();
    region3DOffset_ = offset;
    region3D_.copyTranslated(region, offset);
    region3D_.intersectRect(render_ ? render_->viewport() : viewport3D_);
    beginRenderList(region3D_);
}

void DD7Display::beginRenderList(const Region& region)
{
    renderList_.begin(*this, region);
}

uint64_t DD7Display::freeTextureMemory() const
{
    if (!driver_)
        return 0;
    const uint64_t total = driver_->adapter().textureMemory;
    const uint64_t used = device3D_ ? device3D_->textureBytes() : 0;
    // The test keeps the unsigned subtraction from wrapping: 64 MB in all with 70 MB used gives 0,
    // not a huge number that would pass every memory threshold.
    return total > used ? total - used : 0;
}

RefPtr<DD7Texture> DD7Display::createValidationTexture()
{
    // Its content does not matter, only that the device holds it.
    std::vector<uint32_t> block(64u * 64u, 0u);
    return createTextureFromPixels(block.data(), 64, 64, 64,
                                   kTextureFullSize | kTextureNoDither | kTextureNoPremultiply | kTextureFourBitColour);
}

// Picks a format, makes the surface, shrinks, dithers and premultiplies the pixels as the flags
// allow, then writes them. Dithering and premultiplying work in the caller's array unless the
// pixels were shrunk into a copy, so callers must not rely on their pixels afterwards. The pitch
// counts pixels, not bytes.
RefPtr<DD7Texture> DD7Display::createTextureFromPixels(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                                       uint32_t flags)
{
    if (width < 1 || height < 1 || !pixels)
        return nullptr;

    // The format whose colour depth is nearest the target.
    const int32_t target = (lowTextureMemory_ || (flags & kTextureFourBitColour)) ? 4 : 8;
    const bool needAlpha = (flags & kTextureAlphaOptional) == 0;
    const TextureFormat* format = nullptr;
    int32_t best = 32;
    for (const TextureFormat& f : textureFormats_) {
        if (f.isPaletteIndexed() || (needAlpha && f.alphaBits < 4))
            continue;
        // Lower is better. For a target of 8, a format with 8 bits per colour scores 0 and 5-6-5
        // scores 3 + 2 + 3 = 8; for a target of 4 they score 12 and 4. Between equals the first
        // listed wins.
        const int32_t score =
            std::abs(f.redBits - target) + std::abs(f.greenBits - target) + std::abs(f.blueBits - target);
        if (score < best) {
            best = score;
            format = &f;
        }
    }
    if (!format) {
        reportErrorAt(warningChannel, kTextureSource, 1027, "Could not find format to create surface for ImageZAR");
        return nullptr;
    }

    int32_t surfaceWidth = 0, surfaceHeight = 0;
    // On the way in, -1 forbids shrinking and 0 allows it; on the way out, the variable holds how
    // many times the size was halved.
    int32_t shift = (flags & kTextureFullSize) ? -1 : 0;
    std::unique_ptr<platform::CanvasTexture> surface =
        createTextureSurface(*format, width, height, surfaceWidth, surfaceHeight, shift);
    if (!surface)
        return nullptr;

    std::vector<uint32_t> scaled;
    // The surface was made for the halved size, so the pixels are halved as often, and from here
    // on size and pitch are those of the copy.
    if (shift > 0) {
        int32_t w = 0, h = 0;
        scaled = downscalePixels(pixels, pitch, width, height, shift, w, h);
        if (scaled.empty())
            return nullptr;
        pixels = scaled.data();
        pitch = w;
        width = w;
        height = h;
    }
    // Passes the bits each colour loses: 3, 2 and 3 for a 5-6-5 format. A format with 8 bits or
    // more per colour skips this.
    if (!(flags & kTextureNoDither) && (format->redBits < 8 || format->greenBits < 8 || format->blueBits < 8))
        ditherPixelsToFormat(pixels, pitch, width, height, 8 - format->redBits, 8 - format->greenBits,
                             8 - format->blueBits);
    // Premultiplying is left out when the device allows the additive alpha state, so the pixels
    // depend on what findAllowedStates found.
    if (!(flags & kTextureNoPremultiply) && !additiveAlpha()) {
        if (premultiplyTranslucentPixels(pixels, pitch, width, height))
            traceMessage("    preMultiplying Alpha\n");
    }
    if (writeTexturePixels(*format, pixels, pitch, width, height, *surface) != 0)
        return nullptr;
    RefPtr<DD7Texture> texture =
        makeRef<DD7Texture>(std::move(surface), width, height, surfaceWidth, surfaceHeight, shift);
    ++textureCount_;
    return texture;
}

std::unique_ptr<platform::CanvasTexture> DD7Display::createTextureSurface(const TextureFormat& format, int32_t width,
                                                                          int32_t height, int32_t& surfaceWidth,
                                                                          int32_t& surfaceHeight, int32_t& shift)
{
    if (!device3D_ || width < 1 || height < 1)
        return nullptr;
    int32_t w = width, h = height;
    if (renderState_.pow2Textures) {
        // The cap of 0x40000000 is the largest power of two that still fits a positive int32_t, so
        // the cast cannot turn negative.
        w = static_cast<int32_t>(std::min<uint32_t>(nextPowerOfTwo(static_cast<uint32_t>(w)), 0x40000000u));
        h = static_cast<int32_t>(std::min<uint32_t>(nextPowerOfTwo(static_cast<uint32_t>(h)), 0x40000000u));
    }
    // Done after the rounding, so a 256x128 surface becomes 256x256.
    if (renderState_.squareTexturesOnly)
        w = h = std::max(w, h);
    int32_t count = 0;
    if (shift == -1) {
        if (w > renderState_.maxTextureWidth || h > renderState_.maxTextureHeight)
            return nullptr;
    } else {
        // Halves until the memory reduction is met and the width fits; the height follows by the
        // same count. A 1024x512 texture with a limit of 256 is halved twice, to 256x128. The
        // height may then need further halvings, which are counted too.
        while ((count < textureReduction_ || w > renderState_.maxTextureWidth) && w > 0) {
            w >>= 1;
            ++count;
        }
        h >>= count;
        while (h > renderState_.maxTextureHeight && h > 0) {
            h >>= 1;
            ++count;
        }
    }
    // The lower limits come last, so the surface can be larger than the picture; the texture
    // therefore keeps picture and surface size apart.
    w = std::max(w, renderState_.minTextureWidth);
    h = std::max(h, renderState_.minTextureHeight);
    std::unique_ptr<platform::CanvasTexture> surface = device3D_->createTexture(w, h, format.pixelFormat.format);
    if (!surface)
        return nullptr;
    // The out values are written only on success; after a null result the caller must not use
    // them.
    surfaceWidth = w;
    surfaceHeight = h;
    shift = count;
    return surface;
}

int32_t DD7Display::writeTexturePixels(const TextureFormat& format, const uint32_t* pixels, int32_t pitch,
                                       int32_t width, int32_t height, platform::CanvasTexture& surface)
{
    uint8_t* texels = nullptr;
    int32_t texelPitch = 0;
    if (!surface.lock(texels, texelPitch)) {
        reportErrorAt(warningChannel, kTextureSource, 512, "Could not lock surface for write");
        return -1;
    }
    // The picture is cut to the surface's size while the surface's full size goes along, since the
    // two can differ. Callers test for 0: a failed lock gives -1, a failed unlock -2.
    packTexturePixels(format, pixels, pitch, std::min(width, surface.width()), std::min(height, surface.height()),
                      texels, texelPitch, surface.width(), surface.height());
    if (!surface.unlock()) {
        reportErrorAt(warningChannel, kTextureSource, 528, "Could not unlock surface after write");
        return -2;
    }
    return 0;
}

namespace {

// Every pixel of the image as 0xAARRGGBB, row by row; empty when the image cannot be read.
std::vector<uint32_t> readArgbPixels(Image* image)
{
    std::vector<uint32_t> pixels;
    // Holds the image open until the function returns, so the pixel reads below all happen under
    // one access.
    Image::Access access(image);
    if (!access.ok())
        return pixels;
    // The cast comes before the multiplication, so the product is formed in size_t rather than in
    // 32 bits.
    pixels.resize(static_cast<size_t>(image->width()) * image->height());
    for (int32_t y = 0; y < image->height(); ++y) {
        for (int32_t x = 0; x < image->width(); ++x)
            pixels[static_cast<size_t>(y) * image->width() + x] = image->getPixel(Point{x, y}).value();
    }
    return pixels;
}

} // namespace

RefPtr<DD7Texture> DD7Display::createTextureFromImage(Image* image)
{
    if (!image || image->width() < 1 || image->height() < 1)
        return nullptr;
    std::vector<uint32_t> pixels = readArgbPixels(image);
    if (pixels.empty())
        return nullptr;
    const int32_t depth = image->depth();
    // The image's depth chooses the format: 8, 32 and 0 require alpha, 24 does without it but
    // keeps full colour, and other depths such as 16 settle for about 4 bits per colour. None may
    // be shrunk, so an image over the device's limit gives null.
    uint32_t flags = kTextureAlphaOptional | kTextureFourBitColour | kTextureFullSize;
    if (depth == 8 || depth == 32 || depth == 0)
        flags = kTextureFullSize;
    else if (depth == 24)
        flags = kTextureFullSize | kTextureAlphaOptional;
    return createTextureFromPixels(pixels.data(), image->width(), image->width(), image->height(), flags);
}

RefPtr<DD7Texture> DD7Display::createTextureFromZAR(const ImageZAR* image)
{
    RefPtr<Image32> decoded =
        image ? image->decodeToImage32(Rect{0, 0, image->width(), image->height()}) : RefPtr<Image32>();
    // A null image ends up here as well, with the same report as a failed decode.
    if (!decoded) {
        reportErrorAt(warningChannel, kTextureSource, 1268, "createImage32WithAlpha failed");
        return nullptr;
    }
    Image::Access access(decoded.get());
    if (!access.ok() || !decoded->pixels())
        return nullptr;
    // The image's pitch is in bytes, the routine's in pixels: 1024 becomes 256. With no flags set
    // the format must have alpha, and the picture may be shrunk, dithered and premultiplied.
    return createTextureFromPixels(reinterpret_cast<uint32_t*>(decoded->pixels()), decoded->pitch() / 4,
                                   decoded->width(), decoded->height(), 0);
}

RefPtr<DD7Texture> DD7Display::createFontTexture(Image* fontImage, std::vector<GlyphRect>& rects)
{
    if (!fontImage || fontImage->width() < 1 || fontImage->height() < 2)
        return nullptr; // no glyph cells to place
    const std::vector<uint32_t> pixels = readArgbPixels(fontImage);
    if (pixels.empty())
        return nullptr;
    const int32_t imageWidth = fontImage->width();
    // The top row is not part of the glyphs: findGlyphColumns is given it to find where they begin
    // and end, and the copy below starts at row 1. An image therefore needs at least two rows.
    const int32_t glyphHeight = fontImage->height() - 1;
    const std::vector<int32_t> boundaries = findGlyphColumns(pixels.data(), imageWidth);
    const FontGlyphLayout layout = packFontGlyphs(boundaries, fontImage->height());
    if (!layout.complete)
        reportErrorAt(warningChannel, kTextureSource, 142, "Could not build font texture");
    // An incomplete layout is reported but still used with the cells that found a place; only a
    // layout without cells ends here.
    if (layout.cellX.empty())
        return nullptr;

    std::vector<uint32_t> packed(static_cast<size_t>(layout.width) * layout.plannedHeight, 0u);
    for (size_t c = 0; c < layout.cellX.size(); ++c) {
        const int32_t left = boundaries[c];
        // Cell c runs from boundary c up to boundary c + 1, so there must be one more boundary
        // than cells: boundaries 0, 7 and 12 give widths 7 and 5.
        const int32_t cellWidth = boundaries[c + 1] - left;
        const int32_t x = layout.cellX[c], y = layout.cellY[c];
        for (int32_t row = 0; row < glyphHeight; ++row) {
            const uint32_t* from = pixels.data() + static_cast<size_t>(row + 1) * imageWidth + left;
            uint32_t* to = packed.data() + static_cast<size_t>(y + row) * layout.width + x;
            std::memcpy(to, from, static_cast<size_t>(cellWidth) * 4);
        }
        // Rectangles are in texture pixels with right and bottom exclusive. They are added in cell
        // order behind what the caller's vector already holds.
        rects.push_back(GlyphRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + cellWidth),
                                  static_cast<float>(y + glyphHeight)});
    }

    const int32_t height = layout.usedHeight;
    // The packed picture is kept as the texture's source: copy it before the
    // core routine changes it.
    RefPtr<Image32> source = makeRef<Image32>(Size{layout.width, height});
    {
        Image::Access access(source.get());
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(source->row(y), packed.data() + static_cast<size_t>(y) * layout.width,
                        static_cast<size_t>(layout.width) * 4);
    }
    RefPtr<DD7Texture> texture = createTextureFromPixels(packed.data(), layout.width, layout.width, height,
                                                         kTextureFullSize | kTextureNoDither | kTextureNoPremultiply);
    // The source picture is what lets restoreTexture rebuild the font once its surface is gone.
    if (texture)
        texture->sourceImage = RefPtr<Image>(source.get());
    return texture;
}

RefPtr<DD7Texture> DD7Display::restoreTexture(RefPtr<DD7Texture> texture)
{
    if (!texture)
        return nullptr;
    // A texture that still has its surface comes back unchanged; without a surface, only one that
    // kept its source picture can be rebuilt.
    if (texture->hasSurface())
        return texture;
    if (!texture->sourceImage)
        return nullptr;
    RefPtr<Image> source = texture->sourceImage;
    const uint32_t userValue = texture->userValue;
    // The source and user value are held in locals first, so this reference to the old texture can
    // go before the new one is made.
    texture = nullptr;
    RefPtr<DD7Texture> rebuilt = createTextureFromImage(source.get());
    if (rebuilt) {
        // Carried over by hand, because the new texture knows nothing of the old one; without its
        // source it could not be restored a second time.
        rebuilt->sourceImage = source;
        rebuilt->userValue = userValue;
    }
    return rebuilt;
}

bool DD7Display::rebuildBuffers()
{
    // Tested before anything is released, so a refused rebuild leaves the surfaces of the running
    // present whole.
    if (g_presenting) {
        reportErrorAt(fatalChannel, kDisplaySource, 634, "DD7Display::recreateBuffers during flush()\n");
        return false;
    }
    textureCount_ = 0;
    destroyBuffers();

    driver_ = dd7CreateExAvailable() ? DisplayDriver::open(device_->adapter().guid) : nullptr;
    if (!driver_) {
        if (dd7CreateExAvailable())
            reportErrorAt(warningChannel, kDisplaySource, 1493, "Failed to create DirectDraw7 interface\n");
        lastResult_ = kResultNoDirectDraw;
        destroy();
        return false;
    }

    platform::DesktopWindow& desktop = window().desktopWindow();
    const uint32_t flags3D = device_->has3DDevice() ? uint32_t{kSurface3DDevice} : 0u;
    if (!fullscreen_) {
        // The real client area counts, not the size asked for. A window without any area fails
        // here, before surfaces of zero size are requested.
        const Rect client = window().clientRectOnScreen();
        currentMode_.width = client.width();
        currentMode_.height = client.height();
        if (currentMode_.width < 1 || currentMode_.height < 1) {
            reportErrorAt(warningChannel, kDisplaySource, 735, "Invalid windowed mode dimensions (%d,%d)",
                          currentMode_.width, currentMode_.height);
            lastResult_ = kResultEmptyWindow;
            destroy();
            return false;
        }
        if (!driver_->setCooperativeLevel(desktop, false)) {
            reportErrorAt(warningChannel, kDisplaySource, 746, "Could not set cooperative level");
            lastResult_ = kResultCooperativeLevel;
            destroy();
            return false;
        }
        if (!createPrimaryWindowed(currentMode_.width, currentMode_.height, flags3D)) {
            reportErrorAt(fatalChannel, kDisplaySource, 756, "Could not create primary blitting surfaces");
            lastResult_ = kResultWindowedSurfaces;
            destroy();
            return false;
        }
        // The screen surface is clipped to the window it was made for.
        if (!window().hasWindow()) {
            reportErrorAt(warningChannel, kDisplaySource, 775, "Could not associate clipper with window handle");
            lastResult_ = kResultClipperWindow;
            destroy();
            return false;
        }
    } else {
        window().setBusy(true);
        // Full screen goes in this order: take the screen, change its mode, then make the
        // surfaces, since changing the mode relies on the exclusive hold.
        const bool held = driver_->setCooperativeLevel(desktop, true);
        window().setBusy(false);
        if (!held) {
            reportErrorAt(warningChannel, kDisplaySource, 696, "Could not set cooperative level");
            lastResult_ = kResultCooperativeLevel;
            destroy();
            return false;
        }
        if (!driver_->setDisplayMode(currentMode_.width, currentMode_.height, currentMode_.bitsPerPixel)) {
            reportErrorAt(warningChannel, kDisplaySource, 708, "Could not set display mode");
            lastResult_ = kResultDisplayMode;
            destroy();
            return false;
        }
        if (!createPrimaryFullscreen(flags3D)) {
            reportErrorAt(fatalChannel, kDisplaySource, 718, "Could not create primary and back surfaces");
            lastResult_ = kResultFullscreenSurfaces;
            destroy();
            return false;
        }
    }

    pageFlipped_ = false;
    // Without hardware rendering both names mean one surface, and present blits it whole. With it,
    // the software side draws into its own system memory surface, and present joins that with the
    // 3D area of the back surface.
    if (!hardwareRendering) {
        softwareSurface_ = back_;
    } else {
        softwareSurface_ = createSystemSurface();
        if (!softwareSurface_) {
            reportErrorAt(warningChannel, kDisplaySource, 800, "Could not create software blitting surface");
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
    // With pageFlipped_ false the cursor keeps a single saved block and draw does not swap.
    cursor_ = std::make_unique<DD7Cursor>(this, pageFlipped_);

    // Needs the screen surface, and also refreshes canRenderDirect3D_, which the next test reads.
    // The code set here is the one that lets setMode with depth 0 go on to full screen.
    if (checkRenderCapability()) {
        lastResult_ = kResultIncompatibleMode;
        destroy();
        return false;
    }
    // No cleanup here: buildDirect3DSide has already set lastResult_ and destroyed everything.
    if (hardwareRendering && canRenderDirect3D_ && !buildDirect3DSide())
        return false;

    clearDepthAtNextScene_ = true;
    // Sent once all buffers stand, so listeners can draw at once. g_rebuilding is still set, so a
    // listener that asks for another rebuild gets false.
    eventManager.sendEvent(DisplayChangeEvent(this));
    lastResult_ = kResultSuccess;
    return true;
}

} // namespace halcyx
