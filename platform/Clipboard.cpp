/*
 * Converts clipboard text between the callers' UTF-16 and the UTF-8 that SDL takes and returns.
 * setClipboardText goes through toUtf8, which joins surrogate pairs before encoding; clipboardText
 * goes through clipboardTextOfUtf8, which checks each sequence and splits large code points into
 * pairs again. Malformed text does not make a conversion fail: the bad parts become U+FFFD. Both
 * entry points first check that SDL's video part is running.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xfffd;

// The lead byte tells the length and each further byte carries 6 bits: U+20AC becomes e2 82 ac.
// Surrogates must be resolved by the caller, as toUtf8 does.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
            // Each half gives 10 bits: d83d de00 is 0x10000 + 0xf400 + 0x200 = U+1F600. The extra
            // step of i skips the low half.
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        // The reverse split: U+1F600 less 0x10000 is 0xf600, giving d83d and de00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xd800 + (c >> 10));
        out += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
    } else {
        out += static_cast<char16_t>(c);
    }
}

} // namespace

std::u16string clipboardTextOfUtf8(std::string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this length; c0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xe0) == 0xc0) {
            c = b & 0x1f;
            extra = 1;
            minimum = 0x80;
        } else if ((b & 0xf0) == 0xe0) {
            c = b & 0x0f;
            extra = 2;
            minimum = 0x800;
        } else if ((b & 0xf8) == 0xf0) {
            c = b & 0x07;
            extra = 3;
            minimum = 0x10000;
        } else {
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes could be
        // read.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xc0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (n & 0x3f);
        }
        if (!ok || c < minimum || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            appendUtf16(out, kReplacement);
            // Only one byte is skipped, so a good character after a broken lead survives: e2 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += 1 + extra;
    }
    return out;
}

bool setClipboardText(std::u16string_view text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_SetClipboardText(toUtf8(text).c_str()) == 0;
}

std::u16string clipboardText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    char* text = SDL_GetClipboardText();
    if (!text)
        return {};
    std::u16string result = clipboardTextOfUtf8(text);
    // SDL allocated this text, so it goes back through SDL_free, after the conversion has copied
    // it.
    SDL_free(text);
    return result;
}

} // namespace platform
