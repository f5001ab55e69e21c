#pragma once
// String: the 8-bit twin of WideString: the same copy-on-write
// block of bytes, its own shared empty block and caseSensitivity counter,
// 8-bit printf/scanf rules. Positions and counts are unsigned 32-bit; npos
// (-1) reaches to the end. Searches answer a position or -1.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "halcyx/string/StringRep.h"

namespace halcyx {

class WideString;

class String {
public:
    using Char = char;
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    // Case-sensitive comparisons while above 0 (initially 1).
    static int32_t caseSensitivity;

    // ---- Construction.
    // The shared empty string.
    String() noexcept : p_(detail::narrowEmptyRep.chars) { ++detail::narrowEmptyRep.header.refs; }
    // 8-bit text, at most maxLength bytes; null or empty gives "".
    String(const char* text, uint32_t maxLength = npos);
    // Shares the block (count + 1).
    String(const String& other) noexcept : p_(other.p_) { ++rep()->refs; }
    // Takes the block; the other becomes empty.
    String(String&& other) noexcept;
    // Drops one reference; frees the block at 0.
    ~String()
    {
        if (--rep()->refs == 0)
            detail::freeStringBlock(rep());
    }

    // A part of 8-bit text (clamped to the text).
    static String fromTextPart(const char* text, uint32_t pos, uint32_t count = npos);
    // A part of a string; shares the block when the part is the whole string.
    static String substrCtor(const String& s, uint32_t pos, uint32_t count = npos);
    // count copies of one byte.
    static String allocFilled(uint32_t count, char ch);
    // Exactly count bytes (zeros included).
    static String fromBytes(const char* data, uint32_t count);
    // A new string: a followed by b.
    static String concatenate(const String& a, const String& b);
    // A new string: s followed by 8-bit text.
    static String concatenateChars(const String& s, const char* text);

    // ---- Assignment (self-assignment is safe).
    String& operator=(const String& other) noexcept { return assign(other); }
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text) { return assignText(text); }
    // Shares the other's block.
    String& assign(const String& other) noexcept;
    // From 8-bit text (may point into this string).
    String& assignText(const char* text);
    // From a part of a string.
    String& assignSub(const String& s, uint32_t pos, uint32_t count = npos);
    // Exchanges the blocks.
    void swap(String& other) noexcept { std::swap(p_, other.p_); }

    // ---- Editing (the same edit core and growth rule as WideString).
    // Appends a part of a string (may be this string).
    String& append(const String& s, uint32_t pos = 0, uint32_t count = npos);
    // Appends bytes of a terminated text (count clamped to it).
    String& appendText(const char* text, uint32_t count = npos);
    // Appends count copies of a byte.
    String& appendFill(uint32_t count, char ch);
    // Inserts a part of a string at pos.
    String& insert(uint32_t pos, const String& s, uint32_t spos = 0, uint32_t scount = npos);
    // Removes count bytes at pos.
    String& erase(uint32_t pos = 0, uint32_t count = npos);
    // The edit core: replaces count bytes at pos by a part of s.
    String& replace(uint32_t pos, uint32_t count, const String& s, uint32_t spos = 0, uint32_t scount = npos);
    // Replaces every occurrence of pattern, never rescanning inserted text.
    String& replaceAll(const String& pattern, const String& replacement);
    // Shorter: erases the tail; longer: appends fill bytes.
    String& resize(uint32_t length, char fill = 0);
    // A private block of exactly capacity, keeping min(length, capacity) bytes.
    String& reserve(uint32_t capacity);
    // A private copy whose capacity equals the length.
    String& detach();
    // In place, only A-Z / a-z change.
    String& toLower();
    String& toUpper();
    // The bytes for writing, length() of them; detaches a shared block first.
    char* writableChars();

    // ---- Queries.
    uint32_t length() const { return rep()->length; }
    uint32_t capacity() const { return rep()->capacity; }
    int32_t refCount() const { return rep()->refs; }
    bool isEmpty() const { return rep()->length == 0; }
    // The terminated text.
    const char* c_str() const { return p_; }
    const char* chars() const { return p_; }
    const char* begin() const { return p_; }
    const char* end() const { return p_ + length(); }
    // Byte at i (i == length() reads the terminator).
    char operator[](uint32_t i) const { return p_[i]; }
    // New string from a part.
    String substr(uint32_t pos, uint32_t count = npos) const;
    // Copies up to count bytes from pos into buffer; returns how many.
    uint32_t copyTo(char* buffer, uint32_t count, uint32_t pos = 0) const;

    // Three-way comparison of two parts, bytes unsigned (honours caseSensitivity).
    int compare(uint32_t pos, uint32_t count, const String& other, uint32_t opos = 0, uint32_t ocount = npos) const;
    int compare(const String& other) const { return compare(0, npos, other, 0, npos); }

    // First occurrence at or after start (case-sensitive); -1 for an empty pattern.
    int32_t find(const String& pattern, uint32_t start = 0) const;
    // Start of the last occurrence ending before end; 0 for an empty pattern.
    int32_t rfind(const String& pattern, uint32_t end = npos) const;
    int32_t findFirstOf(const String& set, uint32_t start = 0) const;
    int32_t findFirstNotOf(const String& set, uint32_t start = 0) const;
    int32_t findLastOf(const String& set, uint32_t pos = npos) const;
    int32_t findLastNotOf(const String& set, uint32_t pos = npos) const;
    // Parts between separator bytes into out (cleared first); returns the count.
    uint32_t split(const String& separators, std::vector<String>& out) const;

    // Bytes taken as signed values, C remainder by 0x1ffffd9: may be negative.
    int32_t hash() const;
    // Four running byte sums, d:b:c:a.
    uint32_t checksum() const;

    // ---- Formatting (vsnprintf of the C library, "C" locale). Returns the
    // printf count, negative when the result was cut.
    // Into a 2048-byte stack buffer (2047 written).
    int vformat(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    // Through the shared 4096-byte buffer (4095 written).
    int format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Into one static result, overwritten by the next call.
    static const String& formatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // ---- Scanning (vsscanf over the text; the process keeps the "C" locale). Returns
    // the number of fields assigned, -1 when the text ended before the first.
    int scanText(const char* format, ...) const __attribute__((format(scanf, 2, 3)));
    int scan(const char* format, ...) const __attribute__((format(scanf, 2, 3)));
    int scanV(const char* format, va_list args) const __attribute__((format(scanf, 2, 0)));

    // ---- Conversion: every byte becomes the 16-bit code of the same value.
    WideString toWide() const;

    // ---- Operators.
    String& operator+=(const String& s) { return append(s); }
    String& operator+=(const char* text) { return appendText(text); }
    String& operator+=(char ch) { return appendFill(1, ch); }
    friend String operator+(const String& a, const String& b) { return concatenate(a, b); }
    friend String operator+(const String& a, const char* b) { return concatenateChars(a, b); }
    friend String operator+(const char* a, const String& b) { return concatenate(String(a), b); }
    friend String operator+(const String& a, char b)
    {
        String r(a);
        r.appendFill(1, b);
        return r;
    }
    friend bool operator==(const String& a, const String& b) { return a.compare(b) == 0; }
    friend bool operator<(const String& a, const String& b) { return a.compare(b) < 0; }
    friend bool operator>(const String& a, const String& b) { return a.compare(b) > 0; }
    friend bool operator<=(const String& a, const String& b) { return a.compare(b) <= 0; }
    friend bool operator>=(const String& a, const String& b) { return a.compare(b) >= 0; }

private:
    friend class WideString;
    struct Adopt {};
    // Takes over a block's reference (from the core's allocation functions).
    String(Adopt, char* adopted) noexcept : p_(adopted) {}
    detail::StringHeader* rep() const { return detail::headerOf(p_); }

    char* p_;
};

static_assert(sizeof(String) == sizeof(void*));

} // namespace halcyx

template <> struct std::hash<halcyx::String> {
    std::size_t operator()(const halcyx::String& s) const noexcept
    {
        return static_cast<std::size_t>(static_cast<uint32_t>(s.hash()));
    }
};

// Both classes are complete for whoever includes either header.
#include "halcyx/string/WideString.h"
