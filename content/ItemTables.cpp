#include "content/ItemTables.h"

#include <iterator>
#include <string>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

// The entity files of the items a character keeps in a multiplayer game:
// money, the basic weapons, their ammunition and the common supplies, each a
// real item template. Paths are written as the items' entity paths are, one
// token each (no blanks).
const char* const multiplayerItems[] = {
    "entities/items/money/scripKYV.ent",    "entities/weapons/pistols/pistol9mm.ent",
    "entities/weapons/rifles/rifle762.ent", "entities/weapons/melee/knife.ent",
    "entities/ammo/9mm.ent",                "entities/ammo/762mm.ent",
    "entities/items/supplies/medkit.ent",   "entities/items/supplies/stimpack.ent",
};

std::string multiplayerItemsText()
{
    std::string text = "// The item entity files a character may take into a multiplayer game.\r\n"
                       "MultiplayerItems = {";
    for (const char* path : multiplayerItems)
        text += std::string("\r\n    ") + path;
    return text + "\r\n}\r\n";
}

} // namespace

const std::vector<std::string>& multiplayerItemPaths()
{
    static const std::vector<std::string> paths(std::begin(multiplayerItems), std::end(multiplayerItems));
    return paths;
}

int generateItemTables(const GeneratorContext& context)
{
    const std::filesystem::path path = context.output / "core" / "tables" / "multiplayer items.txt";
    if (!writeFile(path, multiplayerItemsText()))
        return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
