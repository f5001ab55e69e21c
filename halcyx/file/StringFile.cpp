/*
 * Treats a String as file content: reads copy out of it, writes overwrite or lengthen it, and both
 * advance one position that seek sets unchecked.
 */
#include "halcyx/file/StringFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace halcyx {

StringFile::StringFile(const String& text) : text_(text)
{
}

WideString StringFile::className() const
{
    return WideString("StringFile");
}

int32_t StringFile::seek(int32_t position)
{
    position_ = position;
    return position;
}

int32_t StringFile::read(void* buffer, int32_t n)
{
    // A position before the text (after a seek to a negative place) reads nothing.
    if (position_ < 0 || n < 0)
        return -1;
    // Signed 64-bit arithmetic lets a position past the end go negative: length 5 and position 9
    // give -4, which the clamp turns into 0.
    int64_t available = int64_t(text_.length()) - position_;
    int32_t count = static_cast<int32_t>(std::clamp<int64_t>(available, 0, n));
    if (count > 0) {
        std::memcpy(buffer, text_.c_str() + position_, static_cast<size_t>(count));
        position_ += count;
    }
    return count;
}

int32_t StringFile::write(const void* buffer, int32_t n)
{
    if (position_ < 0 || n < 0)
        return -1;
    // Summed in 64 bits so the limit test sees the true end, before the text changes.
    int64_t end = int64_t(position_) + n;
    if (end > std::numeric_limits<int32_t>::max())
        return -1;
    // With length 3, position 5 and n = 2 the text grows to 7, and bytes 3 and 4 stay zero.
    if (text_.length() < end)
        text_.resize(static_cast<uint32_t>(end), 0);
    if (n > 0) {
        char* chars = text_.writableChars(); // copies a shared text first
        std::memcpy(chars + position_, buffer, static_cast<size_t>(n));
    }
    position_ = static_cast<int32_t>(end);
    return n;
}

int32_t StringFile::length()
{
    return static_cast<int32_t>(text_.length());
}

int32_t StringFile::tell()
{
    return position_;
}

} // namespace halcyx
