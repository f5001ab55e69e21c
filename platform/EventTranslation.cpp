/*
 * Turns one SDL event into the game's own window message, or reports that the event means nothing
 * to this window. Input and window events are matched against the window id in the context, which
 * also supplies what the events lack: client size, pointer place, capture state and clock offset.
 * Display changes and renderer resets carry no such check and pass for whichever window asks.
 */
#include "platform/SdlTranslation.h"

namespace platform {

namespace {

// Buttons other than these three give 0, which translateEvent() takes as a reason to drop the
// event.
uint8_t engineButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return kButtonLeft;
    case SDL_BUTTON_RIGHT:
        return kButtonRight;
    case SDL_BUTTON_MIDDLE:
        return kButtonMiddle;
    default:
        return 0;
    }
}

// Fills in the kind and its values only; the time is already set by translateEvent().
bool translateWindowEvent(const SDL_WindowEvent& w, const TranslationContext& context, WindowMessage& m)
{
    switch (w.event) {
    // These events carry no size of their own, so the current client size comes from the context.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m.kind = MessageKind::sized;
        m.width = context.clientWidth;
        m.height = context.clientHeight;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m.kind = MessageKind::sized;
        m.width = w.data1;
        m.height = w.data2;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        m.kind = MessageKind::minimized;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        m.kind = MessageKind::moved;
        m.x = w.data1;
        m.y = w.data2;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        m.kind = MessageKind::paint;
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        m.kind = MessageKind::close;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m.kind = MessageKind::focusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m.kind = MessageKind::focusLost;
        return true;
    default:
        // Hidden, resized (followed by size changed), enter, leave, ...
        return false;
    }
}

} // namespace

bool translateEvent(const SDL_Event& event, const TranslationContext& context, WindowMessage& message)
{
    // Built in a local and copied out at the end, so the caller's message stays untouched when the
    // answer is false.
    WindowMessage m;
    // SDL's timestamp is moved by the offset onto the clock the context was set up for.
    m.time = event.common.timestamp + context.tickOffset;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.windowID != context.windowId)
            return false;
        const bool down = event.type == SDL_KEYDOWN;
        // Only a key press can be a repeat; a release is mapped with the flag off.
        const KeyStroke k = mapKey(event.key.keysym, down && event.key.repeat != 0);
        m.kind = down ? MessageKind::keyDown : MessageKind::keyUp;
        m.keyCode = k.code;
        m.keyFlags = k.flags;
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != context.windowId)
            return false;
        m.kind = MessageKind::mouseMove;
        m.x = event.motion.x;
        m.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        m.button = engineButton(b.button);
        if (m.button == 0)
            return false;
        // Without capture, or for a press, a button event of another window is dropped. The
        // event's own coordinates would belong to that other window, hence the pointer's place
        // from the context.
        if (b.windowID != context.windowId) {
            // While captured the release outside the window is ours, at the pointer's place.
            if (!context.captured || event.type != SDL_MOUSEBUTTONUP)
                return false;
            m.kind = MessageKind::buttonUp;
            m.x = context.pointerX;
            m.y = context.pointerY;
            break;
        }
        // Click counts 1, 2, 3, 4 give down, double, down, double.
        if (event.type == SDL_MOUSEBUTTONUP)
            m.kind = MessageKind::buttonUp;
        else
            // Clicks are counted on: the second of a pair is the double click,
            // a third starts a new pair.
            m.kind = (b.clicks >= 2 && b.clicks % 2 == 0) ? MessageKind::buttonDouble : MessageKind::buttonDown;
        m.x = b.x;
        m.y = b.y;
        break;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = event.wheel;
        if (w.windowID != context.windowId)
            return false;
        // The precise value keeps fractions of a notch; the whole number serves when it is zero.
        float delta = w.preciseY != 0.0f ? w.preciseY : static_cast<float>(w.y);
        if (delta == 0.0f)
            return false; // sideways only
        // A flipped wheel reports the opposite sign, so turning it back gives both settings one
        // direction.
        if (w.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        m.kind = MessageKind::wheel;
        m.wheelDelta = delta;
        m.x = w.mouseX;
        m.y = w.mouseY;
        break;
    }
    case SDL_WINDOWEVENT:
        // The id is compared first, so m is filled only for this window's events.
        if (event.window.windowID != context.windowId || !translateWindowEvent(event.window, context, m))
            return false;
        break;
    case SDL_DISPLAYEVENT:
        m.kind = MessageKind::desktopChanged;
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m.kind = MessageKind::renderReset;
        break;
    default:
        // The quit request follows the close of the last window: one close is enough.
        return false;
    }
    message = m;
    return true;
}

} // namespace platform
