#pragma once
// Binary input over a File: raw little-endian numbers, 8-bit and 16-bit
// strings with a 32-bit count. Reads after a failure are refused and yield
// zeros and empty strings.
#include <cstdint>

#include "halcyx/format/Stream.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class BIStream : public virtual Stream {
public:
    // Largest character count of a string in a binary file.
    static constexpr uint32_t MaxStringCount = 0x1000000;
    // Byte texts up to this long are read without a heap buffer.
    static constexpr uint32_t ShortTextBytes = 128;

    // No file: state Bad.
    BIStream();
    // Over a file, retained when addReference is set, else the caller's reference is taken over.
    BIStream(File* file, bool addReference);
    BIStream(const BIStream& other);
    BIStream& operator=(const BIStream& other);
    ~BIStream() override;

    // With resetCount the last-read count becomes 0; true when the state is clear, else adds Fail.
    bool prefix(bool resetCount);
    // Reads n bytes; fewer add End and Fail.
    BIStream& read(void* buffer, int32_t n);
    // Bytes delivered by the last read.
    int32_t lastReadCount() const { return lastCount_; }

    // Typed reads, little-endian; 0 after a failure.
    char readChar();
    uint8_t readByte();
    bool readBool();
    int16_t readShort();
    uint16_t readUShort();
    int32_t readInt();
    uint32_t readUInt();
    int32_t readLong();
    uint32_t readULong();
    int64_t readInt64();
    float readFloat();
    double readDouble();
    long double readLongDouble();

    // u32 byte count, then the bytes; an impossible count adds Fail and leaves
    // the target unchanged, a short read empties it.
    BIStream& readString(String& out);
    // u32 count with the top bit set, then 16-bit characters (top bit clear: 8-bit
    // characters, widened); failures as readString.
    BIStream& readWideString(WideString& out);

    // The next byte without consuming it; -1 at the end or when the state is not clear.
    int32_t peek();
    // Drops the file's look-ahead.
    void sync();
    // Copies the remaining bytes into another file; a failed write adds Fail.
    BIStream& copyTo(File* other);

    // Whether `bytes` more can still be in the file (for checking counts read
    // from it); false adds Fail. Files that cannot tell their length pass.
    bool fits(uint64_t bytes);

private:
    // The little-endian value of the next `size` bytes; 0 after a failure.
    uint64_t readLittleEndian(int size);

    int32_t lastCount_ = 0;
};

} // namespace halcyx
