// The generated combat table holds every key the combat display composes:
// the main lines of each outcome, the amounts, the body locations, extra and
// death lines of every physical type, the critical phrases and the pop-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::WideString;

// A key whose text is empty counts as missing.
bool hasText(const halcyx::Dictionary& table, const std::string& key)
{
    return !table.value(WideString::fromUtf8(key.c_str())).isEmpty();
}

// The keys are gathered first, spelled as the display joins them, and looked up together at the
// end.
TEST(CombatLinesContent, EveryKeyTheDisplayComposesHasAText)
{
    // The table's name below is relative to this folder, so the path must be set before the load.
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    halcyx::Dictionary combat;
    ASSERT_TRUE(combat.load(WideString("locale/game/combat.txt")));
    std::vector<std::string> keys;
    for (const char* outcome : {"Hit", "CriticalHit", "Miss", "CriticalMiss"})
        for (const char* whom : {"", "Target", "Self"}) {
            // Four outcomes with three endings give twelve keys. If "CombatMissSelf_Size" has a
            // text, the line is a variant list and "CombatMissSelf_1" is looked up; otherwise
            // "CombatMissSelf" itself must be there.
            const std::string key = std::string("Combat") + outcome + whom;
            // A variant list or a plain text.
            keys.push_back(hasText(combat, key + "_Size") ? key + "_1" : key);
        }
    keys.push_back("CombatCriticalHitTargetLocation_1");
    for (const char* amount : {"NoDamage", "SingleDamage", "MultipleDamage"})
        keys.push_back(std::string("CombatAmount") + amount);
    for (const char* word : {"BypassArmour", "DoubleDamage", "KnockOver", "DropWeapon", "Knockout", "WeaponDamage",
                             "MegaDamage", "Multiple"})
        keys.push_back(std::string("CriticalHit") + word);
    for (const char* word :
         {"Fumble", "LoseAmmo", "DropAmmo", "LoseAP", "DropWeapon", "HitSelf", "WeaponDamage", "CriticalSelf"})
        keys.push_back(std::string("CriticalMiss") + word);
    for (const char* word :
         {"dropWeapon", "knockOut", "stunned", "weaponDamage", "injuryTorso", "injuryHead", "injuryEyes",
          "injuryRightArm", "injuryLeftArm", "injuryGroin", "injuryLeftLeg", "injuryRightLeg"})
        keys.push_back(std::string("POPUP_") + word);
    // The location, extra and death lines are keyed by the physical type's name, so each race adds
    // its own set.
    for (int32_t race = 0; race < kyv::GameData::RaceCount; ++race) {
        const std::string type = kyv::gameData.getPhysicalType(race).toUtf8();
        // The fixed "0" pads to two digits only because locations stop at 8: location 3 ends in
        // "03", but 10 would end in "010".
        for (int32_t location = 1; location <= 8; ++location)
            keys.push_back("CombatLocation" + type + "0" + std::to_string(location));
        // The numbers are written out because "10" takes no padding. "Death" is the line for a
        // death with no action, "DeathDeath" the one for the action "Death".
        for (const char* extra : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "Death", "DeathDeath"})
            keys.push_back("Extra" + type + extra);
    }
    // EXPECT goes on after a failure, so one run names every missing key.
    for (const std::string& key : keys)
        EXPECT_TRUE(hasText(combat, key)) << key;
    // The file manager is shared by the whole test program, so the path is cleared for the tests
    // that follow.
    halcyx::fileManager.setSearchPath(WideString());
}

} // namespace
