#include "content/EntityTemplates.h"

#include <filesystem>
#include <string>

#include "content/ContentFiles.h"
#include "content/ItemTables.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"

namespace kyvcontent {

namespace {

// The class of the item templates until the item classes exist: a plain
// Entity cannot be stored, so the items are physics objects that fall and
// roll like a thrown item.
constexpr const char* itemClass = "Physics";

// An item's description: its class and a display name after its file ("scrip" for ".../scrip.ent").
std::string itemDescription(const std::string& path)
{
    return std::string(itemClass) + "; Display Name = " + std::filesystem::path(path).stem().string();
}

} // namespace

int generateEntityTemplates(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    for (const std::string& path : multiplayerItemPaths()) {
        std::string bytes;
        std::string error;
        if (!kyv::EntityTemplate::writeFile(itemDescription(path), path, bytes, error))
            return fail(path + ": " + error);
        const std::filesystem::path file = context.output / "core" / path;
        if (!writeFile(file, bytes))
            return fail("cannot write " + file.string());
    }
    return 0;
}

} // namespace kyvcontent
