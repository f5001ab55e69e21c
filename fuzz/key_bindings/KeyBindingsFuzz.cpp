// Feeds arbitrary bytes, split by the first byte, to three readers: as a
// binding file (8-bit or UTF-16) it is loaded, its scroll keys are taken and
// every key string of every code under every modifier set is looked up, each
// action found naming a key again; as the help file it is read one byte a
// character and escaped, and the escaped text must read back as the same
// characters; as a text of the tables it goes through the quick-save name
// check, and a name that passes may hold no folder, drive or leading dot, and
// through the skill tip's format check and formatting.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WTalentRix.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "game/gui/saveload/QuickSaveFile.h"

using namespace halcyx;

namespace {

int32_t ignoreReport(const char*)
{
    return 0;
}

void bindings(std::vector<uint8_t>& bytes)
{
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    Dictionary table;
    table.loadFile(file.get(), WideString("fuzz"));
    for (uint8_t code : kyv::WGameMain::scrollKeyCodes(table))
        if (code >= kKeyCodeCount)
            __builtin_trap();
    const KeyModifiers sets[] = {0, kModShift, kModCtrl | kModLeftCtrl, kModAlt | kModShift | kModCtrl};
    for (int32_t code = 0; code < 256; ++code)
        for (KeyModifiers modifiers : sets) {
            const WideString key = kyv::WGameMain::keyString(static_cast<uint8_t>(code), modifiers);
            if (key.isEmpty())
                continue;
            const WideString action = table.get(key);
            if (kyv::WGameMain::keyCodeFromName(action) >= kKeyCodeCount)
                __builtin_trap();
        }
}

void help(std::vector<uint8_t>& bytes)
{
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    const WideString text = kyv::WGameMain::readHelpText(*file);
    if (text.length() != bytes.size())
        __builtin_trap();
    // Undo the escape by hand: every doubled "<" and "~" stands for one.
    const WideString escaped = FormattedText::escape(text);
    WideString back;
    for (uint32_t i = 0; i < escaped.length(); ++i) {
        const char16_t c = escaped[i];
        back += c;
        if (c == u'<' || c == u'~') {
            if (i + 1 >= escaped.length() || escaped[i + 1] != c)
                __builtin_trap();
            ++i;
        }
    }
    if (back != text)
        __builtin_trap();
}

void quickSaveName(const uint8_t* data, size_t size)
{
    std::vector<char16_t> wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const WideString text = WideString::fromChars(wide.data(), static_cast<uint32_t>(wide.size()));
    const WideString name = kyv::quickSaveName(text);
    if (name.isEmpty() || name[0] == u'.' || name.find(WideString("/")) >= 0 || name.find(WideString("\\")) >= 0 ||
        name.find(WideString(":")) >= 0)
        __builtin_trap();
    if (kyv::isSimpleFileName(text) != (name == text))
        __builtin_trap();
    // The same text as a table entry used as a format: the skill tip checks it
    // and falls back to its own, so formatting never reads a missing argument.
    const WideString tip = kyv::WTalentRix::skillTip(text, WideString("Lockpick"), 7);
    (void)tip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        warningChannel.setHandler(&ignoreReport);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        bindings(bytes);
        break;
    case 1:
        help(bytes);
        break;
    default:
        quickSaveName(data + 1, size - 1);
        break;
    }
    return 0;
}
