#include "halcyx/file/DebugFile.h"

#include <cstdio>

namespace halcyx {

WideString DebugFile::className() const
{
    return WideString("File");
}

int32_t DebugFile::read(void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(n), stdin));
}

int32_t DebugFile::write(const void* buffer, int32_t n)
{
    if (n < 0)
        return -1;
    return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(n), stdout));
}

int32_t DebugFile::length()
{
    return 0;
}

int32_t DebugFile::tell()
{
    return 0;
}

int32_t DebugFile::flush()
{
    return std::fflush(stdout) == 0 ? 0 : -1;
}

DebugFile& debugFile()
{
    // Built on first use and never destroyed: the debug stream may still be
    // released by exit handlers that run after static destructors.
    static DebugFile* const instance = new DebugFile(DebugFile::Static{});
    return *instance;
}

} // namespace halcyx
