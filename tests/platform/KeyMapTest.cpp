/*
 * Feeds made-up SDL key events to mapKey() and checks the engine code and flags that come back.
 * One table holds each event with its expected result; keysym() builds the SDL structure, and the
 * loop maps every row twice, once as a plain press and once as a repeat. Rows do not depend on
 * each other, so another key needs only another row.
 */
#include <gtest/gtest.h>

#include "platform/SdlTranslation.h"

using namespace platform;

namespace {

// One row of the table. The scancode is the key's physical place, sym is what the keyboard layout
// makes of it, and mod is the modifier state. The last two fields are what mapKey() must return,
// where code 0 means that the key has no engine code.
struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    uint8_t code;
    uint16_t flags;
};

constexpr uint16_t kExt = kKeyFlagExtended;

SDL_Keysym keysym(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod)
{
    // Zeroed first, so that a field not set here holds no garbage.
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = sym;
    k.mod = mod;
    return k;
}

} // namespace

// A character key is looked up by sym first and by scancode second. E-acute, 0xe9, has no code of
// its own and sits where US has 2, so it gives 50; the 102nd key finds nothing either way and
// gives 0.
TEST(KeyMap, GivesTheEngineCodeAndFlagsOfEveryKind)
{
    // Character codes equal the ASCII value of the unshifted US character, with letters as
    // capitals: A is 65 and ; is 59. Keypad digits are 144 plus the digit, so 9 is 153; without
    // Num Lock the digits listed keep these codes except 5, which drops from 149 to 0. Z with
    // KMOD_SHIFT expects no flags, so a modifier that is merely held adds none. Left windows
    // expects the extended flag although its code is 0, so flags do not depend on a code being
    // found.
    const KeyCase cases[] = {
        // Left and right modifiers: each side its code and bit; right ctrl and alt are extended.
        {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 16, kKeyFlagLeftShift},
        {"right shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, 17, kKeyFlagRightShift},
        {"left ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, 18, kKeyFlagLeftCtrl},
        {"right ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, 19, kKeyFlagRightCtrl | kExt},
        {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, 0, 20, kKeyFlagLeftAlt},
        {"right alt", SDL_SCANCODE_RALT, SDLK_RALT, 0, 21, kKeyFlagRightAlt | kExt},
        // Enter of the main block and of the keypad.
        {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 10, 0},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 155, kExt},
        // The separate cluster is extended and has its own codes.
        {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 24, kExt},
        {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 25, kExt},
        {"up", SDL_SCANCODE_UP, SDLK_UP, 0, 26, kExt},
        {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 27, kExt},
        {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 28, kExt},
        {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 29, kExt},
        {"home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 30, kExt},
        {"end", SDL_SCANCODE_END, SDLK_END, 0, 31, kExt},
        {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 13, kExt},
        {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 14, kExt},
        // Keypad with Num Lock: its digit codes.
        {"kp0 num", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 144, 0},
        {"kp1 num", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, 145, 0},
        {"kp5 num", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, 149, 0},
        {"kp9 num", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, 153, 0},
        {"kp decimal num", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 154, 0},
        // Keypad without Num Lock: the arrows stay keypad codes, not the cluster's; 5 has none.
        {"kp8 no num", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 152, 0},
        {"kp4 no num", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 148, 0},
        {"kp6 no num", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, 150, 0},
        {"kp2 no num", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 146, 0},
        {"kp7 no num", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 151, 0},
        {"kp0 no num", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 144, 0},
        {"kp5 no num", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 0, 0},
        {"kp decimal no num", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 154, 0},
        {"kp divide", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 156, kExt},
        {"kp multiply", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 157, 0},
        {"kp minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 158, 0},
        {"kp plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 159, 0},
        // Other named keys.
        {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, 33, kExt},
        {"caps", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 0, 12, 0},
        {"print screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 6, kExt},
        {"pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 7, 0},
        {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8, 0},
        {"tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 9, 0},
        {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 11, 0},
        {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 32, 0},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 129, 0},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 140, 0},
        // Character keys.
        {"A", SDL_SCANCODE_A, SDLK_a, 0, 65, 0},
        {"Z", SDL_SCANCODE_Z, SDLK_z, KMOD_SHIFT, 90, 0},
        {"0", SDL_SCANCODE_0, SDLK_0, 0, 48, 0},
        {"9", SDL_SCANCODE_9, SDLK_9, 0, 57, 0},
        {";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 59, 0},
        {"=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 61, 0},
        {",", SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 44, 0},
        {"-", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 45, 0},
        {".", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 46, 0},
        {"/", SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 47, 0},
        {"`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 96, 0},
        {"[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 91, 0},
        {"backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 92, 0},
        {"]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, 93, 0},
        {"'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 39, 0},
        // Character keys follow the layout; a character without a code falls back to the key's US place.
        {"A on a French keyboard", SDL_SCANCODE_Q, SDLK_a, 0, 65, 0},
        {"M where US has ;", SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 77, 0},
        {"e-acute where US has 2", SDL_SCANCODE_2, 0xe9, 0, 50, 0},
        // Keys without an engine code.
        {"scroll lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 0, 0},
        {"F13", SDL_SCANCODE_F13, SDLK_F13, 0, 0, 0},
        {"left windows", SDL_SCANCODE_LGUI, SDLK_LGUI, 0, 0, kExt},
        {"102nd key", SDL_SCANCODE_NONUSBACKSLASH, '<', 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyStroke k = mapKey(keysym(c.scancode, c.sym, c.mod), false);
        // EXPECT instead of ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(k.code, c.code);
        EXPECT_EQ(k.flags, c.flags);
        // A repeat adds its bit and changes nothing else.
        const KeyStroke r = mapKey(keysym(c.scancode, c.sym, c.mod), true);
        EXPECT_EQ(r.code, c.code);
        // A repeated right ctrl, for example, must carry its own bit, the extended bit and the
        // repeat bit together.
        EXPECT_EQ(r.flags, c.flags | kKeyFlagRepeat);
    }
}
