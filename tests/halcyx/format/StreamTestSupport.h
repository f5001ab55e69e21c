#pragma once
// Files over byte strings for the stream tests.
#include <string>

#include "halcyx/file/StringFile.h"
#include "halcyx/string/String.h"

namespace halcyx::test {

// A StringFile holding the given bytes, positioned at 0.
inline RefPtr<StringFile> fileWith(const std::string& bytes)
{
    return makeRef<StringFile>(String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// The bytes a StringFile holds.
inline std::string bytesOf(const StringFile& file)
{
    return std::string(file.text().chars(), file.text().length());
}

} // namespace halcyx::test
