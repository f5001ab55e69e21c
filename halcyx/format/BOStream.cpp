/*
 * Writes binary values to a File in the layout BIStream reads back. The numeric writers reduce
 * their value to an unsigned integer, which writeLittleEndian splits into bytes for write. There
 * prefix refuses output once the state is not clear, and suffix ends the operation whether it
 * succeeded or not. Strings go out as a count followed by their characters, so a failure between
 * the two leaves a count without its text in the file.
 */
#include "halcyx/format/BOStream.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace halcyx {

BOStream::BOStream() = default;

BOStream::BOStream(File* file, bool addReference)
{
    attach(file, addReference);
}

BOStream::BOStream(const BOStream& other) : Stream(other)
{
}

BOStream& BOStream::operator=(const BOStream& other)
{
    Stream::operator=(other);
    return *this;
}

BOStream::~BOStream() = default;

bool BOStream::prefix()
{
    if (good())
        return true;
    addState(Fail);
    return false;
}

void BOStream::suffix()
{
    // The width holds for one output operation only, so it is reset even after a refused write.
    setWidth(0);
    if ((flags() & UnitBuffered) != 0)
        clearLookahead();
}

void BOStream::clearLookahead()
{
    if (file())
        file()->clearLookAhead();
}

BOStream& BOStream::write(const void* buffer, int32_t n)
{
    // The short circuit keeps file() from being used when the state is not clear. A partial write
    // adds Bad as well as Fail, so what follows is refused.
    if (prefix() && file()->write(buffer, n) != n)
        addState(Fail | Bad);
    suffix();
    return *this;
}

BOStream& BOStream::writeLittleEndian(uint64_t value, int size)
{
    uint8_t bytes[8];
    // Lowest byte first: 0x1234 with size 2 gives 34 12. The buffer limits size to 8.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return write(bytes, size);
}

BOStream& BOStream::writeChar(char value)
{
    return writeLittleEndian(static_cast<uint8_t>(value), 1);
}
BOStream& BOStream::writeByte(uint8_t value)
{
    return writeLittleEndian(value, 1);
}
BOStream& BOStream::writeBool(bool value)
{
    return writeLittleEndian(value ? 1 : 0, 1);
}
BOStream& BOStream::writeShort(int16_t value)
{
    // Casting to the unsigned type of the same width keeps the bit pattern: -2 becomes 0xFFFE and
    // is written as FE FF.
    return writeLittleEndian(static_cast<uint16_t>(value), 2);
}
BOStream& BOStream::writeUShort(uint16_t value)
{
    return writeLittleEndian(value, 2);
}
BOStream& BOStream::writeInt(int32_t value)
{
    return writeLittleEndian(static_cast<uint32_t>(value), 4);
}
BOStream& BOStream::writeUInt(uint32_t value)
{
    return writeLittleEndian(value, 4);
}
BOStream& BOStream::writeLong(int32_t value)
{
    return writeLittleEndian(static_cast<uint32_t>(value), 4);
}
BOStream& BOStream::writeULong(uint32_t value)
{
    return writeLittleEndian(value, 4);
}
BOStream& BOStream::writeInt64(int64_t value)
{
    return writeLittleEndian(static_cast<uint64_t>(value), 8);
}
BOStream& BOStream::writeFloat(float value)
{
    return writeLittleEndian(std::bit_cast<uint32_t>(value), 4);
}
BOStream& BOStream::writeDouble(double value)
{
    return writeLittleEndian(std::bit_cast<uint64_t>(value), 8);
}
BOStream& BOStream::writeLongDouble(long double value)
{
    // Precision beyond that of a double is lost here, and readLongDouble expects these 8 bytes.
    return writeDouble(static_cast<double>(value));
}

BOStream& BOStream::writeString(const String& text)
{
    // The length is checked before anything is written, so a text that is too long leaves no stray
    // count in the file.
    if (text.length() > MaxStringCount) {
        addState(Fail);
        return *this;
    }
    writeUInt(text.length());
    return write(text.chars(), static_cast<int32_t>(text.length()));
}

BOStream& BOStream::writeWideString(const WideString& text)
{
    uint32_t n = text.length();
    if (n > MaxStringCount) {
        addState(Fail);
        return *this;
    }
    // With n under the cap, the addition just sets the top bit that readWideString tests: 3
    // characters give 0x80000003.
    writeUInt(0x80000000u + n);
    if constexpr (std::endian::native == std::endian::little) {
        // The characters are already in file order: one write, no copy.
        if (n > 0)
            write(text.chars(), static_cast<int32_t>(2 * n));
        return *this;
    }
    // The characters go out in pieces through a buffer on the stack: no
    // allocation per string.
    constexpr uint32_t pieceCount = 128;
    uint8_t bytes[2 * pieceCount];
    uint32_t start = 0;
    // 300 characters go out as pieces of 128, 128 and 44. An empty text makes one pass with a
    // write of 0 bytes. If a piece fails, prefix refuses the later ones.
    do {
        const uint32_t count = std::min(pieceCount, n - start);
        for (uint32_t i = 0; i < count; ++i) {
            const char16_t c = text[start + i];
            bytes[2 * i] = static_cast<uint8_t>(c);
            bytes[2 * i + 1] = static_cast<uint8_t>(c >> 8);
        }
        write(bytes, static_cast<int32_t>(2 * count));
        start += count;
    } while (start < n);
    return *this;
}

BOStream& BOStream::copyFrom(File* other)
{
    if (prefix()) {
        if (!other) {
            addState(Fail);
        } else {
            // Bytes go straight to the file, so prefix and suffix run once for the whole copy
            // rather than per byte. A failed write adds only Fail here, without the Bad that write
            // adds, and the byte just taken from the source is not put back.
            for (int32_t c = other->getChar(); c != -1; c = other->getChar()) {
                auto byte = static_cast<uint8_t>(c);
                if (file()->write(&byte, 1) != 1) {
                    addState(Fail);
                    break;
                }
            }
        }
    }
    suffix();
    return *this;
}

} // namespace halcyx
