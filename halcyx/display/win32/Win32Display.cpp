/*
 * Shows pictures by keeping them in a bitmap in system memory and copying changed rectangles from
 * it into a window. setMode discards the old window, opens a new one and calls recreateBuffers,
 * which takes the client area's size and the desktop's layout, makes the bitmap and the window
 * surface and lays an image over the bitmap. Drawing then goes through getBackBuffer, and present
 * does the copying. The window calls recreateBuffers again after a resize and refreshWindow when
 * it needs painting.
 */
#include "halcyx/display/win32/Win32Display.h"

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplaySystem.h"
#include "halcyx/display/win32/GDIWindow.h"
#include "halcyx/display/win32/GdiImage.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

Win32Display::Win32Display() : Win32WindowDisplay(makeRef<GDIWindow>())
{
}

Win32Display::~Win32Display()
{
    destroy();
}

WideString Win32Display::className() const
{
    return WideString("Win32Display");
}

WideString Win32Display::name() const
{
    return WideString("GDI Display");
}

void Win32Display::releaseBuffers()
{
    backBuffer_ = nullptr;
    bitmap_ = nullptr;
    windowSurface_ = nullptr;
}

void Win32Display::destroy()
{
    // The buffers go before the window because windowSurface_ was made from that window.
    releaseBuffers();
    window().destroyWindow();
}

bool Win32Display::setMode(const DisplayMode& mode)
{
    return setMode(mode.width, mode.height, mode.bitsPerPixel);
}

bool Win32Display::setMode(int32_t width, int32_t height, int32_t)
{
    // The old window and buffers are gone before the new ones are tried, so a failed call leaves
    // the display with neither.
    destroy();
    if (!window().create(Size{width, height}, this, WindowMode::resizableWindow, true))
        return false;
    return recreateBuffers();
}

void Win32Display::getModes(std::vector<DisplayMode*>& modes)
{
    currentMode_ = DisplayMode::windowed();
    // The list receives the address of a member, so the entry is valid only as long as this
    // display and is rewritten by the next call.
    modes.assign(1, &currentMode_);
}

Image* Win32Display::getBackBuffer()
{
    return backBuffer_.get();
}

bool Win32Display::isReady()
{
    return backBuffer_ != nullptr;
}

bool Win32Display::isPageFlipped() const
{
    return false;
}

bool Win32Display::isFullscreen() const
{
    return false;
}

void Win32Display::lockBackBuffer()
{
    if (backBuffer_)
        backBuffer_->beginAccess();
}

void Win32Display::unlockBackBuffer()
{
    if (backBuffer_)
        backBuffer_->endAccess();
}

void Win32Display::flipToGDISurface()
{
}

void Win32Display::refreshWindow()
{
    Region whole;
    whole.addRect(Rect{0, 0, clientWidth_, clientHeight_});
    present(whole, nullptr);
}

void Win32Display::present(const Region& dirty, const Region* leaveOut)
{
    if (!window().isActive() || !backBuffer_ || !windowSurface_)
        return;
    const std::vector<PixelRect> rects = pixelRects(dirty, leaveOut);
    // Each rectangle goes to the same place in the window; the window shows them together.
    windowSurface_->blitRects(*bitmap_, rects);
}

bool Win32Display::detectPixelFormat(platform::PixelLayout& layout)
{
    const platform::PixelLayout desktop = displaySystem().desktopLayout;
    layout = platform::PixelLayout{};
    switch (desktop.bitsPerPixel) {
    case 16:
        // The desktop's layout is known: 5-5-5 or 5-6-5, nothing else.
        if (desktop == platform::kLayout555 || desktop == platform::kLayout565) {
            layout = desktop;
            return true;
        }
        return false;
    case 24:
        // Only the depth is filled in here; the masks stay as the cleared layout has them.
        layout.bitsPerPixel = 24;
        return true;
    case 32:
        layout = platform::kLayout8888;
        return true;
    default:
        return false;
    }
}

bool Win32Display::recreateBuffers()
{
    releaseBuffers();
    // While Win32Window::onResize retries, this call returns the last good rectangle instead of
    // the real one, which is how the retry gets its size.
    const Rect client = window().clientRectOnScreen();
    clientWidth_ = client.width();
    clientHeight_ = client.height();

    // A failed detection leaves no depth, and no bitmap can be made.
    platform::PixelLayout layout;
    detectPixelFormat(layout);
    bitmap_ = DisplaySurface::createOffscreen(clientWidth_, clientHeight_, layout, SurfaceMemory::system);
    if (bitmap_)
        windowSurface_ = DisplaySurface::createScreen(window().desktopWindow(), clientWidth_, clientHeight_, layout);
    // Both surfaces or none: if either is missing, the other is released too and the window is
    // destroyed, so isReady turns false.
    if (!bitmap_ || !windowSurface_) {
        reportErrorAt(warningChannel, "halcyx/display/win32/win32_display", 309, "CreateDIBSection failed");
        releaseBuffers();
        window().destroyWindow();
        return false;
    }

    if (layout.bitsPerPixel == 16)
        backBuffer_ =
            makeRef<GDIImage16>(bitmap_.get(), PixelFormat(16, layout.redMask, layout.greenMask, layout.blueMask));
    else if (layout.bitsPerPixel == 32)
        backBuffer_ = makeRef<GDIImage32>(bitmap_.get());

    // Sent last, when the new image, bitmap and sizes are already in place for listeners that ask
    // the display for them.
    eventManager.sendEvent(DisplayChangeEvent(this));
    return true;
}

} // namespace halcyx
