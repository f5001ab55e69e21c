/*
 * Serves bytes from one contiguous block through a cursor that seek keeps between 0 and the size,
 * so the remaining length worked out in read cannot wrap below zero.
 */
#include "platform/audio/MediaSource.h"

#include <algorithm>
#include <cstring>

namespace platform {

MemoryMediaSource::MemoryMediaSource(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0)
{
}

// Members are initialised in declaration order, so owned_ already holds the bytes when data_ and
// size_ are taken from it.
MemoryMediaSource::MemoryMediaSource(std::vector<uint8_t> bytes)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size())
{
}

int32_t MemoryMediaSource::read(void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    const size_t count = std::min(static_cast<size_t>(n), size_ - position_);
    if (count > 0)
        std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return static_cast<int32_t>(count);
}

bool MemoryMediaSource::seek(int64_t position)
{
    if (position < 0 || static_cast<uint64_t>(position) > size_)
        return false;
    position_ = static_cast<size_t>(position);
    return true;
}

int64_t MemoryMediaSource::size() const
{
    return static_cast<int64_t>(size_);
}

} // namespace platform
