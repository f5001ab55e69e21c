/*
 * Turns the messages of a desktop window into engine events and into calls on the attached
 * display. poll empties the queue through handleMessage, which passes keys and mouse on only while
 * active_ is set and answers size, focus and paint messages with rebuilds or repaints. busy_ is
 * raised while the window is created or restyled and holds those calls back. The display reads its
 * size from the cached clientRect_, while switchedAway_ and suspendCount_ follow a full-screen
 * user to another program and back.
 */
#include "halcyx/display/win32/Win32Window.h"

#include <algorithm>

#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/time/Clock.h"

namespace halcyx {

namespace {

const char* const kWindowSource = "halcyx/display/win32/win32_window";

using platform::MessageKind;

const char* const kDefaultTitle = "Cindermarch: Skirmark (TM)";

// Full screen leaves the switch and shares the final return with any value outside the
// enumeration.
platform::WindowStyle desktopStyle(WindowMode mode)
{
    switch (mode) {
    case WindowMode::fixedWindow:
        return platform::WindowStyle::fixedWindow;
    case WindowMode::resizableWindow:
        return platform::WindowStyle::resizableWindow;
    case WindowMode::fullscreen:
        break;
    }
    return platform::WindowStyle::fullscreen;
}

Rect toRect(const platform::ScreenRect& r)
{
    return Rect{r.left, r.top, r.right, r.bottom};
}

bool isAltKey(uint8_t keyCode)
{
    return keyCode == 20 || keyCode == 21; // "lalt", "ralt"
}

} // namespace

Win32Window::Win32Window(const char* title) : title_(title ? title : kDefaultTitle)
{
    eventManager.addDevice(this);
}

Win32Window::~Win32Window()
{
    // Leaves the device list first, so the event manager no longer has this window to poll once it
    // is being destroyed.
    eventManager.removeDevice(this);
    destroyWindow();
}

WideString Win32Window::className() const
{
    return WideString("Win32Window");
}

bool Win32Window::create(const Size& size, Win32WindowDisplay* display, WindowMode mode, bool hideSystemCursor)
{
    hideSystemCursor_ = hideSystemCursor;
    busy_ = true;
    if (!desktop_.exists()) {
        limitUserSizing(size);
        // Creating the window applies its style as well.
        if (!desktop_.create(title_.toUtf8().c_str(), size.width, size.height, desktopStyle(mode), hideSystemCursor)) {
            reportErrorAt(fatalChannel, kWindowSource, 149, "failed to create window");
            busy_ = false;
            return false;
        }
        display_ = display;
        mode_ = mode;
        // Called for its side effect: it fills the cached rectangle.
        clientRectOnScreen();
        busy_ = false;
        return true;
    }
    desktop_.setSystemCursorHidden(hideSystemCursor);
    display_ = display;
    // Cleared before applyStyle, which raises and clears busy_ itself. An existing window is thus
    // kept and only restyled, with the new display attached.
    busy_ = false;
    return applyStyle(size, mode);
}

bool Win32Window::applyStyle(const Size& size, WindowMode mode)
{
    if (!desktop_.exists())
        return false;
    busy_ = true;
    mode_ = mode;
    limitUserSizing(size);
    const bool applied = desktop_.applyStyle(size.width, size.height, desktopStyle(mode));
    clientRectOnScreen();
    busy_ = false;
    return applied;
}

// Width and height are limited separately: a request for 1024x768 gives a minimum of 800x600,
// 640x480 stays 640x480, and 1024x480 gives 800x480.
void Win32Window::limitUserSizing(const Size& size)
{
    // The limit is for the user's dragging; a smaller size the program asks
    // for itself is kept, and is then the limit.
    desktop_.setMinimumClientSize(std::min(minimumClientSize.width, size.width),
                                  std::min(minimumClientSize.height, size.height));
}

void Win32Window::destroyWindow()
{
    desktop_.destroy();
}

Rect Win32Window::clientRectOnScreen()
{
    if (holdClientRect_)
        return clientRect_;
    const Rect r = toRect(desktop_.clientRectOnScreen());
    // An empty area is not cached, so a caller still gets the last usable size instead of zero.
    if (r.width() > 0 && r.height() > 0)
        clientRect_ = r;
    return clientRect_;
}

bool Win32Window::poll()
{
    bool handled = false;
    platform::WindowMessage message;
    // A message may lead the display to drop the window; the queue ends with it.
    while (desktop_.nextMessage(message)) {
        handled = true;
        handleMessage(message);
    }
    return handled;
}

void Win32Window::handleMessage(const platform::WindowMessage& m)
{
    switch (m.kind) {
    case MessageKind::keyDown:
        // Keys pressed while inactive are dropped without touching modifiers_ or the key state.
        if (active_)
            keyMessage(m, true);
        break;
    case MessageKind::keyUp:
        // The Alt release that ends a task switch brings the full-screen display back.
        if (isAltKey(m.keyCode) && switchedAway_) {
            suspendFullscreen(false);
            switchedAway_ = false;
        }
        if (active_)
            keyMessage(m, false);
        break;
    case MessageKind::mouseMove:
    case MessageKind::buttonDown:
    case MessageKind::buttonUp:
    case MessageKind::buttonDouble:
    case MessageKind::wheel:
        if (active_)
            mouseMessage(m);
        break;
    case MessageKind::sized:
        // A sized message ends the inactive state left by minimizing. It must do so before
        // onResize, since a display may refuse to present to an inactive window, as Win32Display
        // does.
        if (!active_)
            setActive(true);
        if (isWindowed())
            onResize(m.width, m.height);
        break;
    case MessageKind::minimized:
        setActive(false);
        break;
    case MessageKind::moved:
        if (isWindowed())
            onMove(m.x, m.y);
        break;
    case MessageKind::paint:
        if (isWindowed())
            repaint();
        break;
    case MessageKind::close:
        // Only a request: whoever listens decides; the window stays open.
        eventManager.sendEvent(DisplayCloseEvent(display_));
        break;
    case MessageKind::focusGained:
        focusMessage(true);
        break;
    case MessageKind::focusLost:
        focusMessage(false);
        break;
    case MessageKind::renderReset:
        // The display counts as lost until it is rebuilt or restored: nothing is copied within it meanwhile.
        if (display_)
            display_->renderReset();
        if (isWindowed() && display_ && !busy_)
            rebuildOrFail(885);
        break;
    case MessageKind::desktopChanged:
        if (isWindowed() && display_ && !busy_)
            rebuildOrFail(885);
        break;
    }
}

void Win32Window::keyMessage(const platform::WindowMessage& m, bool pressed)
{
    const KeyModifiers flags = m.keyFlags;
    const KeyModifiers marks = kModExtendedKey | kModRepeat;
    if (pressed) {
        // Held modifiers add up over presses, but the two marks describe only the current message.
        // With bit 0 held, an extended repeat (flags 0x3000) gives 0x3001, and the next plain
        // press with flags 0 gives 0x0001 again.
        modifiers_ = static_cast<KeyModifiers>(((modifiers_ | flags) & ~marks) | (flags & marks));
    } else {
        // A release takes away the bits its message carries and the repeat mark, then copies the
        // extended mark from the message: 0x3001 released with flags 0x1001 leaves 0x1000.
        modifiers_ = static_cast<KeyModifiers>(modifiers_ & ~flags & ~kModRepeat);
        modifiers_ = static_cast<KeyModifiers>((modifiers_ & ~kModExtendedKey) | (flags & kModExtendedKey));
    }
    // modifiers_ has to be settled by now, because both the character lookup and the event take
    // the new value.
    const uint8_t character = updateKeyState(m.keyCode, pressed, modifiers_);
    const uint64_t time = extendTickCount(m.time);
    if (pressed)
        eventManager.sendEvent(KeyPressEvent(character, m.keyCode, modifiers_, time));
    else
        eventManager.sendEvent(KeyReleaseEvent(character, m.keyCode, modifiers_, time));
}

void Win32Window::mouseMessage(const platform::WindowMessage& m)
{
    // Mouse events carry the modifiers left by the last key message that was handled; the mouse
    // message's own flags are not consulted.
    const Point at{m.x, m.y};
    const uint64_t time = extendTickCount(m.time);
    switch (m.kind) {
    case MessageKind::mouseMove:
        eventManager.sendEvent(MouseMoveEvent(at, modifiers_, time));
        break;
    case MessageKind::buttonDown:
        eventManager.sendEvent(MousePressEvent(at, m.button, modifiers_, time));
        break;
    case MessageKind::buttonUp:
        eventManager.sendEvent(MouseReleaseEvent(at, m.button, modifiers_, time));
        break;
    case MessageKind::buttonDouble:
        // The second press of a double click is a press first.
        eventManager.sendEvent(MousePressEvent(at, m.button, modifiers_, time));
        eventManager.sendEvent(MouseDoubleEvent(at, m.button, modifiers_, time));
        break;
    case MessageKind::wheel:
        eventManager.sendEvent(MouseWheelEvent(at, m.wheelDelta, modifiers_, time));
        break;
    default:
        break;
    }
}

void Win32Window::focusMessage(bool gained)
{
    // A framed window keeps its state while another window has the keyboard.
    if (isWindowed())
        return;
    if (!gained) {
        // The user switches away: hand the screen back and stop input.
        switchedAway_ = true;
        suspendFullscreen(true);
        // suspendFullscreen clears active_ only at the outermost level, so it is cleared here for
        // the nested case as well.
        setActive(false);
        return;
    }
    setActive(true);
    // Rebuilding comes before the suspension ends, so the refresh made by suspendFullscreen finds
    // the new buffers. Clearing switchedAway_ below makes a later Alt release leave the count
    // alone, so one switch is undone once.
    if (display_ && !busy_)
        rebuildOrFail(873);
    // The return also ends the suspension when no Alt release reached the
    // window (the user came back by clicking, or the release went elsewhere).
    if (switchedAway_) {
        switchedAway_ = false;
        suspendFullscreen(false);
    }
}

// display_ must not be null here; the callers check it, and busy_, beforehand.
void Win32Window::rebuildOrFail(long reportLine)
{
    if (!display_->recreateBuffers())
        reportErrorAt(fatalChannel, kWindowSource, reportLine, "Could not create display buffers");
}

void Win32Window::repaint()
{
    if (busy_)
        return;
    if (isWindowed() && display_)
        display_->refreshWindow();
}

void Win32Window::onResize(int32_t, int32_t)
{
    // The size arguments are ignored in favour of the window's own rectangle. It is read before
    // the busy test so that the cache stays current even when no rebuild follows.
    const Rect now = clientRectOnScreen();
    if (busy_ || !isWindowed() || !display_)
        return;
    if (display_->recreateBuffers()) {
        lastGoodClientRect_ = now;
        return;
    }
    reportErrorAt(warningChannel, kWindowSource, 365, "recreateBuffers failed - retry last good size");
    // Only a successful resize fills this rectangle, so the size given to create is no fallback
    // when the first resize fails.
    if (lastGoodClientRect_.width() > 0) {
        // The display takes its size from clientRectOnScreen: hand it the last
        // good rectangle while it rebuilds.
        clientRect_ = lastGoodClientRect_;
        holdClientRect_ = true;
        const bool rebuilt = display_->recreateBuffers();
        holdClientRect_ = false;
        if (!rebuilt) {
            reportErrorAt(warningChannel, kWindowSource, 372, "recreateBuffers utterly failed");
            // The cache goes back to the real client area, as no buffers exist at the older size.
            clientRect_ = now;
        }
    }
}

void Win32Window::onMove(int32_t, int32_t)
{
    clientRectOnScreen();
}

void Win32Window::setActive(bool active)
{
    // Only the change from active to inactive asks for a repaint; repeated calls with false do
    // not.
    if (active_ && !active)
        desktop_.invalidate();
    active_ = active;
}

void Win32Window::suspendFullscreen(bool enter)
{
    if (enter) {
        // Suspensions nest, and only the outermost pair acts: after two enters the count is 2, the
        // first leave just lowers it to 1, and the second restores the display and input.
        if (suspendCount_++ == 0) {
            setActive(false);
            if (!isWindowed() && !busy_ && display_)
                display_->flipToGDISurface();
            desktop_.invalidate();
        }
        return;
    }
    // A leave without a matching enter is ignored, which keeps the count from going below zero.
    if (suspendCount_ <= 0)
        return;
    if (suspendCount_ == 1) {
        desktop_.invalidate();
        if (!busy_ && display_)
            display_->refreshWindow();
        setActive(true);
    }
    // Lowered last, so suspendCount still reads 1 while the display refreshes.
    --suspendCount_;
}

} // namespace halcyx
