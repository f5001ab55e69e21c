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

// The character every demo soldier starts with: its statistics and its hit points.
constexpr const char* soldierCharacter = "strength = 6; perception = 6; endurance = 6; charisma = 5; "
                                         "intelligence = 5; agility = 6; luck = 5; hitPoints = 30";

// The demo squad: three soldiers showing the unit sprite.
const char* const demoSquad[][2] = {
    {"entities/squad/demo/soldier_1.ent", "Actor; Display Name = Soldier 1; Sprite = sprites/units/soldier.spr"},
    {"entities/squad/demo/soldier_2.ent", "Actor; Display Name = Soldier 2; Sprite = sprites/units/soldier.spr"},
    {"entities/squad/demo/soldier_3.ent", "Actor; Display Name = Soldier 3; Sprite = sprites/units/soldier.spr"},
};

// Writes one template into the core folder; 0 on success.
int writeTemplate(const GeneratorContext& context, const std::string& description, const std::string& path)
{
    std::string bytes;
    std::string error;
    if (!kyv::EntityTemplate::writeFile(description, path, bytes, error))
        return fail(path + ": " + error);
    const std::filesystem::path file = context.output / "core" / path;
    if (!writeFile(file, bytes))
        return fail("cannot write " + file.string());
    return 0;
}

} // namespace

int generateEntityTemplates(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    for (const std::string& path : multiplayerItemPaths())
        if (const int result = writeTemplate(context, itemDescription(path), path); result != 0)
            return result;
    for (const auto& [path, description] : demoSquad)
        if (const int result = writeTemplate(context, std::string(description) + "; " + soldierCharacter, path);
            result != 0)
            return result;
    return 0;
}

} // namespace kyvcontent
