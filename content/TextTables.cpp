#include "content/TextTables.h"

#include <string>
#include <utility>
#include <vector>

#include "halcyx/file/FileManager.h"

using namespace halcyx;

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

struct Table {
    const char* path; // below core/locale
    const char* about;
    Entries entries;
};

// Every value is written in braces, so it may hold blanks, commas and quotes.
std::string tableText(const Table& table)
{
    std::string text = std::string("// ") + table.about + "\r\n";
    text += "sentinel = {!}\r\n";
    for (const auto& [key, value] : table.entries)
        text += key + " = {" + value + "}\r\n";
    return text;
}

std::vector<Table> tables()
{
    return {
        {"gui/gui_text.txt", "Texts of the user interface.",
         {{"title", "Cindermarch Skirmark: Ironwake Order"},
          {"copyright", "Built-in content of Cindermarch Skirmark. Free to share."},
          {"log_printScreen", "Screenshot saved."}}},
        {"gui/help_text.txt", "Help texts of the screens.", {}},
        {"game/reason.txt", "Why an order cannot be carried out.", {}},
        {"game/combat.txt", "Lines of the combat log.", {}},
        {"game/characters.txt", "Names and descriptions of the characters.", {}},
        {"game/items.txt", "Names and descriptions of the items.", {}},
        {"game/ammo.txt", "Names and descriptions of the ammunition.", {}},
        {"game/weapon.txt", "Names and descriptions of the weapons.", {}},
        {"game/taunts.txt", "What characters shout in a fight.", {}},
    };
}

} // namespace

int generateTextTables(const GeneratorContext& context)
{
    for (const Table& table : tables()) {
        const fs::path path = context.output / "core/locale" / table.path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8(path.c_str()), openWrite);
        const std::string text = tableText(table);
        if (!file || file->write(text.data(), static_cast<int32_t>(text.size())) != static_cast<int32_t>(text.size()))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
