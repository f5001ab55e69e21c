#pragma once
// On Linux: a platform::DesktopWindow (SDL2 window and event pump, as platform::WindowMessage records).
// The display's window on the desktop and the engine's input source. Each
// display embeds one; the event manager polls it once per frame, and polling
// empties the window's message queue: keys and mouse become engine events,
// window happenings become calls on the display (rebuild the buffers after a
// resize or a return to the game, repaint, hand the screen back when the user
// switches away from a full-screen game). Closing the window only sends a
// "display close" event; the window stays open.
#include <cstdint>

#include "halcyx/event/EventDevice.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Size.h"
#include "halcyx/string/WideString.h"
#include "platform/DesktopWindow.h"
#include "platform/WindowMessage.h"

namespace halcyx {

class Win32WindowDisplay;

// How the window is shown.
enum class WindowMode : int32_t {
    fullscreen = 0,      // over the whole screen
    fixedWindow = 1,     // a framed window of fixed size
    resizableWindow = 2, // a framed window the user may resize
};

// Modifier bits the window keeps beside those of KeyModifierBit.
constexpr KeyModifiers kModExtendedKey = 1u << 12; // the last key message was for an extended key
constexpr KeyModifiers kModRepeat = 1u << 13;      // the key was already down: an automatic repeat

class Win32Window : public EventDevice {
public:
    // Smallest client area the user can drag a resizable window to.
    static constexpr Size minimumClientSize{800, 600};

    // No window yet, inactive, modifiers 0; the title (8-bit text) defaults to
    // the product's. Adds itself to the event manager's devices.
    explicit Win32Window(const char* title = nullptr);
    // Leaves the event manager's devices, then destroys the window.
    ~Win32Window() override;

    // "Win32Window".
    WideString className() const override;

    // Creates the window when there is none, keeps the display and applies the
    // style; false (after a fatal report) when no window can be made.
    bool create(const Size& size, Win32WindowDisplay* display, WindowMode mode, bool hideSystemCursor);
    // Frame, position and size for the mode (client size for the framed modes,
    // the whole screen for full screen); false without a window.
    bool applyStyle(const Size& size, WindowMode mode);
    // Destroys the window, if any.
    void destroyWindow();
    // The client area on the screen, cached; the cache keeps the last
    // non-empty rectangle.
    Rect clientRectOnScreen();

    // The message pump: handles every waiting message; true when there was one.
    bool poll() override;
    // Handles one message of the window.
    void handleMessage(const platform::WindowMessage& message);

    // Shows the display's picture again (windowed, not while busy).
    virtual void repaint();
    // The client area changed size: rebuilds the display (windowed), retrying
    // once at the last size that worked.
    virtual void onResize(int32_t width, int32_t height);
    // The window moved: refreshes the cached client rectangle.
    virtual void onMove(int32_t x, int32_t y);
    // Input is turned into events only while active; becoming inactive asks
    // for a repaint of the whole window.
    virtual void setActive(bool active);
    // Enters (true) or leaves (false) a nested suspension of the full-screen
    // display while the user is switched away.
    void suspendFullscreen(bool enter);

    // Whether the window exists.
    bool hasWindow() const { return desktop_.exists(); }
    // The desktop window, for the display's screen output.
    platform::DesktopWindow& desktopWindow() { return desktop_; }
    // The title.
    const WideString& title() const { return title_; }
    // The display the window belongs to (not counted), or null.
    Win32WindowDisplay* display() const { return display_; }
    // Whether input is turned into events.
    bool isActive() const { return active_; }
    // Whether the window is being created or restyled, or the display is
    // changing how it holds the screen; rebuilds and repaints wait meanwhile.
    bool isBusy() const { return busy_; }
    // Sets or clears busy (displays, around a change of how they hold the screen).
    void setBusy(bool busy) { busy_ = busy; }
    // The window mode last applied.
    WindowMode mode() const { return mode_; }
    // Whether the mode is one of the framed ones.
    bool isWindowed() const { return mode_ != WindowMode::fullscreen; }
    // Whether the system's arrow is hidden over the client area.
    bool hidesSystemCursor() const { return hideSystemCursor_; }
    // The current modifier word of the input events.
    KeyModifiers modifiers() const { return modifiers_; }
    // Whether a full-screen window was switched away from and waits for its return.
    bool isSwitchedAway() const { return switchedAway_; }
    // Nesting count of suspendFullscreen.
    int32_t suspendCount() const { return suspendCount_; }

private:
    // Key down or up: keeps the modifiers and sends the key event.
    void keyMessage(const platform::WindowMessage& message, bool pressed);
    // Mouse messages: sends the matching event.
    void mouseMessage(const platform::WindowMessage& message);
    // The window got or lost the keyboard.
    void focusMessage(bool gained);
    // Lets the user drag the window down to minimumClientSize, or to the size
    // asked for when that is smaller.
    void limitUserSizing(const Size& size);
    // Rebuilds the display's buffers on return or a desktop change; a failure
    // is fatal, reported with the line of the message that asked.
    void rebuildOrFail(long reportLine);

    platform::DesktopWindow desktop_;
    WideString title_;
    Rect clientRect_;
    bool active_ = false;
    bool hideSystemCursor_ = false;
    Win32WindowDisplay* display_ = nullptr;
    KeyModifiers modifiers_ = 0;
    bool busy_ = false;
    bool switchedAway_ = false;
    WindowMode mode_ = WindowMode::fullscreen;
    int32_t suspendCount_ = 0;
    // The client rectangle of the last resize the display could be rebuilt at.
    Rect lastGoodClientRect_;
    // Set while the rebuild is retried at lastGoodClientRect_: the cache is
    // handed out as it is.
    bool holdClientRect_ = false;
};

} // namespace halcyx
