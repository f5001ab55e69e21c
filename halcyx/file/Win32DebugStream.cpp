/*
 * Turns written bytes into zero-terminated strings for the platform's debug output, and answers
 * reads, seeks and position queries with fixed values.
 */
#include "halcyx/file/Win32DebugStream.h"

#include <cstring>

#include "platform/DebugOutput.h"

namespace halcyx {

int32_t Win32DebugStream::write(const void* buffer, int32_t n)
{
    if (n <= 0)
        return n < 0 ? -1 : 0;
    const char* bytes = static_cast<const char*>(buffer);
    // 1023 bytes and the closing zero exactly fill text; 1024 bytes already take the other branch,
    // which needs no larger buffer.
    if (n <= 1023) {
        char text[1024];
        std::memcpy(text, bytes, static_cast<std::size_t>(n));
        text[n] = 0;
        platform::debugOutput(text);
    } else {
        char one[2] = {0, 0};
        for (int32_t i = 0; i < n; ++i) {
            one[0] = bytes[i];
            platform::debugOutput(one);
        }
    }
    return n;
}

int32_t Win32DebugStream::read(void*, int32_t)
{
    return 0;
}
int32_t Win32DebugStream::seek(int32_t)
{
    return -1;
}
int32_t Win32DebugStream::length()
{
    return -1;
}
int32_t Win32DebugStream::tell()
{
    return -1;
}
int32_t Win32DebugStream::flush()
{
    return 0;
}

} // namespace halcyx
