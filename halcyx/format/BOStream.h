#pragma once
// Binary output over a File: raw little-endian numbers, 8-bit and 16-bit
// strings with a 32-bit count. Writes after a failure are refused.
#include <cstdint>

#include "halcyx/format/Stream.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class BOStream : public virtual Stream {
public:
    // Largest character count of a string in a binary file.
    static constexpr uint32_t MaxStringCount = 0x1000000;

    // No file: state Bad.
    BOStream();
    // Over a file, retained when addReference is set, else the caller's reference is taken over.
    BOStream(File* file, bool addReference);
    BOStream(const BOStream& other);
    BOStream& operator=(const BOStream& other);
    ~BOStream() override;

    // True when the state is clear, else adds Fail.
    bool prefix();
    // Width back to 0; empties the look-ahead when unit-buffered.
    void suffix();
    // Empties the file's look-ahead.
    void clearLookahead();
    // Writes n bytes; a short write adds Fail and Bad.
    BOStream& write(const void* buffer, int32_t n);

    // Typed writes, little-endian.
    BOStream& writeChar(char value);
    BOStream& writeByte(uint8_t value);
    BOStream& writeBool(bool value);
    BOStream& writeShort(int16_t value);
    BOStream& writeUShort(uint16_t value);
    BOStream& writeInt(int32_t value);
    BOStream& writeUInt(uint32_t value);
    BOStream& writeLong(int32_t value);
    BOStream& writeULong(uint32_t value);
    BOStream& writeInt64(int64_t value);
    BOStream& writeFloat(float value);
    BOStream& writeDouble(double value);
    BOStream& writeLongDouble(long double value);

    // u32 length, then the bytes; longer than the limit adds Fail and writes nothing.
    BOStream& writeString(const String& text);
    // u32 0x80000000 + length, then the 16-bit characters; longer than the limit adds Fail.
    BOStream& writeWideString(const WideString& text);
    // Copies the other file's remaining bytes into the stream's file.
    BOStream& copyFrom(File* other);

private:
    // Writes the low `size` bytes of value, lowest first.
    BOStream& writeLittleEndian(uint64_t value, int size);
};

} // namespace halcyx
