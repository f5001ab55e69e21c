/*
 * Writes the shipped key bindings' text first, then a help text for players built from the list of
 * bindings, and stops at the first write that fails.
 */
#include "content/KeyBindingContent.h"

#include <string>
#include <utility>

#include "content/ContentFiles.h"
#include "game/core/ShippedKeyBindings.h"

namespace kyvcontent {
namespace {

// The key help: 8-bit text, one key a line; "<alt>" and the others written as the player reads them.
std::string helpText()
{
    std::string text = "Keys\r\n\r\n";
    for (const kyv::ShippedKeyBinding& binding : kyv::shippedKeyBindings()) {
        // A binding whose help string is empty gets no line in the help.
        if (binding.help[0] == '\0')
            continue;
        std::string key = binding.key;
        const std::pair<const char*, const char*> prefixes[] = {{"<alt>", "Alt+"}, {"<ctrl>", "Ctrl+"}, {"<shift>", "Shift+"}};
        // Each prefix is replaced where it stands, so held keys combine: "<ctrl><shift>a" becomes
        // "Ctrl+<shift>a" and then "Ctrl+Shift+a".
        for (const auto& [prefix, shown] : prefixes)
            if (const size_t at = key.find(prefix); at != std::string::npos)
                key.replace(at, std::string(prefix).size(), shown);
        text += key + " - " + binding.help + "\r\n";
    }
    return text;
}

} // namespace

int generateKeyBindings(const GeneratorContext& context)
{
    const std::filesystem::path path = context.output / "core" / "keys.cfg";
    if (!writeFile(path, kyv::shippedKeyBindingsText()))
        return fail("cannot write " + path.string());
    const std::filesystem::path help = context.output / "core" / "locale" / "gui" / "help.txt";
    if (!writeFile(help, helpText()))
        return fail("cannot write " + help.string());
    return 0;
}

} // namespace kyvcontent
