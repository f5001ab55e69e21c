/*
 * Turns key transitions into characters and key combinations into text. updateKeyState records the
 * key, updates the caller's modifier word and derives the character from the code and the shift
 * bit; keyName reads the same word to build its markers. The word carries state from one call to
 * the next, so the caller has to keep it between calls.
 */
#include "halcyx/event/KeyCodes.h"

namespace halcyx {

// The position is the key code, so inserting or dropping an entry would rename every key after it.
// Digits and letters sit at their ASCII codes: entry 65 is "A".
const char* const keyNameTable[kKeyCodeCount] = {
    // 0-15
    "null",
    "lbutton",
    "rbutton",
    "mbutton",
    "apps",
    "scroll",
    "printscr",
    "pause",
    "back",
    "tab",
    "return",
    "escape",
    "caps",
    "insert",
    "delete",
    "clear",
    // 16-33
    "lshift",
    "rshift",
    "lcontrol",
    "rcontrol",
    "lalt",
    "ralt",
    "lwin",
    "rwin",
    "left",
    "right",
    "up",
    "down",
    "pgup",
    "pgdn",
    "home",
    "end",
    "space",
    "numlock",
    // 34-47
    "",
    "",
    "",
    "",
    "",
    "apostrophe",
    "",
    "",
    "",
    "",
    "comma",
    "minus",
    "period",
    "slash",
    // 48-64
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "",
    "semicolon",
    "",
    "equals",
    "",
    "",
    "",
    // 65-90
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    // 91-128
    "lbracket",
    "backslash",
    "bracket",
    "",
    "",
    "grave",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 129-143
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "",
    "",
    "",
    // 144-159
    "numpad0",
    "numpad1",
    "numpad2",
    "numpad3",
    "numpad4",
    "numpad5",
    "numpad6",
    "numpad7",
    "numpad8",
    "numpad9",
    "decimal",
    "npenter",
    "divide",
    "multiply",
    "subtract",
    "add",
};

// Has 256 entries so that any uint8_t code can index it without a range check.
uint8_t keyStateTable[256] = {};

namespace {

void setBit(KeyModifiers& m, KeyModifiers bit, bool on)
{
    // The operators work in int, hence the cast back to 16 bits.
    m = static_cast<KeyModifiers>(on ? (m | bit) : (m & ~bit));
}

} // namespace

// Pass the same modifier word on every call: the side bits and lock toggles build on its previous
// value.
uint8_t updateKeyState(uint8_t k, bool pressed, KeyModifiers& m)
{
    keyStateTable[k] = pressed ? 1 : 0;

    switch (k) {
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 12:
    case 33:
        switch (k) {
        case 16:
            setBit(m, kModLeftShift, pressed);
            break;
        case 17:
            setBit(m, kModRightShift, pressed);
            break;
        case 18:
            setBit(m, kModLeftCtrl, pressed);
            break;
        case 19:
            setBit(m, kModRightCtrl, pressed);
            break;
        case 20:
            setBit(m, kModLeftAlt, pressed);
            break;
        case 21:
            setBit(m, kModRightAlt, pressed);
            break;
        case 12:
            // Locks flip only on a press; the release leaves the bit alone.
            if (pressed)
                m ^= kModCapsLock;
            break;
        case 33:
            if (pressed)
                m ^= kModNumLock;
            break;
        }
        // The combined bits are derived anew from the side bits, so releasing one of two held keys
        // keeps the modifier on. With both shifts down the word holds 1+2+4 = 7; releasing the
        // left one gives 5, and shift still counts as held.
        setBit(m, kModShift, (m & (kModLeftShift | kModRightShift)) != 0);
        setBit(m, kModCtrl, (m & (kModLeftCtrl | kModRightCtrl)) != 0);
        setBit(m, kModAlt, (m & (kModLeftAlt | kModRightAlt)) != 0);
        return 0;
    default:
        break;
    }

    const bool shift = (m & kModShift) != 0;
    // Letter codes are upper-case ASCII, and adding 32 gives lower case: 65 returns 97 ("a")
    // without shift.
    if (k >= 65 && k <= 90)
        return shift ? k : static_cast<uint8_t>(k + 32);
    if (k >= 48 && k <= 57) {
        // Indexed by digit, for a US layout: shift with "2" (code 50) reads entry 2, which is 64,
        // the "@".
        static const uint8_t shifted[10] = {41, 33, 64, 35, 36, 37, 94, 38, 42, 40};
        return shift ? shifted[k - 48] : k;
    }
    // The numeric keypad types digits whatever the modifiers: 146 gives 146 - 144 + 48 = 50, the
    // character "2".
    if (k >= 144 && k <= 153)
        return static_cast<uint8_t>(k - 144 + 48);
    // Most punctuation codes equal their unshifted ASCII character; 154 and 156 to 159 are keypad
    // keys, which ignore shift.
    switch (k) {
    case 32:
        return 32;
    case 39:
        return shift ? 34 : 39;
    case 44:
        return shift ? 60 : 44;
    case 45:
        return shift ? 95 : 45;
    case 46:
        return shift ? 62 : 46;
    case 47:
        return shift ? 63 : 47;
    case 59:
        return shift ? 58 : 59;
    case 61:
        return shift ? 43 : 61;
    case 91:
        return shift ? 123 : 91;
    case 92:
        return shift ? 124 : 92;
    case 93:
        return shift ? 125 : 93;
    case 96:
        return shift ? 126 : 96;
    case 154:
        return 46;
    case 156:
        return 47;
    case 157:
        return 42;
    case 158:
        return 45;
    case 159:
        return 43;
    default:
        return 0;
    }
}

// Only the left and right bits are tested, so a word holding just a combined bit yields no marker.
// Left shift and left control (2 + 16 = 18) with code 65 give "<shift><ctrl>A".
WideString keyName(uint8_t keyCode, KeyModifiers modifiers)
{
    WideString text;
    if (modifiers & (kModLeftShift | kModRightShift))
        text += u"<shift>";
    if (modifiers & (kModLeftCtrl | kModRightCtrl))
        text += u"<ctrl>";
    if (modifiers & (kModLeftAlt | kModRightAlt))
        text += u"<alt>";
    // Code 0 is skipped so that "null" does not appear, and the upper bound keeps codes from 160
    // up out of the table; either way only the markers remain.
    if (keyCode != 0 && keyCode < kKeyCodeCount)
        text += WideString(keyNameTable[keyCode]);
    return text;
}

} // namespace halcyx
