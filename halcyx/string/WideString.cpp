/*
 * Builds, edits, searches, formats and converts reference-counted 16-bit strings, mostly by
 * passing the one pointer p_ to the Core functions, which work on the block behind it. Assigning
 * from text builds a complete temporary first and then swaps pointers, so the source may lie
 * inside the string being overwritten, and the old block is released when the temporary dies.
 * Formatted text goes through a fixed-size buffer, on the stack or shared under a lock, before it
 * is assigned.
 */
#include "halcyx/string/WideString.h"

#include <mutex>

#include "halcyx/string/Memory.h"
#include "halcyx/string/StringCore.h"
#include "halcyx/string/WideFormat.h"
#include "halcyx/string/WideScan.h"

namespace halcyx {

namespace detail {

// Constant-initialised, so strings made during any static initialisation
// already find it.
constinit EmptyRep<char16_t> wideEmptyRep = {{1, 0, 0}, {0, 0}};

void freeStringBlock(StringHeader* header)
{
    // The shared empty blocks start at 1 and are never handed out without a
    // reference, so they never get here; guard anyway.
    if (header == &wideEmptyRep.header || header == &narrowEmptyRep.header) {
        // Back to the starting count, so that the static block stays usable; it must not reach
        // freeMemory.
        header->refs = 1;
        return;
    }
    freeMemory(header);
}

// Created on first use, so code running during static initialisation can call it too. Hold the
// buffer's lock for as long as its characters are in use, as toNarrow does with the narrow one.
SharedBuffer<char16_t>& wideConversionBuffer()
{
    static SharedBuffer<char16_t> buffer;
    return buffer;
}

SharedBuffer<char>& narrowConversionBuffer()
{
    static SharedBuffer<char> buffer;
    return buffer;
}

} // namespace detail

namespace {

using Core = detail::Core<char16_t>;

// The shared formatting buffer of WideString (4096 characters at each use).
detail::SharedBuffer<char16_t>& formatBuffer()
{
    static detail::SharedBuffer<char16_t> buffer;
    return buffer;
}

// Both sizes count characters, not bytes, and include the terminator.
constexpr std::size_t kSharedFormatSize = 4096;
constexpr std::size_t kStackFormatSize = 2048;

// allocFromText: 8-bit text, each byte the code of the same value.
char16_t* allocFromText(const char* text, uint32_t count)
{
    // The cast to unsigned char below matters where char is signed: byte 0xE9 must become 0x00E9,
    // not 0xFFE9.
    char16_t* p = Core::allocRep(count, count);
    for (uint32_t i = 0; i < count; ++i)
        p[i] = static_cast<unsigned char>(text[i]);
    return p;
}

uint32_t narrowLength(const char* text, uint32_t max = WideString::npos)
{
    return detail::Core<char>::textLength(text, max);
}

} // namespace

// One value for the whole program, read at each compare(), so the comparison operators follow it
// as well. The find functions do not pass it on.
int32_t WideString::caseSensitivity = 1;

// ---- Construction

WideString::WideString(const char* text, uint32_t maxLength) : p_(allocFromText(text, narrowLength(text, maxLength)))
{
}

WideString::WideString(const char16_t* text, uint32_t maxLength)
    : p_(Core::allocCopy(text, Core::textLength(text, maxLength)))
{
}

// Starting from the empty block and swapping leaves the other string valid: it can still be used,
// assigned or destroyed.
WideString::WideString(WideString&& other) noexcept : p_(Core::empty())
{
    std::swap(p_, other.p_);
}

WideString WideString::WideStringFromWide(const char16_t* text, uint32_t maxLength)
{
    return WideString(text, maxLength);
}

WideString WideString::WideStringSub(const WideString& s, uint32_t pos, uint32_t count)
{
    // Adopt takes over the reference the Core function returns without counting it again; the
    // public constructors would copy the text instead.
    return WideString(Adopt{}, Core::sub(s.p_, pos, count));
}

WideString WideString::WideStringFromWidePart(const char16_t* text, uint32_t pos, uint32_t count)
{
    return WideString(Adopt{}, Core::textPart(text, pos, count));
}

WideString WideString::WideStringFromTextPart(const char* text, uint32_t pos, uint32_t count)
{
    uint32_t len = narrowLength(text);
    // pos is clamped first so that len - pos cannot wrap below zero. With "abcde", pos 3 and count
    // 10, count becomes 2 and the result is "de"; a pos past the end gives an empty string.
    if (pos > len)
        pos = len;
    if (count > len - pos)
        count = len - pos;
    return WideString(Adopt{}, allocFromText(text + pos, count));
}

WideString WideString::WideStringFilled(uint32_t count, char16_t ch)
{
    return WideString(Adopt{}, Core::allocFilled(count, ch));
}

WideString WideString::fromChars(const char16_t* chars, uint32_t count)
{
    // Null chars count as no characters, whatever count says.
    return WideString(Adopt{}, Core::allocCopy(chars, chars ? count : 0));
}

// When one side is empty the result shares the other's block and nothing is copied.
WideString WideString::concatenate(const WideString& a, const WideString& b)
{
    uint32_t la = a.length(), lb = b.length();
    if (la == 0)
        return b;
    if (lb == 0)
        return a;
    // The sum is taken in 64 bits because two 32-bit lengths could wrap to a small number and the
    // copies below would overrun the block. npos itself is refused too, as it is reserved for "to
    // the end".
    if (uint64_t(la) + lb >= npos)
        throwOutOfMemory();
    char16_t* p = Core::allocRep(la + lb, la + lb);
    std::memcpy(p, a.p_, la * sizeof(char16_t));
    std::memcpy(p + la, b.p_, lb * sizeof(char16_t));
    return WideString(Adopt{}, p);
}

// ---- Assignment

WideString& WideString::operator=(WideString&& other) noexcept
{
    // No count changes here: the other string leaves with this one's old block and releases it
    // when it is destroyed or reassigned.
    swap(other);
    return *this;
}

WideString& WideString::assign(const WideString& other) noexcept
{
    // Count + 1 first, then release the old block: self-assignment is safe.
    Core::retain(other.p_);
    // This may drop the last reference and free the old block, so p_ must be replaced right after.
    Core::release(p_);
    p_ = other.p_;
    return *this;
}

WideString& WideString::assignChars(const char* text)
{
    WideString tmp(text);
    swap(tmp);
    return *this;
}

WideString& WideString::assignWideText(const char16_t* text)
{
    WideString tmp(text);
    swap(tmp);
    return *this;
}

WideString& WideString::assignSub(const WideString& s, uint32_t pos, uint32_t count)
{
    WideString tmp = WideStringSub(s, pos, count);
    swap(tmp);
    return *this;
}

// ---- Editing

WideString& WideString::append(const WideString& s, uint32_t pos, uint32_t count)
{
    // An append is a replacement of zero characters at the end; insert does the same at pos.
    Core::replacePart(p_, length(), 0, s.p_, pos, count);
    return *this;
}

WideString& WideString::appendText(const char16_t* text, uint32_t count)
{
    Core::replace(p_, length(), 0, text, Core::textLength(text, count));
    return *this;
}

WideString& WideString::appendFill(uint32_t count, char16_t ch)
{
    if (count)
        Core::replaceFill(p_, length(), 0, count, ch);
    return *this;
}

WideString& WideString::insert(uint32_t pos, const WideString& s, uint32_t spos, uint32_t scount)
{
    Core::replacePart(p_, pos, 0, s.p_, spos, scount);
    return *this;
}

WideString& WideString::erase(uint32_t pos, uint32_t count)
{
    // Nothing to remove means no call to the core, so a shared block stays shared.
    if (pos < length() && count)
        Core::replace(p_, pos, count, nullptr, 0);
    return *this;
}

WideString& WideString::replace(uint32_t pos, uint32_t count, const WideString& s, uint32_t spos, uint32_t scount)
{
    Core::replacePart(p_, pos, count, s.p_, spos, scount);
    return *this;
}

// Matches are taken from left to right and do not overlap: replacing "aa" by "b" in "aaa" gives
// "ba". When nothing matches, the string keeps its block.
WideString& WideString::replaceAll(const WideString& pattern, const WideString& replacement)
{
    // Local copies (one count each): the arguments may be this very string.
    WideString pat(pattern), rep(replacement);
    uint32_t m = pat.length();
    if (m == 0)
        return *this;
    int32_t pos = find(pat, 0);
    if (pos < 0)
        return *this;
    // One pass: the text between matches and each replacement are appended to
    // a new string, so no match shifts the rest of the text.
    WideString out;
    uint32_t from = 0;
    while (pos >= 0) {
        out.append(*this, from, uint32_t(pos) - from);
        out.append(rep);
        // Continues behind the match in the old text, so inserted text is never searched. For
        // "aXbX" with X replaced by "YY", from goes 0, 2, 4 and out grows to "aYY", then "aYYbYY".
        from = uint32_t(pos) + m;
        pos = find(pat, from);
    }
    out.append(*this, from, npos);
    swap(out);
    return *this;
}

WideString& WideString::resize(uint32_t newLength, char16_t fill)
{
    uint32_t len = length();
    if (newLength < len)
        erase(newLength, npos);
    else if (newLength > len)
        appendFill(newLength - len, fill);
    return *this;
}

WideString& WideString::reserve(uint32_t newCapacity)
{
    Core::reserve(p_, newCapacity);
    return *this;
}

WideString& WideString::detach()
{
    Core::detach(p_);
    return *this;
}

WideString& WideString::toLower()
{
    Core::changeCase(p_, false);
    return *this;
}

WideString& WideString::toUpper()
{
    Core::changeCase(p_, true);
    return *this;
}

char16_t* WideString::writableChars()
{
    // An empty string is not detached, so the pointer may lead to the shared empty block: write no
    // more than length() characters and leave the terminator alone. Fetch the pointer again after
    // copying the string, since the copy shares the block and would see later writes.
    if (refCount() > 1 && !isEmpty())
        Core::detach(p_);
    return p_;
}

// ---- Queries

WideString WideString::substr(uint32_t pos, uint32_t count) const
{
    return WideStringSub(*this, pos, count);
}

// Writes no terminator; the caller adds one if it needs it. With length 5, pos 3 and count 10 it
// copies 2 characters.
uint32_t WideString::copyTo(char16_t* buffer, uint32_t count, uint32_t pos) const
{
    uint32_t len = length();
    if (pos >= len || !buffer)
        return 0;
    uint32_t n = count < len - pos ? count : len - pos;
    std::memcpy(buffer, p_ + pos, n * sizeof(char16_t));
    return n;
}

int WideString::compare(uint32_t pos, uint32_t count, const WideString& other, uint32_t opos, uint32_t ocount) const
{
    return Core::compare(p_, pos, count, other.p_, opos, ocount, caseSensitivity > 0);
}

int32_t WideString::find(const WideString& pattern, uint32_t start) const
{
    return Core::find(p_, pattern.p_, pattern.length(), start);
}

int32_t WideString::rfind(const WideString& pattern, uint32_t end) const
{
    return Core::rfind(p_, pattern.p_, pattern.length(), end);
}

int32_t WideString::findFirstOf(const WideString& set, uint32_t start) const
{
    // The last argument picks the test: true looks for a character in the set, false for one
    // outside it.
    return Core::findFirstOf(p_, set.p_, set.length(), start, true);
}

int32_t WideString::findFirstNotOf(const WideString& set, uint32_t start) const
{
    return Core::findFirstOf(p_, set.p_, set.length(), start, false);
}

int32_t WideString::findLastOf(const WideString& set, uint32_t pos) const
{
    return Core::findLastOf(p_, set.p_, set.length(), pos, true);
}

int32_t WideString::findLastNotOf(const WideString& set, uint32_t pos) const
{
    return Core::findLastOf(p_, set.p_, set.length(), pos, false);
}

// Each separator character ends a part, so neighbours give empty parts: "a,,b" split at "," gives
// "a", "" and "b", and "a," gives "a" and "". An empty string gives no parts at all. Neither this
// string nor separators may be an element of out, because clear() destroys those first.
uint32_t WideString::split(const WideString& separators, std::vector<WideString>& out) const
{
    out.clear();
    uint32_t len = length();
    if (len == 0)
        return 0;
    uint32_t start = 0;
    for (uint32_t i = 0; i < len; ++i) {
        if (Core::inSet(p_[i], separators.p_, separators.length())) {
            out.push_back(WideStringSub(*this, start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last separator, or the whole string when there was none.
    out.push_back(WideStringSub(*this, start, len - start));
    return uint32_t(out.size());
}

// Hashes the codes as they are, so case counts here whatever caseSensitivity says. "AB" gives 65,
// then 65 * 32 + 66 = 2146. The remainder at each step keeps h small enough that h * 32 plus a
// character fits in 32 bits.
uint32_t WideString::hash() const
{
    uint32_t h = 0;
    for (uint32_t i = 0, n = length(); i < n; ++i)
        h = (h * 32 + p_[i]) % Core::kHashModulus;
    return h;
}

uint32_t WideString::checksum() const
{
    return Core::checksum(p_, length());
}

// ---- Formatting

int WideString::vformat(const char16_t* format, va_list args)
{
    char16_t buffer[kStackFormatSize];
    va_list copy;
    // Formatting uses up a va_list, so it works on a copy and the caller may still read args
    // afterwards.
    va_copy(copy, args);
    int count = wideFormatV(buffer, kStackFormatSize, format, copy);
    va_end(copy);
    // Ends the text even when the result was cut; assignWideText reads up to the first zero.
    buffer[kStackFormatSize - 1] = 0;
    assignWideText(buffer);
    return count;
}

// Unlike vformat this consumes args, so callers do nothing with it afterwards but va_end. The
// arguments may point into this string, because it changes only after formatting is done.
int WideString::formatShared(const char16_t* format, va_list args)
{
    detail::SharedBuffer<char16_t>& shared = formatBuffer();
    // Held until the text has been copied out, since every user of this buffer writes to the same
    // characters.
    std::lock_guard<CriticalSection> guard(shared.lock);
    char16_t* buffer = shared.resize(kSharedFormatSize);
    int count = wideFormatV(buffer, kSharedFormatSize, format, args);
    buffer[kSharedFormatSize - 1] = 0;
    assignWideText(buffer);
    return count;
}

int WideString::formatInto(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int count = formatShared(format, args);
    va_end(args);
    return count;
}

int WideString::format(const char* format, ...)
{
    WideString wideFormat(format); // the 16-bit copy of the 8-bit format
    va_list args;
    va_start(args, format);
    int count = formatShared(wideFormat.p_, args);
    va_end(args);
    return count;
}

const WideString& WideString::formatStatic(const char16_t* format, ...)
{
    // One string for all callers, separate from the one in formatWide. Copy the result before the
    // next call if it must last.
    static WideString result;
    va_list args;
    va_start(args, format);
    result.formatShared(format, args);
    va_end(args);
    return result;
}

const WideString& formatWide(const char* format, ...)
{
    static WideString result;
    WideString wideFormat(format);
    va_list args;
    va_start(args, format);
    WideString tmp;
    // Format into a temporary: the arguments may point into the previous result.
    tmp.formatShared(wideFormat.c_str(), args);
    va_end(args);
    result.swap(tmp);
    return result;
}

// ---- Scanning

int WideString::scanText(const char* format, ...) const
{
    WideString wideFormat(format);
    va_list args;
    va_start(args, format);
    // Reads up to the first zero character, so text behind an embedded zero is not scanned.
    int count = wideScanTextV(p_, wideFormat.p_, args);
    va_end(args);
    return count;
}

int WideString::scan(const char16_t* format, ...) const
{
    va_list args;
    va_start(args, format);
    int count = wideScanTextV(p_, format, args);
    va_end(args);
    return count;
}

int WideString::scanV(const char16_t* format, va_list args) const
{
    va_list copy;
    // The copy leaves the caller's args usable, as in vformat.
    va_copy(copy, args);
    int count = wideScanTextV(p_, format, copy);
    va_end(copy);
    return count;
}

// ---- Conversion

String WideString::toNarrow() const
{
    detail::SharedBuffer<char>& shared = detail::narrowConversionBuffer();
    std::lock_guard<CriticalSection> guard(shared.lock);
    uint32_t len = length();
    char* bytes = shared.resize(std::size_t(len) * 2 + 2);
    uint32_t n = 0;
    // Stops at the first code that does not fit a byte and drops the rest: "AB", U+20AC, "C"
    // becomes "AB". A zero character fits and does not stop the loop.
    while (n < len && p_[n] <= 0xFF) {
        bytes[n] = static_cast<char>(p_[n]);
        ++n;
    }
    bytes[n] = 0;
    return String::fromBytes(bytes, n);
}

String WideString::rawNarrow() const
{
    uint32_t len = length();
    // The byte length is twice the character count and must stay below npos, or len * 2 would wrap
    // and the block would be too small.
    if (uint64_t(len) * 2 >= npos)
        throwOutOfMemory();
    char* p = detail::Core<char>::allocRep(len * 2, len * 2);
    for (uint32_t i = 0; i < len; ++i) {
        // Low byte first by arithmetic, so the result does not depend on the machine's byte order:
        // U+20AC gives AC 20, and "A" gives 41 00. The zero bytes are part of the text, so go by
        // the length of the result, not by a terminator.
        p[2 * i] = static_cast<char>(p_[i] & 0xFF);
        p[2 * i + 1] = static_cast<char>(p_[i] >> 8);
    }
    return String(String::Adopt{}, p);
}

} // namespace halcyx
