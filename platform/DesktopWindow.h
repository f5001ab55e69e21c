#pragma once
// The game's top-level desktop window and its message pump: one window with
// its renderer, shown windowed (fixed or resizable) or over the whole screen.
#include <cstdint>
#include <memory>

#include "platform/WindowMessage.h"

namespace platform {

class ScreenOutput;

// How the window is shown.
enum class WindowStyle : uint8_t {
    fullscreen,      // borderless over the whole screen; the picture is scaled to it
    fixedWindow,     // a framed window of fixed size
    resizableWindow, // a framed window the user may resize and maximise
};

// A rectangle on the screen: left and top inclusive, right and bottom exclusive.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class DesktopWindow {
public:
    DesktopWindow();
    // Destroys the window if it still exists.
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window when there is none (title in UTF-8), then applies the
    // style with a client area of width x height; false when no window can be made.
    bool create(const char* title, int32_t width, int32_t height, WindowStyle style, bool hideSystemCursor);
    // Restyles the open window: client size, frame, position (centred across,
    // frame at the top) or the whole screen; false without a window.
    bool applyStyle(int32_t width, int32_t height, WindowStyle style);
    // Closes the window (and every screen output still open on it).
    void destroy();
    // Whether the window is open.
    bool exists() const;
    // The window's number in the system's messages (0 without a window).
    uint32_t id() const;
    // The style last applied.
    WindowStyle style() const { return style_; }
    // Whether a present waits for the screen's refresh (on a desktop; headless
    // video drivers have no refresh and present at once).
    bool presentsInStepWithRefresh() const;
    // Whether windows of the named video driver present in step with the refresh.
    static bool driverPacesPresents(const char* videoDriver);

    // The client area on the screen; the last non-empty one when it is empty now.
    ScreenRect clientRectOnScreen();
    // The smallest client area the user may drag a resizable window to.
    void setMinimumClientSize(int32_t width, int32_t height);
    // Hides or shows the system's arrow over the window.
    void setSystemCursorHidden(bool hidden);
    // Whether the system's arrow is hidden over the window.
    bool systemCursorHidden() const { return hideSystemCursor_; }
    // Asks for a paint message at the next poll.
    void invalidate();
    // Captures the mouse (true) so that a release outside the window still arrives, or lets it go.
    void setMouseCaptured(bool captured);
    // Whether the mouse is captured.
    bool mouseCaptured() const { return mouseCaptured_; }

    // Takes the next message for this window off the queue; false when none is
    // waiting. Messages of other windows are dropped.
    bool nextMessage(WindowMessage& message);
    // Waits up to the milliseconds for the system to have an event (kept for
    // nextMessage); true when one is waiting.
    bool waitForEvent(int32_t milliseconds);

private:
    friend class ScreenOutput;
    friend class HardwareCanvas;
    struct Native; // the system's window and renderer, and the screen outputs open on them

    std::unique_ptr<Native> native_;
    WindowStyle style_ = WindowStyle::resizableWindow;
    bool hideSystemCursor_ = false;
    bool mouseCaptured_ = false;
    int32_t minimumWidth_ = 0;
    int32_t minimumHeight_ = 0;
    ScreenRect lastClientRect_;
};

} // namespace platform
