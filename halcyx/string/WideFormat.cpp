/*
 * Formats printf-style 16-bit text into a caller's buffer, and checks a format against a list of
 * expected arguments. wideFormatV walks the format once: plain characters go straight to Output,
 * while each conversion is parsed into a Conversion, takes its value through the shared Arguments
 * and is written with its width. Numbers become 8-bit text through snprintf first and are padded
 * here; strings and characters are copied directly. Arguments are consumed strictly in order, a
 * '*' width and precision before the value, so one wrong type upsets every later conversion.
 * formatTakes shares no state with the formatter.
 */
#include "halcyx/string/WideFormat.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <clocale>
#include <cstring>
#include <type_traits>
#include <vector>

namespace halcyx {

namespace {

using SignedSize = std::make_signed_t<std::size_t>;

// The output: counts every character produced, stores those that fit.
struct Output {
    char16_t* buffer;
    std::size_t room; // characters that fit, terminator not counted
    // Keeps growing past room, so it ends as the full length of the result even when the text was
    // cut.
    std::size_t count = 0;

    void put(char16_t c)
    {
        if (count < room)
            buffer[count] = c;
        ++count;
    }
    // Stores only the part of the run that fits but counts all of it, so a huge width costs no
    // more than the buffer. With room 10, count 8 and n 5 it stores 2 characters and count becomes
    // 13.
    void fill(char16_t c, std::size_t n)
    {
        std::size_t free = count < room ? room - count : 0;
        std::size_t k = n < free ? n : free;
        for (std::size_t i = 0; i < k; ++i)
            buffer[count + i] = c;
        count += n;
    }
    // Widens each byte to one character without decoding. The cast to unsigned char prevents sign
    // extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    void putNarrow(const char* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(static_cast<unsigned char>(s[i]));
    }
    void putWide(const char16_t* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(s[i]);
    }
};

// The length modifier of a conversion; 'w' is parsed as L and 'q' as Ll. It selects the type given
// to va_arg, so it has to agree with what the caller passed.
enum class Length { None, Hh, H, L, Ll, Z, J, T, BigL };

// One parsed conversion. Precision -1 means none was given, which is different from 0; width 0
// means no padding.
struct Conversion {
    bool minus = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    int precision = -1;
    Length length = Length::None;
    char16_t conversion = 0;
};

// A va_list that helper functions can share (va_list may be an array type).
struct Arguments {
    // Helpers get the struct by reference, so an argument read in one of them is consumed for the
    // caller too.
    va_list list;
};

// Text of one number conversion made by snprintf, in a small local buffer or
// on the heap when a large precision asks for more.
class NumberText {
public:
    // The first snprintf call also measures: if the text does not fit local_, n is the length it
    // needs, and a second call writes it into n + 1 heap bytes. The format must match T.
    template <class T> NumberText(const char* format, T value)
    {
        int n = std::snprintf(local_, sizeof local_, format, value);
        // A failed conversion counts as empty text, so only its padding is written.
        if (n < 0)
            n = 0;
        if (std::size_t(n) >= sizeof local_) {
            heap_.resize(std::size_t(n) + 1);
            std::snprintf(heap_.data(), heap_.size(), format, value);
            text_ = heap_.data();
        } else {
            text_ = local_;
        }
        length_ = std::size_t(n);
    }
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }

    // Writes the decimal point as '.' whatever the process locale says (a
    // floating-point conversion holds at most one decimal point).
    void useCDecimalPoint()
    {
        const char* point = std::localeconv()->decimal_point;
        if (!point || !point[0] || (point[0] == '.' && !point[1]))
            return;
        // A locale's decimal point may take several bytes. One byte is overwritten with '.', then
        // the tail and its terminator move left over the other k - 1.
        std::size_t k = std::strlen(point);
        char* t = const_cast<char*>(text_);
        char* found = std::strstr(t, point);
        if (!found)
            return;
        *found = '.';
        std::memmove(found + 1, found + k, length_ - std::size_t(found + k - t) + 1);
        length_ -= k - 1;
    }

private:
    char local_[128];
    std::vector<char> heap_;
    // Points into local_ or heap_ of this same object, so the object has to stay where it was
    // built.
    const char* text_ = local_;
    std::size_t length_ = 0;
};

// Builds the 8-bit printf format of one conversion without its width (the
// width is applied here, so no huge width ever reaches snprintf).
void numberFormat(char* out, const Conversion& s, const char* lengthText, char conversion)
{
    // The longest pattern is '%', three flags, '.' with ten digits, two length letters, the
    // conversion and the terminator: 19 characters, within the caller's 48. The minus and zero
    // flags are left out because they matter only together with a width.
    char* p = out;
    *p++ = '%';
    if (s.plus)
        *p++ = '+';
    if (s.space)
        *p++ = ' ';
    if (s.alternate)
        *p++ = '#';
    // Without a precision nothing is written, and snprintf uses its own default, such as six
    // decimals for 'f'.
    if (s.precision >= 0)
        p += std::sprintf(p, ".%d", s.precision);
    while (*lengthText)
        *p++ = *lengthText++;
    *p++ = conversion;
    *p = 0;
}

// Writes a converted number with the width: spaces before, zeros after the
// sign and the 0x prefix, or spaces after when left-justified.
void putPadded(Output& out, const Conversion& s, const char* body, std::size_t n, bool zeroPad)
{
    std::size_t width = s.width > 0 ? std::size_t(s.width) : 0;
    // The sizes are unsigned, so the comparison keeps a text longer than the width from giving a
    // huge pad.
    std::size_t pad = width > n ? width - n : 0;
    if (s.minus) {
        out.putNarrow(body, n);
        out.fill(u' ', pad);
        return;
    }
    if (!zeroPad) {
        out.fill(u' ', pad);
        out.putNarrow(body, n);
        return;
    }
    // Zeros go between prefix and digits. For "%#08x" and 255 the body is "0xff", pad is 4 and
    // prefix 2, which gives "0x0000ff"; "%+06d" and 42 gives "+00042".
    std::size_t prefix = 0;
    if (n > 0 && (body[0] == '+' || body[0] == '-' || body[0] == ' '))
        prefix = 1;
    if (n > prefix + 1 && body[prefix] == '0' && (body[prefix + 1] == 'x' || body[prefix + 1] == 'X'))
        prefix += 2;
    out.putNarrow(body, prefix);
    out.fill(u'0', pad);
    out.putNarrow(body + prefix, n - prefix);
}

// Writes n characters from wide, or from narrow when wide is null, padded to the width. Padding is
// spaces even if the zero flag was given.
void putText(Output& out, const Conversion& s, const char16_t* wide, const char* narrow, std::size_t n)
{
    std::size_t width = s.width > 0 ? std::size_t(s.width) : 0;
    std::size_t pad = width > n ? width - n : 0;
    if (!s.minus)
        out.fill(u' ', pad);
    if (wide)
        out.putWide(wide, n);
    else
        out.putNarrow(narrow, n);
    if (s.minus)
        out.fill(u' ', pad);
}

// Types narrower than int reach a variadic call promoted to int, so hh and h read an int and then
// cut it down: 200 with hh becomes -56.
long long signedArgument(Arguments& a, Length length)
{
    switch (length) {
    case Length::Hh:
        return static_cast<signed char>(va_arg(a.list, int));
    case Length::H:
        return static_cast<short>(va_arg(a.list, int));
    case Length::L:
        return va_arg(a.list, long);
    case Length::Ll:
        return va_arg(a.list, long long);
    case Length::Z:
        return va_arg(a.list, SignedSize);
    case Length::J:
        return va_arg(a.list, intmax_t);
    case Length::T:
        return va_arg(a.list, ptrdiff_t);
    default:
        return va_arg(a.list, int);
    }
}

// The unsigned counterpart: 300 with hh becomes 44. With t the argument is read as ptrdiff_t, so
// -1 turns into the largest unsigned value.
unsigned long long unsignedArgument(Arguments& a, Length length)
{
    switch (length) {
    case Length::Hh:
        return static_cast<unsigned char>(va_arg(a.list, unsigned int));
    case Length::H:
        return static_cast<unsigned short>(va_arg(a.list, unsigned int));
    case Length::L:
        return va_arg(a.list, unsigned long);
    case Length::Ll:
        return va_arg(a.list, unsigned long long);
    case Length::Z:
        return va_arg(a.list, std::size_t);
    case Length::J:
        return va_arg(a.list, uintmax_t);
    case Length::T:
        return static_cast<unsigned long long>(va_arg(a.list, ptrdiff_t));
    default:
        return va_arg(a.list, unsigned int);
    }
}

// Serves %n: stores the characters produced so far, those that did not fit included. The count is
// limited to INT_MAX before it is cast to the target type.
void storeCount(Arguments& a, Length length, std::size_t count)
{
    long long n = count > std::size_t(INT_MAX) ? INT_MAX : static_cast<long long>(count);
    switch (length) {
    case Length::Hh:
        *va_arg(a.list, signed char*) = static_cast<signed char>(n);
        break;
    case Length::H:
        *va_arg(a.list, short*) = static_cast<short>(n);
        break;
    case Length::L:
        *va_arg(a.list, long*) = static_cast<long>(n);
        break;
    case Length::Ll:
        *va_arg(a.list, long long*) = n;
        break;
    case Length::Z:
        *va_arg(a.list, SignedSize*) = static_cast<SignedSize>(n);
        break;
    case Length::J:
        *va_arg(a.list, intmax_t*) = n;
        break;
    case Length::T:
        *va_arg(a.list, ptrdiff_t*) = n;
        break;
    default:
        *va_arg(a.list, int*) = static_cast<int>(n);
        break;
    }
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads decimal digits, saturating at INT_MAX.
int readNumber(const char16_t*& f)
{
    // With no digit the result is 0, so "%.f" means precision 0. A long long easily holds INT_MAX
    // * 10 + 9, so the limit is applied before anything can overflow.
    long long n = 0;
    while (isDigit(*f)) {
        n = n * 10 + (*f - u'0');
        if (n > INT_MAX)
            n = INT_MAX;
        ++f;
    }
    return int(n);
}

} // namespace

// Goes on formatting after the buffer is full, because the return value and %n depend on the full
// count. The buffer may be null only when size is 0.
int wideFormatV(char16_t* buffer, std::size_t size, const char16_t* format, va_list args)
{
    // One character is held back for the terminator; with size 0 nothing is stored at all.
    Output out{buffer, size ? size - 1 : 0};
    if (!format) {
        if (size)
            buffer[0] = 0;
        return 0;
    }
    // Reading from a copy leaves the caller's va_list where it was, even where va_list is an array
    // type and is passed as a pointer.
    Arguments a;
    va_copy(a.list, args);
    const char16_t* f = format;
    while (*f) {
        if (*f != u'%') {
            out.put(*f++);
            continue;
        }
        // Remembers the '%' so that a conversion that cannot be carried out can be copied to the
        // output unchanged.
        const char16_t* start = f++;
        Conversion s;
        // Flags may come in any order and repeat. A '0' here is always a flag, so the width starts
        // at the first other digit.
        for (;; ++f) {
            if (*f == u'-')
                s.minus = true;
            else if (*f == u'+')
                s.plus = true;
            else if (*f == u' ')
                s.space = true;
            else if (*f == u'#')
                s.alternate = true;
            else if (*f == u'0')
                s.zero = true;
            else
                break;
        }
        if (*f == u'*') {
            ++f;
            int w = va_arg(a.list, int);
            // A negative '*' width means left-justify with its absolute value. INT_MIN has no
            // positive counterpart in int, so it becomes INT_MAX.
            if (w < 0) {
                s.minus = true;
                w = w == INT_MIN ? INT_MAX : -w;
            }
            s.width = w;
        } else {
            s.width = readNumber(f);
        }
        if (*f == u'.') {
            ++f;
            if (*f == u'*') {
                ++f;
                int p = va_arg(a.list, int);
                // A negative '*' precision counts as no precision.
                s.precision = p < 0 ? -1 : p;
            } else {
                s.precision = readNumber(f);
            }
        }
        switch (*f) {
        case u'h':
            ++f;
            s.length = Length::H;
            if (*f == u'h') {
                ++f;
                s.length = Length::Hh;
            }
            break;
        case u'l':
            ++f;
            s.length = Length::L;
            if (*f == u'l') {
                ++f;
                s.length = Length::Ll;
            }
            break;
        case u'w':
            ++f;
            s.length = Length::L;
            break;
        case u'q':
            ++f;
            s.length = Length::Ll;
            break;
        case u'z':
            ++f;
            s.length = Length::Z;
            break;
        case u'j':
            ++f;
            s.length = Length::J;
            break;
        case u't':
            ++f;
            s.length = Length::T;
            break;
        case u'L':
            ++f;
            s.length = Length::BigL;
            break;
        default:
            break;
        }
        s.conversion = *f;
        if (s.conversion == 0) {
            // A format that ends inside a conversion: written as it stands.
            out.putWide(start, std::size_t(f - start));
            break;
        }
        ++f;
        // Left-justified text is padded on the right, where zeros would change the number, so '-'
        // overrides '0'.
        if (s.minus)
            s.zero = false;
        char pattern[48];
        switch (s.conversion) {
        case u'd':
        case u'i': {
            long long v = signedArgument(a, s.length);
            numberFormat(pattern, s, "ll", 'd');
            NumberText t(pattern, v);
            // A given precision switches zero padding off: "%08.3d" with 5 gives five spaces and
            // "005".
            putPadded(out, s, t.text(), t.length(), s.zero && s.precision < 0);
            break;
        }
        case u'u':
        case u'o':
        case u'x':
        case u'X': {
            unsigned long long v = unsignedArgument(a, s.length);
            // The sign flags apply to signed conversions only, so they are dropped before the
            // pattern is built.
            s.plus = s.space = false;
            numberFormat(pattern, s, "ll", char(s.conversion));
            NumberText t(pattern, v);
            putPadded(out, s, t.text(), t.length(), s.zero && s.precision < 0);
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
            if (s.length == Length::BigL) {
                long double v = va_arg(a.list, long double);
                numberFormat(pattern, s, "L", char(s.conversion));
                NumberText t(pattern, v);
                t.useCDecimalPoint();
                // Infinity minus itself and any arithmetic on NaN give NaN, which compares unequal
                // to 0. Such values are padded with spaces, so no zeros end up in front of "inf".
                bool finite = v - v == 0;
                putPadded(out, s, t.text(), t.length(), s.zero && finite);
            } else {
                double v = va_arg(a.list, double);
                numberFormat(pattern, s, "", char(s.conversion));
                NumberText t(pattern, v);
                t.useCDecimalPoint();
                bool finite = v - v == 0;
                putPadded(out, s, t.text(), t.length(), s.zero && finite);
            }
            break;
        }
        case u'p': {
            void* v = va_arg(a.list, void*);
            NumberText t("%p", v);
            putPadded(out, s, t.text(), t.length(), false);
            break;
        }
        case u'c':
        case u'C': {
            int v = va_arg(a.list, int);
            bool narrow = s.conversion == u'C' || s.length == Length::H || s.length == Length::Hh;
            char16_t c = narrow ? char16_t(static_cast<unsigned char>(v)) : char16_t(v);
            putText(out, s, &c, nullptr, 1);
            break;
        }
        case u's':
        case u'S': {
            bool narrow = s.conversion == u'S' || s.length == Length::H || s.length == Length::Hh;
            // An explicit 'l' turns %S back into a 16-bit string.
            if (s.conversion == u'S' && s.length == Length::L)
                narrow = false;
            // The precision is tested before each character is read, so a string with a precision
            // needs no terminator within that many characters. It also cuts the text used for
            // null: "%.3s" gives "(nu".
            std::size_t max = s.precision >= 0 ? std::size_t(s.precision) : SIZE_MAX;
            if (narrow) {
                const char* t = va_arg(a.list, const char*);
                if (!t)
                    t = "(null)";
                std::size_t n = 0;
                while (n < max && t[n])
                    ++n;
                putText(out, s, nullptr, t, n);
            } else {
                const char16_t* t = va_arg(a.list, const char16_t*);
                if (!t)
                    t = u"(null)";
                std::size_t n = 0;
                while (n < max && t[n])
                    ++n;
                putText(out, s, t, nullptr, n);
            }
            break;
        }
        case u'n':
            storeCount(a, s.length, out.count);
            break;
        // Takes no argument, and any flags or width in front of the second '%' are ignored.
        case u'%':
            out.put(u'%');
            break;
        default:
            // Unknown conversion: written as it stands, no argument taken.
            out.putWide(start, std::size_t(f - start));
            break;
        }
    }
    va_end(a.list);
    // Ends the text after the last stored character. With size 4 and "hello", room is 3: "hel" is
    // stored, the terminator goes to index 3, and count 5 makes the result -1.
    if (size)
        buffer[out.count < out.room ? out.count : out.room] = 0;
    if (out.count > out.room || out.count > std::size_t(INT_MAX))
        return -1;
    return int(out.count);
}

int wideFormat(char16_t* buffer, std::size_t size, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int count = wideFormatV(buffer, size, format, args);
    va_end(args);
    return count;
}

} // namespace halcyx

namespace halcyx {

// Walks format and kinds side by side; "%s: %5d%%" matches "sd". Null for either argument gives
// false.
bool formatTakes(const char16_t* format, const char* kinds)
{
    if (format == nullptr || kinds == nullptr)
        return false;
    const char* next = kinds;
    for (const char16_t* p = format; *p != 0; ++p) {
        if (*p != u'%')
            continue;
        // Only a '%' directly after the first one is skipped as a literal; "%5%" is refused below.
        ++p;
        if (*p == u'%')
            continue;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            ++p;
        while (*p >= u'0' && *p <= u'9')
            ++p;
        if (*p == u'.') {
            ++p;
            while (*p >= u'0' && *p <= u'9')
                ++p;
        }
        char kind = 0;
        if (*p == u's')
            kind = 's';
        else if (*p == u'd' || *p == u'i')
            kind = 'd';
        // A '*', a length modifier, another conversion or the end of the text.
        if (kind == 0 || *next != kind)
            return false;
        // Here p stands on the conversion letter, which the loop's own step passes. The end of the
        // text has already returned false, so p never steps over the terminator.
        ++next;
    }
    // Kinds left over mean that the format takes fewer arguments than listed.
    return *next == 0;
}

} // namespace halcyx
