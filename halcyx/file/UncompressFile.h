#pragma once
// Reads the engine's compressed-block layout from another file: a u32
// little-endian uncompressed length, then one zlib stream of that many bytes.
#include <cstdint>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/file/Inflater.h"

namespace halcyx {

class UncompressFile : public File {
public:
    UncompressFile() = default;
    // Runs close.
    ~UncompressFile() override;

    // Closes, then reads the length field at the source's position and starts
    // inflating after it; false for a null source, a buffer size of 0 or a bad length field.
    bool open(File* source, int32_t bufferSize);
    // Gives back unread input, ends the inflater and releases the source.
    void close();

    // Class name ("UncompressFile").
    WideString className() const override;
    // Moves to an uncompressed position (backwards by starting over); returns the position reached.
    int32_t seek(int32_t position) override;
    // Decompresses up to n bytes; 0 past the end of the stream, -1 on damaged data.
    int32_t read(void* buffer, int32_t n) override;
    // Refused: -1.
    int32_t write(const void* buffer, int32_t n) override;
    // The stored uncompressed length.
    int32_t length() override;
    // Bytes decompressed so far.
    int32_t tell() override;
    // True once the compressed stream has ended: its end marker and trailer were read.
    bool streamEnded() const { return inflater_.ended(); }
    // Moves the source back over the input read but not consumed.
    int32_t flush() override;

private:
    int32_t refill();

    Inflater inflater_;
    RefPtr<File> source_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> skip_; // scratch for forward seeks
    int32_t dataStart_ = 0;     // source position just after the length field
    int32_t length_ = 0;        // from the length field
};

} // namespace halcyx
