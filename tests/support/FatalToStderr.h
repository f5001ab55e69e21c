#pragma once
// A fatal-report sink for death tests: writes the report to stderr and ends
// the process at once with code 3.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

inline int32_t fatalToStderr(const char* line)
{
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

} // namespace testsupport
