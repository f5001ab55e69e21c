/*
 * Builds the item content as text: templates, given as pairs of a path and a "key = value"
 * description, and the display texts that belong to them. Static tables of weapons, ammunition,
 * armour, books and starting-kit variants feed both itemTemplates and the text functions. What
 * joins the two sides is the display name: a template called "knife" finds its words under
 * "name_knife" and "desc_knife". Nothing checks that link, so a new or renamed item must be
 * changed on both sides. Variants are copied from templates already in the list, so they come
 * last.
 */
#include "content/ItemContent.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "content/RuleTexts.h"
#include "content/RulesTables.h"
#include "game/entity/collectable/Ammo.h"

namespace kyvcontent {

namespace {

// The impact sprites: a spark or scorch with its "default" (a hit) and "floor" (a miss) sequences, and the
// blasts of the explosives.
constexpr const char* bulletHit = "sprites/impactfx/bulletHit.spr";
// The paths go into the templates as plain text; nothing here opens them.
constexpr const char* beamHit = "sprites/impactfx/laserHit.spr";
constexpr const char* smallBlast = "sprites/impactfx/explosionSmall.spr";
constexpr const char* largeBlast = "sprites/impactfx/explosionLarge.spr";
// The burning jelly a flamer throws: a tongue of flame flying a few steps.
constexpr const char* flame = "sprites/impactfx/flame.spr";

// Shortens the weapon table. The word goes into the template as the mode's Display Name and forms
// the key "mode_<word>"; the text is what weaponModeTexts stores under that key.
ItemMode itemMode(const char* word, const char* text, const char* animation, const char* impactSound,
                  const std::string& settings)
{
    return ItemMode{word, text, animation, impactSound, settings};
}

// The weapons, one braced entry each, filled in by position, so the order must follow the fields
// of ItemWeapon. An empty projectile sprite or impact sprite leaves that key out of the template
// altogether; a magazine of 0 is written out as it is. The settings are copied word for word,
// without a separator at either end, because weaponDescription adds those.
std::vector<ItemWeapon> weaponTable()
{
    // The settings shared by modes that fire one straight, aimable round. It has no separator at
    // its ends, so a mode puts "; " on both sides. Modes with another spread or without called
    // shots, such as the shotgun's and the rocket's, write their settings out.
    const std::string single = "Spread (Arc) = Straight; Ammo Usage = 1; Can Call Shot = true";
    return {
        {"entities/weapons/pistols/pistol9mm.ent",
         "pistol9mm",
         "Service Pistol",
         "A plain 9mm sidearm. Light, quick to draw and easy to feed.",
         "pistol",
         "pistolLight",
         "",
         bulletHit,
         12,
         "Weapon Item Type = Pistol; Type of ammo = 9mm; Minimum Damage = 8; MaximumDamage = 14; Weight = 2; "
         "ValueBase = 150",
         {itemMode("single", "Single", "Single", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Short; Maximum Range = 25; " + single +
                       "; Action Cost (type) = Ranged Single; Light FX = SingleBulletSmall")}},
        {"entities/weapons/smg/smg9mm.ent",
         "smg9mm",
         "Ratchet SMG",
         "A stubby machine pistol that empties its box in a heartbeat. Short range, lots of lead.",
         "smg",
         "SMGLight",
         "",
         bulletHit,
         30,
         "Weapon Item Type = SMG; Type of ammo = 9mm; Minimum Damage = 7; MaximumDamage = 12; Weight = 4; "
         "ValueBase = 600",
         {itemMode("single", "Single", "Single", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Short; Maximum Range = 22; " + single +
                       "; Action Cost (type) = Ranged Single; Light FX = SingleBulletSmall"),
          itemMode("burst", "Burst", "Burst", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Short; Maximum Range = 18; Spread (Arc) = Burst; "
                   "Ammo Usage = 6; Action Cost (type) = Ranged Burst; Light FX = BurstBullet")}},
        {"entities/weapons/shotguns/shotgun12.ent",
         "shotgun12",
         "Trench Gun",
         "A pump shotgun that throws a fan of pellets. Brutal up close, useless far off.",
         "shotgun",
         "shotgun",
         "",
         bulletHit,
         6,
         "Weapon Item Type = Rifle; Type of ammo = 12 gauge; Minimum Damage = 12; MaximumDamage = 22; Weight = 6; "
         "ValueBase = 450",
         {itemMode("single", "Single", "Single", "shotgun",
                   "Weapon Skill = smallGuns; Range Class = Short; Maximum Range = 15; Spread (Arc) = Cone; "
                   "Ammo Usage = 1; Action Cost (type) = Ranged Single; Light FX = SingleBulletLarge")}},
        {"entities/weapons/rifles/rifle762.ent",
         "rifle762",
         "Battle Rifle",
         "A heavy 7.62mm rifle with a selector for short bursts. Kicks like a mule.",
         "rifle",
         "rifle",
         "",
         bulletHit,
         20,
         "Weapon Item Type = Rifle; Type of ammo = 7.62mm; Minimum Damage = 14; MaximumDamage = 24; Weight = 8; "
         "ValueBase = 900",
         {itemMode("single", "Single", "Single", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Long; Maximum Range = 45; " + single +
                       "; Action Cost (type) = Ranged Single; Light FX = SingleBulletLarge"),
          itemMode("burst", "Burst", "Burst", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Long; Maximum Range = 35; Spread (Arc) = Burst; "
                   "Ammo Usage = 3; Action Cost (type) = Ranged Burst; Light FX = BurstBullet")}},
        {"entities/weapons/rifles/scopedRifle.ent",
         "scopedRifle",
         "Longwatch Rifle",
         "A bolt rifle under a night scope. One round, one careful shot, one less problem.",
         "scopedRifle",
         "sniper",
         "",
         bulletHit,
         5,
         "Weapon Item Type = Rifle; Type of ammo = .303; Weapon Perk = Night Scope; Minimum Damage = 20; "
         "MaximumDamage = 30; Weight = 9; ValueBase = 1500",
         {itemMode("aimed", "Aimed", "Single", "bullet",
                   "Weapon Skill = smallGuns; Range Class = Scoped; Maximum Range = 60; " + single +
                       "; Accuracy Bonus = 10; Action Cost (type) = Ranged Single Expensive; "
                       "Light FX = SingleBulletLarge")}},
        {"entities/weapons/heavy/minigun.ent",
         "minigun",
         "Sawmill Minigun",
         "Six spinning barrels on a shoulder strap. It chews through a belt in seconds.",
         "minigun",
         "minigun",
         "",
         bulletHit,
         120,
         "Weapon Item Type = Minigun; Type of ammo = 5.56mm; Minimum Damage = 7; MaximumDamage = 11; Weight = 28; "
         "ValueBase = 3800",
         {itemMode("burst", "Burst", "Burst", "bullet",
                   "Weapon Skill = bigGuns; Range Class = Long; Maximum Range = 35; Spread (Arc) = Burst; "
                   "Ammo Usage = 40; Action Cost (type) = Ranged Burst; Light FX = BurstBullet")}},
        {"entities/weapons/heavy/rocketLauncher.ent",
         "rocketLauncher",
         "Tube Launcher",
         "A one-shot rocket tube. Keep well clear of the back end, and further from the front.",
         "launcher",
         "rocket",
         "sprites/impactfx/rocket.spr",
         largeBlast,
         1,
         "Weapon Item Type = Rocket; Type of ammo = Rocket; Minimum Damage = 35; MaximumDamage = 90; "
         "Damage radius = 3; Default Base Damage Type = explode; Weight = 15; ValueBase = 2300",
         {itemMode("single", "Single", "Single", "rocketExplode",
                   "Weapon Skill = bigGuns; Range Class = OnlyLong; Maximum Range = 50; Spread (Arc) = Straight; "
                   "Ammo Usage = 1; Action Cost (type) = Ranged Single Expensive; Has Projectile = true; "
                   "Light FX = Rocket")}},
        {"entities/weapons/energy/laserRifle.ent",
         "laserRifle",
         "Glare Rifle",
         "A laser rifle fed by light charge packs. Silent, straight, and hot enough to cut plate.",
         "laserRifle",
         "laser",
         "",
         beamHit,
         12,
         "Weapon Item Type = Rifle; Type of ammo = Light Charge Pack; Minimum Damage = 25; MaximumDamage = 50; "
         "Default Base Damage Type = energy; Weight = 7; ValueBase = 5000",
         {itemMode("single", "Single", "Single", "laser",
                   "Weapon Skill = energyWeapons; Range Class = Long; Maximum Range = 45; " + single +
                       "; Action Cost (type) = Ranged Single; Light FX = SingleLaser")}},
        {"entities/weapons/heavy/flamer.ent",
         "flamer",
         "Hearth Flamer",
         "A fuel tank on the back and a lance in the hands. It throws a tongue of burning jelly a dozen paces.",
         "flamer",
         "flamer",
         flame,
         "",
         10,
         "Weapon Item Type = Heavy; Type of ammo = Flamer Fuel; Minimum Damage = 15; MaximumDamage = 30; "
         "Default Base Damage Type = fire; Weight = 18; ValueBase = 2600",
         {itemMode("flame", "Flame", "Single", "flame",
                   "Weapon Skill = bigGuns; Range Class = Short; Maximum Range = 12; Spread (Arc) = Straight; "
                   "Ammo Usage = 1; Action Cost (type) = Ranged Single; Has Projectile = true; Light FX = Flamer")}},
        {"entities/weapons/melee/knife.ent",
         "knife",
         "Combat Knife",
         "A long blade with a saw back. Never runs out of ammunition.",
         "knife",
         "knife",
         "",
         "",
         0,
         "Weapon Item Type = Knife; Minimum Damage = 3; MaximumDamage = 10; Weight = 1; ValueBase = 60",
         {itemMode("slash", "Slash", "Slash", "slash",
                   "Weapon Skill = meleeWeapons; Range Class = Melee; Maximum Range = 2; "
                   "Action Cost (type) = Melee; Can Call Shot = true"),
          itemMode("stab", "Stab", "Thrust", "stab",
                   "Weapon Skill = meleeWeapons; Range Class = Melee; Maximum Range = 2; "
                   "Action Cost (type) = Melee; Critical Chance = 10")}},
        {"entities/weapons/thrown/grenade.ent",
         "grenade",
         "Frag Grenade",
         "Pull the pin, count to three, throw. Do not hold on to it.",
         "grenade",
         "throw",
         "sprites/impactfx/grenade.spr",
         smallBlast,
         0,
         "Minimum Damage = 20; MaximumDamage = 35; Damage radius = 4; Default Base Damage Type = explode; "
         "Weight = 1; ValueBase = 150",
         {itemMode("throw", "Throw", "Throw", "grenadeExplode",
                   "Weapon Skill = throwing; Range Class = Thrown; Maximum Range = 30; Action Cost (type) = Throw; "
                   "Has Projectile = true; Destroy On Use = true; Light FX = SmallGrenade")}},
        {"entities/weapons/unarmed/knuckles.ent",
         "knuckles",
         "Brass Knuckles",
         "Four rings of brass that turn a fist into a hammer.",
         "knuckles",
         "punch",
         "",
         "",
         0,
         "Weapon Item Type = Unarmed; Minimum Damage = 2; MaximumDamage = 6; Weight = 1; ValueBase = 40",
         {itemMode("punch", "Punch", "One", "punch",
                   "Weapon Skill = unarmed; Range Class = Hand2Hand; Maximum Range = 1.5; "
                   "Action Cost (type) = H2H (Punch)")}},
    };
}

// The file name word of a caliber: its letters and digits in lower case (".44 Mag" gives "44mag").
std::string calibreWord(const std::string& calibre)
{
    // Everything but letters and digits is dropped, so "7.62mm" gives "762mm" and "HCL Acid" gives
    // "hclacid". Two calibres that differ only in dots, spaces or case would get the same word,
    // and with it the same template path and text keys.
    std::string word;
    for (char c : calibre)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The calibres by name, taken from the engine's own list, so that templates and texts follow
// whatever the game knows. itemTemplates and itemNameTexts both walk this list and therefore cover
// the same calibres.
std::vector<std::string> ammoCalibres()
{
    std::vector<halcyx::WideString> names;
    kyv::Ammo::calibreNames(names);
    std::vector<std::string> list;
    // The "None" entry is no calibre a round can have; without the test it would get a template
    // "entities/ammo/none.ent" and texts of its own.
    for (const halcyx::WideString& name : names)
        if (name.toUtf8() != "None")
            list.push_back(name.toUtf8());
    return list;
}

// What the rounds of a caliber are, in a few words, and their base damage type.
struct AmmoKind {
    // Must equal the engine's calibre name to the letter, case and spaces included, for ammoKind
    // to find it. The shown name is free to differ: "50 cal" is shown as ".50 Rounds".
    const char* calibre;
    const char* name;
    const char* description;
    // Goes unchanged into the template's Base Damage Type.
    const char* damageType;
    // The Count written into the plain template; the armour-piercing variant leaves it out.
    int count;
    // Kept as text so that it reaches the template as typed: "0.02" stays "0.02", where
    // std::to_string on a number would give "0.020000".
    const char* weight;
    // Written as ValueBase, and doubled for the armour-piercing variant.
    int value;
};

// This table only adds detail to calibres the engine lists. An entry with a name the engine does
// not list produces nothing, and a listed calibre without an entry here still gets a bare template
// and a made-up name. The order of the entries has no effect on the output.
const AmmoKind ammoKinds[] = {
    {"Needle", "Needle Darts", "Slim darts for a needler. They sting more than they wound.", "normal", 30, "0.02", 4},
    {"3mm RQ", "3mm Flechettes", "Tiny caseless flechettes in a plastic strip.", "normal", 40, "0.01", 2},
    {"9mm", "9mm Rounds", "The common pistol round. Every trader has a box.", "normal", 20, "0.03", 2},
    {".45", ".45 Rounds", "Fat, slow pistol rounds that knock a man back a step.", "normal", 20, "0.04", 3},
    {".44 Mag", ".44 Magnum Rounds", "Heavy revolver rounds with a loud opinion.", "normal", 12, "0.05", 5},
    {"5.56mm", "5.56mm Rounds", "Light rifle rounds, linked in belts or loose.", "normal", 60, "0.02", 3},
    {"7.62mm", "7.62mm Rounds", "Full-power rifle rounds for the battle rifle.", "normal", 20, "0.04", 4},
    {".303", ".303 Rounds", "Long, old-pattern rifle rounds, loved by snipers.", "normal", 10, "0.05", 6},
    {"30.06", "30.06 Rounds", "A hunting round that brings down anything with legs.", "normal", 10, "0.05", 6},
    {"50 cal", ".50 Rounds", "Heavy machine-gun rounds the size of a finger.", "normal", 10, "0.12", 12},
    {"12 gauge", "12 Gauge Shells", "Paper shells of buckshot.", "normal", 12, "0.06", 3},
    {"Bolt", "Crossbow Bolts", "Steel-tipped bolts with stiff fletching.", "normal", 10, "0.1", 4},
    {"Flamer Fuel", "Flamer Fuel", "A sloshing canister of jellied fuel. Keep it away from sparks.", "fire", 30, "0.1",
     5},
    {"HCL Acid", "Acid Canister", "A sealed canister of acid for the sprayer. Do not shake.", "gas", 20, "0.1", 6},
    {"Rocket", "Rocket", "A finned rocket with a shaped charge.", "explode", 1, "3", 250},
    {"40mm Grenade", "40mm Grenades", "Stubby grenade shells for a launcher.", "explode", 6, "0.4", 40},
    {"75mm Tank Shell", "75mm Shell", "A tank shell. Carrying it is the easy part.", "explode", 1, "9", 300},
    {"Dense Charge Pack", "Dense Charge Pack", "A heavy power cell for the big energy weapons.", "energy", 20, "0.5",
     30},
    {"Light Charge Pack", "Light Charge Pack", "A palm-sized power cell for energy weapons.", "energy", 20, "0.3", 20},
};

// The calibre that also comes as armour-piercing rounds ("entities/ammo/<calibre word>_ap.ent").
const std::string armourPiercingCalibre = "9mm";

// Finds the table entry of a calibre by comparing names in turn. The result points into the static
// table, so it stays valid and nobody frees it. It is null for a calibre without an entry, and
// callers must test for that before reading a field.
const AmmoKind* ammoKind(const std::string& calibre)
{
    for (const AmmoKind& kind : ammoKinds)
        if (calibre == kind.calibre)
            return &kind;
    return nullptr;
}

// The armour types with their display words, descriptions, weight, value and protection.
struct ArmourKind {
    // Used in two forms: as it stands for the template's Armour Type and in armourTypes, and in
    // lower case for the path, the sprite and the text keys.
    const char* type;
    const char* name;
    const char* description;
    // A whole number, unlike the weight of ammunition, so std::to_string can write it.
    int weight;
    int value;
    // This and the next two fields become the template's Effect/armorClass, Effect/normalThresh
    // and Effect/normalResist values.
    int armorClass;
    int normalThresh;
    int normalResist;
};

// One entry here yields a template, a name, a description and a place in armourTypes. The kit
// variant kyvLeather finds its base by the path "entities/armour/leather.ent", which comes from
// the first entry's type; renaming that type would drop the variant without any message.
const ArmourKind armourKinds[] = {
    {"Leather", "Leather Jacket", "Stitched hides over a padded vest. It turns a knife, not a bullet.", 8, 300, 10, 1,
     15},
    {"Metal", "Plate Harness", "Scrap plates riveted to a harness. Loud, heavy and reassuring.", 30, 1100, 15, 4, 30},
    {"Environmental", "Sealed Suit", "A hooded suit with its own air, against gas, heat and fallout.", 20, 2200, 15, 3,
     25},
    {"Power", "Power Frame", "A motor-driven shell that carries itself and its wearer.", 45, 12000, 25, 12, 40},
    {"Raider", "Raider Rags", "Spiked leather and road plates, worn to frighten.", 12, 250, 12, 2, 20},
    {"Tholvane", "Tholvane Mail", "Dark overlapping scales of a make nobody here can copy.", 25, 4000, 20, 6, 35},
    {"Sallowkin", "Sallowkin Hide", "Hardened hide cut for a long, thin frame.", 10, 500, 12, 2, 20},
    {"Hulker", "Hulker Slab", "Slabs of plate strapped on for a back as wide as a door.", 40, 1500, 18, 5, 30},
    {"Yakhorn", "Yakhorn Coat", "A shaggy coat of yakhorn hide, warm and tough.", 14, 400, 12, 2, 20},
};

// Works on its own copy, so the caller's word is untouched. Unlike calibreWord it keeps spaces and
// punctuation, which suits the armour types since they are single words.
std::string lowerWord(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// Turns a table entry into its template text. The pistol begins "Weapon; Display Name = pistol9mm;
// Sprite = sprites/items/pistol.spr; Sound Type = pistolLight; Magazine capacity = 12", followed
// by its own settings and then its modes. The item's Display Name has to come before those of the
// modes, because variantDescription replaces the first one it meets.
std::string weaponDescription(const ItemWeapon& weapon)
{
    std::string text = "Weapon; Display Name = " + weapon.displayName + "; Sprite = " + itemSpritePath(weapon.look) +
        "; Sound Type = " + weapon.soundType + "; Magazine capacity = " + std::to_string(weapon.magazine) + "; " +
        weapon.settings;
    // Written for the launcher, the flamer and the grenade, whose entries name a projectile
    // sprite; an empty value would otherwise leave a key with nothing after it.
    if (!weapon.projectileSprite.empty())
        text += "; Projectile sprite name = " + weapon.projectileSprite;
    // A mode's number is its position in the entry, so swapping two modes in the table swaps
    // Mode[0] and Mode[1] in the template.
    for (size_t i = 0; i < weapon.modes.size(); ++i) {
        const ItemMode& m = weapon.modes[i];
        // The prefix that ties a setting to its mode: the second mode of the SMG writes
        // "Mode[1]/Display Name = burst".
        const std::string group = "Mode[" + std::to_string(i) + "]/";
        text += "; " + group + "Enable this mode = true; " + group + "Display Name = " + m.word + "; " + group +
            "Animation Name = " + m.animation + "; " + group + "Impact Sound FX = " + m.impactSound;
        // The impact sprite belongs to the weapon but is written under each mode, so both modes of
        // the rifle show the same hit.
        if (!weapon.impactFx.empty())
            text += "; " + group + "Impact fx = " + weapon.impactFx;
        // The mode's own settings, each under its group.
        size_t start = 0;
        // Splits the settings at the semicolons so that each part gets the prefix: "Range Class =
        // Short; Maximum Range = 25" becomes "; Mode[0]/Range Class = Short; Mode[0]/Maximum Range
        // = 25". A value can therefore not contain a semicolon itself.
        while (start < m.settings.size()) {
            size_t end = m.settings.find(';', start);
            // The last part has no semicolon after it. Taking the end of the text instead is what
            // ends the loop: npos + 1 wraps round to 0 and would start the split again for ever.
            if (end == std::string::npos)
                end = m.settings.size();
            std::string part = m.settings.substr(start, end - start);
            start = end + 1;
            // Drops the blanks after a semicolon, which would otherwise stand between the prefix
            // and the key. A part of nothing but blanks, as a doubled semicolon leaves, is
            // skipped.
            const size_t first = part.find_first_not_of(' ');
            if (first != std::string::npos)
                text += "; " + group + part.substr(first);
        }
    }
    return text;
}

} // namespace

// The table is built on the first call and kept for the rest of the run, so the reference stays
// valid and later calls cost nothing. Templates, name texts and mode texts all read this one list.
const std::vector<ItemWeapon>& itemWeapons()
{
    static const std::vector<ItemWeapon> weapons = weaponTable();
    return weapons;
}

// The one place that turns a look into a path: "pistol" gives "sprites/items/pistol.spr". Several
// items may share a look, as the medkit and the first aid kit do.
std::string itemSpritePath(const std::string& look)
{
    return "sprites/items/" + look + ".spr";
}

// "9mm" gives the look "ammo_9mm". The armour-piercing rounds ask with the same calibre and so
// share the sprite of the plain ones.
std::string ammoLook(const std::string& calibre)
{
    return "ammo_" + calibreWord(calibre);
}

// The type words in the order of the armour table, with their capitals kept. The list is made
// once, on the first call, so callers may hold on to the reference.
const std::vector<std::string>& armourTypes()
{
    // The lambda is called on the spot, which lets the list be filled in a loop and still be
    // const.
    static const std::vector<std::string> types = [] {
        std::vector<std::string> list;
        for (const ArmourKind& kind : armourKinds)
            list.emplace_back(kind.type);
        return list;
    }();
    return types;
}

// The templates of everything that is neither weapon, ammunition, armour nor book. Three small
// helpers write the kinds that repeat; the rest are written out. The display names must match the
// words in the supply texts of itemNameTexts, or in its currency entries, and several paths here
// serve as bases for the kit variants, so renaming one needs a change there as well.
std::vector<std::pair<std::string, std::string>> supplyTemplates()
{
    // A kit of a skill with its uses; a consumable's random effect; a trap of a kind with its blast.
    const auto kit = [](const char* name, const char* skill, int32_t uses, const char* look) {
        // The uses are written twice, as the total and as what remains, so a new kit starts full:
        // the doctor's bag gets 5 of 5.
        return std::string("SkillConsumable; Display Name = ") + name + "; Sprite = " + itemSpritePath(look) +
            "; skillType = " + skill + "; Number of uses = " + std::to_string(uses) +
            "; Remaining uses = " + std::to_string(uses) + "; Weight = 2; ValueBase = 40";
    };
    // The effect is a range from low to high on one attribute. low is the smaller number even when
    // the effect lowers the attribute: the antidote passes -20 and -10 for poisonPoints, not the
    // other way round.
    const auto consumable = [](const char* name, const char* look, const char* category, const char* attribute,
                               int32_t low, int32_t high) {
        // No effect or addiction switches are written here. The caller appends either primaryOnly
        // or, for the strength chem, its own settings.
        return std::string("Consumable; Display Name = ") + name + "; Sprite = " + itemSpritePath(look) +
            "; Category = " + category + "; Effected Attribute = " + attribute + "; Minimum = " +
            std::to_string(low) + "; Maximum = " + std::to_string(high) + "; Weight = 0.5; ValueBase = 15";
    };
    // Only the Primary effect of a plain item runs; the others are left out of the chain.
    const std::string primaryOnly = "; Effect[1] Enabled = false; Effect[2] Enabled = false; Addiction Enabled = false";
    // The radius comes as text so that "2.5" reaches the template as typed, while the damage
    // limits are whole numbers.
    const auto trap = [](const char* name, const char* kind, const char* look, int32_t low, int32_t high,
                         const char* radius) {
        // Whatever its kind, a trap gets the explode damage type, the small blast sprite, and the
        // same difficulty, weight and value. The beacon does no harm because it passes 0 for both
        // damage limits.
        return std::string("Trap; Display Name = ") + name + "; Sprite = " + itemSpritePath(look) +
            "; Trap Type = " + kind + "; Min Damage = " + std::to_string(low) + "; Max Damage = " +
            std::to_string(high) + "; Damage Radius = " + radius +
            "; Critical Chance = 3; Damage Base Type = explode; Impact FX = " + smallBlast +
            "; Difficulty = 10; Weight = 2; ValueBase = 60";
    };
    // The strength chem is the one consumable without primaryOnly. It switches off Effect[1]
    // alone, keeps Effect[2] for the slump with its strength of -1, and sets up its addiction; its
    // own hitPoints range is 0 to 0, so it does not heal.
    return {
        {"entities/items/supplies/medkit.ent", kit("medkit", "firstAid", 3, "medkit")},
        {"entities/items/Enhancers/firstAidKit.ent", kit("firstAidKit", "firstAid", 3, "medkit")},
        {"entities/items/Enhancers/doctorsBag.ent", kit("doctorsBag", "doctor", 5, "doctorsBag")},
        {"entities/items/Enhancers/toolKit.ent",
         "RepairObject; Display Name = toolKit; Sprite = " + itemSpritePath("toolKit") +
             "; Weight = 3; ValueBase = 50"},
        // The spare part a vehicle may require: its Difficulty makes that repair harder.
        {"entities/items/Enhancers/sparePart.ent",
         "RepairObject; Display Name = sparePart; Sprite = " + itemSpritePath("sparePart") +
             "; Difficulty = 30; Weight = 4; ValueBase = 80"},
        {"entities/items/supplies/stimpack.ent",
         consumable("stimpack", "stimpack", "healing", "hitPoints", 10, 20) + primaryOnly},
        {"entities/items/drugs/Vitajab.ent",
         consumable("Vitajab", "stimpack", "healing", "hitPoints", 15, 25) + primaryOnly},
        {"entities/items/drugs/poisonAntidote.ent",
         consumable("poisonAntidote", "antidote", "chems", "poisonPoints", -20, -10) + primaryOnly},
        // A strength chem: a temporary boost, then a slump, and an addiction for the unlucky.
        {"entities/items/drugs/bulkorChem.ent",
         consumable("bulkorChem", "chem", "chems", "hitPoints", 0, 0) +
             "; Overdose Points = 10; ChanceOfAddiction = 20; Effect[0] Duration = 10; Primary Effect/strength = 2; "
             "Effect[1] Enabled = false; Effect[2] Duration = 5; Final Effect/strength = -1; "
             "Addiction Duration = 1; Addiction Duration Type = Hours; Addiction Effect/bulkorAddiction = 1; "
             "Addiction Effect/strength = -1"},
        {"entities/items/food/fruitFood.ent",
         consumable("fruitFood", "Fruit", "food", "hitPoints", 2, 5) + primaryOnly},
        {"entities/items/food/happyPie.ent", consumable("happyPie", "pie", "food", "hitPoints", 3, 6) + primaryOnly},
        {"entities/weapons/explosives/antiPersonnelMine.ent",
         trap("antiPersonnelMine", "Pressure Mine", "mine", 15, 30, "2.5")},
        {"entities/weapons/explosives/timerMine.ent", trap("timerMine", "Timer Mine", "timerMine", 20, 40, "3")},
        {"entities/weapons/explosives/triggerMine.ent",
         trap("triggerMine", "Trigger Mine", "triggerMine", 20, 40, "3")},
        {"entities/weapons/explosives/trapTrigger.ent",
         "TrapTrigger; Display Name = trapTrigger; Sprite = " + itemSpritePath("trapTrigger") +
             "; Weight = 1; ValueBase = 30"},
        {"entities/weapons/traps/spikeTrap.ent", trap("spikeTrap", "Item Trap", "spikeTrap", 8, 16, "1")},
        {"entities/weapons/traps/grenadeTrap.ent", trap("grenadeTrap", "Item Trap", "grenade", 15, 30, "2.5")},
        {"entities/weapons/traps/vorezoz.ent", trap("vorezoz", "Vorezoz", "vorezoz", 30, 60, "3")},
        {"entities/weapons/traps/beacon.ent", trap("beacon", "Beacon", "beacon", 0, 0, "0.5")},
        {"entities/items/misc/geigerCounter.ent",
         "Geiger; Display Name = geigerCounter; Sprite = " + itemSpritePath("geiger") + "; Weight = 2; ValueBase = 120"},
        {"entities/items/keys/key.ent",
         "Keys; Display Name = key; Sprite = " + itemSpritePath("key") + "; Weight = 0.1; ValueBase = 1"},
        {"entities/items/keys/keycard.ent",
         "Keys; Display Name = keycard; Sprite = " + itemSpritePath("keycard") + "; Weight = 0.1; ValueBase = 1"},
        {"entities/items/Enhancers/lockpicks.ent",
         "Lockpick; Display Name = lockpicks; Sprite = " + itemSpritePath("lockpick") +
             "; Effect/lockpick = 10; Weight = 0.5; ValueBase = 40"},
        {"entities/items/Enhancers/electronicLockpick.ent",
         "Lockpick; Display Name = electronicLockpick; Sprite = " + itemSpritePath("electronicLockpick") +
             "; Electronic = true; Effect/lockpick = 20; Weight = 1; ValueBase = 150"},
        {"entities/items/misc/holodiskCase.ent",
         "GenericItem; Display Name = holodiskCase; Sprite = " + itemSpritePath("tapecard") + "; Weight = 0.5; ValueBase = 5"},
        {"entities/items/misc/idol.ent",
         "GenericItem; Display Name = idol; Sprite = " + itemSpritePath("idol") + "; Weight = 1; ValueBase = 200"},
        {"entities/items/misc/tapecard.ent",
         "Tapecard; Display Name = tapecard; Sprite = " + itemSpritePath("tapecard") +
             "; Weight = 0.1; ValueBase = 10; Text Label = tapecard_notes"},
        {"entities/items/misc/flag.ent",
         "CaptureItem; Display Name = flag; Sprite = " + itemSpritePath("flag")},
        {"entities/items/misc/flagCarried.ent",
         "CaptureInvItem; Display Name = flagCarried; Sprite = " + itemSpritePath("flag") + "; Weight = 1"},
        // The two currencies: scrip, which the quartermaster deals in, and the common ring pulls.
        {"entities/items/money/scripKYV.ent",
         "Collectable; Display Name = scripKYV; Sprite = " + itemSpritePath("scripKYV") +
             "; Weight = 0; ValueBase = 1"},
        {"entities/items/money/pullTabs.ent",
         "Collectable; Display Name = pullTabs; Sprite = " + itemSpritePath("pullTabs") +
             "; Weight = 0; ValueBase = 1"},
    };
}

// The books, one per skill ("entities/items/books/<skill>Book.ent"), and the magazine of the pilot's and
// the barterer's starting kits.
const std::vector<std::pair<std::string, std::string>>& bookTitles()
{
    // The first word is the skill as the templates spell it and builds the path, the display name
    // and the Skill Effected value: "sneak" gives "entities/items/books/sneakBook.ent" and
    // "book_sneak". The second is just the title shown to the player and can be changed freely.
    static const std::vector<std::pair<std::string, std::string>> titles = {
        {"smallGuns", "Small Arms Monthly"}, {"bigGuns", "Heavy Metal Handbook"}, {"energyWeapons", "Beam Theory"},
        {"unarmed", "Fists of the Wastes"}, {"meleeWeapons", "The Edge"}, {"throwing", "Arc and Arm"},
        {"firstAid", "Field Dressing"}, {"doctor", "Surgeon's Primer"}, {"sneak", "Quiet Feet"},
        {"lockpick", "Tumblers and Pins"}, {"steal", "Light Fingers"}, {"traps", "Tripwire Almanac"},
        {"science", "Circuits Explained"}, {"repair", "Wrench and Wire"}, {"pilot", "Driving Through Dust"},
        {"barter", "The Good Deal"}, {"gambling", "Odds and Ends"}, {"outdoorsman", "Living Off the Land"}};
    return titles;
}

// The items a new campaign leader starts with that are not among the items above:
// each is made from one of them (its base) under its own name, so that it never
// joins the base's stacks. A null word keeps the base's name.
struct KitVariant {
    // The path of the new template; nothing compares it with the paths already in the list.
    const char* path;
    // The path of the template to copy, matched letter by letter, so "smg" and "SMG" are different
    // folders here. A base that is not found drops the variant silently.
    const char* base;
    // Serves as the template's display name and as the end of the variant's two text keys. Without
    // a word the base's texts apply and no new ones are added.
    const char* word;
    // May be null only together with the word: itemNameTexts builds a string from it whenever
    // there is a word, and building a string from null is undefined.
    const char* description;
};

// A variant takes over everything of its base but the display name. The crowbar, for example,
// keeps the knife's sprite, damage, weight and modes, and a change to the knife reaches it and the
// other items made from the knife.
const KitVariant kitVariants[] = {
    {"entities/weapons/SMG/compactSub.ent", "entities/weapons/smg/smg9mm.ent", "compactSub",
     "A folding submachine gun small enough for a satchel."},
    {"entities/items/armor/kyvLeather.ent", "entities/armour/leather.ent", "kyvLeather",
     "The march's own leathers, oiled and patched."},
    {"entities/items/ammo/ammo9mmBall.ent", "entities/ammo/9mm.ent", "ammo9mmBall",
     "Plain 9mm ball rounds, loose in a paper box."},
    {"entities/weapons/unarmed/brassKnuckles.ent", "entities/weapons/unarmed/knuckles.ent", nullptr, nullptr},
    {"entities/weapons/blades/knife.ent", "entities/weapons/melee/knife.ent", nullptr, nullptr},
    {"entities/weapons/blades/brokenBottle.ent", "entities/weapons/melee/knife.ent", "brokenBottle",
     "The neck of a bottle with a jagged edge."},
    {"entities/weapons/blades/scalpel.ent", "entities/weapons/melee/knife.ent", "scalpel",
     "A surgeon's blade: small, and very sharp."},
    {"entities/weapons/melee/axeHandle.ent", "entities/weapons/melee/knife.ent", "axeHandle",
     "An axe without its head. Still a good club."},
    {"entities/weapons/melee/crowbar.ent", "entities/weapons/melee/knife.ent", "crowbar",
     "Opens crates and, if need be, heads."},
    {"entities/weapons/spear/spear.ent", "entities/weapons/melee/knife.ent", "spear",
     "A sharpened pole with a tied-on blade."},
    {"entities/weapons/thrown/rock.ent", "entities/weapons/melee/knife.ent", "rock",
     "A fist-sized rock. Swing it or throw it."},
    {"entities/weapons/Grenades/fragGrenade.ent", "entities/weapons/thrown/grenade.ent", nullptr, nullptr},
    {"entities/items/drinks/fizzquakeNormal.ent", "entities/items/food/happyPie.ent", "fizzquakeNormal",
     "A warm bottle of fizz."},
    {"entities/items/drinks/fizzquakeClassic.ent", "entities/items/food/happyPie.ent", "fizzquakeClassic",
     "Fizz as it was made before the fall, they claim."},
    {"entities/items/drinks/booze.ent", "entities/items/food/happyPie.ent", "booze", "Something strong in a jar."},
    {"entities/items/drinks/rotGut.ent", "entities/items/food/happyPie.ent", "rotGut",
     "Still-made spirit that strips paint."},
    {"entities/items/drinks/beer.ent", "entities/items/food/happyPie.ent", "beer", "A bottle of cloudy beer."},
    {"entities/items/drinks/xxxxxBeer.ent", "entities/items/food/happyPie.ent", "xxxxxBeer",
     "A beer with five crosses on the label."},
    {"entities/items/food/donutFood.ent", "entities/items/food/happyPie.ent", "donutFood", "A stale ring of dough."},
    {"entities/items/food/stinkyFood.ent", "entities/items/food/happyPie.ent", "stinkyFood",
     "Food that was good once."},
    {"entities/items/drugs/healingPowder.ent", "entities/items/drugs/Vitajab.ent", "healingPowder",
     "Ground roots that close a wound."},
    {"entities/items/drugs/poisonChem.ent", "entities/items/drugs/bulkorChem.ent", "poisonChem",
     "A vial of something nobody should drink."},
    {"entities/items/drugs/focusinChem.ent", "entities/items/drugs/bulkorChem.ent", "focusinChem",
     "Sharpens the mind for a while."},
    {"entities/items/drugs/shieldolChem.ent", "entities/items/drugs/bulkorChem.ent", "shieldolChem",
     "Hardens the skin for a while."},
    {"entities/items/papers/clipBoard02.ent", "entities/items/misc/holodiskCase.ent", "clipBoard02",
     "A clipboard with a few pages of notes."},
};

// The base's template under the variant's display name.
std::string variantDescription(const std::string& base, const KitVariant& variant)
{
    // No new name, so the variant is the same text under a second path.
    if (variant.word == nullptr)
        return base;
    const std::string field = "Display Name = ";
    // Finds the item's own name and not a mode's, because the first "Display Name = " in a
    // weapon's text precedes the "Mode[0]/" settings.
    const size_t start = base.find(field);
    // A base without a display name has nothing to replace and is copied unchanged.
    if (start == std::string::npos)
        return base;
    // find gives npos when the name is the last setting; the smaller of the two is then the end of
    // the text, so substr below returns an empty rest and does not throw.
    const size_t end = std::min(base.find(';', start), base.size());
    // With the knife as base and "spear" as word, "Weapon; Display Name = knife; Sprite = ..."
    // becomes "Weapon; Display Name = spear; Sprite = ...".
    return base.substr(0, start + field.size()) + variant.word + base.substr(end);
}

// Gathers the templates in the order books, weapons, ammunition, supplies, armour and variants.
// Only the place of the variants matters within this function: they look up their bases in the
// list built so far. Paths are not checked for duplicates.
std::vector<std::pair<std::string, std::string>> itemTemplates()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [skill, title] : bookTitles())
        files.emplace_back("entities/items/books/" + skill + "Book.ent",
                           "Book; Display Name = book_" + skill + "; Sprite = " + itemSpritePath("book") +
                               "; Skill Effected = " + skill + "; Weight = 1; ValueBase = 100");
    // The magazine teaches barter like the barter book, at half the weight and less than a third
    // of the value. Its name has no "book_" in front, so its texts stand among the supply texts
    // and not with the books.
    files.emplace_back("entities/items/books/GlossreelMag.ent",
                       "Book; Display Name = GlossreelMag; Sprite = " + itemSpritePath("magazine") +
                           "; Skill Effected = barter; Weight = 0.5; ValueBase = 30");
    for (const ItemWeapon& weapon : itemWeapons())
        files.emplace_back(weapon.path, weaponDescription(weapon));
    for (const std::string& calibre : ammoCalibres()) {
        // Null for a calibre the engine lists but ammoKinds does not; each use below tests for it.
        const AmmoKind* kind = ammoKind(calibre);
        const std::string word = calibreWord(calibre);
        // The calibre appears twice in different forms: as the file word in the name, and
        // unchanged as the Ammo Type. For ".44 Mag" that is "ammo_44mag" and "Ammo Type = .44
        // Mag".
        std::string text = "Ammo; Display Name = ammo_" + word + "; Sprite = " + itemSpritePath(ammoLook(calibre)) +
            "; Ammo Type = " + calibre;
        // Without table data the template stops after the Ammo Type; no damage type, count, weight
        // or value is made up for it.
        if (kind != nullptr)
            text += std::string("; Base Damage Type = ") + kind->damageType +
                "; Count = " + std::to_string(kind->count) + "; Weight = " + kind->weight +
                "; ValueBase = " + std::to_string(kind->value);
        // "9mm" gives "entities/ammo/9mm.ent", the path that the kit variant ammo9mmBall names as
        // its base.
        files.emplace_back("entities/ammo/" + word + ".ent", text);
        // A variant is an item of its own: under its own template and name it never joins the plain stacks.
        if (kind != nullptr && calibre == armourPiercingCalibre)
            files.emplace_back("entities/ammo/" + word + "_ap.ent",
                               "Ammo; Display Name = ammo_" + word +
                                   "_ap; Sprite = " + itemSpritePath(ammoLook(calibre)) + "; Ammo Type = " + calibre +
                                   "; Ammo Variant = Armour Piercing; Weight = " + kind->weight +
                                   "; ValueBase = " + std::to_string(2 * kind->value));
    }
    // These must be added before the variants, since the drinks, foods, drugs and the clipboard
    // are copied from templates in this group.
    for (const auto& [path, description] : supplyTemplates())
        files.emplace_back(path, description);
    for (const ArmourKind& kind : armourKinds) {
        // The same lower-case word goes into the path, the display name and the sprite: "Hulker"
        // gives "entities/armour/hulker.ent" and "armour_hulker". itemNameTexts repeats the step
        // for its keys.
        const std::string word = lowerWord(kind.type);
        files.emplace_back("entities/armour/" + word + ".ent",
                           std::string("Armour; Display Name = armour_") + word +
                               "; Sprite = " + itemSpritePath("armour_" + word) + "; Armour Type = " + kind.type +
                               "; Weight = " + std::to_string(kind.weight) + "; ValueBase = " +
                               std::to_string(kind.value) + "; Effect/armorClass = " + std::to_string(kind.armorClass) +
                               "; Effect/normalThresh = " + std::to_string(kind.normalThresh) +
                               "; Effect/normalResist = " + std::to_string(kind.normalResist));
    }
    // Each variant searches the whole list, including variants added before it, so a variant could
    // itself be a base if it stands earlier in the table.
    for (const KitVariant& variant : kitVariants)
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].first == variant.base) {
                // Adding to the list may move its elements. That does no harm here: the new text
                // is a finished string before the list grows, and the loop uses an index rather
                // than an iterator.
                files.emplace_back(variant.path, variantDescription(files[i].second, variant));
                // Stops at the first match, so a base yields one copy per variant even if its path
                // were in the list twice.
                break;
            }
    return files;
}

// Collects "name_<word>" and "desc_<word>" pairs, where the word is a template's Display Name. The
// groups mirror those of itemTemplates and read the same tables, so weapons, ammunition, books,
// armour and variants stay in step by themselves. The supplies are the exception: their words are
// typed out again here and must be kept equal by hand.
std::vector<std::pair<std::string, std::string>> itemNameTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const ItemWeapon& weapon : itemWeapons()) {
        // displayName is the key and name is what the player reads: "name_smg9mm" holds "Ratchet
        // SMG".
        texts.emplace_back("name_" + weapon.displayName, weapon.name);
        texts.emplace_back("desc_" + weapon.displayName, weapon.description);
    }
    for (const std::string& calibre : ammoCalibres()) {
        const AmmoKind* kind = ammoKind(calibre);
        const std::string word = calibreWord(calibre);
        // A calibre without table data is named after itself: one called "X" would become "X
        // Rounds", described as "Rounds of X.".
        texts.emplace_back("name_ammo_" + word, kind != nullptr ? kind->name : calibre + " Rounds");
        texts.emplace_back("desc_ammo_" + word, kind != nullptr ? kind->description : "Rounds of " + calibre + ".");
        // The same test as in itemTemplates. If one changes without the other, the variant lacks
        // its texts or the texts lack their item.
        if (kind != nullptr && calibre == armourPiercingCalibre) {
            // Built from the plain name, so the rounds read "9mm Rounds (AP)".
            texts.emplace_back("name_ammo_" + word + "_ap", std::string(kind->name) + " (AP)");
            texts.emplace_back("desc_ammo_" + word + "_ap", "Hard-cored rounds that punch through plates.");
        }
    }
    // The natural weapons an empty hand holds: "HeavyPunch" is a "Heavy Punch".
    for (const std::string& path : naturalWeaponPaths()) {
        // The file name without folder and extension is taken as the weapon's display name, so
        // these texts fit only while the natural weapons' templates are named after their files.
        const std::string word = std::filesystem::path(path).stem().string();
        texts.emplace_back("name_" + word, spellOut(word));
        texts.emplace_back("desc_" + word, "The body's own weapon: nothing to carry, nothing to load.");
    }
    // The supplies, kits, consumables and traps: the name spelled out from the display name.
    const std::pair<const char*, const char*> supplyTexts[] = {
        {"medkit", "Bandages, splints and salve for a few wounds."},
        {"firstAidKit", "Bandages, splints and salve for a few wounds."},
        {"doctorsBag", "A surgeon's tools for the worst wounds."},
        {"toolKit", "Spanners, wire and patience: mends machines."},
        {"sparePart", "The part a broken vehicle waits for."},
        {"stimpack", "A shot of healing."},
        {"Vitajab", "A strong shot of healing."},
        {"poisonAntidote", "Draws the poison out."},
        {"bulkorChem", "Stronger for a while; weaker after. Habit-forming."},
        {"fruitFood", "A strange fruit."},
        {"happyPie", "A pie. Happy, they say."},
        {"antiPersonnelMine", "Goes off under whoever steps on it."},
        {"timerMine", "Goes off when its timer runs out."},
        {"triggerMine", "Goes off at a radio signal on its frequency."},
        {"trapTrigger", "Sends the signal that sets off trigger mines."},
        {"spikeTrap", "Hurts whoever disturbs what it is laid on."},
        {"grenadeTrap", "A grenade on a tripwire over an object."},
        {"vorezoz", "Goes off when its dead carrier loses it."},
        {"beacon", "Marks a spot for thirty seconds."},
        {"geigerCounter", "Clicks near radiation; switch it on in a hand."},
        {"key", "Opens the lock it was cut for."},
        {"keycard", "Opens the door it was coded for."},
        {"lockpicks", "Picks and a tension wrench."},
        {"electronicLockpick", "Coaxes electronic locks open."},
        {"holodiskCase", "An empty case for a data disk."},
        {"idol", "A small heavy idol. Someone wants it back."},
        {"tapecard", "A data disk; read it on the wrist computer."},
        {"flag", "A team's flag: bring the enemy's home."},
        {"flagCarried", "The enemy's flag, carried home."},
        {"GlossreelMag", "Pictures of trades and traders."},
    };
    // Only the description is typed by hand. The name comes from the word itself, so renaming an
    // item here also changes what the player reads.
    for (const auto& [word, description] : supplyTexts) {
        texts.emplace_back(std::string("name_") + word, spellOut(word));
        texts.emplace_back(std::string("desc_") + word, description);
    }
    // The tank's main gun, which its gunner's hand shows.
    texts.emplace_back("name_Tank Gun", "Tank Gun");
    // This key contains a space and has no template in itemTemplates; it must match the gun's name
    // exactly as the game asks for it.
    texts.emplace_back("desc_Tank Gun", "The tank's main gun, fired by its gunner.");
    // The two currencies, which a stack's tool tip names before its count.
    texts.emplace_back("name_scripKYV", "Scrip");
    // The currencies get their names by hand because the wanted words differ from the display
    // names: "scripKYV" reads "Scrip", not its own word spelled out.
    texts.emplace_back("desc_scripKYV", "The settlements' paper money: the quartermaster deals in it.");
    texts.emplace_back("name_pullTabs", "Pull Tabs");
    texts.emplace_back("desc_pullTabs", "Ring pulls from old cans, traded everywhere as small change.");
    // Here the name is the book's title, and the skill word is spelled out in the description. The
    // key is "book_" plus the skill, just as itemTemplates writes the Display Name.
    for (const auto& [skill, title] : bookTitles()) {
        texts.emplace_back("name_book_" + skill, title);
        texts.emplace_back("desc_book_" + skill, "Reading it teaches " + spellOut(skill) + ".");
    }
    // The keys use the lower-case type to match the templates: "name_armour_metal" holds "Plate
    // Harness".
    for (const ArmourKind& kind : armourKinds) {
        texts.emplace_back("name_armour_" + lowerWord(kind.type), kind.name);
        texts.emplace_back("desc_armour_" + lowerWord(kind.type), kind.description);
    }
    // Variants without a word carry their base's display name and so already have texts; they are
    // passed over, which also keeps their null description from being read.
    for (const KitVariant& variant : kitVariants)
        if (variant.word != nullptr) {
            texts.emplace_back(std::string("name_") + variant.word, spellOut(variant.word));
            texts.emplace_back(std::string("desc_") + variant.word, variant.description);
        }
    return texts;
}

// Collects one "mode_<word>" text for each different mode word. Many weapons share a word such as
// "single", so add drops repeats.
std::vector<std::pair<std::string, std::string>> weaponModeTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    // The first text for a word wins, and a later, different text for the same word is ignored
    // without notice. The search runs through the whole list each time, which is fine for so few
    // words.
    const auto add = [&texts](const std::string& word, const std::string& text) {
        for (const auto& entry : texts)
            if (entry.first == "mode_" + word)
                return;
        texts.emplace_back("mode_" + word, text);
    };
    // The weapon table goes first, so a mode's text there takes precedence over the fixed words
    // below.
    for (const ItemWeapon& weapon : itemWeapons())
        for (const ItemMode& m : weapon.modes)
            add(m.word, m.text);
    // The natural weapons of an empty hand.
    add("punch", "Punch");
    // The brass knuckles already bring in "punch", so the line above adds nothing as long as they
    // are in the table. No weapon in the table has a "kick" mode, so this line is what provides
    // its text.
    add("kick", "Kick");
    // Traps, their trigger, kits and consumables.
    add("activate", "Activate");
    // Differs from "activate" by one letter and is a mode word of its own; both are needed.
    add("activated", "Activated");
    add("setFrequency", "Set Frequency");
    add("setTimer", "Set Timer");
    add("trigger", "Trigger");
    add("useOn", "Use On");
    add("use", "Use");
    add("read", "Read");
    return texts;
}

// The bare reason words, without the prefixes that itemReasonTexts puts before them. Each word
// here has an "ent_" and a "log_" text there, in the same order. Nothing enforces that, so add a
// word and its two texts together. Capitals count: "NoInfo" and "noInfo" would be different keys.
const std::vector<std::string>& itemReasonKeys()
{
    static const std::vector<std::string> keys = {
        "wrongAmmo", "weaponFull", "repairDoesntNeed", "repair", "repairFail",
        "cannotRemove", "outOfRange", "encumbered", "encumberedNot", "badCount",
        "invalidSlot", "stealCaught", "sneakRevealed", "noBarter", "skillOutOfReach",
        "trapFound", "trapCannot", "trapCannotLay", "trapAlreadyDisarm", "trapScience",
        "trapCritical", "trapFailScience", "trapFailWarning", "trapFailDisarm", "trapDisarm",
        "itemUsedUp", "heal", "healFull", "addicted", "goodFruit",
        "badFruit", "learntSomething", "noBenefit", "NoInfo", "AlreadyUploaded",
        "InfoUploaded", "geigerOn", "itemOff", "geigerClick1", "geigerClick2"};
    return keys;
}

// Two texts per reason: "ent_" holds a short exclamation, "log_" a full sentence. The marks <user>
// and <amount> are left in the text as they are, and this function fills in neither. No "ent_"
// text uses <user>; <amount> stands in both texts of trapScience, heal and geigerOn, so those
// reasons need a number to go with them.
std::vector<std::pair<std::string, std::string>> itemReasonTexts()
{
    return {
        {"ent_wrongAmmo", "Wrong ammunition."},
        {"log_wrongAmmo", "<user> cannot load that into this weapon."},
        {"ent_weaponFull", "Already full."},
        {"log_weaponFull", "The weapon of <user> is already loaded to the brim."},
        {"ent_repairDoesntNeed", "Nothing to mend."},
        {"log_repairDoesntNeed", "That does not need repairing."},
        {"ent_repair", "Repaired!"},
        {"log_repair", "<user> gets it working again."},
        {"ent_repairFail", "Repair failed."},
        {"log_repairFail", "<user> tinkers with it, but it stays broken."},
        {"ent_cannotRemove", "It won't come off."},
        {"log_cannotRemove", "<user> cannot take that off."},
        {"ent_outOfRange", "Too far away."},
        {"log_outOfRange", "<user> cannot reach that from here."},
        {"ent_encumbered", "Overloaded!"},
        {"log_encumbered", "<user> carries more than is good for a quick step."},
        {"ent_encumberedNot", "Lighter now."},
        {"log_encumberedNot", "<user> is no longer overloaded."},
        {"ent_badCount", "How many?"},
        {"log_badCount", "<user> cannot move that many."},
        {"ent_invalidSlot", "It does not go there."},
        {"log_invalidSlot", "<user> cannot put that there."},
        {"ent_stealCaught", "Caught!"},
        {"log_stealCaught", "<user> is caught stealing."},
        {"ent_sneakRevealed", "Spotted!"},
        {"log_sneakRevealed", "<user> is no longer hidden."},
        {"ent_noBarter", "No trade."},
        {"log_noBarter", "<user> finds nobody willing to trade."},
        {"ent_skillOutOfReach", "Out of reach."},
        {"log_skillOutOfReach", "<user> cannot get close enough."},
        {"ent_trapFound", "A trap!"},
        {"log_trapFound", "<user> spots a trap."},
        {"ent_trapCannot", "Not there."},
        {"log_trapCannot", "<user> cannot set a trap on that."},
        {"ent_trapCannotLay", "Too close to another trap."},
        {"log_trapCannotLay", "<user> cannot lay a trap on top of another."},
        {"ent_trapAlreadyDisarm", "Already disarmed."},
        {"log_trapAlreadyDisarm", "That trap is not armed."},
        {"ent_trapScience", "Frequency <amount>."},
        {"log_trapScience", "<user> reads the mine's frequency: <amount>."},
        {"ent_trapCritical", "Oops!"},
        {"log_trapCritical", "<user> sets the trap off."},
        {"ent_trapFailScience", "Cannot read it."},
        {"log_trapFailScience", "<user> cannot make out the mine's frequency."},
        {"ent_trapFailWarning", "Risky..."},
        {"log_trapFailWarning", "<user> sees this could go badly wrong. Try again to go ahead."},
        {"ent_trapFailDisarm", "Still armed."},
        {"log_trapFailDisarm", "<user> fails to disarm the trap."},
        {"ent_trapDisarm", "Disarmed."},
        {"log_trapDisarm", "<user> disarms the trap."},
        {"ent_itemUsedUp", "Used up."},
        {"log_itemUsedUp", "The last of it is gone."},
        {"ent_heal", "+<amount>"},
        {"log_heal", "<user> heals <amount> hit points."},
        {"ent_healFull", "Healed!"},
        {"log_healFull", "<user> is fully healed."},
        {"ent_addicted", "Addicted!"},
        {"log_addicted", "<user> is hooked."},
        {"ent_goodFruit", "Tasty."},
        {"log_goodFruit", "<user> feels the fruit's strength."},
        {"ent_badFruit", "Rotten!"},
        {"log_badFruit", "<user> bit into a bad fruit."},
        {"ent_learntSomething", "Learnt something!"},
        {"log_learntSomething", "<user> reads it cover to cover and learns something."},
        {"ent_noBenefit", "Nothing new."},
        {"log_noBenefit", "<user> knows all of this already."},
        {"ent_NoInfo", "Blank."},
        {"log_NoInfo", "The disk holds nothing readable."},
        {"ent_AlreadyUploaded", "Already read."},
        {"log_AlreadyUploaded", "The wrist computer has this already."},
        {"ent_InfoUploaded", "Uploaded."},
        {"log_InfoUploaded", "<user> copies the disk to the wrist computer."},
        {"ent_geigerOn", "<amount> rads"},
        {"log_geigerOn", "The counter reads <amount> rads for <user>."},
        {"ent_itemOff", "Off."},
        {"log_itemOff", "The counter is switched off."},
        {"ent_geigerClick1", "Click."},
        {"log_geigerClick1", "The counter of <user> clicks."},
        {"ent_geigerClick2", "Click-click-click!"},
        {"log_geigerClick2", "The counter of <user> chatters."},
    };
}

} // namespace kyvcontent
