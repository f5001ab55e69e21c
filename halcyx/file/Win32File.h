#pragma once
// On Linux: a POSIX file descriptor through platform/NativeFile.h.
// A native file on an open descriptor; the folder device puts a 4096-byte
// buffered file in front of it.
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class Win32File : public File {
public:
    // Takes over the descriptor.
    explicit Win32File(int descriptor);
    // Closes the descriptor.
    ~Win32File() override;

    // The descriptor (-1 when none).
    int descriptor() const { return descriptor_; }

    // Class name ("Win32File").
    WideString className() const override;
    // Moves the descriptor from the start; the new position or -1.
    int32_t seek(int32_t position) override;
    // Moves the descriptor from the current position; the new position or -1.
    int32_t seekRelative(int32_t offset) override;
    // Moves the descriptor from the end; the new position or -1.
    int32_t seekFromEnd(int32_t offset) override;
    // Reads up to n bytes from the descriptor; the count or -1.
    int32_t read(void* buffer, int32_t n) override;
    // Writes n bytes to the descriptor; the count or -1.
    int32_t write(const void* buffer, int32_t n) override;
    // The file's length, or -1.
    int32_t length() override;
    // The descriptor's position, or -1.
    int32_t tell() override;
    // Commits the file's data to the disk; 0 or -1.
    int32_t flush() override;
    // Cuts the file at the descriptor's position; 0 or -1.
    int32_t truncate() override;
    // The descriptor.
    int directDescriptor() override;

private:
    int descriptor_;
};

} // namespace halcyx
