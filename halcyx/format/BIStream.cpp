/*
 * Reads binary values from a File and records trouble in the stream state instead of throwing. The
 * typed reads go through readLittleEndian to read, which asks prefix whether the state is still
 * clear and notes how many bytes arrived. Since a failure sticks, a caller can make a run of reads
 * and test the state once at the end. The string reads take a count first and check it against a
 * cap and the file's remaining length before they allocate for the text.
 */
#include "halcyx/format/BIStream.h"

#include <bit>
#include <vector>

namespace halcyx {

BIStream::BIStream()
{
    setFlags(flags() | SkipWhitespace);
}

BIStream::BIStream(File* file, bool addReference)
{
    attach(file, addReference);
    setFlags(flags() | SkipWhitespace);
}

// Stream is a virtual base, so this initialiser for it runs only when BIStream is the most derived
// class; a class derived from it must initialise Stream itself.
BIStream::BIStream(const BIStream& other) : Stream(other), lastCount_(other.lastCount_)
{
}

BIStream& BIStream::operator=(const BIStream& other)
{
    Stream::operator=(other);
    lastCount_ = other.lastCount_;
    return *this;
}

BIStream::~BIStream() = default;

bool BIStream::prefix(bool resetCount)
{
    if (resetCount)
        lastCount_ = 0;
    if (good())
        return true;
    // A refused read is marked as failed too, so that a later failed() check notices it whichever
    // state bit caused the refusal.
    addState(Fail);
    return false;
}

BIStream& BIStream::read(void* buffer, int32_t n)
{
    if (!prefix(true))
        return *this;
    if (n < 0) {
        addState(Fail);
        return *this;
    }
    int32_t count = file()->readBuffered(buffer, n);
    // An error result counts as no bytes, so for n above 0 it ends as End and Fail like a short
    // read. A read of 0 bytes adds neither.
    lastCount_ = count < 0 ? 0 : count;
    if (lastCount_ < n)
        addState(End | Fail);
    return *this;
}

uint64_t BIStream::readLittleEndian(int size)
{
    uint8_t bytes[8] = {};
    read(bytes, size);
    // A partial number is thrown away: 3 bytes of a 4-byte value give 0, not the low part.
    if (failed())
        return 0;
    uint64_t value = 0;
    // Starts from the last, most significant byte: the bytes 34 12 give 0x12 first and then
    // 0x1234.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

char BIStream::readChar()
{
    return static_cast<char>(readLittleEndian(1));
}
uint8_t BIStream::readByte()
{
    return static_cast<uint8_t>(readLittleEndian(1));
}
bool BIStream::readBool()
{
    return readLittleEndian(1) != 0;
}
int16_t BIStream::readShort()
{
    return static_cast<int16_t>(readLittleEndian(2));
}
uint16_t BIStream::readUShort()
{
    return static_cast<uint16_t>(readLittleEndian(2));
}
int32_t BIStream::readInt()
{
    return static_cast<int32_t>(readLittleEndian(4));
}
uint32_t BIStream::readUInt()
{
    return static_cast<uint32_t>(readLittleEndian(4));
}
int32_t BIStream::readLong()
{
    return static_cast<int32_t>(readLittleEndian(4));
}
uint32_t BIStream::readULong()
{
    return static_cast<uint32_t>(readLittleEndian(4));
}
int64_t BIStream::readInt64()
{
    return static_cast<int64_t>(readLittleEndian(8));
}
float BIStream::readFloat()
{
    return std::bit_cast<float>(static_cast<uint32_t>(readLittleEndian(4)));
}
double BIStream::readDouble()
{
    return std::bit_cast<double>(readLittleEndian(8));
}
long double BIStream::readLongDouble()
{
    // The stored form is an 8-byte double, whatever size the platform's long double has.
    return readDouble();
}

bool BIStream::fits(uint64_t bytes)
{
    File* f = file();
    if (!f)
        return true; // the read itself is refused
    int32_t length = f->length();
    int32_t position = f->tell();
    // Files that cannot tell their length are left to the read's own check.
    if (length < 0 || position < 0)
        return true;
    // The file's position may stand one past a byte still waiting in the
    // look-ahead, so that byte is counted as remaining too.
    int64_t remaining = int64_t(length) - position + 1;
    // With length 100 and position 96 up to 5 bytes pass. The bound may be one byte too generous,
    // and read then catches the shortfall.
    if (int64_t(bytes) <= remaining)
        return true;
    addState(Fail);
    return false;
}

BIStream& BIStream::readString(String& out)
{
    uint32_t count = readUInt();
    if (count > MaxStringCount) {
        addState(Fail);
        return *this;
    }
    // If the count itself could not be read, it is 0 and the state is no longer clear. Control
    // then falls through to the refused read below, which empties the target.
    if (good() && !fits(count))
        return *this;
    String text;
    text.resize(count);
    char none = 0;
    read(count > 0 ? text.writableChars() : &none, static_cast<int32_t>(count));
    if (failed())
        out = String();
    else
        out = text;
    return *this;
}

BIStream& BIStream::readWideString(WideString& out)
{
    // For example, 0x80000003 announces 3 wide characters in 6 bytes, while 3 announces 3 single
    // bytes.
    uint32_t count = readUInt();
    bool wide = (count & 0x80000000u) != 0;
    uint32_t n = count & 0x7FFFFFFFu;
    if (!wide)
        n = count;
    if (n > MaxStringCount) {
        addState(Fail);
        return *this;
    }
    // The cap on n keeps this at 0x2000000 or less, so the cast to int32_t further down cannot
    // overflow.
    uint64_t bytes = wide ? uint64_t(n) * 2 : n;
    if (good() && !fits(bytes))
        return *this;
    if (wide) {
        // The spare byte keeps the buffer non-empty when the text has no characters.
        std::vector<uint8_t> raw(static_cast<size_t>(bytes) + 1);
        read(raw.data(), static_cast<int32_t>(bytes));
        if (failed()) {
            out = WideString();
            return *this;
        }
        WideString text;
        text.resize(n);
        if (n > 0) {
            char16_t* chars = text.writableChars();
            // Joining the bytes by hand gives the same characters on hosts of either byte order.
            for (uint32_t i = 0; i < n; ++i)
                chars[i] = static_cast<char16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
        }
        out = text;
    } else if (n <= ShortTextBytes) {
        // Short texts (keys, names, paths) are widened from a buffer on the stack.
        char raw[ShortTextBytes];
        char16_t chars[ShortTextBytes];
        read(raw, static_cast<int32_t>(n));
        if (failed()) {
            out = WideString();
            return *this;
        }
        // The unsigned cast prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
        for (uint32_t i = 0; i < n; ++i)
            chars[i] = static_cast<unsigned char>(raw[i]);
        out = WideString::fromChars(chars, n);
    } else {
        String text;
        text.resize(n);
        char none = 0;
        read(n > 0 ? text.writableChars() : &none, static_cast<int32_t>(n));
        if (failed())
            out = WideString();
        else
            out = text.toWide();
    }
    return *this;
}

int32_t BIStream::peek()
{
    // This also zeroes the last-read count, so lastReadCount must be taken before peeking.
    if (!prefix(true))
        return -1;
    return file()->peekChar();
}

void BIStream::sync()
{
    if (file())
        file()->clearLookAhead();
}

BIStream& BIStream::copyTo(File* other)
{
    if (!prefix(false))
        return *this;
    if (!other) {
        addState(Fail);
        return *this;
    }
    // Reaching the end adds no state bit, and the bytes copied do not show in lastReadCount. When
    // a write fails, the byte in hand has already been taken from the source.
    for (int32_t c = file()->getChar(); c != -1; c = file()->getChar()) {
        auto byte = static_cast<uint8_t>(c);
        if (other->write(&byte, 1) != 1) {
            addState(Fail);
            break;
        }
    }
    return *this;
}

} // namespace halcyx
