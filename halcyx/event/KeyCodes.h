#pragma once
// The engine's key codes (0-159) with their names, the modifier bits that
// keyboard events carry, and the keyboard state kept by the input.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {

// Modifier bits of keyboard and mouse events.
using KeyModifiers = uint16_t;
enum KeyModifierBit : KeyModifiers {
    kModShift = 1u << 0, // either shift key
    kModLeftShift = 1u << 1,
    kModRightShift = 1u << 2,
    kModCtrl = 1u << 3, // either control key
    kModLeftCtrl = 1u << 4,
    kModRightCtrl = 1u << 5,
    kModAlt = 1u << 6, // either alt key
    kModLeftAlt = 1u << 7,
    kModRightAlt = 1u << 8,
    kModCapsLock = 1u << 9, // toggled by each press of "caps"
    kModNumLock = 1u << 10, // toggled by each press of "numlock"
};

constexpr int kKeyCodeCount = 160;

// The name of every key code; unnamed codes have the empty text.
extern const char* const keyNameTable[kKeyCodeCount];
// The last pressed state of every key code (1 pressed, 0 released).
extern uint8_t keyStateTable[256];

// Records a key going down or up, keeps the modifier bits, and returns the
// typed character (0 for modifier, lock and non-character keys).
uint8_t updateKeyState(uint8_t keyCode, bool pressed, KeyModifiers& modifiers);
// The key-binding text: "<shift>", "<ctrl>", "<alt>" markers, then the key's name.
WideString keyName(uint8_t keyCode, KeyModifiers modifiers);

} // namespace halcyx
