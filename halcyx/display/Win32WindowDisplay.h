#pragma once
// On Linux: a platform::DesktopWindow (an SDL2 window) held by the display's Win32Window.
// The base of the three display families: a display with its own desktop
// window, which rebuilds, hands back or repaints the display as the window's
// messages ask.
#include "halcyx/display/Display.h"
#include "halcyx/display/win32/Win32Window.h"

namespace halcyx {

class Win32WindowDisplay : public Display {
public:
    // "software".
    WideString preferredRenderName(bool wantHardware) const override;
    // True exactly for render devices that are not hardware ones.
    bool acceptsRenderDevice(bool wantHardware, RenderDevice* device) const override;

    // Rebuilds every buffer at the window's current size; true on success.
    virtual bool recreateBuffers() = 0;
    // Hands the screen back to the desktop (full screen, when switched away).
    virtual void flipToGDISurface() = 0;
    // Shows the whole back buffer again.
    virtual void refreshWindow() = 0;
    // The renderer behind the window was reset: what the display drew is lost (nothing here).
    virtual void renderReset() {}
    // Captures the mouse in the window, so that releases outside it arrive.
    void setMouseCapture(bool captured) override;

    // The display's window.
    Win32Window& window() { return *window_; }

protected:
    // Takes the window the display is shown in (one reference).
    explicit Win32WindowDisplay(RefPtr<Win32Window> window);
    // Takes the window out of the event manager's devices and releases it.
    ~Win32WindowDisplay() override;

private:
    RefPtr<Win32Window> window_;
};

} // namespace halcyx
