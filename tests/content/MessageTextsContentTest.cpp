// The generated text tables hold every key the rules and messages compose:
// the reason keys, the pronouns of the combat table, and in the merged rules
// tables the names of statistics, skills, traits, derived values, chems,
// perks, races, ranks and reputation titles, and the health descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Chems.h"
#include "game/core/CombatResultMessage.h"
#include "game/core/Derived.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/core/Reason.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Tables.h"
#include "game/core/Traits.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::Dictionary;
using halcyx::WideString;

// Loads the generated text tables and checks that the keys composed by the game code find a
// non-empty text in them. Setup points the shared file manager at the core content and fills three
// dictionaries, which the tests only read. Each test gets its keys from the game's own functions
// and name lists where it can, so a renamed or added entry is checked without editing a list here.
class MessageTextsContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table paths below are relative, so the search path has to be set before the first
        // load.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        ASSERT_TRUE(reason.load(WideString("locale/game/reason.txt")));
        ASSERT_TRUE(combat.load(WideString("locale/game/combat.txt")));
        // These files share one dictionary, so a rules key may stand in any of them; the lookups
        // do not tell which.
        for (const char* file : {"stat", "skill", "race", "trait", "perk", "chems", "category", "misc"})
            rules.load(WideString::fromUtf8((std::string("locale/game/") + file + ".txt").c_str()));
    }
    // The file manager outlives the fixture, so the path is cleared for whatever test runs next.
    void TearDown() override { halcyx::fileManager.setSearchPath(WideString()); }

    // An empty text counts as a missing key. The check does not stop at the first failure, so one
    // run lists every gap.
    static void expectKeys(const Dictionary& table, const std::vector<std::string>& keys, const char* what)
    {
        for (const std::string& key : keys)
            EXPECT_FALSE(table.value(WideString::fromUtf8(key.c_str())).isEmpty()) << what << ": " << key;
    }

    static std::vector<std::string> namesOf(const kyv::NameList& names)
    {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < names.count(); ++i)
            keys.push_back(std::string("name_") + names.name(i));
        return keys;
    }

    Dictionary reason;
    Dictionary combat;
    Dictionary rules;
};

TEST_F(MessageTextsContent, EveryAttackFailureHasItsLineWithoutUnfilledTokens)
{
    // One flag at a time: bit 3 asks for the key of mask 8. The mask is 16 bits wide, so a flag
    // past bit 15 would be cut to zero.
    for (int32_t bit = 0; bit < kyv::AttackCheck::FlagCount; ++bit) {
        const WideString key = kyv::CombatResultMessage::failureKey(static_cast<uint16_t>(1u << bit));
        const WideString text = reason.value(key);
        EXPECT_FALSE(text.isEmpty()) << key.toUtf8();
        // Only the pronouns of the unit are filled in.
        WideString withoutPronouns = text;
        // Any "<" left after this is a token nothing fills in, and fails the test.
        withoutPronouns.replaceAll(WideString("<sex1_he>"), WideString());
        EXPECT_LT(withoutPronouns.find(WideString("<")), 0) << key.toUtf8();
    }
}

TEST_F(MessageTextsContent, ReasonAndPronounKeysAreThere)
{
    std::vector<std::string> keys = {"log_userGainExperience", "ent_statChanged", "log_statChanged", "log_statRaised",
                                     "log_statLowered"};
    // Stops at bit 30, the highest a signed 32-bit flag can hold without touching the sign. Flags
    // without a key are passed over.
    for (int32_t bit = 0; bit < 31; ++bit) {
        const std::string key = kyv::Reason::flagKey(1 << bit).toUtf8();
        if (!key.empty()) {
            keys.push_back("ent_" + key);
            keys.push_back("log_" + key);
        }
    }
    // Seven flags with a key, each giving an "ent_" and a "log_" form, make the 14. Counted before
    // the extra keys join; a new keyed flag changes this number.
    EXPECT_EQ(keys.size(), 5u + 14u);
    // The turn timer's notice and the experience award.
    for (const char* key : {"ent_outOfTime", "log_outOfTime", "ent_gainExperience", "log_gainExperience"})
        keys.push_back(key);
    expectKeys(reason, keys, "reason");

    std::vector<std::string> pronouns;
    // Three genders by six words give 18 keys, such as "CombatSexMaleHe".
    for (const char* gender : {"Male", "Female", "Thing"})
        for (const char* word : {"He", "Him", "Himself", "His", "Other1", "Other2"})
            pronouns.push_back(std::string("CombatSex") + gender + word);
    expectKeys(combat, pronouns, "combat");
}

TEST_F(MessageTextsContent, RulesWordsAreThere)
{
    for (const kyv::NameList* names : {&kyv::Stats::names, &kyv::Skills::names, &kyv::Traits::names,
                                       &kyv::OTraits::names, &kyv::Derived::names, &kyv::Chems::names})
        expectKeys(rules, namesOf(*names), "name list");

    std::vector<std::string> keys;
    // An unnamed record would otherwise ask for the bare key "name_".
    for (const kyv::PerkRecord& perk : kyv::perkTable)
        if (perk.name[0] != '\0')
            keys.push_back(std::string("name_") + perk.name);
    for (int32_t race = 0; race < kyv::GameData::RaceCount; ++race)
        keys.push_back("name_" + kyv::gameData.getRaceType(race).toUtf8());
    for (int32_t rank = 0; rank < kyv::Tables::kRankCount; ++rank)
        keys.push_back("name_" + kyv::Tables::rankName(rank).toUtf8());
    // Walks every whole value, so no title's threshold needs repeating here; the many repeated
    // keys do no harm.
    for (int32_t reputation = -1001; reputation <= 1001; ++reputation)
        keys.push_back("name_" + kyv::Tables::reputationTitle(reputation).toUtf8());
    // Health keys carry no "name_" prefix, and each needs a second text under "robot" plus the
    // same key.
    for (const float fraction : {1.0f, 0.66f, 0.33f, 0.01f, 0.0f}) {
        const std::string health = kyv::Tables::healthStatusKey(fraction).toUtf8();
        keys.push_back(health);
        keys.push_back("robot" + health);
    }
    expectKeys(rules, keys, "rules");
}

} // namespace
