/*
 * Implements an 8-bit string whose one field points at the characters of a reference-counted block
 * with its header in front. Copies share a block. Replacing edits go through Core::edit, which
 * writes in place when the block is unshared, large enough and does not contain the source;
 * otherwise it builds a new block and drops its reference to the old one. Formatting fills a
 * separate buffer before it assigns the result, so arguments may point into the target string.
 */
#include "halcyx/string/String.h"

#include <cstdio>
#include <mutex>

#include "halcyx/string/Memory.h"
#include "halcyx/string/StringCore.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

namespace detail {

// The count starts at 1, a reference no String owns, so balanced releases cannot bring it to 0 and
// send this static block to the heap. constinit makes it usable by strings built during static
// initialization.
constinit EmptyRep<char> narrowEmptyRep = {{1, 0, 0}, {0, 0}};

} // namespace detail

namespace {

using Core = detail::Core<char>;

// The shared formatting buffer of String (4096 bytes at each use).
detail::SharedBuffer<char>& formatBuffer()
{
    static detail::SharedBuffer<char> buffer;
    return buffer;
}

constexpr std::size_t kSharedFormatSize = 4096;
constexpr std::size_t kStackFormatSize = 2048;

// vsnprintf with the count convention of the engine's formatting: negative when the
// result did not fit. (The process stays in the "C" locale.)
int formatBytes(char* buffer, std::size_t size, const char* format, va_list args)
{
    // vsnprintf returns the length it needed, terminator excluded: with size 2048, a result of
    // 2047 fits and 2048 becomes -1.
    int count = std::vsnprintf(buffer, size, format, args);
    if (count >= 0 && std::size_t(count) >= size)
        count = -1;
    buffer[size - 1] = 0;
    return count;
}

} // namespace

// Read at each compare call, so it governs the comparison operators too; the searches and hash()
// ignore it.
int32_t String::caseSensitivity = 1;

// ---- Construction

String::String(const char* text, uint32_t maxLength) : p_(Core::allocCopy(text, Core::textLength(text, maxLength)))
{
}

// Starts with a counted reference to the empty block, which the swap hands to the other string for
// its destructor to drop.
String::String(String&& other) noexcept : p_(Core::empty())
{
    std::swap(p_, other.p_);
}

String String::fromTextPart(const char* text, uint32_t pos, uint32_t count)
{
    return String(Adopt{}, Core::textPart(text, pos, count));
}

String String::substrCtor(const String& s, uint32_t pos, uint32_t count)
{
    return String(Adopt{}, Core::sub(s.p_, pos, count));
}

String String::allocFilled(uint32_t count, char ch)
{
    return String(Adopt{}, Core::allocFilled(count, ch));
}

String String::fromBytes(const char* data, uint32_t count)
{
    // Null data forces the count to 0, so nothing is copied from it.
    return String(Adopt{}, Core::allocCopy(data, data ? count : 0));
}

String String::concatenate(const String& a, const String& b)
{
    uint32_t la = a.length(), lb = b.length();
    if (la == 0)
        return b;
    if (lb == 0)
        return a;
    // Added in 64 bits so the sum cannot wrap; npos itself is not a valid length.
    if (uint64_t(la) + lb >= npos)
        throwOutOfMemory();
    // allocRep has already put the terminator at la + lb, so only the characters need copying.
    char* p = Core::allocRep(la + lb, la + lb);
    std::memcpy(p, a.p_, la);
    std::memcpy(p + la, b.p_, lb);
    return String(Adopt{}, p);
}

String String::concatenateChars(const String& s, const char* text)
{
    String r(s);
    r.appendText(text);
    return r;
}

// ---- Assignment

String& String::operator=(String&& other) noexcept
{
    // The old block moves to the other string and lives until that one lets it go.
    swap(other);
    return *this;
}

String& String::assign(const String& other) noexcept
{
    // Retain comes first: on self-assignment with a count of 1, releasing first would free the
    // block.
    Core::retain(other.p_);
    Core::release(p_);
    p_ = other.p_;
    return *this;
}

String& String::assignText(const char* text)
{
    // The copy is complete before the old block is dropped, so text may lie inside it, and a
    // failed allocation leaves this string unchanged.
    String tmp(text);
    swap(tmp);
    return *this;
}

String& String::assignSub(const String& s, uint32_t pos, uint32_t count)
{
    String tmp = substrCtor(s, pos, count);
    swap(tmp);
    return *this;
}

// ---- Editing

String& String::append(const String& s, uint32_t pos, uint32_t count)
{
    Core::replacePart(p_, length(), 0, s.p_, pos, count);
    return *this;
}

String& String::appendText(const char* text, uint32_t count)
{
    Core::replace(p_, length(), 0, text, Core::textLength(text, count));
    return *this;
}

String& String::appendFill(uint32_t count, char ch)
{
    if (count)
        Core::replaceFill(p_, length(), 0, count, ch);
    return *this;
}

String& String::insert(uint32_t pos, const String& s, uint32_t spos, uint32_t scount)
{
    Core::replacePart(p_, pos, 0, s.p_, spos, scount);
    return *this;
}

String& String::erase(uint32_t pos, uint32_t count)
{
    // Without this test, an erase that removes nothing would still copy a shared block.
    if (pos < length() && count)
        Core::replace(p_, pos, count, nullptr, 0);
    return *this;
}

String& String::replace(uint32_t pos, uint32_t count, const String& s, uint32_t spos, uint32_t scount)
{
    Core::replacePart(p_, pos, count, s.p_, spos, scount);
    return *this;
}

String& String::replaceAll(const String& pattern, const String& replacement)
{
    // These copies hold references, so pattern or replacement may be this string itself: its block
    // is then shared, and the edits go to a new one.
    String pat(pattern), rep(replacement);
    uint32_t m = pat.length();
    if (m == 0)
        return *this;
    int32_t pos = find(pat, 0);
    while (pos >= 0) {
        replace(uint32_t(pos), m, rep);
        // Continues behind the inserted text: replacing "a" by "ab" in "aa" gives "aba", searches
        // on from 2 and ends with "abab".
        pos = find(pat, uint32_t(pos) + rep.length());
    }
    return *this;
}

String& String::resize(uint32_t newLength, char fill)
{
    uint32_t len = length();
    if (newLength < len)
        erase(newLength, npos);
    else if (newLength > len)
        appendFill(newLength - len, fill);
    return *this;
}

String& String::reserve(uint32_t newCapacity)
{
    Core::reserve(p_, newCapacity);
    return *this;
}

String& String::detach()
{
    Core::detach(p_);
    return *this;
}

String& String::toLower()
{
    Core::changeCase(p_, false);
    return *this;
}

String& String::toUpper()
{
    Core::changeCase(p_, true);
    return *this;
}

char* String::writableChars()
{
    // Writing into a shared block would change the other strings too. For the same reason, a copy
    // made after this call sees later writes through the pointer.
    if (refCount() > 1 && !isEmpty())
        Core::detach(p_);
    return p_;
}

// ---- Queries

String String::substr(uint32_t pos, uint32_t count) const
{
    return substrCtor(*this, pos, count);
}

uint32_t String::copyTo(char* buffer, uint32_t count, uint32_t pos) const
{
    uint32_t len = length();
    if (pos >= len || !buffer)
        return 0;
    // No terminator is added: from "hello", pos 3 and count 10 copy the two bytes "lo".
    uint32_t n = count < len - pos ? count : len - pos;
    std::memcpy(buffer, p_ + pos, n);
    return n;
}

int String::compare(uint32_t pos, uint32_t count, const String& other, uint32_t opos, uint32_t ocount) const
{
    return Core::compare(p_, pos, count, other.p_, opos, ocount, caseSensitivity > 0);
}

int32_t String::find(const String& pattern, uint32_t start) const
{
    return Core::find(p_, pattern.p_, pattern.length(), start);
}

int32_t String::rfind(const String& pattern, uint32_t end) const
{
    // The match must end by end: in "abab", "ab" is found at 2 by default but at 0 when end is 3.
    return Core::rfind(p_, pattern.p_, pattern.length(), end);
}

int32_t String::findFirstOf(const String& set, uint32_t start) const
{
    return Core::findFirstOf(p_, set.p_, set.length(), start, true);
}

int32_t String::findFirstNotOf(const String& set, uint32_t start) const
{
    // With an empty set each byte qualifies, so start is returned if it lies inside the string.
    return Core::findFirstOf(p_, set.p_, set.length(), start, false);
}

int32_t String::findLastOf(const String& set, uint32_t pos) const
{
    return Core::findLastOf(p_, set.p_, set.length(), pos, true);
}

int32_t String::findLastNotOf(const String& set, uint32_t pos) const
{
    return Core::findLastOf(p_, set.p_, set.length(), pos, false);
}

uint32_t String::split(const String& separators, std::vector<String>& out) const
{
    out.clear();
    uint32_t len = length();
    if (len == 0)
        return 0;
    uint32_t start = 0;
    for (uint32_t i = 0; i < len; ++i) {
        // Each separator byte closes a part, even an empty one: "a,,b" split at "," gives "a", ""
        // and "b".
        if (Core::inSet(p_[i], separators.p_, separators.length())) {
            out.push_back(substrCtor(*this, start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so "a," gives two parts.
    out.push_back(substrCtor(*this, start, len - start));
    return uint32_t(out.size());
}

int32_t String::hash() const
{
    // Signed bytes and the C remainder: |h| < 0x1ffffd9, so h * 32 fits.
    const int32_t modulus = int32_t(Core::kHashModulus);
    int32_t h = 0;
    // "ab" gives 97 * 32 + 98 = 3202; a single byte 0xFF counts as -1 and gives -1.
    for (uint32_t i = 0, n = length(); i < n; ++i)
        h = (h * 32 + static_cast<signed char>(p_[i])) % modulus;
    return h;
}

uint32_t String::checksum() const
{
    // The sums feed one another, so byte order matters; "a" alone gives 0x61616161.
    return Core::checksum(p_, length());
}

// ---- Formatting

int String::vformat(const char* format, va_list args)
{
    char buffer[kStackFormatSize];
    va_list copy;
    va_copy(copy, args);
    // Working on a copy leaves the caller's list unconsumed.
    int count = formatBytes(buffer, kStackFormatSize, format, copy);
    va_end(copy);
    // A cut result is still stored, as its first 2047 bytes; only the negative count tells.
    assignText(buffer);
    return count;
}

int String::format(const char* format, ...)
{
    detail::SharedBuffer<char>& shared = formatBuffer();
    std::lock_guard<CriticalSection> guard(shared.lock);
    char* buffer = shared.resize(kSharedFormatSize);
    va_list args;
    va_start(args, format);
    int count = formatBytes(buffer, kSharedFormatSize, format, args);
    va_end(args);
    // Must run before the guard ends, as the text still lies in the shared buffer.
    assignText(buffer);
    return count;
}

const String& String::formatStatic(const char* format, ...)
{
    static String result;
    detail::SharedBuffer<char>& shared = formatBuffer();
    std::lock_guard<CriticalSection> guard(shared.lock);
    char* buffer = shared.resize(kSharedFormatSize);
    va_list args;
    va_start(args, format);
    formatBytes(buffer, kSharedFormatSize, format, args);
    va_end(args);
    // Puts a new block into result, so a String copied from an earlier result keeps its text.
    result.assignText(buffer);
    return result;
}

// ---- Scanning

int String::scanV(const char* format, va_list args) const
{
    va_list copy;
    va_copy(copy, args);
    // Reads up to the first zero byte, even if length() goes further.
    int count = std::vsscanf(p_, format, copy);
    va_end(copy);
    return count;
}

int String::scanText(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    int count = scanV(format, args);
    va_end(args);
    return count;
}

int String::scan(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    int count = scanV(format, args);
    va_end(args);
    return count;
}

// ---- Conversion

WideString String::toWide() const
{
    detail::SharedBuffer<char16_t>& shared = detail::wideConversionBuffer();
    std::lock_guard<CriticalSection> guard(shared.lock);
    uint32_t len = length();
    char16_t* chars = shared.resize(std::size_t(len) + 1);
    // The unsigned cast prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (uint32_t i = 0; i < len; ++i)
        chars[i] = static_cast<unsigned char>(p_[i]);
    chars[len] = 0;
    return WideString::fromChars(chars, len);
}

} // namespace halcyx
