#pragma once
// The carried items of the built-in content: a weapon of each weapon skill
// and range class, a stack of rounds of each caliber and a suit of each
// armour type. One table feeds their entity templates, the pictures and
// sounds they name and their texts, so the three always agree.
#include <string>
#include <utility>
#include <vector>

namespace kyvcontent {

// A firing mode of a weapon: its hand-slot word, animation and impact sound kind.
struct ItemMode {
    std::string word;        // "Display Name" of the mode: the hand slot shows "mode_" + word
    std::string text;        // the English hand-slot text of the word
    std::string animation;   // "Animation Name"
    std::string impactSound; // "Impact Sound FX" stem, "none" for none
    std::string settings;    // the mode's other settings, "<key> = <value>; ..."
};

// A weapon: its file, display name, texts, pictures, sound family and modes.
struct ItemWeapon {
    std::string path;        // below core, "entities/weapons/..."
    std::string displayName; // text key word: "name_" / "desc_" + it
    std::string name;
    std::string description;
    std::string look;             // item picture kind (see ItemSprites)
    std::string soundType;        // "Sound Type"
    std::string projectileSprite; // "Projectile sprite name", "" for none
    std::string impactFx;         // the modes' "Impact fx", "" for none
    int magazine = 0;             // "Magazine capacity"
    std::string settings;         // the weapon's other settings
    std::vector<ItemMode> modes;
};

// The weapons, in file order.
const std::vector<ItemWeapon>& itemWeapons();
// The sprite file of an item picture kind ("sprites/items/<look>.spr").
std::string itemSpritePath(const std::string& look);
// The picture kind of the rounds of a caliber.
std::string ammoLook(const std::string& calibre);
// The armour types the character sprites know, "None" left out.
const std::vector<std::string>& armourTypes();

// The entity templates of the items: (path below core, description).
std::vector<std::pair<std::string, std::string>> itemTemplates();
// The supplies, kits, consumables, traps and the trap trigger among them: path and description.
std::vector<std::pair<std::string, std::string>> supplyTemplates();

// "game/items.txt": "name_" and "desc_" of every item.
std::vector<std::pair<std::string, std::string>> itemNameTexts();
// "game/weapon.txt": "mode_" + every hand-slot word the weapons and natural weapons answer.
std::vector<std::pair<std::string, std::string>> weaponModeTexts();
// "game/reason.txt": "ent_" and "log_" texts of the reason keys the items post.
std::vector<std::pair<std::string, std::string>> itemReasonTexts();
// The reason keys the items post.
const std::vector<std::string>& itemReasonKeys();

} // namespace kyvcontent
