#include "content/EntityTemplates.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentFiles.h"
#include "content/ItemContent.h"
#include "content/ItemTables.h"
#include "content/RulesTables.h"
#include "game/core/CharacterSprite.h"
#include "game/core/GameData.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"

namespace kyvcontent {

namespace {

// The props the demo yard scatters about: physics objects that fall and roll
// like a thrown item but are no items a character can carry.
constexpr const char* propClass = "Physics";
const char* const propPaths[] = {
    "entities/items/weapons/knife.ent",
    "entities/items/weapons/pistol.ent",
    "entities/items/money/scrip.ent",
};

// A prop's description: its class and a display name after its file ("scrip" for ".../scrip.ent").
std::string propDescription(const std::string& path)
{
    return std::string(propClass) + "; Display Name = " + std::filesystem::path(path).stem().string();
}

// A natural weapon of every actor: a punch ("entities/weapons/Punches/...") or a kick, an unarmed weapon
// with one close-range mode that uses no ammunition.
std::string naturalWeaponDescription(const std::string& path)
{
    const bool kick = path.find("/Kicks/") != std::string::npos;
    return "Weapon; Display Name = " + std::filesystem::path(path).stem().string() +
        "; Weapon Item Type = Unarmed; Minimum Damage = " + (kick ? "2" : "1") +
        "; MaximumDamage = " + (kick ? "4" : "3") +
        "; Enable this mode = true; Mode[0]/Display Name = " + (kick ? "kick" : "punch") +
        "; Weapon Skill = unarmed; Animation Name = " + (kick ? "Two" : "One") +
        "; Range Class = Hand2Hand; Maximum Range = 1.5; Action Cost (type) = " +
        (kick ? "H2H (Kick)" : "H2H (Punch)") + "; Impact Sound FX = " + (kick ? "kick" : "punch");
}

// The character every soldier starts with: its statistics, its age and its hit points, full: the most a
// soldier of the player's race has is the race's 15 and strength plus twice endurance.
constexpr const char* soldierCharacter = "strength = 6; perception = 6; endurance = 6; charisma = 5; "
                                         "intelligence = 5; agility = 6; luck = 5; age = 26; hitPoints = 33";

// The sprite the actor shows: the race's, by gender word and armour type.
std::string spriteOf(const char* gender, const char* race, const char* armour)
{
    return kyv::characterSpriteName(halcyx::WideString(gender), halcyx::WideString(race), halcyx::WideString(armour))
        .toUtf8();
}

// A soldier of the player's race meant for an armour. A loaded actor shows the sprite of its race, sex and
// worn armour, so the file stores the sprite without armour; the armour's sprite shows once an armour item
// fills the armour place.
std::string soldier(const std::string& name, const char* /*armour*/)
{
    return "Actor; Display Name = " + name +
        "; Race Type = KYV; Gender = male; XP Reward = 50; Sprite = " + spriteOf("Male", "KYV", "") + "; " +
        soldierCharacter;
}

// The actor entities: a soldier per armour, a recruit master, a critter that can be tipped over, a robot and a gun turret.
// Each starts with full hit points: no more than its race and statistics give (strength plus twice endurance
// and the race's bonus), since a unit never holds more than its maximum.
std::vector<std::pair<std::string, std::string>> actorFiles()
{
    return {
        {"entities/actors/soldier_leather.ent", soldier("Leather Soldier", "Leather")},
        {"entities/actors/soldier_metal.ent", soldier("Metal Soldier", "Metal")},
        {"entities/actors/soldier_environmental.ent", soldier("Environmental Soldier", "Environmental")},
        {"entities/actors/soldier_power.ent", soldier("Power Soldier", "Power")},
        {"entities/actors/recruit_master.ent", soldier("Recruit Master", "Leather") + "; Is RecruitMaster = true"},
        {"entities/actors/yakhorn.ent",
         "Actor; Display Name = Yakhorn; Race Type = Yakhorn; XP Reward = 15; Is Tippable Yakhorn = true; "
         "Sprite = sprites/critters/YakhornTippable.spr; strength = 8; endurance = 7; agility = 3; hitPoints = 22"},
        {"entities/actors/robot_security.ent",
         "Actor; Display Name = Security Robot; Race Type = RobotSecurity; Gender = androgynous; XP Reward = 120; "
         "Sprite = " +
             spriteOf("Thing", "RobotSecurity", "") +
             "; strength = 8; perception = 7; endurance = 8; agility = 5; hitPoints = 24"},
        {"entities/actors/gun_turret.ent",
         "Actor; Display Name = Gun Turret; Race Type = GunTurret01; Gender = androgynous; XP Reward = 80; "
         "Turret Armed = true; Sprite = sprites/robots/GunTurret.spr; perception = 8; endurance = 7; hitPoints = 15"},
    };
}

// The campaign's raiders met on the road: soldiers named for what they are, kept in a campaign folder of their
// own rather than among the editors' actors (inside "entities/", where the game looks for templates).
std::vector<std::pair<std::string, std::string>> campaignRaiders()
{
    return {
        {"entities/campaigns/raiders/raider.ent", soldier("Raider", "Leather")},
        {"entities/campaigns/raiders/raider_armoured.ent", soldier("Armoured Raider", "Metal")},
    };
}

// The demo squad: a soldier in each of the first three armours.
std::vector<std::pair<std::string, std::string>> demoSquad()
{
    return {
        {"entities/squad/demo/soldier_1.ent", soldier("Soldier 1", "Leather")},
        {"entities/squad/demo/soldier_2.ent", soldier("Soldier 2", "Metal")},
        {"entities/squad/demo/soldier_3.ent", soldier("Soldier 3", "Environmental")},
    };
}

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

// Writes the item, natural weapon, actor and demo squad templates; 0 on success.
int writeEveryTemplate(const GeneratorContext& context)
{
    // Every multiplayer item is one of the real items, which a character can carry.
    const auto items = itemTemplates();
    const auto written = [&items](const std::string& path) {
        return std::any_of(items.begin(), items.end(), [&path](const auto& item) { return item.first == path; });
    };
    for (const std::string& path : multiplayerItemPaths())
        if (!written(path))
            return fail("the multiplayer item " + path + " has no item template");
    for (const char* path : propPaths)
        if (const int result = writeTemplate(context, propDescription(path), path); result != 0)
            return result;
    // The punches and kicks every actor carries as its natural weapons.
    for (const std::string& path : naturalWeaponPaths())
        if (const int result = writeTemplate(context, naturalWeaponDescription(path), path); result != 0)
            return result;
    for (const auto& files : {items, actorFiles(), campaignRaiders(), demoSquad()})
        for (const auto& [path, description] : files)
            if (const int result = writeTemplate(context, description, path); result != 0)
                return result;
    return 0;
}

} // namespace

int generateEntityTemplates(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    // An actor is finished as a read one is: it takes its race's traits and its natural weapons from the
    // game data and the templates written before it, read back from the data folder being written.
    const halcyx::WideString previous = halcyx::fileManager.searchPath();
    halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8((context.output / "core").string().c_str()));
    kyv::gameData.load();
    const int result = writeEveryTemplate(context);
    kyv::gameData.release();
    halcyx::fileManager.setSearchPath(previous);
    return result;
}

} // namespace kyvcontent
