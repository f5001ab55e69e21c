#include "halcyx/file/UncachedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/NativeFile.h"

namespace halcyx {

namespace {

// Large enough that a saved game moves in a few transfers: one large page.
constexpr int32_t windowSize = 2 * 1024 * 1024;

// The window of the last file closed, kept for the next: fresh memory would be
// mapped, faulted in and zeroed page by page at every open.
std::atomic<uint8_t*> spareWindow{nullptr};

uint8_t* takeWindow()
{
    if (uint8_t* spare = spareWindow.exchange(nullptr))
        return spare;
    return static_cast<uint8_t*>(platform::allocateBlockMemory(windowSize));
}

int32_t toPosition(int64_t position)
{
    return (position < 0 || position > INT32_MAX) ? -1 : static_cast<int32_t>(position);
}

} // namespace

void UncachedFile::Release::operator()(uint8_t* memory) const
{
    uint8_t* none = nullptr;
    if (!spareWindow.compare_exchange_strong(none, memory))
        platform::releaseBlockMemory(memory, windowSize);
}

UncachedFile::UncachedFile(int descriptor, bool writing)
    : descriptor_(descriptor),
      writing_(writing),
      window_(takeWindow())
{
    if (!writing_)
        length_ = std::max<int64_t>(platform::nativeFileLength(descriptor_), 0);
    // Without the bypass the same whole-block transfers go through the cache.
    platform::bypassNativeFileCache(descriptor_);
}

UncachedFile::~UncachedFile()
{
    flush();
    platform::closeNativeFile(descriptor_);
}

WideString UncachedFile::className() const
{
    return WideString("UncachedFile");
}

int32_t UncachedFile::seek(int32_t position)
{
    if (position < 0 || position > length() || (writing_ && position != position_))
        return -1;
    position_ = position;
    return position;
}

bool UncachedFile::windowAtPosition()
{
    if (position_ >= windowStart_ && position_ < windowStart_ + windowBytes_)
        return true;
    if (writing_ || !window_ || position_ >= length_)
        return false;
    windowStart_ = position_ / platform::nativeBlockSize * platform::nativeBlockSize;
    // Up to the block that holds the end: past it the disk would only fill the window with zeros.
    const auto blocksLeft = static_cast<int32_t>(std::min<int64_t>(
        (length_ - windowStart_ + platform::nativeBlockSize - 1) / platform::nativeBlockSize, windowSize / platform::nativeBlockSize));
    windowBytes_ = std::max(
        platform::readNativeBlocks(descriptor_, window_.get(), blocksLeft * platform::nativeBlockSize, windowStart_), 0);
    return position_ < windowStart_ + windowBytes_;
}

int32_t UncachedFile::read(void* buffer, int32_t n)
{
    if (n < 0 || writing_)
        return -1;
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    int32_t count = 0;
    while (done < n) {
        const uint8_t* held = heldBytes(n - done, count);
        if (held == nullptr)
            return done == 0 && position_ < length_ ? -1 : done;
        std::memcpy(bytes + done, held, static_cast<size_t>(count));
        movedDirectly(count);
        done += count;
    }
    return done;
}

const uint8_t* UncachedFile::heldBytes(int32_t n, int32_t& count)
{
    if (n <= 0 || !windowAtPosition())
        return nullptr;
    const auto offset = static_cast<int32_t>(position_ - windowStart_);
    count = std::min(n, windowBytes_ - offset);
    return window_.get() + offset;
}

bool UncachedFile::writeOutFullWindow()
{
    if (windowBytes_ < windowSize)
        return true;
    if (platform::writeNativeBlocks(descriptor_, window_.get(), windowSize, windowStart_) != windowSize)
        return false;
    windowStart_ += windowSize;
    windowBytes_ = 0;
    pending_ = false;
    return true;
}

uint8_t* UncachedFile::writeRoom(int32_t n, int32_t& count)
{
    if (n <= 0 || !writing_ || !window_ || !writeOutFullWindow())
        return nullptr;
    count = std::min(n, windowSize - windowBytes_);
    return window_.get() + windowBytes_;
}

void UncachedFile::movedDirectly(int32_t n)
{
    position_ += n;
    if (writing_) {
        windowBytes_ += n;
        pending_ = true;
    }
}

int32_t UncachedFile::write(const void* buffer, int32_t n)
{
    if (n < 0 || !writing_)
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    int32_t count = 0;
    while (done < n) {
        uint8_t* room = writeRoom(n - done, count);
        if (room == nullptr)
            return done > 0 ? done : -1;
        std::memcpy(room, bytes + done, static_cast<size_t>(count));
        movedDirectly(count);
        done += count;
    }
    return done;
}

int32_t UncachedFile::length()
{
    return toPosition(writing_ ? windowStart_ + windowBytes_ : length_);
}

int32_t UncachedFile::tell()
{
    return toPosition(position_);
}

int32_t UncachedFile::flush()
{
    if (!writing_ || !pending_)
        return 0;
    if (!window_)
        return -1;
    // The whole blocks pass the cache; the part of a block that ends the file goes through
    // it, so the file gets its length without a block to cut (which the file system would
    // read back from the disk first). The window keeps that part for the writes that follow.
    const int32_t blocks = windowBytes_ / platform::nativeBlockSize * platform::nativeBlockSize;
    const int32_t rest = windowBytes_ - blocks;
    if ((blocks > 0 && platform::writeNativeBlocks(descriptor_, window_.get(), blocks, windowStart_) != blocks) ||
        (rest > 0 && platform::writeNativeFileAt(descriptor_, window_.get() + blocks, rest, windowStart_ + blocks) != rest))
        return -1;
    pending_ = false;
    return 0;
}

int32_t UncachedFile::truncate()
{
    return writing_ ? flush() : -1;
}

int32_t UncachedFile::sync()
{
    return flush() == 0 && platform::syncNativeFile(descriptor_) == 0 ? 0 : -1;
}

} // namespace halcyx
