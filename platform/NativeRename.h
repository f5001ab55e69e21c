#pragma once
// Renaming a native file. Kept to this header so that it needs no build
// change of the platform library; std::rename is the C library's rename,
// which on this system replaces an existing target in one step.
#include <cstdio>

namespace platform {

// Gives the file the new name, replacing a file of that name in one step;
// true on success. Both paths must lie on the same file system.
inline bool renameNativeFile(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

} // namespace platform
