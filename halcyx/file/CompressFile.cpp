/*
 * Deflates the bytes written to it through a fixed output buffer into a target file, behind a
 * length field that holds the uncompressed byte count. open writes the field as zero, write and
 * forward seeks feed the deflater, and flush finishes the stream and goes back to fill in the
 * field, so the target must be seekable. Once flush has run the stream is over: a further write of
 * one or more bytes returns -1 until open starts a new one.
 */
#include "halcyx/file/CompressFile.h"

#include <algorithm>

#include <zlib.h>

namespace halcyx {

namespace {
// The version of the zlib headers the stream state is declared against.
constexpr const char* kZlibVersion = ZLIB_VERSION;

// Writes a 32-bit value as its four little-endian bytes; true when all went out.
bool writeU32(File& file, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return file.write(bytes, 4) == 4;
}
} // namespace

void CompressFile::StreamDeleter::operator()(z_stream_s* stream) const
{
    // Frees only the struct; zlib's own state behind it goes with deflateEnd, which close calls
    // first.
    delete stream;
}

CompressFile::CompressFile() = default;

CompressFile::~CompressFile()
{
    close();
}

bool CompressFile::open(File* target, int32_t bufferSize)
{
    // Comes before the argument check, so a refused call has still finished and released the
    // earlier stream.
    close();
    if (!target || bufferSize <= 0)
        return false;
    target_.reset(target);
    stream_.reset(new z_stream{});
    if (deflateInit2_(stream_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY, kZlibVersion,
                      static_cast<int>(sizeof(z_stream))) != Z_OK) {
        // Dropped first so that close neither flushes nor ends a deflater that never started.
        stream_.reset();
        close();
        return false;
    }
    // The stream keeps a raw pointer into this buffer, so its size must stay fixed until
    // deflateEnd.
    output_.assign(static_cast<size_t>(bufferSize), 0);
    stream_->next_out = output_.data();
    stream_->avail_out = static_cast<uInt>(output_.size());
    // A length field that cannot be written leaves no block to fill in later.
    if (!writeU32(*target, 0)) {
        close();
        return false;
    }
    dataStart_ = target->tell();
    bytesWritten_ = 0;
    return true;
}

void CompressFile::close()
{
    if (target_ && stream_)
        flush();
    if (stream_)
        deflateEnd(stream_.get());
    stream_.reset();
    target_.reset();
    output_.clear();
    output_.shrink_to_fit();
    zeros_.clear();
    zeros_.shrink_to_fit();
    dataStart_ = 0;
    bytesWritten_ = 0;
}

WideString CompressFile::className() const
{
    return WideString("CompressFile");
}

int32_t CompressFile::seek(int32_t position)
{
    if (!target_ || !stream_ || position < bytesWritten_)
        return -1;
    if (position > bytesWritten_ && zeros_.empty())
        zeros_.assign(output_.size(), 0);
    // With 4096 zeros, going from 100 to 10000 takes chunks of 4096, 4096 and 1708; a short write
    // ends the loop and the position reached is returned.
    while (bytesWritten_ < position) {
        int32_t chunk = std::min<int32_t>(position - bytesWritten_, static_cast<int32_t>(zeros_.size()));
        if (write(zeros_.data(), chunk) != chunk)
            break;
    }
    return bytesWritten_;
}

int32_t CompressFile::read(void*, int32_t)
{
    return -1;
}

int32_t CompressFile::write(const void* buffer, int32_t n)
{
    if (!target_ || !stream_ || n < 0)
        return -1;
    z_stream& s = *stream_;
    s.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    s.avail_in = static_cast<uInt>(n);
    int32_t outputSize = static_cast<int32_t>(output_.size());
    while (s.avail_in > 0) {
        if (s.avail_out == 0) {
            // When this fails, avail_out stays 0 and the input not yet taken is left out of the
            // returned count.
            if (target_->write(output_.data(), outputSize) != outputSize)
                break;
            s.next_out = output_.data();
            s.avail_out = static_cast<uInt>(outputSize);
        }
        int result = deflate(&s, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            s.next_in = nullptr;
            s.avail_in = 0;
            return -1;
        }
    }
    bytesWritten_ = static_cast<int32_t>(s.total_in);
    int32_t left = static_cast<int32_t>(s.avail_in);
    s.next_in = nullptr;
    s.avail_in = 0;
    return n - left;
}

int32_t CompressFile::length()
{
    return target_ ? bytesWritten_ : -1;
}

int32_t CompressFile::tell()
{
    return target_ ? bytesWritten_ : -1;
}

int32_t CompressFile::flush()
{
    if (!target_ || !stream_)
        return -1;
    z_stream& s = *stream_;
    int32_t outputSize = static_cast<int32_t>(output_.size());
    bool finished = false;
    // Each turn first writes what the turn before produced. With a 100-byte buffer, empty on
    // entry, and 250 bytes to come, deflate yields 100, 100 and 50, and a fourth turn only writes
    // the last 50.
    for (;;) {
        int32_t pending = outputSize - static_cast<int32_t>(s.avail_out);
        if (pending > 0 && target_->write(output_.data(), pending) != pending)
            return -1;
        s.next_out = output_.data();
        s.avail_out = static_cast<uInt>(outputSize);
        if (finished)
            break;
        int result = deflate(&s, Z_FINISH);
        if (result == Z_BUF_ERROR && pending == 0)
            result = Z_OK;
        if (result != Z_OK && result != Z_STREAM_END)
            return -1;
        finished = s.avail_out > 0 || result == Z_STREAM_END;
    }
    bytesWritten_ = static_cast<int32_t>(s.total_in);
    // Fill in the length field in front of the stream, then come back.
    int32_t end = target_->tell();
    // With the field at target position 100, dataStart_ is 104 and this seeks back to 100.
    if (end == -1 || target_->seek(dataStart_ - 4) == -1)
        return -1;
    bool written = writeU32(*target_, static_cast<uint32_t>(bytesWritten_));
    if (target_->seek(end) == -1 || !written)
        return -1;
    return 0;
}

} // namespace halcyx
