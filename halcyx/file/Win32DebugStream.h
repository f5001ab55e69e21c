#pragma once
// On Linux: platform::debugOutput, which writes to standard error (or a sink set by tests).
// Write-only file over the debugger output of the process.
#include "halcyx/file/File.h"

namespace halcyx {

class Win32DebugStream : public File {
public:
    // Passes the bytes on: up to 1023 in one piece, longer texts byte by byte.
    int32_t write(const void* buffer, int32_t n) override;
    // Nothing to read: 0.
    int32_t read(void* buffer, int32_t n) override;
    // Not seekable: -1.
    int32_t seek(int32_t position) override;
    // -1.
    int32_t length() override;
    // -1.
    int32_t tell() override;
    // 0.
    int32_t flush() override;
};

} // namespace halcyx
