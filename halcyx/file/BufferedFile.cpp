#include "halcyx/file/BufferedFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace halcyx {

// The inner file stands at base + window end whenever the window holds no
// changes; a write-out moves it there too. Filling the window at its end
// therefore needs no seek, and sequential reads and writes reach the inner
// file in blocks of the buffer size. Where the inner file stands is
// remembered, so a seek is made only when it has to move; a transfer of at
// least a whole window with nothing pending goes to the inner file in one
// call, without passing through the buffer.

BufferedFile::~BufferedFile()
{
    close();
}

bool BufferedFile::open(File* inner, int32_t bufferSize, int32_t startPosition)
{
    close();
    if (!inner || bufferSize < 1)
        return false;
    inner_.reset(inner);
    position_ = startPosition;
    base_ = inner->tell();
    innerAt_ = 0;
    buffer_ = std::make_unique<uint8_t[]>(static_cast<size_t>(bufferSize));
    bufferSize_ = bufferSize;
    return true;
}

void BufferedFile::close()
{
    flush();
    inner_.reset();
    buffer_.reset();
    bufferSize_ = 0;
    windowStart_ = 0;
    windowEnd_ = 0;
    position_ = 0;
    base_ = 0;
    innerAt_ = -1;
    changed_ = false;
}

WideString BufferedFile::className() const
{
    return WideString("BufferedFile");
}

int32_t BufferedFile::seek(int32_t position)
{
    if (!inner_)
        return -1;
    position_ = position;
    return position;
}

void BufferedFile::moveInner(int32_t position)
{
    if (innerAt_ == position && position >= 0)
        return;
    const int32_t target = addPositions(base_, position);
    innerAt_ = inner_->seek(target) == target ? position : -1;
}

int32_t BufferedFile::innerRead(void* buffer, int32_t n)
{
    const int32_t got = inner_->read(buffer, n);
    innerAt_ = (got < 0 || innerAt_ < 0) ? -1 : addPositions(innerAt_, got);
    return got;
}

int32_t BufferedFile::innerWrite(const void* buffer, int32_t n)
{
    const int32_t result = inner_->write(buffer, n);
    innerAt_ = (result < 0 || innerAt_ < 0) ? -1 : addPositions(innerAt_, result);
    return result;
}

bool BufferedFile::writeOut()
{
    if (!changed_ || windowEnd_ == windowStart_)
        return true;
    int32_t size = windowEnd_ - windowStart_;
    moveInner(windowStart_);
    int32_t result = innerWrite(buffer_.get(), size);
    changed_ = false;
    return result == size;
}

void BufferedFile::emptyWindowAt(int32_t position)
{
    moveInner(position);
    windowStart_ = position;
    windowEnd_ = position;
}

int32_t BufferedFile::read(void* buffer, int32_t n)
{
    if (!inner_ || n < 0 || position_ < 0)
        return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t copied = 0;
    while (copied < n) {
        if (position_ >= windowStart_ && position_ < windowEnd_) {
            int32_t count = std::min(windowEnd_ - position_, n - copied);
            std::memcpy(out + copied, buffer_.get() + (position_ - windowStart_), static_cast<size_t>(count));
            position_ += count;
            copied += count;
        } else if (n - copied >= bufferSize_) {
            // A whole window or more: straight into the caller's buffer.
            if (!writeOut())
                return -1;
            moveInner(position_);
            int32_t got = innerRead(out + copied, n - copied);
            windowStart_ = position_;
            windowEnd_ = position_;
            if (got == -1)
                return -1;
            position_ = addPositions(position_, got);
            copied += got;
            windowStart_ = position_;
            windowEnd_ = position_;
            if (got == 0)
                break;
        } else if (position_ == windowEnd_) {
            if (!writeOut())
                return -1;
            windowStart_ = position_;
            moveInner(position_);
            int32_t got = innerRead(buffer_.get(), bufferSize_);
            if (got == -1) {
                windowEnd_ = position_;
                return -1;
            }
            windowEnd_ = addPositions(position_, got);
            if (got == 0)
                break;
        } else {
            if (!writeOut())
                return -1;
            emptyWindowAt(position_);
        }
    }
    return copied;
}

int32_t BufferedFile::write(const void* buffer, int32_t n)
{
    if (!inner_ || n < 0 || position_ < 0)
        return -1;
    const auto* in = static_cast<const uint8_t*>(buffer);
    int32_t written = 0;
    while (written < n) {
        const int32_t rest = n - written;
        if (rest >= bufferSize_ && (!changed_ || windowEnd_ == windowStart_) &&
            rest <= std::numeric_limits<int32_t>::max() - position_) {
            // Nothing pending and a whole window or more: straight to the inner file.
            moveInner(position_);
            if (innerWrite(in + written, rest) != rest)
                return -1;
            position_ += rest;
            written += rest;
            windowStart_ = position_;
            windowEnd_ = position_;
            changed_ = false;
            continue;
        }
        bool full = windowEnd_ - windowStart_ == bufferSize_;
        if (position_ < windowStart_ || position_ > windowEnd_ || (position_ == windowEnd_ && full)) {
            if (!writeOut())
                return -1;
            emptyWindowAt(position_);
            continue;
        }
        int64_t room = int64_t(windowStart_) + bufferSize_ - position_;
        int64_t headroom = int64_t(std::numeric_limits<int32_t>::max()) - position_;
        int32_t count = static_cast<int32_t>(std::min({int64_t(n - written), room, headroom}));
        if (count <= 0)
            break; // the position cannot grow any further
        std::memcpy(buffer_.get() + (position_ - windowStart_), in + written, static_cast<size_t>(count));
        // Every copy marks the window: a write-out in the middle of this call
        // must not leave the bytes copied after it unwritten.
        changed_ = true;
        position_ += count;
        written += count;
        windowEnd_ = std::max(windowEnd_, position_);
        if (windowEnd_ - windowStart_ == bufferSize_ && !writeOut())
            return -1;
    }
    return written;
}

int32_t BufferedFile::length()
{
    if (!inner_)
        return -1;
    int32_t innerLength = inner_->length();
    // Bytes still in the window count as well, so seeking from the end after
    // a write does not land inside data that has not reached the inner file.
    if (changed_ && windowEnd_ != windowStart_)
        innerLength = std::max(innerLength, addPositions(base_, windowEnd_));
    return innerLength;
}

int32_t BufferedFile::tell()
{
    return inner_ ? position_ : -1;
}

int32_t BufferedFile::flush()
{
    if (!inner_)
        return -1;
    return writeOut() ? 0 : -1;
}

int32_t BufferedFile::truncate()
{
    if (!inner_ || position_ < 0 || !writeOut())
        return -1;
    // Bytes read ahead past the cut are gone with it.
    emptyWindowAt(position_);
    return innerAt_ == position_ ? inner_->truncate() : -1;
}

int32_t BufferedFile::sync()
{
    if (!inner_ || !writeOut())
        return -1;
    return inner_->sync();
}

int BufferedFile::directDescriptor()
{
    if (!inner_ || position_ < 0 || !writeOut())
        return -1;
    const int descriptor = inner_->directDescriptor();
    if (descriptor < 0)
        return -1;
    // Bytes read ahead are dropped: the copy reads them again from the inner file.
    emptyWindowAt(position_);
    return innerAt_ == position_ ? descriptor : -1;
}

void BufferedFile::movedDirectly(int32_t n)
{
    position_ = addPositions(position_, n);
    innerAt_ = innerAt_ < 0 ? -1 : addPositions(innerAt_, n);
    windowStart_ = position_;
    windowEnd_ = position_;
    inner_->movedDirectly(n);
}

} // namespace halcyx
