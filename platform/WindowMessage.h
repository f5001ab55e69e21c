#pragma once
// The messages a desktop window's pump hands the engine: keys as the engine's
// key codes with their flag bits, mouse buttons in the engine's numbering,
// the wheel in notches, and the window's own happenings.
#include <cstdint>

namespace platform {

// What a message reports; the fields each kind fills are named beside it.
enum class MessageKind : uint8_t {
    keyDown,        // keyCode, keyFlags (a held key repeats with kKeyFlagRepeat)
    keyUp,          // keyCode, keyFlags
    mouseMove,      // x, y
    buttonDown,     // button, x, y
    buttonUp,       // button, x, y
    buttonDouble,   // the second press of a double click (instead of buttonDown): button, x, y
    wheel,          // wheelDelta, x, y
    sized,          // the client area is shown at width x height (also after show, restore, maximise)
    minimized,      // the window went to the task bar
    moved,          // the client area's top left is now at x, y on the screen
    paint,          // the window's picture has to be shown again
    close,          // the user asked to close the window; it stays open
    focusGained,    // the window got the keyboard
    focusLost,      // the window lost the keyboard
    desktopChanged, // the screen's set-up changed
    renderReset,    // the renderer was reset: what it held for the window is lost
};

// Bits of WindowMessage::keyFlags. A modifier key sets the bit of its own side;
// the engine keeps the modifier word itself.
enum KeyFlagBit : uint16_t {
    kKeyFlagLeftShift = 1u << 1,
    kKeyFlagRightShift = 1u << 2,
    kKeyFlagLeftCtrl = 1u << 4,
    kKeyFlagRightCtrl = 1u << 5,
    kKeyFlagLeftAlt = 1u << 7,
    kKeyFlagRightAlt = 1u << 8,
    kKeyFlagExtended = 1u << 12, // a key of the extended set (separate cluster, right ctrl/alt, ...)
    kKeyFlagRepeat = 1u << 13,   // the key was already down: an automatic repeat
};

// Mouse buttons as the engine numbers them.
enum MouseButton : uint8_t { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };

// One message of the pump.
struct WindowMessage {
    MessageKind kind = MessageKind::paint;
    uint32_t time = 0;     // millisecond tick of the happening, on platform::tickCount's clock
    uint8_t keyCode = 0;   // the engine's key code; 0 for keys it has no code for
    uint16_t keyFlags = 0; // KeyFlagBit
    uint8_t button = 0;    // MouseButton
    int32_t x = 0;         // mouse: position on the display's picture (client coordinates;
    int32_t y = 0;         //   in full screen the frame's, whatever the screen's size); moved: window position
    int32_t width = 0;     // sized: the client area
    int32_t height = 0;
    float wheelDelta = 0.0f; // notches, +1.0 per notch turned away from the user
};

} // namespace platform
