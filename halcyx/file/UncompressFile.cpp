/*
 * Reads a block made of a 4-byte length followed by a zlib stream. Compressed bytes go from the
 * source through the input buffer into the inflater, whose output total serves as the file
 * position. Seeking therefore means decompressing: forward by discarding output, backward by
 * restarting at the first compressed byte. flush hands unread input back to the source, so the
 * source position matches what was really consumed.
 */
#include "halcyx/file/UncompressFile.h"

#include <algorithm>
#include <limits>

namespace halcyx {

UncompressFile::~UncompressFile()
{
    close();
}

bool UncompressFile::open(File* source, int32_t bufferSize)
{
    close();
    if (!source || bufferSize <= 0)
        return false;
    source_.reset(source);
    input_.assign(static_cast<size_t>(bufferSize), 0);
    if (!inflater_.start(15)) {
        close();
        return false;
    }
    // The length field, little-endian. A source too short to hold it, or a
    // length no position can reach, is not a compressed block.
    uint8_t field[4] = {};
    int32_t got = 0;
    // A source may deliver fewer bytes than asked, so the field is gathered until complete or
    // nothing more comes.
    while (got < 4) {
        int32_t r = source->read(field + got, 4 - got);
        if (r <= 0)
            break;
        got += r;
    }
    // Bytes 16, 1, 0, 0 give 16 + 256 = 272.
    uint32_t length =
        uint32_t(field[0]) | uint32_t(field[1]) << 8 | uint32_t(field[2]) << 16 | uint32_t(field[3]) << 24;
    if (got != 4 || length > uint32_t(std::numeric_limits<int32_t>::max())) {
        close();
        return false;
    }
    length_ = static_cast<int32_t>(length);
    // Taken after the length field, so a backward seek restarts at the zlib header.
    dataStart_ = source->tell();
    return true;
}

void UncompressFile::close()
{
    // Runs while the inflater still knows its unread input; ending it first would lose that count.
    if (source_)
        flush();
    inflater_.end();
    source_.reset();
    input_.clear();
    input_.shrink_to_fit();
    skip_.clear();
    skip_.shrink_to_fit();
    dataStart_ = 0;
    length_ = 0;
}

WideString UncompressFile::className() const
{
    return WideString("UncompressFile");
}

int32_t UncompressFile::refill()
{
    int32_t got = source_->read(input_.data(), static_cast<int32_t>(input_.size()));
    if (got <= 0)
        return 0;
    // The inflater keeps a pointer into the buffer, so the buffer must not be resized while input
    // is unread.
    inflater_.setInput(input_.data(), static_cast<uint32_t>(got));
    return got;
}

int32_t UncompressFile::read(void* buffer, int32_t n)
{
    if (!source_ || !inflater_.active())
        return -1;
    if (n <= 0)
        return 0;
    // Never more than the stored length: the bytes after it are not part of the block.
    int32_t room = std::min(n, length_ - inflater_.totalOut());
    // With length 100 and 90 produced, n = 50 gives room 10 and true: the inflater then also
    // consumes the end marker and trailer, which yield no output.
    bool reachesEnd = room == length_ - inflater_.totalOut();
    int32_t count = inflater_.read(static_cast<uint8_t*>(buffer), room, reachesEnd, [this] { return refill(); });
    // At the end of the stream the source stands just after the compressed data.
    if (inflater_.ended() && inflater_.inputLeft() > 0)
        flush();
    return count;
}

int32_t UncompressFile::seek(int32_t position)
{
    if (!source_ || !inflater_.active() || position < 0)
        return -1;
    int32_t distance = position - inflater_.totalOut();
    if (position < inflater_.totalOut()) {
        // Clears the output total and drops buffered input, so the whole distance is counted again
        // from 0.
        inflater_.reset();
        if (source_->seek(dataStart_) == -1)
            return -1;
        distance = position;
    }
    if (distance > 0) {
        // Discarded output goes through a scratch area no larger than the input buffer: a distance
        // of 10000 with a 4096-byte buffer takes 4096, 4096 and 1808.
        skip_.resize(static_cast<size_t>(std::min<int32_t>(distance, static_cast<int32_t>(input_.size()))));
        int32_t chunkSize = static_cast<int32_t>(skip_.size());
        while (distance > 0) {
            int32_t chunk = std::min(distance, chunkSize);
            int32_t got = read(skip_.data(), chunk);
            if (got > 0)
                distance -= got;
            // A short read means the end or an error; the position actually reached is returned,
            // which can be less than requested.
            if (got < chunk)
                break;
        }
    }
    return inflater_.totalOut();
}

int32_t UncompressFile::write(const void*, int32_t)
{
    return -1;
}

int32_t UncompressFile::length()
{
    return source_ ? length_ : -1;
}

int32_t UncompressFile::tell()
{
    return source_ ? inflater_.totalOut() : -1;
}

int32_t UncompressFile::flush()
{
    if (!source_)
        return -1;
    uint32_t unread = inflater_.inputLeft();
    if (unread > 0)
        source_->seekRelative(-static_cast<int32_t>(unread));
    // These bytes will be read from the source again, so keeping them would decode them twice. The
    // decoding state stays, and the next read continues after a refill.
    inflater_.clearInput();
    return 0;
}

} // namespace halcyx
