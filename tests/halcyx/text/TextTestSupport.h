#pragma once
// Helpers of the text tests: captured warnings, a scratch folder per test and
// files over byte strings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

namespace fs = std::filesystem;

// Warnings reported while a WarningCapture lives.
class WarningCapture {
public:
    WarningCapture() : saved_(warningChannel.handler)
    {
        lines().clear();
        warningChannel.setHandler(&WarningCapture::capture);
    }
    ~WarningCapture() { warningChannel.setHandler(saved_); }

    // Every captured line, joined.
    std::string text() const
    {
        std::string all;
        for (const auto& line : lines())
            all += line;
        return all;
    }
    // True when a captured line contains the text.
    bool saw(const std::string& text) const { return this->text().find(text) != std::string::npos; }
    std::size_t count() const { return lines().size(); }

private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    static int32_t capture(const char* line)
    {
        lines().emplace_back(line);
        return 0;
    }
    ReportHandler saved_;
};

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

// Writes bytes to a file, making its folders.
inline void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole content of a file.
inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A StringFile holding the bytes, at position 0.
inline RefPtr<StringFile> fileWith(const std::string& bytes)
{
    return makeRef<StringFile>(String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// The bytes a StringFile holds.
inline std::string bytesOf(const StringFile& file)
{
    return std::string(file.text().chars(), file.text().length());
}

// UTF-16 little-endian bytes of a text.
inline std::string utf16Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace halcyx::test
