// The crossing of WideString to the OS: UTF-8 <-> UTF-16. Only the platform
// layer uses these (SDL text, file names, the terminal); inside the engine
// 8-bit text converts byte for byte (toNarrow, String::toWide).
#include <cstring>

#include "halcyx/string/StringCore.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

WideString WideString::fromUtf8(const char* text)
{
    return fromUtf8(text, text ? std::strlen(text) : 0);
}

WideString WideString::fromUtf8(const char* text, std::size_t bytes)
{
    if (!text || bytes == 0)
        return WideString();
    if (bytes >= npos)
        throwOutOfMemory();
    // Every byte yields at most one code unit (four bytes yield two).
    using Core = detail::Core<char16_t>;
    char16_t* out = Core::allocRep(uint32_t(bytes), 0);
    WideString result(Adopt{}, out);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    uint32_t n = 0;
    while (i < bytes) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out[n++] = b;
            ++i;
            continue;
        }
        // Sequence length and the allowed range of the second byte
        // (excludes overlong forms, surrogates and values above U+10FFFF).
        int need;
        unsigned char lo = 0x80, hi = 0xBF;
        uint32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            out[n++] = kReplacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= bytes) {
                ok = false;
                break;
            }
            unsigned char c = s[j];
            bool inRange = k == 0 ? (c >= lo && c <= hi) : isContinuation(c);
            if (!inRange) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // The maximal valid start of a sequence becomes one U+FFFD.
            out[n++] = kReplacement;
            i = j;
            continue;
        }
        i = j;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[n++] = char16_t(0xD800 + (cp >> 10));
            out[n++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = char16_t(cp);
        }
    }
    detail::headerOf(out)->length = n;
    out[n] = 0;
    return result;
}

std::string WideString::toUtf8() const
{
    std::string out;
    uint32_t len = length();
    out.reserve(len);
    for (uint32_t i = 0; i < len; ++i) {
        uint32_t cp = p_[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < len && p_[i + 1] >= 0xDC00 && p_[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p_[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace halcyx
