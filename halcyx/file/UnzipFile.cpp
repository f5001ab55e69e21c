#include "halcyx/file/UnzipFile.h"

#include <algorithm>

#include "halcyx/file/RamFile.h"

namespace halcyx {

namespace {
// Scratch area of the forward seeks of every UnzipFile.
uint8_t unzipSkipBuffer[0x10000];
} // namespace

UnzipFile::~UnzipFile()
{
    close();
}

bool UnzipFile::open(File* archive, int32_t length, int32_t bufferSize)
{
    close();
    if (!archive || bufferSize <= 0 || length < 0)
        return false;
    archive_.reset(archive);
    length_ = length;
    dataStart_ = archive->tell();
    inputPosition_ = dataStart_;
    if (dataStart_ < 0) {
        close();
        return false;
    }
    if (memoryMode_) {
        auto* ram = dynamic_cast<RamFile*>(archive);
        if (!ram || !ram->address()) {
            close();
            return false;
        }
        // The compressed data may be longer than the member itself (tiny or
        // incompressible members), so the input runs to the end of the memory;
        // the inflater stops at the end of the member's stream.
        uint32_t size = static_cast<uint32_t>(std::max(ram->size(), 0));
        uint32_t start = std::min(static_cast<uint32_t>(dataStart_), size);
        memory_ = ram->address() + start;
        memorySize_ = size - start;
    } else {
        input_.assign(static_cast<size_t>(bufferSize), 0);
    }
    if (!inflater_.start(-15)) {
        close();
        return false;
    }
    restartInput();
    return true;
}

void UnzipFile::close()
{
    inflater_.end();
    archive_.reset();
    input_.clear();
    input_.shrink_to_fit();
    memory_ = nullptr;
    memorySize_ = 0;
    dataStart_ = 0;
    inputPosition_ = 0;
    length_ = 0;
}

WideString UnzipFile::className() const
{
    return WideString("UnzipFile");
}

void UnzipFile::restartInput()
{
    inputPosition_ = dataStart_;
    if (memoryMode_)
        inflater_.setInput(memory_, memorySize_);
    else
        inflater_.clearInput();
}

int32_t UnzipFile::refill()
{
    if (memoryMode_)
        return 0;
    // Members of one archive share its file: read from this member's own place.
    if (archive_->tell() != inputPosition_ && archive_->seek(inputPosition_) == -1)
        return 0;
    int32_t got = archive_->read(input_.data(), static_cast<int32_t>(input_.size()));
    if (got <= 0)
        return 0;
    inputPosition_ += got;
    inflater_.setInput(input_.data(), static_cast<uint32_t>(got));
    return got;
}

int32_t UnzipFile::read(void* buffer, int32_t n)
{
    if (!archive_ || !inflater_.active())
        return -1;
    if (n <= 0)
        return 0;
    // Never past the member's size: what follows belongs to the next member.
    int32_t room = std::min(n, length_ - inflater_.totalOut());
    return inflater_.read(static_cast<uint8_t*>(buffer), room, false, [this] { return refill(); });
}

int32_t UnzipFile::seek(int32_t position)
{
    if (!archive_ || !inflater_.active() || position < 0)
        return -1;
    int32_t distance = position - inflater_.totalOut();
    if (position < inflater_.totalOut()) {
        inflater_.reset();
        restartInput();
        distance = position;
    }
    while (distance > 0) {
        int32_t chunk = std::min<int32_t>(distance, sizeof unzipSkipBuffer);
        int32_t got = read(unzipSkipBuffer, chunk);
        if (got > 0)
            distance -= got;
        if (got < chunk)
            break;
    }
    return inflater_.totalOut();
}

int32_t UnzipFile::write(const void*, int32_t)
{
    return -1;
}

int32_t UnzipFile::length()
{
    return archive_ ? length_ : -1;
}

int32_t UnzipFile::tell()
{
    return archive_ ? inflater_.totalOut() : -1;
}

int32_t UnzipFile::flush()
{
    return archive_ ? 0 : -1;
}

} // namespace halcyx
