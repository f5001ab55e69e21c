// Every generated item template (weapons, ammunition, armour) loads as its
// item class and names content that exists: its picture with the inventory
// icons, its projectile and impact sprites, the light effect of each mode,
// the attack, reload, impact and explosion sounds the actor and the combat
// effects compose from it, and the texts of its name and hand-slot words;
// and every reason key the items post has its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/core/CharacterSprite.h"
#include "game/core/Tables.h"
#include "game/core/WeaponLightTable.h"
#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Armour.h"
#include "game/entity/collectable/Consumable.h"
#include "game/entity/collectable/SkillConsumable.h"
#include "game/entity/collectable/Trap.h"
#include "game/entity/collectable/Weapon.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/text/Dictionary.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;
namespace fs = std::filesystem;

// Checks the written item templates by loading each through the game's own entity loader and
// comparing the words, sprites and sounds it names with the files and dictionaries of the core
// folder. The fixture prepares the global file manager, the current entity table and three text
// dictionaries, and the helpers above the tests depend on that state. Folder-wide tests walk the
// template files, pass them through loadItem for the checks common to items and gather skills,
// range classes, calibres or armour types into sets, which are then held against the full lists.
// The remaining tests work from fixed lists of paths, keys and sounds, or build a weapon from
// template text without a file.
const fs::path contentCore = KYV_DATA_DIR + "/core";

// The ".ent" files below a folder of the core content, as paths below it.
std::vector<std::string> templatesBelow(const char* folder)
{
    // A folder that does not exist makes the directory iterator throw, which fails the test; a
    // folder without templates gives an empty list, so a caller that needs at least one file has
    // to check for it.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(contentCore / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".ent")
            files.push_back(fs::relative(entry.path(), contentCore).generic_string());
    // Directory iteration has no specified order; sorting makes the failures of a run come out in
    // the same sequence everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// The sprite opened by name through the file manager, as the map's sprite table opens it; null when absent.
halcyx::RefPtr<halcyx::Sprite> itemSprite(const WideString& name)
{
    return kyvcontenttest::openSprite(name, false);
}
// A sound below "sound/game/" exists.
bool gameSoundExists(const std::string& name)
{
    // The name comes without folder or extension: "PunchLight1" is looked up as
    // "sound/game/PunchLight1.wav". The lookup goes through the search path, so it holds only
    // between SetUp and TearDown.
    return halcyx::fileManager.exists(WideString::fromUtf8(("sound/game/" + name + ".wav").c_str()));
}
// The table holds a text for the key.
bool itemTextFound(const halcyx::Dictionary& table, const std::string& key)
{
    // A key that is present with an empty text counts as not found, so blank entries fail as well
    // as absent ones.
    return !table.value(WideString::fromUtf8(key.c_str())).isEmpty();
}

// Gives each test a fresh entity table and freshly loaded dictionaries, while the file manager and
// the class registration are global. A failed ASSERT in SetUp keeps the test body from running, so
// the tests can use the dictionaries without checking them.
class ItemContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Templates name their class in text, so the classes have to be registered before the
        // first template is loaded.
        kyv::registerEntityClasses();
        halcyx::fileManager.setCreated(true);
        // Has to come before the dictionaries are loaded below, since their "locale/game/" paths
        // are relative to the core folder.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(contentCore.c_str()));
        table.makeCurrent();
        ASSERT_TRUE(items.load(WideString("locale/game/items.txt")));
        ASSERT_TRUE(weaponWords.load(WideString("locale/game/weapon.txt")));
        ASSERT_TRUE(reasons.load(WideString("locale/game/reason.txt")));
    }
    // The file manager outlives the fixture; clearing the path keeps this folder from leaking into
    // tests that run later in the same process.
    void TearDown() override { halcyx::fileManager.setSearchPath(WideString()); }

    // Loads an item template; it must be a collectable with a picture that has the map and both inventory
    // icons, and a name and description in the items table.
    kyv::Entity* loadItem(const std::string& path)
    {
        kyv::EntityHandle handle = kyv::loadEntityFile(WideString::fromUtf8(path.c_str()), -1);
        EXPECT_TRUE(handle.isValid());
        // EXPECT records a failure but carries on, so this return is what keeps the invalid handle
        // from being dereferenced. Callers that use the result assert that it is not null first.
        if (!handle.isValid())
            return nullptr;
        // The raw pointer is returned after the local handle has gone, so callers rely on the
        // entity living longer than that handle.
        kyv::Entity* item = handle.get();
        EXPECT_TRUE(item->isCollectable());
        const halcyx::RefPtr<halcyx::Sprite> picture = itemSprite(item->spriteName());
        EXPECT_TRUE(picture) << item->spriteName().toUtf8();
        if (picture) {
            for (const char* sequence : {"default", "guibig", "guismall"})
                EXPECT_GE(picture->findSequence(WideString(sequence)), 0) << sequence;
        }
        // The display name is a key and not the text a player reads: an item named "stimpack"
        // would need the entries "name_stimpack" and "desc_stimpack".
        const std::string name = item->getDisplayName().toUtf8();
        EXPECT_TRUE(itemTextFound(items, "name_" + name)) << name;
        EXPECT_TRUE(itemTextFound(items, "desc_" + name)) << name;
        return item;
    }

    // Made current in SetUp, before a test loads its first entity.
    kyv::EntityTable table;
    halcyx::Dictionary items;
    // Keyed by "mode_" and the mode's name, such as "mode_useOn".
    halcyx::Dictionary weaponWords;
    // Each reason has two entries, one under "ent_" and one under "log_".
    halcyx::Dictionary reasons;
};

// What a weapon's mode makes the actor and the combat effects look for.
void expectModeContent(kyv::Weapon& weapon, const kyv::WeaponMode& mode, std::set<std::string>& skills,
                       std::set<std::string>& ranges)
{
    // Skills and range classes are only collected here; the caller compares the sets once every
    // weapon has been through, because a single weapon says nothing about coverage.
    skills.insert(mode.weaponSkill.toUtf8());
    ranges.insert(mode.rangeClass.toUtf8());
    // The index is negative when the light table has no effect of that name.
    EXPECT_GE(kyv::lightEffectIndex(mode.lightFx), 0) << mode.lightFx.toUtf8();
    const std::string sound = weapon.getSoundType().toUtf8();
    // Unarmed weapons are left out because their blows use fixed sound names, which the weapon
    // test checks once after its loop.
    if (weapon.itemType().toUtf8() != "Unarmed") {
        // Only the variant ending in "2" is looked for, so this does not prove that the other
        // numbers of the same sound exist.
        const std::string attack = kyv::weaponSoundName(weapon.getSoundType(), mode.animationName).toUtf8() + "2";
        EXPECT_TRUE(gameSoundExists(attack)) << attack;
    }
    std::string impact = weapon.getImpactSound().toUtf8();
    // Explosions have two numbered sounds and no material, while other impacts have three for each
    // of four materials. An empty impact sound passes through both branches unchecked.
    if (impact.find("Explode") != std::string::npos) {
        for (const char* n : {"1", "2"})
            EXPECT_TRUE(gameSoundExists(impact + n)) << impact;
    } else if (!impact.empty()) {
        // Shotgun hits share the bullet sounds. With a "Burst" animation the names therefore run
        // from "Flesh_bullet_Burst1" to "Pow_bullet_Burst3", twelve in all; with another animation
        // the "_Burst" part drops out.
        if (impact == "shotgun")
            impact = "bullet";
        const std::string burst = mode.animationName.toUtf8() == "Burst" ? "_Burst" : "";
        for (const char* material : {"Flesh", "Leath", "Metal", "Pow"})
            for (const char* n : {"1", "2", "3"}) {
                const std::string name = std::string(material) + "_" + impact + burst + n;
                EXPECT_TRUE(gameSoundExists(name)) << name;
            }
    }
    if (!mode.impactFx.isEmpty()) {
        const halcyx::RefPtr<halcyx::Sprite> fx = itemSprite(mode.impactFx);
        EXPECT_TRUE(fx) << mode.impactFx.toUtf8();
        if (fx) {
            for (const char* sequence : {"default", "floor"})
                EXPECT_GE(fx->findSequence(WideString(sequence)), 0) << mode.impactFx.toUtf8() << " " << sequence;
            // A blast sends the cue on which the combat effect plays the explosion sound.
            const int32_t blast = fx->findSequence(WideString("default"));
            // The index test must come first: a missing sequence gives a negative index, and -1
            // cast to uint16_t would ask for sequence 65535.
            if (blast >= 0 && impact.find("Explode") != std::string::npos) {
                // Cues share the list with the frame entries, which is why the search runs over
                // signed values.
                const std::vector<int16_t>& entries = fx->getSequence(static_cast<uint16_t>(blast)).frames;
                EXPECT_NE(std::find(entries.begin(), entries.end(), -44), entries.end()) << mode.impactFx.toUtf8();
            }
        }
    }
}

TEST_F(ItemContent, EveryWeaponLoadsWithItsPicturesSoundsLightsAndHandSlotWords)
{
    std::set<std::string> skills;
    std::set<std::string> ranges;
    const std::vector<std::string> files = templatesBelow("entities/weapons");
    // Without this an empty folder would skip the loop, and only the set comparisons at the end
    // would fail, with a misleading message.
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        kyv::EntityHandle handle = kyv::loadEntityFile(WideString::fromUtf8(path.c_str()), -1);
        ASSERT_TRUE(handle.isValid());
        // Traps and their trigger lie among the weapons' files; they have a test of their own.
        if (handle->isTrap() || handle->isTriggerMine())
            continue;
        auto* weapon = dynamic_cast<kyv::Weapon*>(handle.get());
        ASSERT_NE(weapon, nullptr) << "not a weapon";
        // Punches and kicks need just a name text: they skip loadItem and with it the checks for a
        // picture, inventory icons and a description. Other weapons are loaded a second time by
        // loadItem.
        const bool natural = path.find("/Punches/") != std::string::npos || path.find("/Kicks/") != std::string::npos;
        if (!natural)
            loadItem(path);
        else
            EXPECT_TRUE(itemTextFound(items, "name_" + weapon->getDisplayName().toUtf8()));
        // A weapon without modes would pass the loop below with nothing checked.
        ASSERT_GT(weapon->getModeCount(), 0);
        for (int32_t i = 0; i < weapon->getModeCount(); ++i) {
            // The weapon answers for its selected mode, so the index has to be set before the mode
            // and its name are read; getName gives the mode's word, not the weapon's own name.
            weapon->setModeIndex(i);
            const kyv::WeaponMode& mode = *weapon->getWeaponMode();
            EXPECT_TRUE(itemTextFound(weaponWords, "mode_" + weapon->getName().toUtf8())) << weapon->getName().toUtf8();
            expectModeContent(*weapon, mode, skills, ranges);
        }
        // Weapons with a capacity of 0 have no magazine, so neither reload sounds nor a caliber
        // are asked of them.
        if (weapon->getMagazineCapacity() > 0) {
            const std::string family = weapon->getSoundType().toUtf8();
            EXPECT_TRUE(gameSoundExists(family + "Reload")) << family;
            EXPECT_TRUE(gameSoundExists(family + "OutofAmmo")) << family;
            // Rounds of its caliber exist, so it can be loaded.
            EXPECT_NE(weapon->getAmmoType().toUtf8(), "None");
        }
        if (!weapon->getProjectileSprite().isEmpty()) {
            EXPECT_TRUE(itemSprite(weapon->getProjectileSprite())) << weapon->getProjectileSprite().toUtf8();
        }
    }
    // The natural weapons of an empty hand sound as the actor names them.
    for (const char* blow : {"PunchLight", "PunchHeavy", "Kick"})
        for (const char* n : {"1", "2", "3"})
            EXPECT_TRUE(gameSoundExists(std::string(blow) + n)) << blow << n;
    // Compares whole sets, so a skill that no weapon uses and a misspelt one both fail.
    EXPECT_EQ(skills,
              (std::set<std::string>{"smallGuns", "bigGuns", "energyWeapons", "unarmed", "meleeWeapons", "throwing"}));
    std::vector<WideString> rangeClasses;
    kyv::WeaponMode::rangeClassNames(rangeClasses);
    // Works one way only: a known range class without a weapon fails here, but a name outside the
    // list does not.
    for (const WideString& range : rangeClasses)
        EXPECT_EQ(ranges.count(range.toUtf8()), 1u) << "no weapon of range class " << range.toUtf8();
}

TEST_F(ItemContent, RoundsOfEveryCaliberFitTheWeaponsThatTakeThem)
{
    // Filled from the ammunition files first and then used twice: against the full list of
    // calibres, and against what each weapon takes. Being a set, it makes count return 0 or 1,
    // however many files share a caliber.
    std::set<std::string> calibres;
    for (const std::string& path : templatesBelow("entities/ammo")) {
        SCOPED_TRACE(path);
        kyv::Entity* rounds = loadItem(path);
        ASSERT_NE(rounds, nullptr);
        EXPECT_TRUE(rounds->isAmmo());
        EXPECT_GT(rounds->getQuantity(), 0);
        calibres.insert(rounds->getAmmoType().toUtf8());
    }
    std::vector<WideString> all;
    kyv::Ammo::calibreNames(all);
    for (const WideString& calibre : all)
        if (calibre.toUtf8() != "None") {
            EXPECT_EQ(calibres.count(calibre.toUtf8()), 1u) << "no rounds of " << calibre.toUtf8();
        }
    for (const std::string& path : templatesBelow("entities/weapons")) {
        kyv::EntityHandle weapon = kyv::loadEntityFile(WideString::fromUtf8(path.c_str()), -1);
        const std::string calibre = weapon->getAmmoType().toUtf8();
        // Traps lie in the same folder, so the caliber is checked only for entities that are
        // weapons; "None" means that no rounds are taken.
        if (calibre != "None" && weapon->isWeapon()) {
            EXPECT_EQ(calibres.count(calibre), 1u) << path << " takes " << calibre;
        }
    }
}

TEST_F(ItemContent, EachArmourTypeHasASuit)
{
    // Several suits may share a type; the test needs at least one of each of the nine listed
    // below.
    std::set<std::string> types;
    for (const std::string& path : templatesBelow("entities/armour")) {
        SCOPED_TRACE(path);
        kyv::Entity* suit = loadItem(path);
        ASSERT_NE(suit, nullptr);
        EXPECT_TRUE(suit->isArmour());
        types.insert(suit->itemType().toUtf8());
    }
    for (const char* type :
         {"Leather", "Metal", "Environmental", "Power", "Raider", "Tholvane", "Sallowkin", "Hulker", "Yakhorn"})
        EXPECT_EQ(types.count(type), 1u) << "no armour of type " << type;
    // A soldier of the player's race shows the sprite the armour makes when it puts it on.
    for (const char* sex : {"Male", "Female"})
        for (const char* type : {"Leather", "Metal", "Environmental", "Power"}) {
            // Only four of the nine types are tried on, for both sexes, which makes eight sprites.
            // The name is composed by the game's own function, so a change to its naming scheme
            // shows up here.
            const WideString worn = kyv::characterSpriteName(WideString(sex), WideString("KYV"), WideString(type));
            EXPECT_TRUE(itemSprite(worn)) << worn.toUtf8();
        }
}

TEST_F(ItemContent, EveryReasonKeyTheItemsPostHasItsTexts)
{
    // The keys they name, and those of the codes they answer without a key (0x20 and 0x40).
    for (const char* key : {"wrongAmmo", "weaponFull", "repairDoesntNeed", "repair", "repairFail", "cannotRemove",
                            "cannotDoThat", "doesNothing"}) {
        // Both forms are required for each key, so the eight keys stand for sixteen texts.
        EXPECT_TRUE(itemTextFound(reasons, std::string("ent_") + key)) << key;
        EXPECT_TRUE(itemTextFound(reasons, std::string("log_") + key)) << key;
    }
}

// Kits, consumables, traps and the trigger load as their classes, with the words, sounds and texts they use.
TEST_F(ItemContent, SuppliesAndTrapsLoadAsTheirClassesWithTheirWordsSoundsAndTexts)
{
    // One row per template: the path to load, the exact class name it must report, and the word of
    // the mode selected on loading, which must also have a "mode_" text.
    struct Case {
        const char* path;
        const char* className;
        const char* modeWord;
    };
    for (const Case& c : {Case{"entities/items/supplies/medkit.ent", "SkillConsumable", "useOn"},
                          Case{"entities/items/Enhancers/firstAidKit.ent", "SkillConsumable", "useOn"},
                          Case{"entities/items/Enhancers/doctorsBag.ent", "SkillConsumable", "useOn"},
                          Case{"entities/items/Enhancers/toolKit.ent", "RepairObject", "useOn"},
                          Case{"entities/items/Enhancers/sparePart.ent", "RepairObject", "useOn"},
                          Case{"entities/items/supplies/stimpack.ent", "Consumable", "useOn"},
                          Case{"entities/items/drugs/Vitajab.ent", "Consumable", "useOn"},
                          Case{"entities/items/drugs/poisonAntidote.ent", "Consumable", "useOn"},
                          Case{"entities/items/drugs/bulkorChem.ent", "Consumable", "useOn"},
                          Case{"entities/items/food/fruitFood.ent", "Consumable", "useOn"},
                          Case{"entities/items/food/happyPie.ent", "Consumable", "useOn"},
                          Case{"entities/weapons/explosives/antiPersonnelMine.ent", "Trap", "activate"},
                          Case{"entities/weapons/explosives/timerMine.ent", "Trap", "setTimer"},
                          Case{"entities/weapons/explosives/triggerMine.ent", "Trap", "setFrequency"},
                          Case{"entities/weapons/explosives/trapTrigger.ent", "TrapTrigger", "trigger"},
                          Case{"entities/weapons/traps/spikeTrap.ent", "Trap", "useOn"},
                          Case{"entities/weapons/traps/grenadeTrap.ent", "Trap", "useOn"},
                          Case{"entities/weapons/traps/vorezoz.ent", "Trap", "activated"},
                          Case{"entities/weapons/traps/beacon.ent", "Trap", "activate"}}) {
        SCOPED_TRACE(c.path);
        kyv::Entity* item = loadItem(c.path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->className().toUtf8(), c.className);
        EXPECT_EQ(item->getName().toUtf8(), c.modeWord);
        EXPECT_TRUE(itemTextFound(weaponWords, std::string("mode_") + c.modeWord)) << c.modeWord;
        // The cast decides here and not the class name in the row, so classes derived from Trap
        // are held to the same rule.
        if (dynamic_cast<kyv::Trap*>(item) != nullptr) {
            EXPECT_TRUE(itemSprite(item->getImpactFx())) << "the blast's effect sprite";
        }
    }
    auto* kit = dynamic_cast<kyv::SkillConsumable*>(
        kyv::loadEntityFile(WideString("entities/items/Enhancers/firstAidKit.ent"), -1).get());
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->itemType().toUtf8(), "firstAid");
    // A kit reports its charges through the same calls as a weapon's magazine; equal numbers mean
    // it starts full.
    EXPECT_EQ(kit->getLoadedAmmoCount(), 3);
    EXPECT_EQ(kit->getMagazineCapacity(), 3);
    auto* fruit = dynamic_cast<kyv::Consumable*>(
        kyv::loadEntityFile(WideString("entities/items/food/fruitFood.ent"), -1).get());
    ASSERT_NE(fruit, nullptr);
    // The search gives the position of the match, so 0 is a hit at the very start and only a
    // negative value means absent.
    EXPECT_GE(fruit->spriteName().find(WideString("Fruit")), 0) << "the fruit rule looks for it";
    EXPECT_EQ(fruit->getItemCategory().toUtf8(), "food");
    auto* mine = dynamic_cast<kyv::Trap*>(
        kyv::loadEntityFile(WideString("entities/weapons/explosives/antiPersonnelMine.ent"), -1).get());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->itemType().toUtf8(), "Pressure Mine");
    EXPECT_EQ(mine->getMinDamage(kyv::EntityHandle()), 15);
    EXPECT_EQ(mine->detonationTime(), 0);

    for (const char* sound : {"minePlace", "mineTrigger", "mineExplode1", "mineExplode2", "UseMedkit", "UseRepairkit",
                              "usefood", "useDrugBoxed", "useVitajab"})
        EXPECT_TRUE(gameSoundExists(sound)) << sound;
    for (const char* key : {"trapFound", "trapCannot", "trapCannotLay", "trapAlreadyDisarm", "trapScience",
                            "trapCritical", "trapFailScience", "trapFailWarning", "trapFailDisarm", "trapDisarm",
                            "itemUsedUp", "heal", "healFull", "addicted", "goodFruit", "badFruit"}) {
        EXPECT_TRUE(itemTextFound(reasons, std::string("ent_") + key)) << key;
        EXPECT_TRUE(itemTextFound(reasons, std::string("log_") + key)) << key;
    }
}

// The weapon templates set the keys that every mode repeats through the mode's group.
TEST_F(ItemContent, AKeyUnderAGroupSetsThePropertyOfThatGroup)
{
    kyv::EntityTemplate description;
    std::string error;
    // Keys may come in any order: the name of mode 1 stands before that of mode 0. "Display Name"
    // without a group names the weapon itself, while the same key behind "Mode[0]/" names that
    // mode.
    ASSERT_TRUE(description.parse("Weapon; Display Name = twoModes; Mode[0]/Enable this mode = true; "
                                  "Mode[1]/Enable this mode = true; Mode[1]/Display Name = burst; "
                                  "Mode[0]/Display Name = single",
                                  error))
        << error;
    kyv::EntityHandle weapon = description.create(error);
    ASSERT_TRUE(weapon.isValid()) << error;
    EXPECT_EQ(weapon->getDisplayName().toUtf8(), "twoModes");
    EXPECT_EQ(weapon->getModeCount(), 2);
    // Mode 0 is selected on a new weapon, so its name is returned until the index is changed.
    EXPECT_EQ(weapon->getName().toUtf8(), "single");
    weapon->setModeIndex(1);
    EXPECT_EQ(weapon->getName().toUtf8(), "burst");

    // Parsing checks the form of the text and accepts the key; only create, which applies it to a
    // real weapon, turns it down. The error must quote the whole key with its group, so that the
    // faulty line of a template can be found.
    ASSERT_TRUE(description.parse("Weapon; Mode[6]/Display Name = none", error));
    EXPECT_FALSE(description.create(error).isValid());
    EXPECT_NE(error.find("Mode[6]/Display Name"), std::string::npos) << error;
}

} // namespace
