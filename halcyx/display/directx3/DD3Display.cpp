/*
 * Shows a back buffer in a window or in full screen through a driver, a screen surface and an
 * offscreen surface. setMode tears everything down, creates the window and has rebuildBuffers open
 * the driver and make the surfaces and the image over them. Callers draw into that image between
 * lockBackBuffer and unlockBackBuffer, and present then copies the result to the screen. After a
 * rebuild software_ and back_ are the same surface, and pageFlipped_ tells the full-screen
 * arrangement from the windowed one.
 */
#include "halcyx/display/directx3/DD3Display.h"

#include <chrono>
#include <thread>

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx3/DD3DisplayDevice.h"
#include "halcyx/display/directx3/DD3SurfaceImage.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kDD3DisplaySource = "halcyx/display/directx3/dd3_display";

// Set while a rebuild of this class runs (window messages may ask for another).
bool g_rebuilding = false;

} // namespace

DD3Display::DD3Display(DD3DisplayDevice* device) : Win32WindowDisplay(makeRef<Win32Window>()), device_(device)
{
}

// Runs while the base still holds the window, which destroy needs; the base's destructor takes it
// out of the event manager afterwards.
DD3Display::~DD3Display()
{
    destroy();
}

WideString DD3Display::className() const
{
    return WideString("DDDisplay");
}

WideString DD3Display::name() const
{
    return WideString("ddDisplay");
}

// Lets go of the image before the surfaces it draws on, and puts the display mode back while the
// driver still exists. A repeated call finds everything null and does nothing more.
void DD3Display::releaseBuffers()
{
    backBuffer_ = nullptr;
    software_ = nullptr;
    back_ = nullptr;
    primary_ = nullptr;
    if (driver_)
        driver_->restoreDisplayMode();
    driver_.reset();
}

void DD3Display::destroy()
{
    releaseBuffers();
    window().destroyWindow();
}

// The old window and buffers go before the new window is made, so a false return does not bring
// the previous mode back.
bool DD3Display::setMode(const DisplayMode& mode)
{
    // The record may be this display's own current mode: copy it first.
    const DisplayMode wanted = mode;
    destroy();
    fullscreen_ = !wanted.isWindowed();
    if (!window().create(Size{wanted.width, wanted.height}, this,
                         fullscreen_ ? WindowMode::fullscreen : WindowMode::resizableWindow, true))
        return false;
    // Must be set before the rebuild, which reads the size and depth from it in full screen and
    // replaces its size with the client area's in a window.
    currentMode_ = wanted;
    return recreateBuffers();
}

bool DD3Display::setMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    for (DDModeRecord& r : device_->modes()) {
        if (r.bitsPerPixel != bitsPerPixel)
            continue;
        // A record of 0 bits takes whatever size is asked for: a request for 640 by 480 at 0 bits
        // writes that size into the first such record and uses it. Other depths need an exact
        // match of width and height.
        if (bitsPerPixel == 0) {
            r.width = width;
            r.height = height;
            return setMode(r);
        }
        if (r.width == width && r.height == height)
            return setMode(r);
    }
    reportErrorAt(warningChannel, kDD3DisplaySource, 335, "Couldn't find mode: %d,%d : %d", width, height,
                  bitsPerPixel);
    return false;
}

void DD3Display::getModes(std::vector<DisplayMode*>& modes)
{
    listModes(device_->modes(), modes);
}

Image* DD3Display::getBackBuffer()
{
    return backBuffer_.get();
}

// True only when drawing goes straight into the surface that is shown and that surface belongs to
// the full-screen arrangement.
bool DD3Display::isPageFlipped() const
{
    return software_ == back_ ? pageFlipped_ : false;
}

bool DD3Display::isFullscreen() const
{
    return fullscreen_;
}

void DD3Display::lockBackBuffer()
{
    if (backBuffer_)
        backBuffer_->beginAccess();
}

void DD3Display::unlockBackBuffer()
{
    if (backBuffer_)
        backBuffer_->endAccess();
}

bool DD3Display::recreateBuffers()
{
    // A nested call returns false and leaves the buffers to the rebuild under way. The flag is
    // shared by all displays of this class, and is still set while rebuildBuffers sends its change
    // event, so a handler that asks for another rebuild is refused too.
    if (g_rebuilding)
        return false;
    g_rebuilding = true;
    const bool rebuilt = rebuildBuffers();
    g_rebuilding = false;
    return rebuilt;
}

void DD3Display::flipToGDISurface()
{
    if (fullscreen_ && driver_)
        driver_->flipToGDISurface();
}

PixelRect DD3Display::backRect() const
{
    return back_ ? PixelRect{0, 0, back_->width(), back_->height()} : PixelRect{};
}

void DD3Display::refreshWindow()
{
    if (!primary_ || !back_)
        return;
    if (pageFlipped_) {
        primary_->blit(PixelRect{0, 0, primary_->width(), primary_->height()}, *back_, backRect());
        return;
    }
    const Rect client = window().clientRectOnScreen();
    // After a resize the buffers keep the old size until they are rebuilt, so nothing is copied
    // meanwhile: a 640 by 480 buffer is not shown in an 800 by 600 client area.
    if (client.width() == currentMode_.width && client.height() == currentMode_.height)
        primary_->blit(PixelRect{0, 0, client.width(), client.height()}, *back_, backRect());
}

bool DD3Display::isReady()
{
    // An inactive window counts as not ready, and its lost surfaces are not restored until it is
    // active again.
    if (!backBuffer_ || !primary_ || !window().isActive())
        return false;
    const auto anyLost = [this] {
        return primary_->isLost() || (back_ && back_->isLost()) || (software_ && software_->isLost());
    };
    if (anyLost()) {
        primary_->restore();
        if (back_)
            back_->restore();
        if (software_)
            software_->restore();
        // The results of the restore calls are not used; asking every surface again decides.
        // Listeners hear of the change only once all are usable.
        if (anyLost())
            return false;
        eventManager.sendEvent(DisplayChangeEvent(this));
    }
    return true;
}

void DD3Display::present(const Region& dirty, const Region* leaveOut)
{
    if (!window().isActive() || !primary_ || !back_)
        return;
    const std::vector<PixelRect> rects = pixelRects(dirty, leaveOut);

    // Needed only when drawing has a surface of its own; after rebuildBuffers the two are one and
    // the copy is skipped.
    if (software_ && software_ != back_)
        back_->blitRects(*software_, rects);

    // The dirty rectangles do not limit this step: the whole back surface goes to the screen. The
    // client rectangle gives only the size, since screen surfaces count from 0,0.
    const Rect client = window().clientRectOnScreen();
    primary_->blit(PixelRect{0, 0, client.width(), client.height()}, *back_, backRect());

    // The flip chain's back buffer takes the presented rectangles from the screen again.
    if (software_ == back_ && pageFlipped_)
        back_->blitRects(*primary_, rects);

    // A negative setting skips the sleep altogether.
    if (frameSleepMilliseconds >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(frameSleepMilliseconds));
}

// Needs an open driver. When video memory is refused it warns and tries system memory once, so
// null means that the last attempt failed as well.
RefPtr<DisplaySurface> DD3Display::createOffscreen(int32_t width, int32_t height, bool videoMemory, bool clear)
{
    RefPtr<DisplaySurface> surface =
        driver_->createSurface(width, height, nullptr, videoMemory ? SurfaceMemory::video : SurfaceMemory::system);
    if (!surface && videoMemory) {
        reportErrorAt(warningChannel, kDD3DisplaySource, 547, "failed to create surface in video memory");
        surface = driver_->createSurface(width, height, nullptr, SurfaceMemory::system);
    }
    if (surface && clear)
        surface->fill(nullptr, 0);
    return surface;
}

// Leaves both surfaces set or neither: the caller has already released the old ones, and a missing
// back surface drops the screen surface too.
bool DD3Display::createPrimaryBlitWindowed(int32_t width, int32_t height)
{
    primary_ = driver_->createScreenSurface(width, height);
    if (!primary_)
        return false;
    back_ = createOffscreen(width, height, true, true);
    if (!back_) {
        reportErrorAt(warningChannel, kDD3DisplaySource, 620, "failed to create blitting backbuffer");
        primary_ = nullptr;
        return false;
    }
    return true;
}

bool DD3Display::createPrimaryFlip()
{
    primary_ = driver_->createScreenSurface(currentMode_.width, currentMode_.height);
    if (!primary_)
        return false;
    primary_->fill(nullptr, 0);
    // The chain's back buffer: a surface of the screen's size that the screen's picture comes from.
    back_ = createOffscreen(primary_->width(), primary_->height(), true, false);
    if (!back_) {
        reportErrorAt(warningChannel, kDD3DisplaySource, 663, "Could not get attached backbuffer");
        primary_ = nullptr;
        return false;
    }
    back_->fill(nullptr, 0);
    return true;
}

// Starts from nothing each time and looks the adapter up again, because the system's description
// may have been replaced since. The back buffer image comes last, as it needs the finished
// surface.
bool DD3Display::rebuildBuffers()
{
    releaseBuffers();

    const AdapterDescription* adapter = displaySystem().findAdapter(device_->adapter().guid);
    if (!adapter || !adapter->hasDirectDraw2)
        return false;
    driver_ = DisplayDriver::open(device_->adapter().guid);
    if (!driver_)
        return false;

    platform::DesktopWindow& desktop = window().desktopWindow();
    if (!fullscreen_) {
        // The window's real client area wins over the requested size: if 800 by 600 was asked for
        // but the client area is 780 by 560, the buffers are made 780 by 560.
        const Rect client = window().clientRectOnScreen();
        currentMode_.width = client.width();
        currentMode_.height = client.height();
        if (currentMode_.width < 1 || currentMode_.height < 1) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 236, "Invalid windowed mode dimensions (%d,%d)",
                          currentMode_.width, currentMode_.height);
            return false;
        }
        if (!driver_->setCooperativeLevel(desktop, false)) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 243, "Could not set cooperative level");
            return false;
        }
        if (!createPrimaryBlitWindowed(currentMode_.width, currentMode_.height)) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 250, "Could not create primary blitting surfaces");
            return false;
        }
        // The screen surface is clipped to the window it was made for.
        if (!window().hasWindow()) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 266, "Could not associate clipper with window handle");
            return false;
        }
        pageFlipped_ = false;
    } else {
        window().setBusy(true);
        const bool held = driver_->setCooperativeLevel(desktop, true);
        // Cleared before the result is looked at, so that the failure path does not leave the
        // window busy.
        window().setBusy(false);
        if (!held) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 205, "Could not set cooperative level");
            return false;
        }
        if (!driver_->setDisplayMode(currentMode_.width, currentMode_.height, currentMode_.bitsPerPixel)) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 214, "Could not set display mode");
            return false;
        }
        if (!createPrimaryFlip()) {
            reportErrorAt(warningChannel, kDD3DisplaySource, 221, "Could not create primary flipping surfaces");
            return false;
        }
        pageFlipped_ = true;
    }

    // Drawing shares the back surface, which spares present one copy.
    software_ = back_;
    if (!back_) {
        reportErrorAt(warningChannel, kDD3DisplaySource, 284, "Could not create software blitting surface");
        return false;
    }
    backBuffer_ = createDD3SurfaceImage(software_.get());
    if (!backBuffer_) {
        // Unlike the earlier failures, this one takes the window down along with the buffers.
        destroy();
        return false;
    }
    // Sent once the image and surfaces are all in place, so a handler can already fetch the new
    // back buffer.
    eventManager.sendEvent(DisplayChangeEvent(this));
    return true;
}

} // namespace halcyx
