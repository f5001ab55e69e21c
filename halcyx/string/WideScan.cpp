/*
 * Reads values out of 16-bit text under a scanf-style format. wideScanTextV moves one pointer
 * through the format and one through the text; for each conversion it sets up a Field limited by
 * the width, lets a helper read from it, and stores the value through the next pointer argument.
 * The text pointer moves on only after a conversion succeeds, by the number of characters the
 * Field used. A mismatch ends the scan with the number of values stored so far, while input that
 * runs out before the first completed conversion gives -1.
 */
#include "halcyx/string/WideScan.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace halcyx {

namespace {

using SignedSize = std::make_signed_t<std::size_t>;

// The length modifier, which selects the type of the pointer argument and so the number of bytes
// written through it.
enum class Length { None, Hh, H, L, Ll, Z, J, T, BigL };

// Passed by reference, so a pointer taken in a store helper is also consumed for wideScanTextV.
struct Arguments {
    va_list list;
};

// Space and the five control characters from tab to carriage return, whatever the locale.
bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Letters count on from 10 up to 35 for 'z'. Anything else gives 99, which fails the callers'
// "less than base" test for every base used here.
int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

char16_t lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// The characters of one field: at most `width` characters from `s`, stopping
// at the terminator.
struct Field {
    // Points at the start of the field and stays there; used is the position within it.
    const char16_t* s;
    std::size_t width;
    std::size_t used = 0;

    // Gives 0 at the end of the width as well as at the terminator, so readers need one test for
    // both. The index is not checked against the text's end: look ahead only when the characters
    // before it are known to be non-zero.
    char16_t peek(std::size_t k = 0) const { return used + k < width ? s[used + k] : 0; }
    // Only valid after peek(0..k-1) were non-zero.
    bool matchWord(const char* word, std::size_t k) const
    {
        // The word must be in lower case, since only the input is folded. The loop stops at the
        // first mismatch and so never looks past the terminator.
        for (std::size_t i = 0; word[i]; ++i) {
            char16_t c = peek(k + i);
            if (c == 0 || lower(c) != char16_t(word[i]))
                return false;
        }
        return true;
    }
};

// The value is cast to the target type without a range check: 300 read with %hhd stores 44.
void storeSigned(Arguments& a, Length length, long long v)
{
    switch (length) {
    case Length::Hh:
        *va_arg(a.list, signed char*) = static_cast<signed char>(v);
        break;
    case Length::H:
        *va_arg(a.list, short*) = static_cast<short>(v);
        break;
    case Length::L:
        *va_arg(a.list, long*) = static_cast<long>(v);
        break;
    case Length::Ll:
    case Length::BigL:
        *va_arg(a.list, long long*) = v;
        break;
    case Length::Z:
        *va_arg(a.list, SignedSize*) = static_cast<SignedSize>(v);
        break;
    case Length::J:
        *va_arg(a.list, intmax_t*) = v;
        break;
    case Length::T:
        *va_arg(a.list, ptrdiff_t*) = static_cast<ptrdiff_t>(v);
        break;
    default:
        *va_arg(a.list, int*) = static_cast<int>(v);
        break;
    }
}

// As for signed values, only the low bits that fit the target are kept. With t the target is a
// signed ptrdiff_t.
void storeUnsigned(Arguments& a, Length length, unsigned long long v)
{
    switch (length) {
    case Length::Hh:
        *va_arg(a.list, unsigned char*) = static_cast<unsigned char>(v);
        break;
    case Length::H:
        *va_arg(a.list, unsigned short*) = static_cast<unsigned short>(v);
        break;
    case Length::L:
        *va_arg(a.list, unsigned long*) = static_cast<unsigned long>(v);
        break;
    case Length::Ll:
    case Length::BigL:
        *va_arg(a.list, unsigned long long*) = v;
        break;
    case Length::Z:
        *va_arg(a.list, std::size_t*) = static_cast<std::size_t>(v);
        break;
    case Length::J:
        *va_arg(a.list, uintmax_t*) = v;
        break;
    case Length::T:
        *va_arg(a.list, ptrdiff_t*) = static_cast<ptrdiff_t>(v);
        break;
    default:
        *va_arg(a.list, unsigned int*) = static_cast<unsigned int>(v);
        break;
    }
}

// Reads an integer in base 0 (detect), 8, 10 or 16 with an optional sign.
// Returns false when no digit was found; the value wraps like unsigned
// arithmetic (beyond 64 bits the low bits are kept).
bool readInteger(Field& f, int base, unsigned long long& value, bool& negative)
{
    negative = false;
    if (f.peek() == u'+' || f.peek() == u'-') {
        negative = f.peek() == u'-';
        ++f.used;
    }
    // The prefix is taken only if a hex digit follows within the width. "0x1F" gives 31, but with
    // width 2 the digit is out of reach, so %i falls to base 8, reads "0" and leaves "x1F". The
    // order of the tests keeps each look-ahead inside the text.
    if ((base == 0 || base == 16) && f.peek() == u'0' && lower(f.peek(1)) == u'x' && digitValue(f.peek(2)) < 16) {
        f.used += 2;
        base = 16;
    } else if (base == 0) {
        // The leading '0' is not skipped, so it counts as a digit and a lone "0" is a valid
        // number.
        base = f.peek() == u'0' ? 8 : 10;
    }
    unsigned long long v = 0;
    std::size_t digits = 0;
    // Stops at the first character that is no digit of the base: "089" in base 8 gives 0 and
    // leaves "89".
    while (f.peek() && digitValue(f.peek()) < base) {
        v = v * unsigned(base) + unsigned(digitValue(f.peek()));
        ++f.used;
        ++digits;
    }
    value = v;
    return digits > 0;
}

// A floating-point number in "C" syntax, collected as 8-bit text without
// its sign and without a hex prefix.
struct FloatText {
    // Always plain ASCII, as only digits, a point, an exponent or a fixed word are added.
    std::string text;
    bool negative = false;
    bool hex = false;
    bool negativeExponent = false;
};

// sign, inf/infinity/nan, hex 0x...[p...], or digits[.digits][e[sign]digits].
bool collectFloat(Field& f, FloatText& n)
{
    // The sign is kept apart because std::from_chars accepts no leading '+'; parseFloat applies it
    // at the end.
    if (f.peek() == u'+' || f.peek() == u'-') {
        n.negative = f.peek() == u'-';
        ++f.used;
    }
    // The longer word is tried first, since "inf" would match its start and leave "inity" in the
    // text. Input such as "infin" still matches "inf" and leaves "in".
    if (f.matchWord("infinity", 0)) {
        f.used += 8;
        n.text = "inf";
        return true;
    }
    if (f.matchWord("inf", 0)) {
        f.used += 3;
        n.text = "inf";
        return true;
    }
    if (f.matchWord("nan", 0)) {
        f.used += 3;
        n.text = "nan";
        return true;
    }
    // As with integers, "0x" counts only with a hex digit after it, here also one behind a point
    // as in "0x.8". The prefix is dropped because the hex format of std::from_chars does not
    // expect it.
    if (f.peek() == u'0' && lower(f.peek(1)) == u'x' &&
        (digitValue(f.peek(2)) < 16 || (f.peek(2) == u'.' && digitValue(f.peek(3)) < 16))) {
        n.hex = true;
        f.used += 2;
    }
    int base = n.hex ? 16 : 10;
    std::size_t digits = 0;
    while (f.peek() && digitValue(f.peek()) < base) {
        n.text += char(f.peek());
        ++f.used;
        ++digits;
    }
    if (f.peek() == u'.') {
        n.text += '.';
        ++f.used;
        while (f.peek() && digitValue(f.peek()) < base) {
            n.text += char(f.peek());
            ++f.used;
            ++digits;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" are numbers and a lone "."
    // is not.
    if (digits == 0)
        return false;
    // The exponent counts only when digits follow it.
    char16_t e = lower(f.peek());
    if ((!n.hex && e == u'e') || (n.hex && e == u'p')) {
        // k is the offset of the first exponent digit, past 'e' or 'p' and an optional sign. For
        // "1e+" there is no digit at offset 2, so the number is 1 and "e+" stays in the text.
        std::size_t k = 1;
        if (f.peek(1) == u'+' || f.peek(1) == u'-')
            k = 2;
        if (f.peek(k) >= u'0' && f.peek(k) <= u'9') {
            n.negativeExponent = f.peek(1) == u'-';
            for (std::size_t i = 0; i < k; ++i)
                n.text += char(f.peek(i));
            f.used += k;
            while (f.peek() >= u'0' && f.peek() <= u'9') {
                n.text += char(f.peek());
                ++f.used;
            }
        }
    }
    return true;
}

// Converts with std::from_chars (locale-independent). Out of range gives
// infinity or 0 as strtod would (a narrower type goes through a wider one).
template <class T> T parseFloat(const FloatText& n)
{
    const char* b = n.text.data();
    const char* e = b + n.text.size();
    std::chars_format format = n.hex ? std::chars_format::hex : std::chars_format::general;
    T value{};
    auto r = std::from_chars(b, e, value, format);
    if (r.ec == std::errc::result_out_of_range) {
        // The retry in a wider type lets a value too small for float end as 0: 1e-50 parses as
        // double and the cast rounds it to 0. The copy is passed without its sign, so the sign is
        // applied once, below.
        if constexpr (std::is_same_v<T, float>) {
            value = static_cast<float>(parseFloat<double>(FloatText{n.text, false, n.hex, n.negativeExponent}));
        } else if constexpr (std::is_same_v<T, double>) {
            value = static_cast<double>(parseFloat<long double>(FloatText{n.text, false, n.hex, n.negativeExponent}));
        } else {
            value = n.negativeExponent ? T(0) : std::numeric_limits<T>::infinity();
        }
    }
    return n.negative ? -value : value;
}

// A scan set "%[...]": the format after '[' up to and including ']'.
struct ScanSet {
    const char16_t* begin = nullptr;
    const char16_t* end = nullptr; // the closing ']'
    bool negated = false;

    bool contains(char16_t c) const
    {
        // With the set "a-z" the first step covers the whole range and moves on by three
        // characters. With "a-" there is nothing after the '-', so both are compared as single
        // characters.
        for (const char16_t* p = begin; p < end; ++p) {
            // A range a-b; a '-' first or last is a member of its own.
            if (p + 2 < end && p[1] == u'-') {
                if (c >= p[0] && c <= p[2])
                    return !negated;
                p += 2;
                continue;
            }
            if (*p == c)
                return !negated;
        }
        return negated;
    }
};

// Parses the set; false when the format ends before its ']'.
bool parseScanSet(const char16_t*& f, ScanSet& set)
{
    // On success f is left behind the ']' and the set points into the format itself, so nothing is
    // copied. In "[^]x]" the first ']' is a member and the second one closes the set.
    if (*f == u'^') {
        set.negated = true;
        ++f;
    }
    set.begin = f;
    if (*f == u']')
        ++f; // a ']' first is a member
    while (*f && *f != u']')
        ++f;
    if (!*f)
        return false;
    set.end = f++;
    return true;
}

} // namespace

// Returns the number of values stored, or -1 when the text is null or ends before any conversion
// was completed. A null format gives 0.
int wideScanTextV(const char16_t* text, const char16_t* format, va_list args)
{
    if (!text)
        return -1;
    if (!format)
        return 0;
    Arguments a;
    // Works on a copy, so the caller's va_list is not advanced.
    va_copy(a.list, args);
    const char16_t* s = text;
    const char16_t* f = format;
    int assigned = 0;
    // Also set by suppressed conversions, which assigned does not count: "%*d %d" on "5" returns
    // 0, not -1.
    bool converted = false;
    int result = -2; // -2: still running
    auto inputFailure = [&] { result = converted ? assigned : -1; };

    while (*f && result == -2) {
        // Any run of white space in the format matches any run in the text, an empty one included.
        if (isSpace(*f)) {
            while (isSpace(*f))
                ++f;
            while (isSpace(*s))
                ++s;
            continue;
        }
        if (*f != u'%') {
            if (*s == 0) {
                inputFailure();
                break;
            }
            // Leaves result at -2, so the values stored so far are returned at the end.
            if (*s != *f)
                break;
            ++s;
            ++f;
            continue;
        }
        ++f;
        if (*f == u'%') {
            // White space before a literal '%' is skipped, unlike before other literal characters.
            while (isSpace(*s))
                ++s;
            if (*s == 0) {
                inputFailure();
                break;
            }
            if (*s != u'%')
                break;
            ++s;
            ++f;
            continue;
        }
        bool suppress = false;
        if (*f == u'*') {
            suppress = true;
            ++f;
        }
        std::size_t width = 0;
        while (*f >= u'0' && *f <= u'9') {
            width = width * 10 + std::size_t(*f - u'0');
            // The limit keeps the next multiplication by ten within even a 32-bit size_t.
            if (width > 0xFFFFFFFu)
                width = 0xFFFFFFFu;
            ++f;
        }
        Length length = Length::None;
        bool narrowTarget = false;
        switch (*f) {
        case u'h':
            ++f;
            length = Length::H;
            if (*f == u'h') {
                ++f;
                length = Length::Hh;
            }
            break;
        case u'l':
            ++f;
            length = Length::L;
            if (*f == u'l') {
                ++f;
                length = Length::Ll;
            }
            break;
        case u'w':
            ++f;
            length = Length::L;
            break;
        case u'q':
            ++f;
            length = Length::Ll;
            break;
        case u'L':
            ++f;
            length = Length::BigL;
            break;
        case u'z':
            ++f;
            length = Length::Z;
            break;
        case u'j':
            ++f;
            length = Length::J;
            break;
        case u't':
            ++f;
            length = Length::T;
            break;
        default:
            break;
        }
        char16_t conversion = *f;
        if (conversion == 0)
            break;
        ++f;
        // %S and %C store 8-bit text unless 'l' is given, and %s and %c do so with 'h'. They are
        // then folded into the lower-case letters. The flag is also set for numbers such as %hd,
        // where nothing reads it.
        if (conversion == u'S' || conversion == u'C') {
            narrowTarget = length != Length::L;
            conversion = conversion == u'S' ? u's' : u'c';
        } else if (length == Length::H || length == Length::Hh) {
            narrowTarget = true;
        }

        // Handled before the end-of-text test, so "%d%n" on "12" still stores 2. It reads no
        // input, is not counted in the result and, when suppressed, takes no argument.
        if (conversion == u'n') {
            if (!suppress)
                storeSigned(a, length, static_cast<long long>(s - text));
            continue;
        }
        // %c and %[ must see white space as ordinary characters; the other conversions skip it
        // first, and it does not count towards the width.
        if (conversion != u'c' && conversion != u'[') {
            while (isSpace(*s))
                ++s;
        }
        if (*s == 0) {
            inputFailure();
            break;
        }
        // Width 0, given or left out, means no limit.
        Field field{s, width ? width : SIZE_MAX};

        switch (conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
        case u'p': {
            int base = conversion == u'i'                    ? 0
                : conversion == u'o'                         ? 8
                : (conversion == u'd' || conversion == u'u') ? 10
                                                             : 16;
            unsigned long long v = 0;
            bool negative = false;
            // A failed read may have moved past a sign, but only in field, which is then dropped.
            if (!readInteger(field, base, v, negative)) {
                result = assigned;
                break;
            }
            // Negating in unsigned arithmetic is defined for every value. "-5" becomes 2^64 - 5,
            // which the cast for %d turns into -5, while %u stores its low bits.
            if (negative)
                v = 0ull - v;
            if (!suppress) {
                if (conversion == u'p')
                    *va_arg(a.list, void**) = reinterpret_cast<void*>(static_cast<uintptr_t>(v));
                else if (conversion == u'd' || conversion == u'i')
                    storeSigned(a, length, static_cast<long long>(v));
                else
                    storeUnsigned(a, length, v);
                ++assigned;
            }
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            FloatText number;
            if (!collectFloat(field, number)) {
                result = assigned;
                break;
            }
            if (!suppress) {
                // As in scanf, the plain conversion writes a float, and a double needs 'l'.
                if (length == Length::BigL)
                    *va_arg(a.list, long double*) = parseFloat<long double>(number);
                else if (length == Length::L || length == Length::Ll)
                    *va_arg(a.list, double*) = parseFloat<double>(number);
                else
                    *va_arg(a.list, float*) = parseFloat<float>(number);
                ++assigned;
            }
            break;
        }
        case u's':
        case u'c':
        case u'[': {
            ScanSet set;
            // Has to run even when the value is suppressed, because it also moves f past the set.
            if (conversion == u'[' && !parseScanSet(f, set)) {
                result = assigned;
                break;
            }
            std::size_t count = 0;
            if (conversion == u'c') {
                // %c needs exactly this many characters; if the text is shorter, nothing is stored
                // and it counts as input running out.
                std::size_t want = width ? width : 1;
                while (count < want && s[count])
                    ++count;
                if (count < want) {
                    s += count;
                    inputFailure();
                    break;
                }
            } else if (conversion == u's') {
                // No test for an empty result is needed: white space was skipped and the end of
                // the text excluded, so at least one character matches.
                while (count < field.width && s[count] && !isSpace(s[count]))
                    ++count;
            } else {
                // The terminator is tested before the set, because a negated set would accept it.
                while (count < field.width && s[count] && set.contains(s[count]))
                    ++count;
                if (count == 0) {
                    result = assigned;
                    break;
                }
            }
            if (!suppress) {
                // %c stores bare characters. For the others the target needs room for one more, so
                // with "%15s" it must hold 16.
                bool terminate = conversion != u'c';
                if (narrowTarget) {
                    char* out = va_arg(a.list, char*);
                    // Characters up to 0xFF keep their value as one byte; higher ones become '?'.
                    for (std::size_t i = 0; i < count; ++i)
                        out[i] = s[i] <= 0xFF ? static_cast<char>(s[i]) : '?';
                    if (terminate)
                        out[count] = 0;
                } else {
                    char16_t* out = va_arg(a.list, char16_t*);
                    for (std::size_t i = 0; i < count; ++i)
                        out[i] = s[i];
                    if (terminate)
                        out[count] = 0;
                }
                ++assigned;
            }
            field.used = count;
            break;
        }
        default:
            // Unknown conversion: stop like a matching failure.
            result = assigned;
            break;
        }
        // Leaves before s moves, so a failed conversion consumes nothing.
        if (result != -2)
            break;
        s += field.used;
        converted = true;
    }
    va_end(a.list);
    // Still -2 after the loop means that the format was used up, a literal did not match or the
    // format ended inside a conversion.
    return result == -2 ? assigned : result;
}

int wideScanText(const char16_t* text, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int count = wideScanTextV(text, format, args);
    va_end(args);
    return count;
}

} // namespace halcyx
