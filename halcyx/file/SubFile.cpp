/*
 * Maps a range of an inner file onto positions starting at 0. The current place is kept as an
 * inner position, and each transfer first goes through prepareTransfer, which cuts the count and
 * moves the inner file there. The place then advances by what the inner file really moved.
 */
#include "halcyx/file/SubFile.h"

#include <algorithm>

namespace halcyx {

SubFile::~SubFile()
{
    close();
}

bool SubFile::open(File* inner, int32_t size, int32_t offset)
{
    close();
    if (!inner)
        return false;
    inner_.reset(inner);
    // The window begins wherever the caller left the inner file, so it must be positioned before
    // open.
    windowStart_ = inner->tell();
    // Only noted here; the inner file moves at the first seek or transfer.
    current_ = addPositions(windowStart_, offset);
    windowSize_ = size;
    return true;
}

void SubFile::close()
{
    // Must come before the release, since flush needs the inner file.
    flush();
    inner_.reset();
    windowStart_ = 0;
    current_ = 0;
    windowSize_ = 0;
}

WideString SubFile::className() const
{
    return WideString("SubFile");
}

int32_t SubFile::seek(int32_t position)
{
    if (!inner_)
        return -1;
    // Not checked against the window size: a place past the window's end is accepted if the inner
    // file takes it, and transfers there return 0. On failure the old place is kept.
    int32_t result = inner_->seek(addPositions(windowStart_, position));
    if (result == -1)
        return -1;
    current_ = result;
    return subtractPositions(result, windowStart_);
}

int32_t SubFile::prepareTransfer(int32_t n)
{
    // Positions before the window belong to other data of the inner file.
    if (!inner_ || n < 0 || current_ < windowStart_)
        return -1;
    // Window start 100, size 50 and place 130 leave 20 bytes, so n = 40 becomes 20.
    int64_t remaining = int64_t(windowStart_) + windowSize_ - current_;
    int32_t count = static_cast<int32_t>(std::clamp<int64_t>(remaining, 0, n));
    // Several windows may share one inner file: go to this window's position first.
    if (count > 0 && inner_->seek(current_) == -1)
        return -1;
    return count;
}

int32_t SubFile::read(void* buffer, int32_t n)
{
    int32_t count = prepareTransfer(n);
    if (count <= 0)
        return count;
    int32_t result = inner_->read(buffer, count);
    if (result != -1)
        current_ = addPositions(current_, result);
    return result;
}

int32_t SubFile::write(const void* buffer, int32_t n)
{
    int32_t count = prepareTransfer(n);
    if (count <= 0)
        return count;
    int32_t result = inner_->write(buffer, count);
    if (result != -1)
        current_ = addPositions(current_, result);
    return result;
}

int32_t SubFile::length()
{
    return inner_ ? windowSize_ : -1;
}

int32_t SubFile::tell()
{
    return inner_ ? subtractPositions(current_, windowStart_) : -1;
}

int32_t SubFile::flush()
{
    return inner_ ? inner_->flush() : -1;
}

} // namespace halcyx
