#include "content/EntityTemplates.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentFiles.h"
#include "content/ItemTables.h"
#include "content/RulesTables.h"
#include "game/core/CharacterSprite.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/classes/EntityClassList.h"

namespace kyvcontent {

namespace {

// The class of the multiplayer item templates: physics objects that fall and
// roll like a thrown item.
constexpr const char* itemClass = "Physics";

// An item's description: its class and a display name after its file ("scrip" for ".../scrip.ent").
std::string itemDescription(const std::string& path)
{
    return std::string(itemClass) + "; Display Name = " + std::filesystem::path(path).stem().string();
}

// A natural weapon of every actor: a punch ("entities/weapons/Punches/...") or a kick, an unarmed weapon
// with one close-range mode that uses no ammunition.
std::string naturalWeaponDescription(const std::string& path)
{
    const bool kick = path.find("/Kicks/") != std::string::npos;
    return "Weapon; Display Name = " + std::filesystem::path(path).stem().string() +
        "; Weapon Item Type = Unarmed; Minimum Damage = " + (kick ? "2" : "1") +
        "; MaximumDamage = " + (kick ? "4" : "3") +
        "; Enable this mode = true; Weapon Skill = unarmed; Animation Name = " + (kick ? "Two" : "One") +
        "; Range Class = Hand2Hand; Maximum Range = 1.5; Action Cost (type) = " +
        (kick ? "H2H (Kick)" : "H2H (Punch)") + "; Impact Sound FX = " + (kick ? "kick" : "punch");
}

// One weapon of each weapon skill and range class, a stack of rounds of each caliber and a suit of each
// armour type.
std::vector<std::pair<std::string, std::string>> itemFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {
        {"entities/weapons/pistols/pistol9mm.ent",
         "Weapon; Display Name = 9mm Pistol; Weapon Item Type = Pistol; Magazine capacity = 12; Type of ammo = 9mm; "
         "Minimum Damage = 8; MaximumDamage = 14; Sound Type = pistolLight; Weight = 2; ValueBase = 150; "
         "Enable this mode = true; Weapon Skill = smallGuns; Range Class = Short; Maximum Range = 25; "
         "Spread (Arc) = Straight; Ammo Usage = 1; Action Cost (type) = Ranged Single; Can Call Shot = true; "
         "Impact Sound FX = bullet; Light FX = SingleBulletSmall"},
        {"entities/weapons/rifles/rifle762.ent",
         "Weapon; Display Name = Battle Rifle; Weapon Item Type = Rifle; Magazine capacity = 20; "
         "Type of ammo = 7.62mm; Minimum Damage = 14; MaximumDamage = 24; Sound Type = rifle; Weight = 8; "
         "ValueBase = 900; Enable this mode = true; Weapon Skill = smallGuns; Range Class = Long; "
         "Maximum Range = 45; Spread (Arc) = Straight; Ammo Usage = 1; Action Cost (type) = Ranged Single; "
         "Can Call Shot = true; Impact Sound FX = bullet; Light FX = SingleBulletLarge"},
        {"entities/weapons/rifles/scopedRifle.ent",
         "Weapon; Display Name = Scoped Rifle; Weapon Item Type = Rifle; Magazine capacity = 5; Type of ammo = .303; "
         "Weapon Perk = Night Scope; Minimum Damage = 20; MaximumDamage = 30; Sound Type = sniper; Weight = 9; "
         "ValueBase = 1500; Enable this mode = true; Weapon Skill = smallGuns; Range Class = Scoped; "
         "Maximum Range = 60; Spread (Arc) = Straight; Ammo Usage = 1; Action Cost (type) = Ranged Single Expensive; "
         "Can Call Shot = true; Impact Sound FX = bullet; Light FX = SingleBulletLarge"},
        {"entities/weapons/heavy/minigun.ent",
         "Weapon; Display Name = Minigun; Weapon Item Type = Minigun; Magazine capacity = 120; Type of ammo = 5.56mm; "
         "Minimum Damage = 7; MaximumDamage = 11; Sound Type = minigun; Weight = 28; ValueBase = 3800; "
         "Enable this mode = true; Weapon Skill = bigGuns; Animation Name = Burst; Range Class = Long; "
         "Maximum Range = 35; Spread (Arc) = Burst; Ammo Usage = 40; Action Cost (type) = Ranged Burst; "
         "Impact Sound FX = bullet; Light FX = BurstBullet"},
        {"entities/weapons/heavy/rocketLauncher.ent",
         "Weapon; Display Name = Rocket Launcher; Weapon Item Type = Rocket; Magazine capacity = 1; "
         "Type of ammo = Rocket; Minimum Damage = 35; MaximumDamage = 90; Damage radius = 3; "
         "Default Base Damage Type = explode; Sound Type = rocket; Weight = 15; ValueBase = 2300; "
         "Enable this mode = true; Weapon Skill = bigGuns; Range Class = OnlyLong; Maximum Range = 50; "
         "Spread (Arc) = Straight; Ammo Usage = 1; Action Cost (type) = Ranged Single Expensive; "
         "Has Projectile = true; Impact Sound FX = rocketExplode; Light FX = Rocket"},
        {"entities/weapons/energy/laserRifle.ent",
         "Weapon; Display Name = Laser Rifle; Weapon Item Type = Rifle; Magazine capacity = 12; "
         "Type of ammo = Light Charge Pack; Minimum Damage = 25; MaximumDamage = 50; "
         "Default Base Damage Type = energy; Sound Type = laser; Weight = 7; ValueBase = 5000; "
         "Enable this mode = true; Weapon Skill = energyWeapons; Range Class = Long; Maximum Range = 45; "
         "Spread (Arc) = Straight; Ammo Usage = 1; Action Cost (type) = Ranged Single; Can Call Shot = true; "
         "Impact Sound FX = laser; Light FX = SingleLaser"},
        {"entities/weapons/melee/knife.ent",
         "Weapon; Display Name = Combat Knife; Weapon Item Type = Knife; Minimum Damage = 3; MaximumDamage = 10; "
         "Weight = 1; ValueBase = 60; Enable this mode = true; Weapon Skill = meleeWeapons; Animation Name = Slash; "
         "Range Class = Melee; Maximum Range = 2; Action Cost (type) = Melee; Can Call Shot = true; "
         "Impact Sound FX = stab"},
        {"entities/weapons/thrown/grenade.ent",
         "Weapon; Display Name = Frag Grenade; Minimum Damage = 20; MaximumDamage = 35; Damage radius = 4; "
         "Default Base Damage Type = explode; Weight = 1; ValueBase = 150; Enable this mode = true; "
         "Weapon Skill = throwing; Animation Name = Throw; Range Class = Thrown; Maximum Range = 30; "
         "Action Cost (type) = Throw; Has Projectile = true; Destroy On Use = true; "
         "Impact Sound FX = grenadeExplode; Light FX = SmallGrenade"},
        {"entities/weapons/unarmed/knuckles.ent",
         "Weapon; Display Name = Brass Knuckles; Weapon Item Type = Unarmed; Minimum Damage = 2; "
         "MaximumDamage = 6; Weight = 1; ValueBase = 40; Enable this mode = true; Weapon Skill = unarmed; "
         "Animation Name = One; Range Class = Hand2Hand; Maximum Range = 1.5; Action Cost (type) = H2H (Punch); "
         "Impact Sound FX = punch"},
    };
    std::vector<halcyx::WideString> calibres;
    kyv::Ammo::calibreNames(calibres);
    for (const halcyx::WideString& calibre : calibres) {
        const std::string name = calibre.toUtf8();
        if (name == "None")
            continue;
        std::string file;
        for (char c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) != 0)
                file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        files.emplace_back("entities/ammo/" + file + ".ent",
                           "Ammo; Display Name = " + name + " Rounds; Ammo Type = " + name +
                               "; Weight = 0.05; ValueBase = 3; Count = 20");
    }
    for (const char* armour :
         {"Leather", "Metal", "Environmental", "Power", "Raider", "Tholvane", "Sallowkin", "Hulker", "Yakhorn"}) {
        std::string file = armour;
        file[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(file[0])));
        files.emplace_back("entities/armour/" + file + ".ent",
                           std::string("Armour; Display Name = ") + armour + " Armour; Armour Type = " + armour +
                               "; Weight = 12; ValueBase = 700");
    }
    return files;
}

// The character every soldier starts with: its statistics and its hit points.
constexpr const char* soldierCharacter = "strength = 6; perception = 6; endurance = 6; charisma = 5; "
                                         "intelligence = 5; agility = 6; luck = 5; hitPoints = 30";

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

// The actor entities: a soldier per armour, a critter that can be tipped over, a robot and a gun turret.
std::vector<std::pair<std::string, std::string>> actorFiles()
{
    return {
        {"entities/actors/soldier_leather.ent", soldier("Leather Soldier", "Leather")},
        {"entities/actors/soldier_metal.ent", soldier("Metal Soldier", "Metal")},
        {"entities/actors/soldier_environmental.ent", soldier("Environmental Soldier", "Environmental")},
        {"entities/actors/soldier_power.ent", soldier("Power Soldier", "Power")},
        {"entities/actors/yakhorn.ent",
         "Actor; Display Name = Yakhorn; Race Type = Yakhorn; XP Reward = 15; Is Tippable Yakhorn = true; "
         "Sprite = sprites/critters/YakhornTippable.spr; strength = 8; endurance = 7; agility = 3; hitPoints = 40"},
        {"entities/actors/robot_security.ent",
         "Actor; Display Name = Security Robot; Race Type = RobotSecurity; Gender = androgynous; XP Reward = 120; "
         "Sprite = " +
             spriteOf("Thing", "RobotSecurity", "") +
             "; strength = 8; perception = 7; endurance = 8; agility = 5; hitPoints = 60"},
        {"entities/actors/gun_turret.ent",
         "Actor; Display Name = Gun Turret; Race Type = GunTurret01; Gender = androgynous; XP Reward = 80; "
         "Turret Armed = true; Sprite = sprites/robots/GunTurret.spr; perception = 8; endurance = 7; hitPoints = 50"},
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

} // namespace

int generateEntityTemplates(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    for (const std::string& path : multiplayerItemPaths())
        if (const int result = writeTemplate(context, itemDescription(path), path); result != 0)
            return result;
    // The punches and kicks every actor carries as its natural weapons.
    for (const std::string& path : naturalWeaponPaths())
        if (const int result = writeTemplate(context, naturalWeaponDescription(path), path); result != 0)
            return result;
    for (const auto& files : {itemFiles(), actorFiles(), demoSquad()})
        for (const auto& [path, description] : files)
            if (const int result = writeTemplate(context, description, path); result != 0)
                return result;
    return 0;
}

} // namespace kyvcontent
