/*
 * Formats numbers and text into bytes and sends them to the File that Stream holds. Text and
 * number writers first turn their value into a prefix (sign or base) and a body, then hand both to
 * writePadded, which adds the fill; put, write and copyFrom send raw bytes without it. Each of
 * these operations asks prefix() for permission and finishes with suffix(), even when refused, so
 * a width set beforehand lasts for one operation. Failures are recorded only as state bits, which
 * make later writes refuse until they are cleared.
 */
#include "halcyx/text/TOStream.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace halcyx {

namespace {

// Writes the decimal point of a printf result as '.' whatever the process
// locale says (a number holds at most one decimal point).
void useCDecimalPoint(std::string& text)
{
    // The locale's point may be several bytes long, so its whole length is replaced: with a ","
    // locale, "3,14" becomes "3.14".
    const char* point = std::localeconv()->decimal_point;
    if (!point || !point[0] || std::strcmp(point, ".") == 0)
        return;
    const std::size_t at = text.find(point);
    if (at != std::string::npos)
        text.replace(at, std::strlen(point), ".");
}

// Writes the bits in hexadecimal or octal, as the flags ask, into text;
// returns the base prefix to show before them ("" without ShowBase).
const char* radixText(char (&text)[24], uint32_t bits, uint32_t f)
{
    // Hex is tested first and so wins when both base bits are set.
    if (f & TextFormatFlags::Hex) {
        std::snprintf(text, sizeof text, (f & TextFormatFlags::UpperCase) ? "%X" : "%x", bits);
        if (f & TextFormatFlags::ShowBase)
            return (f & TextFormatFlags::UpperCase) ? "0X" : "0x";
        return "";
    }
    std::snprintf(text, sizeof text, "%o", bits);
    return (f & TextFormatFlags::ShowBase) ? "0" : "";
}

} // namespace

TOStream::TOStream() = default;

TOStream::TOStream(File* file, bool addReference)
{
    attach(file, addReference);
}

// Stream is a virtual base, so this initializer takes effect only when TOStream is the most
// derived class; a class derived from it must initialize Stream itself.
TOStream::TOStream(const TOStream& other) : Stream(other)
{
}

TOStream& TOStream::operator=(const TOStream& other)
{
    Stream::operator=(other);
    return *this;
}

TOStream::~TOStream() = default;

// Callers use file() without a null check after true, so a clear state must imply an attached
// file.
bool TOStream::prefix()
{
    if (good())
        return true;
    addState(Fail);
    return false;
}

void TOStream::suffix()
{
    setWidth(0);
    // The file is checked because suffix() also runs after a refused write, when there may be
    // none.
    if ((flags() & UnitBuffered) && file())
        file()->clearLookAhead();
}

TOStream& TOStream::put(char c)
{
    if (prefix() && file()->putChar(static_cast<uint8_t>(c)) != 0)
        addState(Fail | Bad);
    suffix();
    return *this;
}

TOStream& TOStream::write(const void* buffer, int32_t n)
{
    if (prefix()) {
        // A negative count or a null buffer with bytes to write is rejected before the file is
        // called; zero bytes from null are allowed.
        if (n < 0 || (n > 0 && !buffer) || file()->write(buffer, n) != n)
            addState(Fail | Bad);
    }
    suffix();
    return *this;
}

TOStream& TOStream::writePadded(const char* prefixText, const char* text)
{
    if (!prefix()) {
        suffix();
        return *this;
    }
    File* f = file();
    const std::size_t prefixLength = prefixText ? std::strlen(prefixText) : 0;
    const std::size_t textLength = text ? std::strlen(text) : 0;
    const std::size_t used = prefixLength + textLength;
    // Testing width() > 0 first keeps a negative width from turning into a huge unsigned padding.
    // Width 8 with prefix "-" and text "42" gives 8 - 3 = 5 fill characters.
    const std::size_t pad =
        width() > 0 && static_cast<std::size_t>(width()) > used ? static_cast<std::size_t>(width()) - used : 0;
    bool ok = true;
    auto padOut = [&] {
        for (std::size_t i = 0; i < pad && ok; ++i)
            ok = f->putChar(static_cast<uint8_t>(fill())) == 0;
    };
    auto emit = [&](const char* bytes, std::size_t n) {
        if (ok && n > 0)
            ok = f->write(bytes, static_cast<int32_t>(n)) == static_cast<int32_t>(n);
    };
    // Internal takes precedence over LeftAdjust, and with neither the text is right-aligned. With
    // fill '0', the example above becomes "-0000042" here. After the first failure, ok makes the
    // remaining steps do nothing.
    if (flags() & Internal) {
        emit(prefixText, prefixLength);
        padOut();
        emit(text, textLength);
    } else if (flags() & LeftAdjust) {
        emit(prefixText, prefixLength);
        emit(text, textLength);
        padOut();
    } else {
        padOut();
        emit(prefixText, prefixLength);
        emit(text, textLength);
    }
    if (!ok)
        addState(Fail | Bad);
    suffix();
    return *this;
}

TOStream& TOStream::writeText(const char* text)
{
    return writePadded("", text ? text : "");
}

TOStream& TOStream::writeWideString(const WideString& text)
{
    // The narrowed string lives until the full expression ends, so its pointer stays valid
    // throughout writePadded.
    return writePadded("", text.toNarrow().c_str());
}

TOStream& TOStream::writeInt(int32_t value)
{
    char text[24];
    const char* prefixText = "";
    const uint32_t f = flags();
    // Zero is handled before the base and plus flags, so it gets neither prefix.
    if (value == 0) {
        std::strcpy(text, "0");
    } else if (f & (Hex | Octal)) {
        prefixText = radixText(text, static_cast<uint32_t>(value), f); // the bits, as the C conversion shows them
    } else {
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
        if (value > 0 && (f & ShowPlus))
            prefixText = "+";
    }
    return writePadded(prefixText, text);
}

TOStream& TOStream::writeUInt(uint32_t value)
{
    char text[24];
    const char* prefixText = "";
    const uint32_t f = flags();
    if (value == 0) {
        std::strcpy(text, "0");
    } else if (f & (Hex | Octal)) {
        prefixText = radixText(text, value, f);
    } else {
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
        if (f & ShowPlus)
            prefixText = "+";
    }
    return writePadded(prefixText, text);
}

TOStream& TOStream::writeDouble(double value)
{
    const uint32_t f = flags();
    // A negative precision means the default, as in printf.
    int32_t digits = precision() < 0 ? 6 : precision() < 16 ? precision() : 15;
    std::string format = "%";
    if (f & ShowPlus)
        format += '+';
    if (f & ShowPoint)
        format += '#';
    format += '.';
    if (digits != 0)
        format += std::to_string(digits);
    const bool fixed = (f & Fixed) != 0;
    const bool scientific = (f & Scientific) != 0;
    char conversion = fixed && !scientific ? 'f' : scientific && !fixed ? 'e' : 'g';
    if ((f & UpperCase) && !fixed)
        conversion = static_cast<char>(conversion - 'a' + 'A');
    format += conversion;

    // The first call only measures, since %f of a large value can need hundreds of characters.
    const int needed = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string text(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    // This must precede padding, because replacing a multi-byte point changes the length.
    useCDecimalPoint(text);

    char sign[2] = {0, 0};
    // Splitting off the sign lets Internal padding go between it and the digits.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign[0] = text[0];
        text.erase(0, 1);
    }
    return writePadded(sign, text.c_str());
}

TOStream& TOStream::copyFrom(File* other)
{
    if (prefix()) {
        if (!other) {
            addState(Fail);
        } else {
            File* f = file();
            // A byte is taken from the source before it is written, so a failed write leaves that
            // byte consumed.
            for (int32_t c = other->getChar(); c != -1; c = other->getChar()) {
                const auto byte = static_cast<uint8_t>(c);
                if (f->write(&byte, 1) != 1) {
                    addState(Fail);
                    break;
                }
            }
        }
    }
    suffix();
    return *this;
}

void TOStream::sync()
{
    if (file())
        file()->clearLookAhead();
}

} // namespace halcyx
