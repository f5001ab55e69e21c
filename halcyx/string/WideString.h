#pragma once
// WideString: the engine's copy-on-write string of 16-bit characters (UTF-16
// code units, char16_t). One pointer to the characters of a block
// [count, capacity, length, characters, 0]; copies share the block and only a
// write to a shared block copies it. Positions and counts are unsigned 32-bit;
// npos (-1) reaches to the end. Searches answer a position or -1.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "halcyx/string/String.h"
#include "halcyx/string/StringRep.h"

namespace halcyx {

class WideString {
public:
    using Char = char16_t;
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    // Case-sensitive comparisons while above 0 (initially 1); a caller lowers
    // it around a comparison that should ignore case, then restores it.
    static int32_t caseSensitivity;

    // ---- Construction (copying shares the block and counts it; the
    // destructor releases it).
    // The shared empty string.
    WideString() noexcept : p_(detail::wideEmptyRep.chars) { ++detail::wideEmptyRep.header.refs; }
    // 8-bit text, at most maxLength bytes; each byte becomes the code of the same value.
    WideString(const char* text, uint32_t maxLength = npos);
    // 16-bit text, at most maxLength characters.
    WideString(const char16_t* text, uint32_t maxLength = npos);
    // Shares the block (count + 1).
    WideString(const WideString& other) noexcept : p_(other.p_) { ++rep()->refs; }
    // Takes the block; the other becomes empty.
    WideString(WideString&& other) noexcept;
    // Drops one reference; frees the block at 0.
    ~WideString()
    {
        if (--rep()->refs == 0)
            detail::freeStringBlock(rep());
    }

    // From 16-bit text, at most maxLength characters; null or empty gives "".
    static WideString WideStringFromWide(const char16_t* text, uint32_t maxLength = npos);
    // A part of a string; shares the block when the part is the whole string.
    static WideString WideStringSub(const WideString& s, uint32_t pos, uint32_t count = npos);
    // A part of 16-bit text (clamped to the text).
    static WideString WideStringFromWidePart(const char16_t* text, uint32_t pos, uint32_t count = npos);
    // A part of 8-bit text (clamped to the text), bytes become codes.
    static WideString WideStringFromTextPart(const char* text, uint32_t pos, uint32_t count = npos);
    // count copies of one character.
    static WideString WideStringFilled(uint32_t count, char16_t ch);
    // Exactly count code units from chars (zeros included).
    static WideString fromChars(const char16_t* chars, uint32_t count);
    // A new string: a followed by b.
    static WideString concatenate(const WideString& a, const WideString& b);

    // ---- Assignment (a string's block is shared; self-assignment is safe).
    WideString& operator=(const WideString& other) noexcept { return assign(other); }
    WideString& operator=(WideString&& other) noexcept;
    WideString& operator=(const char16_t* text) { return assignWideText(text); }
    WideString& operator=(const char* text) { return assignChars(text); }
    // Shares the other's block.
    WideString& assign(const WideString& other) noexcept;
    // From 8-bit text.
    WideString& assignChars(const char* text);
    // From 16-bit text (may point into this string).
    WideString& assignWideText(const char16_t* text);
    // From a part of a string.
    WideString& assignSub(const WideString& s, uint32_t pos, uint32_t count = npos);
    // Exchanges the blocks.
    void swap(WideString& other) noexcept { std::swap(p_, other.p_); }

    // ---- Editing (all rest on replace; a source inside this string is safe).
    // Appends a part of a string (may be this string).
    WideString& append(const WideString& s, uint32_t pos = 0, uint32_t count = npos);
    // Appends 16-bit characters (count clamped to the terminated text).
    WideString& appendText(const char16_t* text, uint32_t count = npos);
    // Appends count copies of a character.
    WideString& appendFill(uint32_t count, char16_t ch);
    // Inserts a part of a string at pos.
    WideString& insert(uint32_t pos, const WideString& s, uint32_t spos = 0, uint32_t scount = npos);
    // Removes count characters at pos.
    WideString& erase(uint32_t pos = 0, uint32_t count = npos);
    // The edit core: replaces count characters at pos by a part of s.
    // Grows to max(2 x capacity, new length) when a new block is needed.
    WideString& replace(uint32_t pos, uint32_t count, const WideString& s, uint32_t spos = 0, uint32_t scount = npos);
    // Replaces every occurrence of pattern, never rescanning inserted text.
    WideString& replaceAll(const WideString& pattern, const WideString& replacement);
    // Shorter: erases the tail; longer: appends fill characters.
    WideString& resize(uint32_t length, char16_t fill = 0);
    // A private block of exactly capacity, keeping min(length, capacity) characters.
    WideString& reserve(uint32_t capacity);
    // A private copy whose capacity equals the length.
    WideString& detach();
    // In place, only A-Z / a-z change.
    WideString& toLower();
    WideString& toUpper();
    // The characters for writing, length() of them; detaches a shared block first.
    char16_t* writableChars();

    // ---- Queries.
    uint32_t length() const { return rep()->length; }
    uint32_t capacity() const { return rep()->capacity; }
    int32_t refCount() const { return rep()->refs; }
    bool isEmpty() const { return rep()->length == 0; }
    // The terminated text.
    const char16_t* c_str() const { return p_; }
    const char16_t* chars() const { return p_; }
    const char16_t* begin() const { return p_; }
    const char16_t* end() const { return p_ + length(); }
    // Character at i (i == length() reads the terminator).
    char16_t operator[](uint32_t i) const { return p_[i]; }
    // New string from a part.
    WideString substr(uint32_t pos, uint32_t count = npos) const;
    // Copies up to count characters from pos into buffer; returns how many.
    uint32_t copyTo(char16_t* buffer, uint32_t count, uint32_t pos = 0) const;

    // Three-way comparison of two parts (honours caseSensitivity).
    int compare(uint32_t pos, uint32_t count, const WideString& other, uint32_t opos = 0, uint32_t ocount = npos) const;
    // Three-way comparison of the whole strings.
    int compare(const WideString& other) const { return compare(0, npos, other, 0, npos); }

    // First occurrence at or after start (case-sensitive); -1 for an empty pattern.
    int32_t find(const WideString& pattern, uint32_t start = 0) const;
    // Start of the last occurrence ending before end; 0 for an empty pattern.
    int32_t rfind(const WideString& pattern, uint32_t end = npos) const;
    // First position at or after start whose character is in the set.
    int32_t findFirstOf(const WideString& set, uint32_t start = 0) const;
    // First position at or after start whose character is not in the set.
    int32_t findFirstNotOf(const WideString& set, uint32_t start = 0) const;
    // Last position at or before pos whose character is in the set.
    int32_t findLastOf(const WideString& set, uint32_t pos = npos) const;
    // Last position at or before pos whose character is not in the set.
    int32_t findLastNotOf(const WideString& set, uint32_t pos = npos) const;
    // Parts between separator characters into out (cleared first); returns the count.
    uint32_t split(const WideString& separators, std::vector<WideString>& out) const;

    // h = (h * 32 + c) mod 0x1ffffd9.
    uint32_t hash() const;
    // Four running byte sums over the low bytes, d:b:c:a.
    uint32_t checksum() const;

    // ---- Formatting (16-bit printf rules: %s takes const char16_t*,
    // %hs / %S take 8-bit text, %c a character). Returns the printf count,
    // negative when the result was cut.
    // Into a 2048-character stack buffer (2047 written).
    int vformat(const char16_t* format, va_list args);
    // 16-bit format, through the shared 4096-character buffer (4095 written).
    int formatInto(const char16_t* format, ...);
    // 8-bit format converted to 16 bits, through the shared buffer.
    int format(const char* format, ...);
    // As formatWide with a 16-bit format; the result is overwritten by the next call.
    static const WideString& formatStatic(const char16_t* format, ...);

    // ---- Scanning (scanf rules; %s/%c/%[ targets are char16_t*). Returns
    // the number of fields assigned, -1 when the text ended before the first.
    // 8-bit format (taken as 16-bit text).
    int scanText(const char* format, ...) const;
    // 16-bit format.
    int scan(const char16_t* format, ...) const;
    int scanV(const char16_t* format, va_list args) const;

    // ---- Conversion inside the engine (byte for byte).
    // Codes up to 255 become bytes; stops at the first code above 255.
    String toNarrow() const;
    // The bytes of the characters (2 per character, little-endian).
    String rawNarrow() const;

    // ---- Crossing to the OS (platform layer only): UTF-8 <-> UTF-16.
    // Decodes UTF-8; surrogate pairs for code points above U+FFFF; every
    // invalid sequence becomes U+FFFD.
    static WideString fromUtf8(const char* text);
    static WideString fromUtf8(const char* text, std::size_t bytes);
    // Encodes as UTF-8; an unpaired surrogate becomes U+FFFD.
    std::string toUtf8() const;

    // ---- Operators.
    WideString& operator+=(const WideString& s) { return append(s); }
    WideString& operator+=(const char16_t* text) { return appendText(text); }
    WideString& operator+=(char16_t ch) { return appendFill(1, ch); }
    friend WideString operator+(const WideString& a, const WideString& b) { return concatenate(a, b); }
    friend WideString operator+(const WideString& a, const char16_t* b)
    {
        WideString r(a);
        r.appendText(b);
        return r;
    }
    friend WideString operator+(const char16_t* a, const WideString& b) { return concatenate(WideString(a), b); }
    friend WideString operator+(const WideString& a, char16_t b)
    {
        WideString r(a);
        r.appendFill(1, b);
        return r;
    }
    friend bool operator==(const WideString& a, const WideString& b) { return a.compare(b) == 0; }
    friend bool operator<(const WideString& a, const WideString& b) { return a.compare(b) < 0; }
    friend bool operator>(const WideString& a, const WideString& b) { return a.compare(b) > 0; }
    friend bool operator<=(const WideString& a, const WideString& b) { return a.compare(b) <= 0; }
    friend bool operator>=(const WideString& a, const WideString& b) { return a.compare(b) >= 0; }

private:
    friend class String;
    friend const WideString& formatWide(const char* format, ...);
    struct Adopt {};
    // Takes over a block's reference (from the core's allocation functions).
    WideString(Adopt, char16_t* adopted) noexcept : p_(adopted) {}
    detail::StringHeader* rep() const { return detail::headerOf(p_); }
    // Formats through the shared buffer into this string.
    int formatShared(const char16_t* format, va_list args);

    char16_t* p_;
};

static_assert(sizeof(WideString) == sizeof(void*));

// printf-style formatting with an 8-bit format (16-bit rules) into one static
// string owned by the function; the next call overwrites it, copy it at once.
const WideString& formatWide(const char* format, ...);

} // namespace halcyx

template <> struct std::hash<halcyx::WideString> {
    std::size_t operator()(const halcyx::WideString& s) const noexcept { return s.hash(); }
};
