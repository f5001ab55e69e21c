#pragma once
// Internal to halcyx/string: the machinery that WideString (char16_t) and
// String (char) share, written once over the character type. Every function
// works on the character pointer of a block (StringRep.h).
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "halcyx/string/Memory.h"
#include "halcyx/string/StringRep.h"

namespace halcyx::detail {

inline EmptyRep<char16_t>& emptyRepOf(char16_t)
{
    return wideEmptyRep;
}
inline EmptyRep<char>& emptyRepOf(char)
{
    return narrowEmptyRep;
}

// Growable buffer that lives for the whole process (the shared formatting and
// conversion buffers). Never freed: it stays reachable.
template <class T> struct SharedBuffer {
    T* data = nullptr;
    std::size_t size = 0;
    CriticalSection lock;

    // Brings the buffer to exactly `count` elements; throws "Out of memory".
    T* resize(std::size_t count)
    {
        if (count != size) {
            data = static_cast<T*>(reallocMemory(data, count * sizeof(T)));
            size = count;
        }
        return data;
    }
};

// Shared 8-to-16 and 16-to-8 conversion buffers (defined in WideString.cpp).
SharedBuffer<char16_t>& wideConversionBuffer();
SharedBuffer<char>& narrowConversionBuffer();

template <class C> struct Core {
    static constexpr uint32_t npos = 0xFFFFFFFFu;
    static constexpr uint32_t kHashModulus = 0x1ffffd9u; // 33,554,393

    static StringHeader* header(const C* p) { return headerOf(p); }
    static uint32_t length(const C* p) { return header(p)->length; }

    // The shared empty string, with one more reference.
    static C* empty()
    {
        EmptyRep<C>& e = emptyRepOf(C{});
        ++e.header.refs;
        return e.chars;
    }

    static bool isEmptyBlock(const C* p) { return header(p) == &emptyRepOf(C{}).header; }

    static void retain(C* p) { ++header(p)->refs; }

    static void release(C* p)
    {
        StringHeader* h = header(p);
        if (--h->refs == 0)
            freeStringBlock(h);
    }

    // Length of a terminated text, at most `max` characters; 0 for null.
    static uint32_t textLength(const C* text, uint32_t max = npos)
    {
        if (!text)
            return 0;
        uint32_t n = 0;
        while (n < max && text[n] != 0)
            ++n;
        return n;
    }

    // allocRep: a block with count 1, the larger of capacity and length, the
    // length and a terminator at the length; both 0 give the shared empty string.
    static C* allocRep(uint32_t capacity, uint32_t length)
    {
        if (capacity == 0 && length == 0)
            return empty();
        if (capacity < length)
            capacity = length;
        std::size_t bytes = sizeof(StringHeader) + (std::size_t(capacity) + 1) * sizeof(C);
        void* block = allocateMemory(bytes);
        StringHeader* h = ::new (block) StringHeader{1, capacity, length};
        C* p = reinterpret_cast<C*>(reinterpret_cast<char*>(h) + sizeof(StringHeader));
        p[length] = 0;
        return p;
    }

    // allocCopy: a new block holding exactly `count` characters from `src`.
    static C* allocCopy(const C* src, uint32_t count)
    {
        C* p = allocRep(count, count);
        if (count)
            std::memcpy(p, src, count * sizeof(C));
        return p;
    }

    static C* allocFilled(uint32_t count, C ch)
    {
        C* p = allocRep(count, count);
        for (uint32_t i = 0; i < count; ++i)
            p[i] = ch;
        return p;
    }

    // The part of a string (pos, count clamped); shares the block when the
    // part is the whole string.
    static C* sub(C* p, uint32_t pos, uint32_t count)
    {
        uint32_t len = length(p);
        if (pos > len)
            pos = len;
        if (count > len - pos)
            count = len - pos;
        if (pos == 0 && count == len) {
            retain(p);
            return p;
        }
        return allocCopy(p + pos, count);
    }

    // The part of a terminated text (pos, count clamped to what is there).
    static C* textPart(const C* text, uint32_t pos, uint32_t count)
    {
        uint32_t len = textLength(text);
        if (pos > len)
            pos = len;
        if (count > len - pos)
            count = len - pos;
        return allocCopy(text + pos, count);
    }

    static bool pointsInto(const C* p, const void* src)
    {
        uint32_t len = length(p);
        if (len == 0 || !src)
            return false;
        auto s = reinterpret_cast<std::uintptr_t>(src);
        auto b = reinterpret_cast<std::uintptr_t>(p);
        return s >= b && s < b + std::uintptr_t(len) * sizeof(C);
    }

    // The edit core (WideString::replace): replaces n characters at
    // pos by m characters that `fill` writes. `src` is where those characters
    // come from (null when they do not come from memory), to detect a source
    // inside this block. The block is only replaced once the new one is
    // complete, so an allocation failure leaves the string unchanged.
    template <class Fill> static void edit(C*& p, uint32_t pos, uint32_t n, uint32_t m, const void* src, Fill fill)
    {
        StringHeader* h = header(p);
        uint32_t len = h->length;
        if (pos > len)
            pos = len;
        if (n > len - pos)
            n = len - pos;
        uint64_t newLength64 = uint64_t(len) - n + m;
        if (newLength64 >= npos)
            throwOutOfMemory();
        uint32_t newLength = uint32_t(newLength64);
        if (newLength == 0) {
            C* e = empty();
            release(p);
            p = e;
            return;
        }
        uint32_t tail = len - pos - n;
        if (h->refs > 1 || h->capacity < newLength || pointsInto(p, src)) {
            uint64_t grown = uint64_t(h->capacity) * 2;
            uint32_t capacity = grown > newLength ? uint32_t(grown < npos - 1 ? grown : npos - 1) : newLength;
            C* q = allocRep(capacity, newLength);
            if (pos)
                std::memcpy(q, p, pos * sizeof(C));
            fill(q + pos);
            if (tail)
                std::memcpy(q + pos + m, p + pos + n, tail * sizeof(C));
            release(p);
            p = q;
            return;
        }
        if (tail && m != n)
            std::memmove(p + pos + m, p + pos + n, tail * sizeof(C));
        fill(p + pos);
        h->length = newLength;
        p[newLength] = 0;
    }

    static void replace(C*& p, uint32_t pos, uint32_t n, const C* src, uint32_t m)
    {
        if (!src)
            m = 0;
        edit(p, pos, n, m, src, [src, m](C* d) {
            if (m)
                std::memcpy(d, src, m * sizeof(C));
        });
    }

    static void replaceFill(C*& p, uint32_t pos, uint32_t n, uint32_t m, C ch)
    {
        edit(p, pos, n, m, nullptr, [m, ch](C* d) {
            for (uint32_t i = 0; i < m; ++i)
                d[i] = ch;
        });
    }

    // Replace n characters at pos by a part (q, m clamped) of another block.
    static void replacePart(C*& p, uint32_t pos, uint32_t n, const C* s, uint32_t q, uint32_t m)
    {
        uint32_t slen = length(s);
        if (q > slen)
            q = slen;
        if (m > slen - q)
            m = slen - q;
        replace(p, pos, n, s + q, m);
    }

    // reserve: a private block of exactly `capacity`, keeping the first
    // min(length, capacity) characters; 0 gives the shared empty string.
    static void reserve(C*& p, uint32_t capacity)
    {
        if (capacity == 0) {
            C* e = empty();
            release(p);
            p = e;
            return;
        }
        StringHeader* h = header(p);
        uint32_t keep = h->length < capacity ? h->length : capacity;
        if (h->refs == 1 && !isEmptyBlock(p)) {
            std::size_t bytes = sizeof(StringHeader) + (std::size_t(capacity) + 1) * sizeof(C);
            void* block = reallocMemory(h, bytes);
            h = static_cast<StringHeader*>(block);
            h->capacity = capacity;
            h->length = keep;
            p = reinterpret_cast<C*>(reinterpret_cast<char*>(h) + sizeof(StringHeader));
            p[keep] = 0;
            return;
        }
        C* q = allocRep(capacity, keep);
        if (keep)
            std::memcpy(q, p, keep * sizeof(C));
        release(p);
        p = q;
    }

    // detach: a private copy whose capacity equals the length.
    static void detach(C*& p)
    {
        C* q = allocCopy(p, length(p));
        release(p);
        p = q;
    }

    static uint32_t fold(C c)
    {
        uint32_t u = static_cast<std::make_unsigned_t<C>>(c);
        return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
    }

    // Three-way comparison of two parts (compare).
    static int compare(const C* a, uint32_t pa, uint32_t na, const C* b, uint32_t pb, uint32_t nb, bool caseSensitive)
    {
        uint32_t la = length(a), lb = length(b);
        if (pa > la)
            pa = la;
        if (na > la - pa)
            na = la - pa;
        if (pb > lb)
            pb = lb;
        if (nb > lb - pb)
            nb = lb - pb;
        // By definition: parts that start at the same place of the same
        // block answer 0 at once, whatever their counts.
        if (a + pa == b + pb)
            return 0;
        uint32_t k = na < nb ? na : nb;
        const C* x = a + pa;
        const C* y = b + pb;
        for (uint32_t i = 0; i < k; ++i) {
            uint32_t cx = caseSensitive ? uint32_t(static_cast<std::make_unsigned_t<C>>(x[i])) : fold(x[i]);
            uint32_t cy = caseSensitive ? uint32_t(static_cast<std::make_unsigned_t<C>>(y[i])) : fold(y[i]);
            if (cx != cy)
                return int(cx) - int(cy);
        }
        if (na < nb)
            return -1;
        return na == nb ? 0 : 1;
    }

    // First position at or after start where the pattern begins; case-sensitive.
    static int32_t find(const C* p, const C* pat, uint32_t m, uint32_t start)
    {
        uint32_t len = length(p);
        if (m == 0 || start >= len || m > len)
            return -1;
        for (uint32_t i = start; i <= len - m; ++i) {
            if (p[i] == pat[0] && std::memcmp(p + i, pat, m * sizeof(C)) == 0)
                return int32_t(i);
        }
        return -1;
    }

    static uint32_t code(C c) { return static_cast<std::make_unsigned_t<C>>(c); }

    // Start of the last occurrence that ends before e, by the rolling hash of
    // Window hash = sum of w[i] * 32^i modulo 0x1ffffd9.
    static int32_t rfind(const C* p, const C* pat, uint32_t m, uint32_t e)
    {
        uint32_t len = length(p);
        if (m == 0)
            return 0;
        if (e > len)
            e = len;
        if (e < m)
            return -1;
        const uint64_t mod = kHashModulus;
        uint64_t top = 1; // 32^(m-1) mod M
        for (uint32_t i = 1; i < m; ++i)
            top = top * 32 % mod;
        uint64_t hp = 0, hw = 0;
        uint32_t start = e - m;
        for (uint32_t i = m; i-- > 0;) {
            hp = (hp * 32 + code(pat[i])) % mod;
            hw = (hw * 32 + code(p[start + i])) % mod;
        }
        for (;;) {
            if (hp == hw && std::memcmp(p + start, pat, m * sizeof(C)) == 0)
                return int32_t(start);
            if (start == 0)
                return -1;
            --start;
            uint64_t last = code(p[start + m]) * top % mod;
            hw = (hw + mod - last) % mod;
            hw = (hw * 32 + code(p[start])) % mod;
        }
    }

    static bool inSet(C c, const C* set, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (set[i] == c)
                return true;
        return false;
    }

    static int32_t findFirstOf(const C* p, const C* set, uint32_t n, uint32_t start, bool wanted)
    {
        uint32_t len = length(p);
        for (uint32_t i = start; i < len; ++i)
            if (inSet(p[i], set, n) == wanted)
                return int32_t(i);
        return -1;
    }

    // Last position at or before pos (clamped to the last character).
    static int32_t findLastOf(const C* p, const C* set, uint32_t n, uint32_t pos, bool wanted)
    {
        uint32_t len = length(p);
        if (len == 0)
            return -1;
        if (pos >= len)
            pos = len - 1;
        for (uint32_t i = pos + 1; i-- > 0;)
            if (inSet(p[i], set, n) == wanted)
                return int32_t(i);
        return -1;
    }

    // Checksum over the low bytes of the characters.
    static uint32_t checksum(const C* p, uint32_t len)
    {
        uint8_t a = 0, b = 0, c = 0, d = 0;
        for (uint32_t i = 0; i < len; ++i) {
            uint8_t x = uint8_t(code(p[i]) & 0xFF);
            a = uint8_t(a + x);
            c = uint8_t(c + a);
            b = uint8_t(b + c);
            d = uint8_t(d + b);
        }
        return (uint32_t(d) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | a;
    }

    // toLower / toUpper in place (detached first when shared): A-Z and a-z only.
    static void changeCase(C*& p, bool upper)
    {
        uint32_t len = length(p);
        if (len == 0)
            return;
        if (header(p)->refs > 1)
            detach(p);
        for (uint32_t i = 0; i < len; ++i) {
            C c = p[i];
            if (upper && c >= C('a') && c <= C('z'))
                p[i] = C(c - ('a' - 'A'));
            else if (!upper && c >= C('A') && c <= C('Z'))
                p[i] = C(c + ('a' - 'A'));
        }
    }
};

} // namespace halcyx::detail
