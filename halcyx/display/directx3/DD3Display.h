#pragma once
// On Linux: platform::DesktopWindow, a platform::PixelSurface back surface, presented by platform::ScreenOutput.
// The display of a DirectDraw 3 device: a screen surface and a back surface
// the software side draws into through a surface image; presenting blits the
// back surface to the window or the screen. No 3D, no display cursor.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/display/DisplayDriver.h"
#include "halcyx/display/DisplayMode.h"
#include "halcyx/display/Win32WindowDisplay.h"

namespace halcyx {

class DD3DisplayDevice;

class DD3Display : public Win32WindowDisplay {
public:
    // On the device, without window and buffers.
    explicit DD3Display(DD3DisplayDevice* device);
    // Destroys window and buffers.
    ~DD3Display() override;

    // "DDDisplay".
    WideString className() const override;
    // Releases image and surfaces, gives the desktop its mode back, destroys the window.
    void destroy() override;
    // Sets one of the device's modes: a new window, then the buffers.
    bool setMode(const DisplayMode& mode) override;
    // The first mode of that depth (0: the windowed one, at the given size)
    // and size; no fallback between depths.
    bool setMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    // The device's modes.
    void getModes(std::vector<DisplayMode*>& modes) override;
    // The back buffer image.
    Image* getBackBuffer() override;
    // Whether image and screen exist and the window is active, restoring lost
    // surfaces (and telling so with "display change").
    bool isReady() override;
    // Shows the back surface, leaving out a region.
    void present(const Region& dirty, const Region* leaveOut) override;
    // Whether the screen is a flip chain (full screen).
    bool isPageFlipped() const override;
    // Whether the display holds the whole screen.
    bool isFullscreen() const override;
    // "ddDisplay".
    WideString name() const override;
    // Opens a bracket on the back buffer.
    void lockBackBuffer() override;
    // Closes it.
    void unlockBackBuffer() override;

    // The guarded rebuild: false at once while a rebuild of this class runs.
    bool recreateBuffers() override;
    // In full screen, shows the desktop.
    void flipToGDISurface() override;
    // Shows the whole back surface again (windowed: only while the window has the mode's size).
    void refreshWindow() override;

    // The device.
    DD3DisplayDevice* device() const { return device_; }
    // The mode set.
    const DisplayMode& currentMode() const { return currentMode_; }
    // The surfaces (null without buffers).
    DisplaySurface* primarySurface() const { return primary_.get(); }
    DisplaySurface* backSurface() const { return back_.get(); }

private:
    // The rebuild behind recreateBuffers.
    bool rebuildBuffers();
    // Releases image and surfaces, restores the mode, releases the DirectDraw object.
    void releaseBuffers();
    // An offscreen surface, falling back from video to system memory.
    RefPtr<DisplaySurface> createOffscreen(int32_t width, int32_t height, bool videoMemory, bool clear);
    // Screen and back surface of a windowed display.
    bool createPrimaryBlitWindowed(int32_t width, int32_t height);
    // The screen with its attached back surface in full screen.
    bool createPrimaryFlip();
    // The whole back surface as a rectangle.
    PixelRect backRect() const;

    DD3DisplayDevice* device_;
    std::unique_ptr<DisplayDriver> driver_;
    RefPtr<DisplaySurface> primary_;
    RefPtr<DisplaySurface> back_;
    RefPtr<DisplaySurface> software_;
    RefPtr<Image> backBuffer_;
    bool fullscreen_ = false;
    bool pageFlipped_ = false;
    DisplayMode currentMode_;
};

} // namespace halcyx
