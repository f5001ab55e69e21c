#pragma once
// A deflated zip member: raw deflate data read from the archive file,
// presented as the member's uncompressed bytes.
#include <cstdint>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/file/Inflater.h"

namespace halcyx {

class UnzipFile : public File {
public:
    UnzipFile() = default;
    // Runs close.
    ~UnzipFile() override;

    // Closes, then inflates the member whose data starts at the archive's current
    // position and whose uncompressed size is `length`; false for a null archive,
    // a buffer size of 0, a negative length or (in memory mode) an archive not in memory.
    bool open(File* archive, int32_t length, int32_t bufferSize);
    // Ends the inflater and releases the archive.
    void close();

    // Class name ("UnzipFile").
    WideString className() const override;
    // Moves to an uncompressed position (backwards by starting over); returns the position reached.
    int32_t seek(int32_t position) override;
    // Decompresses up to n bytes; 0 past the end of the member, -1 on damaged data.
    int32_t read(void* buffer, int32_t n) override;
    // Refused: -1.
    int32_t write(const void* buffer, int32_t n) override;
    // The member's uncompressed size.
    int32_t length() override;
    // Bytes decompressed so far.
    int32_t tell() override;
    // Nothing to push: 0.
    int32_t flush() override;

protected:
    // Memory mode: the input is the archive's own memory (a RamFile).
    bool memoryMode_ = false;

private:
    int32_t refill();
    void restartInput();

    Inflater inflater_;
    RefPtr<File> archive_;
    std::vector<uint8_t> input_;
    int32_t dataStart_ = 0;     // archive position of the member data
    int32_t inputPosition_ = 0; // archive position of the next input byte
    int32_t length_ = 0;
    const uint8_t* memory_ = nullptr; // memory mode: the member data in the archive's memory
    uint32_t memorySize_ = 0;         // bytes from there to the end of that memory
};

} // namespace halcyx
