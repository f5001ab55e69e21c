// Feeds arbitrary bytes to what a text roller reads: up to the first zero
// byte they are a bad-word table (key = value lines), the rest the roller's
// text file, read as 16-bit text after a byte-order mark or as 8-bit text
// byte for character up to a zero byte, then filtered through the table as the quotes roller
// filters. 8-bit text keeps one character a byte up to the first zero.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "main_menu/ReadTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        halcyx::setReportSink([](const char*) {});
        return true;
    }();
    (void)quiet;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t tableSize = zero != nullptr ? static_cast<size_t>(zero - data) : 0;
    std::vector<uint8_t> table(data, data + tableSize);
    std::vector<uint8_t> text(data + (zero != nullptr ? tableSize + 1 : 0), data + size);

    auto tableFile = halcyx::makeRef<halcyx::RamFile>();
    tableFile->open(table.data(), static_cast<int32_t>(table.size()));
    halcyx::Dictionary badWords;
    badWords.loadFile(tableFile.get(), halcyx::WideString("fuzz"));

    auto textFile = halcyx::makeRef<halcyx::RamFile>();
    textFile->open(text.data(), static_cast<int32_t>(text.size()));
    const halcyx::WideString read = kyv::readTextFile(*textFile);
    const bool wide = text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE;
    size_t characters = 0;
    while (characters < text.size() && text[characters] != 0)
        ++characters;
    if (!wide && read.length() != characters)
        __builtin_trap();
    halcyx::Dictionary filtering;
    filtering.setSubstitutionTable(&badWords);
    (void)filtering.substitute(read);
    return 0;
}
