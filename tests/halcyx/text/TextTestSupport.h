#pragma once
// Helpers of the text tests: captured warnings, a scratch folder per test and
// files over byte strings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

namespace fs = std::filesystem;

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
