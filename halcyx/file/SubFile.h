#pragma once
// A window of another file: positions 0 to the window size map onto the
// inner file from the inner position the window was opened at.
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class SubFile : public File {
public:
    SubFile() = default;
    // Runs close.
    ~SubFile() override;

    // Closes, then opens a window of `size` bytes starting at the inner file's
    // current position, positioned at `offset` within it; false for a null inner file.
    bool open(File* inner, int32_t size, int32_t offset);
    // Flushes and releases the inner file.
    void close();

    // Class name ("SubFile").
    WideString className() const override;
    // Seeks the inner file to the window position; returns the new position or -1.
    int32_t seek(int32_t position) override;
    // Reads up to n bytes, never past the end of the window.
    int32_t read(void* buffer, int32_t n) override;
    // Writes up to n bytes, never past the end of the window.
    int32_t write(const void* buffer, int32_t n) override;
    // Window size.
    int32_t length() override;
    // Position within the window.
    int32_t tell() override;
    // The inner file's flush.
    int32_t flush() override;

private:
    // Cuts n to the window and moves the inner file to the current position;
    // -1 when nothing can be transferred there.
    int32_t prepareTransfer(int32_t n);

    RefPtr<File> inner_;
    int32_t windowStart_ = 0; // inner position of window byte 0
    int32_t current_ = 0;     // current inner position
    int32_t windowSize_ = 0;
};

} // namespace halcyx
