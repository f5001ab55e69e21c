#pragma once
// Writes the engine's compressed-block layout onto another file: a u32
// little-endian length field (filled in when the stream is finished), then
// one zlib stream of the bytes written.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/file/File.h"

struct z_stream_s;

namespace halcyx {

class CompressFile : public File {
public:
    CompressFile();
    // Runs close.
    ~CompressFile() override;

    // Closes, then writes a zero length field at the target's position and starts
    // deflating after it; false for a null target, a buffer size of 0 or a failed start.
    bool open(File* target, int32_t bufferSize);
    // Finishes the stream, ends the deflater and releases the target.
    void close();

    // Class name ("CompressFile").
    WideString className() const override;
    // Forward only: writes zero bytes up to the position; -1 before the bytes written.
    int32_t seek(int32_t position) override;
    // Refused: -1.
    int32_t read(void* buffer, int32_t n) override;
    // Compresses n bytes; returns the bytes taken, or -1.
    int32_t write(const void* buffer, int32_t n) override;
    // Bytes written so far.
    int32_t length() override;
    // Bytes written so far.
    int32_t tell() override;
    // Finishes the stream and fills in the length field; 0 or -1.
    int32_t flush() override;

private:
    struct StreamDeleter {
        void operator()(z_stream_s* stream) const;
    };
    std::unique_ptr<z_stream_s, StreamDeleter> stream_;
    RefPtr<File> target_;
    std::vector<uint8_t> zeros_; // source of the bytes of forward seeks
    std::vector<uint8_t> output_;
    int32_t dataStart_ = 0; // target position just after the length field
    int32_t bytesWritten_ = 0;
};

} // namespace halcyx
