#pragma once
// On Linux: a read-only POSIX mmap through platform/NativeFile.h.
// A native file mapped read-only into memory and served as a RamFile.
#include <cstdint>

#include "halcyx/file/FileDevice.h"
#include "halcyx/file/RamFile.h"

namespace halcyx {

class Win32MmapFile : public RamFile {
public:
    // Files above this size are never mapped.
    static constexpr int64_t maximumSize = 0xA00000;

    Win32MmapFile() = default;
    // Runs close.
    ~Win32MmapFile() override;

    // Maps the whole file of the descriptor read-only and serves it; on success
    // the file owns the descriptor. False (the descriptor untouched) for a mode
    // with the write bit, a file above maximumSize, or a failed mapping.
    bool open(int descriptor, OpenMode mode);
    // Unmaps the view and closes the descriptor.
    void close();

    // Class name ("Win32MmapFile").
    WideString className() const override;
    // Refused: the view is read-only; -1.
    int32_t write(const void* buffer, int32_t n) override;

private:
    int descriptor_ = -1;
    void* view_ = nullptr;
    int64_t viewSize_ = 0;
};

} // namespace halcyx
