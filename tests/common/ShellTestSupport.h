#pragma once
// Helpers of the game shell's tests: a scratch folder per test that the file
// manager searches, files written and read back, and a fatal channel that
// ends a death test's child with the report on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestFiles.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace kyv::test {

using halcyx::test::readBytes;
using halcyx::test::scratchFolder;
using halcyx::test::WarningCapture;
using halcyx::test::writeBytes;

namespace fs = std::filesystem;

inline halcyx::WideString wide(const fs::path& path)
{
    return halcyx::WideString::fromUtf8(path.string().c_str());
}

// The file manager searches only the given folder while the object lives.
class SearchPathScope {
public:
    explicit SearchPathScope(const fs::path& folder)
    {
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(wide(folder));
    }
    ~SearchPathScope() { halcyx::fileManager.setSearchPath(halcyx::WideString()); }
};

// A fatal handler for death tests: the report on standard error, exit code 3.
inline int32_t fatalToStderr(const char* line)
{
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

} // namespace kyv::test
