#include "main_menu/ReadTextFile.h"

#include <cstdint>
#include <vector>

#include "halcyx/file/File.h"

namespace kyv {

using halcyx::WideString;

WideString readTextFile(halcyx::File& file)
{
    const int32_t start = file.tell();
    const int32_t length = file.length();
    if (start < 0 || length <= start)
        return WideString();
    std::vector<uint8_t> bytes(static_cast<size_t>(length - start));
    const int32_t got = file.read(bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);

    std::u16string text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // Little-endian 16-bit characters after the mark; an odd last byte is
        // no character. The mark's place at the end is not kept as a 0
        // character, so both kinds of file give the same text.
        const size_t count = (bytes.size() - 2) / 2;
        text.reserve(count);
        for (size_t i = 0; i < count; ++i)
            text.push_back(static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8)));
    } else {
        // 8-bit text: every byte is the character of the same value (as the C
        // locale's conversion intends, Latin-1 included), up to the first 0.
        text.reserve(bytes.size());
        for (uint8_t byte : bytes) {
            if (byte == 0)
                break;
            text.push_back(static_cast<char16_t>(byte));
        }
    }
    return WideString::fromChars(text.data(), static_cast<uint32_t>(text.size()));
}

} // namespace kyv
