#pragma once
// A file over the process's standard input and output.
#include <cstdint>

#include "halcyx/file/File.h"

namespace halcyx {

class DebugFile : public File {
public:
    DebugFile() = default;

    // Class name ("File").
    WideString className() const override;
    // Reads up to n bytes from standard input.
    int32_t read(void* buffer, int32_t n) override;
    // Writes n bytes to standard output.
    int32_t write(const void* buffer, int32_t n) override;
    // Always 0.
    int32_t length() override;
    // Always 0.
    int32_t tell() override;
    // Flushes standard output.
    int32_t flush() override;

private:
    friend DebugFile& debugFile();
    // The static instance holds two references, so no release ever destroys it.
    struct Static {};
    explicit DebugFile(Static) { setRefCount(2); }
};

// The one static debug file: the first current debug stream.
DebugFile& debugFile();

} // namespace halcyx
