/*
 * Bridges an engine File to the byte source the audio decoders pull from; a null file or a bad
 * argument gives -1 or false.
 */
#include "halcyx/sound/FileMediaSource.h"

#include <limits>

namespace halcyx {

FileMediaSource::FileMediaSource(RefPtr<File> file) : file_(std::move(file)), size_(-1)
{
    if (file_) {
        const int32_t length = file_->length();
        size_ = length < 0 ? -1 : length;
        file_->seek(0);
    }
}

int32_t FileMediaSource::read(void* buffer, int32_t n)
{
    if (!file_ || n < 0)
        return -1;
    return file_->read(buffer, n);
}

bool FileMediaSource::seek(int64_t position)
{
    // The range check has to precede the narrowing cast: a position of 4294967296 would otherwise
    // wrap to 0 and appear to succeed.
    if (!file_ || position < 0 || position > std::numeric_limits<int32_t>::max())
        return false;
    return file_->seek(static_cast<int32_t>(position)) == position;
}

int64_t FileMediaSource::size() const
{
    return size_;
}

} // namespace halcyx
