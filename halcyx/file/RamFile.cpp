/*
 * Serves reads and writes directly from a caller's memory block through one shared position. Both
 * cut their count to the bytes left, so the block is touched only when at least one byte moves.
 */
#include "halcyx/file/RamFile.h"

#include <algorithm>
#include <cstring>

namespace halcyx {

RamFile::~RamFile()
{
    close();
}

bool RamFile::open(void* address, int32_t size)
{
    close();
    address_ = static_cast<uint8_t*>(address);
    size_ = size;
    position_ = 0;
    return true;
}

void RamFile::close()
{
    // The position stays; with size 0 a later transfer copies nothing, so the null address is not
    // used.
    address_ = nullptr;
    size_ = 0;
}

WideString RamFile::className() const
{
    return WideString("RamFile");
}

int32_t RamFile::seek(int32_t position)
{
    // Stored before the range check, so the next transfer starts from here even after a -1.
    position_ = position;
    if (position < 0 || position > size_)
        return -1;
    return position;
}

int32_t RamFile::read(void* buffer, int32_t n)
{
    // A position before the block (after a failed seek) reads nothing of it.
    if (position_ < 0 || n < 0)
        return -1;
    // With size 10 and position 8, n = 5 gives 2; position 12 gives -2, raised to 0.
    int32_t count = std::max(0, std::min(n, size_ - position_));
    if (count > 0) {
        std::memcpy(buffer, address_ + position_, static_cast<size_t>(count));
        position_ += count;
    }
    return count;
}

int32_t RamFile::write(const void* buffer, int32_t n)
{
    if (position_ < 0 || n < 0)
        return -1;
    int32_t count = std::max(0, std::min(n, size_ - position_));
    if (count > 0) {
        std::memcpy(address_ + position_, buffer, static_cast<size_t>(count));
        position_ += count;
    }
    return count;
}

int32_t RamFile::length()
{
    return size_;
}

int32_t RamFile::tell()
{
    return position_;
}

} // namespace halcyx
