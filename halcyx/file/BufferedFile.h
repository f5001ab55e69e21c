#pragma once
// A buffer in front of another file: reads and writes go through one window
// of the buffer size, so the inner file sees whole blocks.
#include <cstdint>
#include <memory>

#include "halcyx/file/File.h"

namespace halcyx {

class BufferedFile : public File {
public:
    BufferedFile() = default;
    // Runs close, writing out pending changes.
    ~BufferedFile() override;

    // Closes, then buffers `inner` with a window of `bufferSize` bytes; position
    // `startPosition`, positions counted from the inner file's current position.
    // False for a null inner file or a buffer size below 1.
    bool open(File* inner, int32_t bufferSize, int32_t startPosition);
    // Flushes, releases the inner file and resets the window.
    void close();

    // Class name ("BufferedFile").
    WideString className() const override;
    // Sets the position; -1 without an inner file.
    int32_t seek(int32_t position) override;
    // Reads up to n bytes through the window.
    int32_t read(void* buffer, int32_t n) override;
    // Writes n bytes into the window; full windows go to the inner file at once.
    int32_t write(const void* buffer, int32_t n) override;
    // The inner file's length (counting changes not yet written out).
    int32_t length() override;
    // Current position.
    int32_t tell() override;
    // Writes out pending changes; 0 on success, -1 on failure.
    int32_t flush() override;
    // Writes out pending changes and cuts the inner file at the position; 0 or -1.
    int32_t truncate() override;
    // Writes out pending changes and syncs the inner file; 0 or -1.
    int32_t sync() override;
    // The inner file's descriptor, after pending changes are written out and the
    // inner file is moved to the position (the window emptied); -1 when it has none.
    int directDescriptor() override;
    // The position and the inner file's moved on by n bytes.
    void movedDirectly(int32_t n) override;

private:
    // Writes a changed window to the inner file and clears the changed flag;
    // false when the inner file took fewer bytes than the window holds.
    bool writeOut();
    // Moves the inner file to the position and makes the window empty there.
    void emptyWindowAt(int32_t position);
    // Seeks the inner file to the position unless it already stands there.
    void moveInner(int32_t position);
    // The inner file's read and write, keeping track of where it stands.
    int32_t innerRead(void* buffer, int32_t n);
    int32_t innerWrite(const void* buffer, int32_t n);

    RefPtr<File> inner_;
    std::unique_ptr<uint8_t[]> buffer_;
    int32_t bufferSize_ = 0;
    int32_t windowStart_ = 0; // position of buffer byte 0
    int32_t windowEnd_ = 0;   // position just past the valid bytes
    int32_t position_ = 0;
    int32_t base_ = 0; // inner position of position 0
    int32_t innerAt_ = -1; // where the inner file stands, counted like position_; -1 unknown
    bool changed_ = false;
};

} // namespace halcyx
