/*
 * Reads formatted values and raw bytes from a File in the manner of the standard C++ input
 * streams, with the outcome kept in the state bits of Stream. Reads start with prefix, which
 * refuses a stream that is no longer good and, for formatted reads, skips white space. Numbers
 * take two steps: a token reader collects the characters that fit the syntax, then parseInteger or
 * parseDecimal computes the value, and range handling depends on the target type. The number token
 * readers peek before they take, so the character after a number stays in the file, and giveBack
 * rewinds over text that proved to be no number. Unformatted reads also note in count_ how many
 * characters they took.
 */
#include "halcyx/text/TIStream.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace halcyx {

namespace {

// White space as the C library's isspace has it in the "C" locale.
bool isSpace(int32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(int32_t c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Valid only for characters that isHexDigit accepts; the last line assumes 'A' to 'F' without a
// test.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// An integer token taken apart: sign and magnitude.
struct IntegerText {
    uint64_t magnitude = 0;
    bool negative = false;
};

// The token's value; the token reader has checked its characters. Base 0 is decimal.
IntegerText parseInteger(const char* token, int base, int digitsAt)
{
    IntegerText n;
    n.negative = token[0] == '-';
    const uint64_t b = base == 0 ? 10 : static_cast<uint64_t>(base);
    for (const char* p = token + digitsAt; *p; ++p) {
        const auto d = static_cast<uint64_t>(digitValue(*p));
        // Dividing the limit keeps the test itself from wrapping around, and a magnitude once at
        // the maximum stays there. For "-0x1F" the base is 16 and digitsAt is 3, so the magnitude
        // goes 1, then 1 * 16 + 15 = 31. The empty token of a failed read gives 0.
        if (n.magnitude > (std::numeric_limits<uint64_t>::max() - d) / b)
            n.magnitude = std::numeric_limits<uint64_t>::max();
        else
            n.magnitude = n.magnitude * b + d;
    }
    return n;
}

// The C conversion to a 32-bit signed long: out-of-range values are clamped.
int32_t toLong(const IntegerText& n, bool& overflow)
{
    overflow = false;
    if (!n.negative) {
        if (n.magnitude > 0x7FFFFFFFu) {
            overflow = true;
            return std::numeric_limits<int32_t>::max();
        }
        return static_cast<int32_t>(n.magnitude);
    }
    if (n.magnitude > 0x80000000u) {
        overflow = true;
        return std::numeric_limits<int32_t>::min();
    }
    // Negated in 64 bits because 0x80000000 has no positive int32_t form; it becomes -2147483648
    // without counting as overflow.
    return static_cast<int32_t>(-static_cast<int64_t>(n.magnitude));
}

// The C conversion to a 32-bit unsigned long: a negative text wraps around,
// a magnitude beyond 32 bits gives 0xFFFFFFFF.
uint32_t toULong(const IntegerText& n, bool& overflow)
{
    overflow = n.magnitude > 0xFFFFFFFFu;
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = static_cast<uint32_t>(n.magnitude);
    // "-1" gives 0xFFFFFFFF with overflow false; only the flag tells it from a clamped value.
    return n.negative ? 0u - v : v;
}

// The value of the longest decimal number at the start of a number token,
// as strtod would give it in the "C" locale: 0 when it holds no digit,
// infinity or 0 when it lies out of range.
double parseDecimal(const char* token)
{
    const char* p = token;
    // The sign is taken off here because std::from_chars accepts no leading '+', and is applied
    // again to the result.
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    const char* start = p;
    int32_t integerDigits = 0;
    int32_t fractionDigits = 0;
    int32_t firstNonZero = -1; // index among the mantissa digits
    while (isDigit(*p)) {
        if (firstNonZero < 0 && *p != '0')
            firstNonZero = integerDigits;
        ++integerDigits;
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            if (firstNonZero < 0 && *p != '0')
                firstNonZero = integerDigits + fractionDigits;
            ++fractionDigits;
            ++p;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return 0.0;
    int64_t exponent = 0;
    if (*p == 'e' || *p == 'E') {
        // The exponent counts only when a digit follows the letter and its sign; otherwise p stays
        // before the letter and the mantissa alone is converted.
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
            negativeExponent = *q++ == '-';
        if (isDigit(*q)) {
            while (isDigit(*q)) {
                // Stops the exponent from growing past six digits. A value that large is far out
                // of a double's range anyway, so only its sign still matters.
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (negativeExponent)
                exponent = -exponent;
            p = q;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(start, p, value, std::chars_format::general);
    // std::from_chars leaves value unchanged when out of range and does not say in which
    // direction.
    if (result.ec == std::errc::result_out_of_range) {
        // The decimal place of the first significant digit tells overflow from underflow.
        const int64_t place = int64_t(integerDigits) - firstNonZero + exponent;
        // "12e400" has place 2 - 0 + 400 = 402 and gives infinity; "0.001e-400" has its first
        // non-zero digit at index 3, so place is 1 - 3 - 400 = -402 and the result is 0.
        value = place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

TIStream::TIStream()
{
    setFlags(flags() | SkipWhitespace);
}

TIStream::TIStream(File* file, bool addReference)
{
    // Attached first, so that the flag set next holds whatever attach does to the format settings.
    attach(file, addReference);
    setFlags(flags() | SkipWhitespace);
}

TIStream::TIStream(const TIStream& other) : Stream(other)
{
    setFlags(flags() | SkipWhitespace);
}

// Unlike the constructors, this does not set SkipWhitespace itself. The count belongs to the last
// read of this object and so starts again at 0.
TIStream& TIStream::operator=(const TIStream& other)
{
    Stream::operator=(other);
    count_ = 0;
    lineMode_ = false;
    return *this;
}

TIStream::~TIStream() = default;

// Attaching the same file again resets the whole state, after which the bits not named are added
// back. The format settings are read before the attach and restored after it, so a caller sees
// only the state change.
void TIStream::clearState(uint32_t bits)
{
    const uint32_t keep = state() & ~bits;
    const uint32_t savedFlags = flags();
    const int32_t savedPrecision = precision();
    const char savedFill = fill();
    const int32_t savedWidth = width();
    attach(file(), true); // state 0 with a file, Bad without
    setFlags(savedFlags);
    setPrecision(savedPrecision);
    setFill(savedFill);
    setWidth(savedWidth);
    addState(keep);
}

// Run before a read touches the file: when it returns false, Fail is set and file() must not be
// used. With noSkip (unformatted reads) the count is reset and white space is kept. Otherwise
// white space is skipped if the flag asks for it, and meeting the end while skipping makes the
// read fail.
bool TIStream::prefix(bool noSkip)
{
    if (noSkip)
        count_ = 0;
    if (!good()) {
        addState(Fail);
        return false;
    }
    if (!noSkip && (flags() & SkipWhitespace)) {
        skipWhite();
        if (!good()) {
            addState(Fail);
            return false;
        }
    }
    return true;
}

// Moves the file back over the last count characters taken; the state bits are left to the caller.
// A peeked character has already moved the file by one, so it is counted too: after 3 characters
// from offset 10 and one peek, tell gives 14 and the target is 14 - 3 - 1 = 10.
bool TIStream::giveBack(int32_t count, bool lookAheadPending)
{
    File* f = file();
    const int32_t position = f->tell();
    if (position < 0)
        return false;
    const int64_t target = int64_t(position) - count - (lookAheadPending ? 1 : 0);
    if (target < 0)
        return false;
    // A look-ahead kept across the seek would be delivered before the character at the target.
    f->clearLookAhead();
    return f->seek(static_cast<int32_t>(target)) == target;
}

// Peeks before each step so that the first character that is not white space stays unread.
// Reaching the end sets End alone; prefix adds Fail.
TIStream& TIStream::skipWhite()
{
    if (!good()) {
        addState(Fail);
        return *this;
    }
    File* f = file();
    for (;;) {
        const int32_t c = f->peekChar();
        if (c == -1) {
            addState(End);
            break;
        }
        if (!isSpace(c))
            break;
        f->skipChar();
    }
    return *this;
}

// The end gives -1 and sets End but not Fail, unlike the overload with an output character.
int32_t TIStream::get()
{
    if (!prefix(true))
        return -1;
    const int32_t c = file()->getChar();
    if (c == -1)
        addState(End);
    else
        count_ = 1;
    return c;
}

TIStream& TIStream::get(char& out)
{
    if (!prefix(true))
        return *this;
    const int32_t c = file()->getChar();
    if (c == -1) {
        addState(End | Fail);
        out = static_cast<char>(0xFF);
    } else {
        count_ = 1;
        out = static_cast<char>(c);
    }
    return *this;
}

// A short read keeps the bytes it got: count_ tells how many are valid, and End and Fail are both
// set.
TIStream& TIStream::read(void* buffer, int32_t n)
{
    if (!prefix(true))
        return *this;
    if (n < 0 || (n > 0 && !buffer)) {
        addState(Fail);
        return *this;
    }
    const int32_t got = file()->readBuffered(buffer, n);
    count_ = got < 0 ? 0 : got;
    if (count_ < n)
        addState(End | Fail);
    return *this;
}

// Takes nothing, but resets the count through prefix. Finding the end here sets no state bit.
int32_t TIStream::peek()
{
    if (!prefix(true))
        return -1;
    return file()->peekChar();
}

// Stores at most size - 1 characters and ends them with a 0. Without lineMode the delimiter stays
// in the file; with it the delimiter is taken and one '\r' before it dropped, so "ab\r\n" read up
// to '\n' stores "ab" while count_ is 4. A line that exactly fills the buffer ends the loop before
// its delimiter is looked at, which leaves that delimiter for the next call.
TIStream& TIStream::getLine(char* buffer, int32_t size, char delimiter, bool lineMode)
{
    lineMode_ = lineMode;
    int32_t stored = 0;
    if (prefix(true) && size > 0 && buffer) {
        File* f = file();
        // Compared as an unsigned byte, since a delimiter above 0x7F would be negative where char
        // is signed.
        const auto stop = static_cast<uint8_t>(delimiter);
        int32_t taken = 0;
        while (stored < size - 1) {
            const int32_t c = f->peekChar();
            if (c == -1) {
                addState(taken == 0 ? End | Fail : End);
                break;
            }
            if (c == stop) {
                if (lineMode_) {
                    f->skipChar();
                    ++taken;
                    if (stored > 0 && buffer[stored - 1] == '\r')
                        --stored;
                }
                break;
            }
            buffer[stored++] = static_cast<char>(c);
            f->skipChar();
            ++taken;
        }
        count_ = taken;
    }
    // Done even when prefix failed, so the caller gets an empty string rather than old contents.
    if (size > 0 && buffer)
        buffer[stored] = 0;
    lineMode_ = false;
    return *this;
}

// Copies up to the delimiter, which stays unread. A character whose write fails has already been
// taken and counted.
TIStream& TIStream::getUntil(File* other, char delimiter)
{
    if (!prefix(true))
        return *this;
    if (!other) {
        addState(Fail);
        return *this;
    }
    File* f = file();
    const auto stop = static_cast<uint8_t>(delimiter);
    for (;;) {
        const int32_t c = f->peekChar();
        if (c == -1) {
            addState(End);
            break;
        }
        if (c == stop)
            break;
        f->skipChar();
        ++count_;
        const auto byte = static_cast<uint8_t>(c);
        if (other->write(&byte, 1) != 1) {
            addState(Fail);
            break;
        }
    }
    return *this;
}

// Only steps the file back by one: c is not stored, and the file's own byte is read again. 0xFF is
// refused; it is what get(char&) hands out at the end.
TIStream& TIStream::unget(char c)
{
    if (!prefix(true))
        return *this;
    if (static_cast<uint8_t>(c) == 0xFF) {
        addState(Fail);
        return *this;
    }
    // Peeking first makes the look-ahead's state known: the file then stands
    // one past a waiting character.
    const bool pending = file()->peekChar() != -1;
    if (!giveBack(1, pending))
        addState(Fail);
    return *this;
}

void TIStream::sync()
{
    if (file())
        file()->clearLookAhead();
}

// With skipping on, the end is usually met in prefix and gives End and Fail; the End and Bad case
// below arises when the end directly follows a successful prefix. In both cases out is unchanged.
TIStream& TIStream::readChar(char& out)
{
    if (!prefix(false))
        return *this;
    const int32_t c = file()->getChar();
    if (c == -1)
        addState(End | Bad);
    else
        out = static_cast<char>(c);
    return *this;
}

// Collects an integer of at most 15 characters, so buffer needs 16. Returns the base and sets
// digitsAt past the sign and any "0x". When no base flag is set, the prefix decides: "0x1F" is
// base 16, "017" is base 8 and gives 15, and "08" yields just "0" with the '8' left unread.
int TIStream::readIntegerToken(char* buffer, int& digitsAt)
{
    int base = 0;
    if (flags() & Decimal)
        base = 10;
    else if (flags() & Hex)
        base = 16;
    else if (flags() & Octal)
        base = 8;
    buffer[0] = 0;
    digitsAt = 0;
    if (!prefix(false))
        return base;

    File* f = file();
    int n = 0;
    bool digits = false;
    bool leadingZeroSeen = false;
    // True while a peeked character waits untaken in the file, which giveBack has to allow for.
    bool pending = false;
    while (n < 15) {
        const int32_t c = f->peekChar();
        if (c == -1) {
            addState(End);
            pending = false;
            break;
        }
        pending = true;
        bool take = false;
        if (n == 0 && (c == '-' || c == '+')) {
            take = true;
            digitsAt = 1;
        } else if (!leadingZeroSeen && n == digitsAt + 1 && buffer[digitsAt] == '0') {
            // The character right after a leading "0" (after the optional sign).
            leadingZeroSeen = true;
            // The prefix needs a digit of its own, so digits is reset and "0x" alone fails. This
            // test runs once only: digitsAt moves here, and a second 'x' in "0x0x" would otherwise
            // look like another prefix.
            if ((c == 'x' || c == 'X') && (base == 0 || base == 16)) {
                base = 16;
                take = true;
                digits = false;
                digitsAt = n + 1;
            } else {
                if (base == 0)
                    base = 8;
                take = base == 16 ? isHexDigit(c) : base == 8 ? (c >= '0' && c <= '7') : isDigit(c);
                digits = digits || take;
            }
        } else {
            take = base == 16 ? isHexDigit(c) : base == 8 ? (c >= '0' && c <= '7') : isDigit(c);
            digits = digits || take;
        }
        if (!take)
            break;
        buffer[n++] = static_cast<char>(c);
        f->skipChar();
        pending = false;
    }
    buffer[n] = 0;
    // Without digits the read fails and a lone sign or "0x" goes back to the input. End is cleared
    // after a rewind because the file no longer stands at its end; Fail remains.
    if (!digits) {
        addState(Fail);
        if (n > 0 && giveBack(n, pending))
            clearState(End);
        buffer[0] = 0;
        digitsAt = 0;
    }
    return base;
}

// Collects up to size characters of a decimal number, so buffer needs size + 1. Returns the
// length, which can be above 0 even on failure, as for a lone "-".
int32_t TIStream::readNumberToken(char* buffer, int32_t size)
{
    buffer[0] = 0;
    if (!prefix(false))
        return 0;
    File* f = file();
    int32_t n = 0;
    bool point = false;
    int32_t exponentAt = -1;
    bool exponentDigits = false;
    int32_t mantissaDigits = 0;
    bool pending = false;
    while (n < size) {
        const int32_t c = f->peekChar();
        if (c == -1) {
            addState(End);
            pending = false;
            break;
        }
        pending = true;
        bool take = false;
        if (c == '-' || c == '+') {
            take = n == 0 || exponentAt >= 0;
        } else if (c == '.') {
            take = !point && exponentAt < 0;
            point = point || take;
        } else if (c == 'e' || c == 'E') {
            take = exponentAt < 0;
            if (take)
                exponentAt = n;
        } else if (isDigit(c)) {
            take = true;
            if (exponentAt < 0)
                ++mantissaDigits;
            else
                exponentDigits = true;
        }
        if (!take)
            break;
        buffer[n++] = static_cast<char>(c);
        f->skipChar();
        pending = false;
    }
    // Taken before an exponent is given back, since that shortens n. A token that reaches the size
    // limit sets Fail even if the number ended exactly there.
    const bool filled = n == size;
    // An exponent letter that no digit follows is not part of the number: it
    // (with any sign after it) goes back to the input.
    if (exponentAt >= 0 && !exponentDigits && giveBack(n - exponentAt, pending)) {
        // For "1e+ " the token has 3 characters and exponentAt is 1, so two go back, "1" remains,
        // and the next read starts at 'e'.
        n = exponentAt;
        clearState(End);
    }
    buffer[n] = 0;
    if (mantissaDigits == 0 || filled)
        addState(Fail);
    return n;
}

// False only when no character was taken, and value is then unchanged. A token without digits,
// such as "-", still stores 0 and returns true, with Fail set. size may be at most 32.
bool TIStream::readNumber(double& value, int32_t size)
{
    char buffer[33];
    if (readNumberToken(buffer, size) == 0)
        return false;
    value = parseDecimal(buffer);
    return true;
}

int32_t TIStream::readSigned32(bool& overflow)
{
    char buffer[16];
    int digitsAt = 0;
    const int base = readIntegerToken(buffer, digitsAt);
    return toLong(parseInteger(buffer, base, digitsAt), overflow);
}

uint32_t TIStream::readUnsigned32(bool& overflow)
{
    char buffer[16];
    int digitsAt = 0;
    const int base = readIntegerToken(buffer, digitsAt);
    return toULong(parseInteger(buffer, base, digitsAt), overflow);
}

// Clamps an out-of-range number without setting Fail, where readLong sets it. A read that finds no
// number stores 0.
TIStream& TIStream::readInt(int32_t& out)
{
    bool overflow = false;
    out = readSigned32(overflow);
    return *this;
}

TIStream& TIStream::readLong(int32_t& out)
{
    bool overflow = false;
    out = readSigned32(overflow);
    if (overflow)
        addState(Fail);
    return *this;
}

TIStream& TIStream::readShort(int16_t& out)
{
    bool overflow = false;
    const int32_t value = readSigned32(overflow);
    // The overflow flag needs no look: a number clamped to 32 bits is still outside these limits.
    if (value > 32767) {
        out = 32767;
        addState(Fail);
    } else if (value < -32768) {
        out = -32768;
        addState(Fail);
    } else {
        out = static_cast<int16_t>(value);
    }
    return *this;
}

TIStream& TIStream::readUShort(uint16_t& out)
{
    bool overflow = false;
    const uint32_t value = readUnsigned32(overflow);
    // Negative texts down to -32768 are accepted in their wrapped form: "-1" arrives as 0xFFFFFFFF
    // and is stored as 0xFFFF, while "-32769" arrives as 0xFFFF7FFF and fails. overflow must be
    // tested as well, because a clamped value equals that of "-1".
    if (overflow || (value > 0xFFFFu && value < 0xFFFF8000u)) {
        out = 0xFFFF;
        addState(Fail);
    } else {
        out = static_cast<uint16_t>(value);
    }
    return *this;
}

TIStream& TIStream::readUInt(uint32_t& out)
{
    bool overflow = false;
    out = readUnsigned32(overflow);
    if (overflow)
        addState(Fail);
    return *this;
}

TIStream& TIStream::readULong(uint32_t& out)
{
    return readUInt(out);
}

// Values beyond float's range are clamped without Fail: "1e400" gives the largest float, and
// "1e-40" is raised to the smallest normal one. A parsed 0 stays 0, also when the text was too
// small for a double.
TIStream& TIStream::readFloat(float& out)
{
    double value = 0.0;
    if (!readNumber(value, 20))
        return *this;
    constexpr double largest = 3.4028235e38;
    constexpr double smallest = 1.1754944e-38;
    if (value > largest)
        out = static_cast<float>(largest);
    else if (value < -largest)
        out = static_cast<float>(-largest);
    else if (value > 0.0 && value < smallest)
        out = static_cast<float>(smallest);
    else if (value < 0.0 && value > -smallest)
        out = static_cast<float>(-smallest);
    else
        out = static_cast<float>(value);
    return *this;
}

TIStream& TIStream::readDouble(double& out)
{
    double value = 0.0;
    if (readNumber(value, 28))
        out = value;
    return *this;
}

// Goes through a double, so the result has no more than double's precision and range.
TIStream& TIStream::readLongDouble(long double& out)
{
    double value = 0.0;
    if (readNumber(value, 32))
        out = value;
    return *this;
}

// Reads a word up to white space, or text in double quotes that may contain it. The ending space
// or quote is taken as well. False means that prefix failed and out is unchanged; true may still
// come with an empty out and Fail set, as for "".
bool TIStream::readToken(String& out)
{
    if (!prefix(false))
        return false;
    const int32_t limit = width();
    // The width holds for one token only, even if that token turns out empty.
    setWidth(0);
    File* f = file();
    bool quoted = false;
    if (f->peekChar() == '"') {
        f->skipChar();
        quoted = true;
    }
    std::string text;
    // A width of 1 leaves room for no character and 0 or less means no limit. Width 4 on "abcdef"
    // stops after "abc", and "def" stays for the next read.
    if (limit != 1) {
        for (;;) {
            const int32_t c = f->getChar();
            if (c == -1) {
                addState(text.empty() ? End | Fail | Bad : End);
                break;
            }
            if (quoted ? c == '"' : isSpace(c))
                break;
            text += static_cast<char>(c);
            if (limit > 1 && static_cast<int64_t>(text.size()) >= int64_t(limit) - 1)
                break;
        }
    }
    if (text.empty())
        addState(Fail);
    out = String::fromBytes(text.data(), static_cast<uint32_t>(text.size()));
    return true;
}

TIStream& TIStream::readString(String& out)
{
    readToken(out);
    return *this;
}

TIStream& TIStream::readWideString(WideString& out)
{
    String token;
    if (readToken(token))
        out = token.toWide();
    return *this;
}

// Letter case is ignored. Any other word is taken from the input but leaves out unchanged and adds
// no Fail.
TIStream& TIStream::readBool(bool& out)
{
    WideString token;
    readWideString(token);
    token.toUpper();
    if (token == WideString("TRUE"))
        out = true;
    else if (token == WideString("FALSE"))
        out = false;
    return *this;
}

// White space at the front is not copied while skipping is on. Reaching the end is the normal
// finish and sets no state bit.
TIStream& TIStream::copyTo(File* other)
{
    if (!prefix(false))
        return *this;
    if (!other) {
        addState(Fail);
        return *this;
    }
    File* f = file();
    for (int32_t c = f->getChar(); c != -1; c = f->getChar()) {
        const auto byte = static_cast<uint8_t>(c);
        if (other->write(&byte, 1) != 1) {
            addState(Fail);
            break;
        }
    }
    return *this;
}

} // namespace halcyx
