// Feeds arbitrary bytes as a portrait list file through the list reader and
// the simple-name check: every name kept is a simple name (no folder, drive,
// ".." or control character) of at most 254 characters, and the portrait
// steps over the list stay inside it. The same bytes as a typed age give a
// number that is never negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "game/gui/character/CharacterRules.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"

using namespace halcyx;

namespace {

// Serves the fuzzer's bytes as the one list file.
class ListDevice : public FileDevice {
public:
    RefPtr<File> open(const String& path, OpenMode) override
    {
        if (std::string(path.c_str()) != "tables/male.txt")
            return nullptr;
        return RefPtr<File>::adopt(new StringFile(String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))));
    }
    std::string bytes;
};

ListDevice& device()
{
    static const RefPtr<ListDevice> served = [] {
        fileManager.setCreated(true);
        fileManager.create();
        RefPtr<ListDevice> d = makeRef<ListDevice>();
        fileManager.addDevice(d.get());
        return d;
    }();
    return *served;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ListDevice& served = device();
    served.bytes.assign(reinterpret_cast<const char*>(data), size);
    std::vector<WideString> lines;
    kyv::readTextLines(WideString("tables/male.txt"), lines);
    const std::vector<WideString> names = kyv::character::portraitNames(lines);
    for (const WideString& name : names) {
        if (name.isEmpty() || name.length() > 254)
            __builtin_trap();
        for (uint32_t i = 0; i < name.length(); ++i) {
            const char16_t c = name[i];
            if (c < 0x20 || c == u'/' || c == u'\\' || c == u':' || (c == u'.' && i + 1 < name.length() && name[i + 1] == u'.'))
                __builtin_trap();
        }
    }
    const int32_t count = static_cast<int32_t>(names.size());
    int32_t index = -1;
    for (size_t i = 0; i < size && i < 64; ++i) {
        index = kyv::character::stepPortrait(index, count, (data[i] & 1) != 0 ? 1 : -1);
        if (index < 0 || (count > 0 && index >= count) || (count == 0 && index != 0))
            __builtin_trap();
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    WideString typed;
    for (char c : text)
        typed += static_cast<char16_t>(static_cast<unsigned char>(c));
    if (kyv::character::parseAge(typed) < 0)
        __builtin_trap();
    return 0;
}
