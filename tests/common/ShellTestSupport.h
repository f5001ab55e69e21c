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

#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace kyv::test {

namespace fs = std::filesystem;

// A fresh, empty folder for the running test under the build folder.
inline fs::path scratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" /
                      (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline halcyx::WideString wide(const fs::path& path)
{
    return halcyx::WideString::fromUtf8(path.string().c_str());
}

// Writes bytes to a file, making its folders.
inline void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole content of a file ("" when it does not open).
inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
