#pragma once
// On Linux: a resizable platform::DesktopWindow; its bitmap is a platform::PixelSurface.
// The GDI display: always a resizable window, whose back buffer is a bitmap
// of the client area's size at the desktop's depth; presenting copies the
// dirty rectangles into the window. Never page flipped, no display cursor,
// no 3D.
#include <cstdint>
#include <vector>

#include "halcyx/display/DisplayMode.h"
#include "halcyx/display/DisplaySurface.h"
#include "halcyx/display/Win32WindowDisplay.h"

namespace halcyx {

class Win32Display : public Win32WindowDisplay {
public:
    // No window, no bitmap.
    Win32Display();
    // Destroys window and bitmap.
    ~Win32Display() override;

    // "Win32Display".
    WideString className() const override;
    // Releases image and bitmap, destroys the window.
    void destroy() override;
    // The mode's size (its depth is the desktop's whatever it says).
    bool setMode(const DisplayMode& mode) override;
    // A resizable window of that size with a bitmap at the desktop's depth;
    // the bits are ignored.
    bool setMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    // The one windowed mode.
    void getModes(std::vector<DisplayMode*>& modes) override;
    // The back buffer image, or null.
    Image* getBackBuffer() override;
    // Whether there is an image.
    bool isReady() override;
    // Copies the dirty rectangles, less the region to leave out, into the window.
    void present(const Region& dirty, const Region* leaveOut) override;
    // False.
    bool isPageFlipped() const override;
    // False.
    bool isFullscreen() const override;
    // "GDI Display".
    WideString name() const override;
    // Opens a bracket on the back buffer.
    void lockBackBuffer() override;
    // Closes it.
    void unlockBackBuffer() override;

    // New bitmap and image at the client area's size; not guarded.
    bool recreateBuffers() override;
    // Nothing: the display never holds the screen.
    void flipToGDISurface() override;
    // Presents the whole client area.
    void refreshWindow() override;

    // The desktop's pixel layout (16 bits 5-5-5 or 5-6-5, 24 or 32 bits);
    // false for any other.
    static bool detectPixelFormat(platform::PixelLayout& layout);

    // The client size the bitmap was made for.
    int32_t clientWidth() const { return clientWidth_; }
    int32_t clientHeight() const { return clientHeight_; }
    // The window's screen (null without buffers).
    DisplaySurface* windowSurface() const { return windowSurface_.get(); }

private:
    // Releases image and bitmap.
    void releaseBuffers();

    RefPtr<Image> backBuffer_;
    RefPtr<DisplaySurface> bitmap_;
    DisplayMode currentMode_;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
    RefPtr<DisplaySurface> windowSurface_;
};

} // namespace halcyx
