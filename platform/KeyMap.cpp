/*
 * Turns an SDL key press into the engine's key code and flags. mapKey goes by the scancode, the
 * key's physical place, first and settles modifiers, arrows, keypad and function keys from it,
 * with keypad 5 also depending on Num Lock. Only the character keys left over consult the active
 * layout through characterCode, with usCharacter as the fallback when the layout's character has
 * no code. A key that no step knows gets code 0, and nothing is kept between calls.
 */
#include "platform/SdlTranslation.h"

namespace platform {

namespace {

// The engine's code of a letter, digit or punctuation character ('a'-'z' as
// capitals), 0 for any other character.
uint8_t characterCode(SDL_Keycode sym)
{
    // SDL reports letter keys in lower case, so 'q' (113) becomes 'Q' (81).
    if (sym >= 'a' && sym <= 'z')
        return static_cast<uint8_t>(sym - 'a' + 'A');
    if (sym >= '0' && sym <= '9')
        return static_cast<uint8_t>(sym);
    switch (sym) {
    case ';':
    case '=':
    case ',':
    case '-':
    case '.':
    case '/':
    case '`':
    case '[':
    case '\\':
    case ']':
    case '\'':
        return static_cast<uint8_t>(sym);
    default:
        return 0;
    }
}

// The character a key of the main block gives on the US layout, or 0.
SDL_Keycode usCharacter(SDL_Scancode sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'a' + (sc - SDL_SCANCODE_A);
    // SDL numbers the digit keys 1 to 9 and then 0, so 0 lies past this range and has its own case
    // below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    switch (sc) {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_MINUS:
        return '-';
    case SDL_SCANCODE_EQUALS:
        return '=';
    case SDL_SCANCODE_LEFTBRACKET:
        return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
        return ']';
    case SDL_SCANCODE_BACKSLASH:
        return '\\';
    case SDL_SCANCODE_SEMICOLON:
        return ';';
    case SDL_SCANCODE_APOSTROPHE:
        return '\'';
    case SDL_SCANCODE_GRAVE:
        return '`';
    case SDL_SCANCODE_COMMA:
        return ',';
    case SDL_SCANCODE_PERIOD:
        return '.';
    case SDL_SCANCODE_SLASH:
        return '/';
    default:
        return 0;
    }
}

bool isCharacterKey(SDL_Scancode sc)
{
    // Relies on SDL's scancode order: A to 0 spans letters and digits, MINUS to SLASH the
    // punctuation. The two non-US keys also pass; usCharacter returns 0 for them, so only the
    // layout's character can give them a code.
    return (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) || (sc >= SDL_SCANCODE_MINUS && sc <= SDL_SCANCODE_SLASH) ||
        sc == SDL_SCANCODE_NONUSBACKSLASH;
}

} // namespace

KeyStroke mapKey(const SDL_Keysym& key, bool repeat)
{
    KeyStroke k;
    if (repeat)
        k.flags |= kKeyFlagRepeat;
    // Both helpers OR into the flags, so a repeat flag set above survives.
    auto extended = [&k](uint8_t code, uint16_t side = 0) {
        k.code = code;
        k.flags |= kKeyFlagExtended | side;
        return k;
    };
    auto plain = [&k](uint8_t code, uint16_t side = 0) {
        k.code = code;
        k.flags |= side;
        return k;
    };

    const SDL_Scancode sc = key.scancode;
    switch (sc) {
    // Keys of the extended set.
    case SDL_SCANCODE_KP_ENTER:
        return extended(155);
    case SDL_SCANCODE_RCTRL:
        return extended(19, kKeyFlagRightCtrl);
    case SDL_SCANCODE_RALT:
        return extended(21, kKeyFlagRightAlt);
    case SDL_SCANCODE_PAGEUP:
        return extended(28);
    case SDL_SCANCODE_PAGEDOWN:
        return extended(29);
    case SDL_SCANCODE_END:
        return extended(31);
    case SDL_SCANCODE_HOME:
        return extended(30);
    case SDL_SCANCODE_LEFT:
        return extended(24);
    case SDL_SCANCODE_UP:
        return extended(26);
    case SDL_SCANCODE_RIGHT:
        return extended(25);
    case SDL_SCANCODE_DOWN:
        return extended(27);
    case SDL_SCANCODE_INSERT:
        return extended(13);
    case SDL_SCANCODE_DELETE:
        return extended(14);
    case SDL_SCANCODE_KP_DIVIDE:
        return extended(156);
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return extended(33);
    case SDL_SCANCODE_PRINTSCREEN:
        return extended(6);
    // Code 0 here still carries the extended flag, unlike the plain 0 of an unknown key.
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION:
        return extended(0);

    // Modifiers of the main block.
    case SDL_SCANCODE_LSHIFT:
        return plain(16, kKeyFlagLeftShift);
    case SDL_SCANCODE_RSHIFT:
        return plain(17, kKeyFlagRightShift);
    case SDL_SCANCODE_LCTRL:
        return plain(18, kKeyFlagLeftCtrl);
    case SDL_SCANCODE_LALT:
        return plain(20, kKeyFlagLeftAlt);

    case SDL_SCANCODE_BACKSPACE:
        return plain(8);
    case SDL_SCANCODE_TAB:
        return plain(9);
    case SDL_SCANCODE_RETURN:
        return plain(10);
    case SDL_SCANCODE_PAUSE:
        return plain(7);
    case SDL_SCANCODE_CAPSLOCK:
        return plain(12);
    case SDL_SCANCODE_ESCAPE:
        return plain(11);
    case SDL_SCANCODE_SPACE:
        return plain(32);

    // The keypad gives its own codes with or without Num Lock; only its 5
    // has nothing to give without Num Lock.
    case SDL_SCANCODE_KP_0:
        return plain(144);
    case SDL_SCANCODE_KP_5:
        // 149 is what the keypad range below would give (145 + 4), but going through that range
        // would ignore Num Lock.
        return plain((key.mod & KMOD_NUM) ? 149 : 0);
    case SDL_SCANCODE_KP_PERIOD:
        return plain(154);
    case SDL_SCANCODE_KP_MULTIPLY:
        return plain(157);
    case SDL_SCANCODE_KP_PLUS:
        return plain(159);
    case SDL_SCANCODE_KP_MINUS:
        return plain(158);
    default:
        break;
    }
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return plain(static_cast<uint8_t>(145 + (sc - SDL_SCANCODE_KP_1)));
    // Consecutive scancodes give 129 to 140, so F5 is 129 + 4 = 133.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return plain(static_cast<uint8_t>(129 + (sc - SDL_SCANCODE_F1)));
    if (isCharacterKey(sc)) {
        uint8_t code = characterCode(key.sym);
        // On a French layout the 1 key gives '&', which has no code, so its US character '1'
        // supplies 49. The layout wins where it can: the key at the US A position gives 'q' there,
        // hence 81.
        if (code == 0)
            code = characterCode(usCharacter(sc));
        return plain(code);
    }
    return plain(0);
}

} // namespace platform
