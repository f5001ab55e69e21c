// Feeds arbitrary bytes to the dictionary reader as a file (8-bit, or UTF-16
// after FF FE), splits them into table tokens, reads the first values through
// text streams, then writes the dictionary and reads the output back: the
// entries must come back unchanged, or the target stops.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"

using namespace halcyx;

namespace {

int32_t ignoreReport(const char*)
{
    return 0;
}

// Reads a value the ways the game's table readers do.
void readValue(TIStringStream in, uint8_t selector)
{
    int32_t i = 0;
    uint32_t u = 0;
    int16_t s = 0;
    uint16_t us = 0;
    double d = 0;
    float f = 0;
    bool b = false;
    String text;
    char line[32];
    in.setFlags(in.flags() | (selector & 0x70));
    for (int step = 0; step < 4 && in.good(); ++step) {
        switch ((selector + step) % 8) {
        case 0:
            in.readInt(i);
            break;
        case 1:
            in.readUInt(u);
            break;
        case 2:
            in.readShort(s).readUShort(us);
            break;
        case 3:
            in.readDouble(d);
            break;
        case 4:
            in.readFloat(f);
            break;
        case 5:
            in.readBool(b);
            break;
        case 6:
            in.setWidth(selector % 5);
            in.readString(text);
            break;
        default:
            in.getLine(line, sizeof line);
            in.unget('x');
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        warningChannel.setHandler(&ignoreReport);
        return true;
    }();
    (void)quiet;

    std::vector<uint8_t> bytes(data, data + size);
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    Dictionary dictionary;
    dictionary.loadFile(file.get(), WideString("fuzz"));

    std::vector<char16_t> wide(bytes.begin(), bytes.end());
    std::vector<WideString> tokens;
    tokenize(WideString::fromChars(wide.data(), static_cast<uint32_t>(wide.size())), tokens);

    std::vector<WideString> keys;
    dictionary.getKeys(keys);
    for (size_t i = 0; i < keys.size() && i < 4; ++i)
        readValue(dictionary.valueStream(keys[i]), size > i ? data[i] : 0);

    // What the writer writes, the reader reads back equal.
    auto out = makeRef<StringFile>(String());
    if (!dictionary.write(out.get()))
        __builtin_trap();
    auto again = makeRef<StringFile>(out->text());
    Dictionary back;
    if (!back.loadFile(again.get(), WideString("again")))
        __builtin_trap();
    std::vector<WideString> backKeys;
    back.getKeys(backKeys);
    if (backKeys.size() != keys.size())
        __builtin_trap();
    uint32_t seed = 0, backSeed = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != backKeys[i] || dictionary.getRandom(keys[i], seed) != back.getRandom(backKeys[i], backSeed))
            __builtin_trap();
    }
    return 0;
}
