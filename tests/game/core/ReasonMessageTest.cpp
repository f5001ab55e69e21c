// Reasons posted for a unit: which key speaks, who is told, the tokens and
// names filled in, the experience granted; and the report of changed
// primary statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Reason.h"
#include "game/core/ReasonMessage.h"
#include "game/core/Stats.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/MessageWorldFake.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::FakeMessageWorld;
using test::fill;
using Lines = std::vector<std::string>;

// gtest builds a new fixture for each test, so the fake world, its handles and its list of shown
// lines start afresh. The tests compare that list whole, so both the order and the number of lines
// count.
class ReasonMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Swallows error reports while a test runs; TearDown has to take the sink out again
        // because it outlives the fixture.
        halcyx::setReportSink([](const char*) {});
        // A key speaks through two texts: the "ent_" one appears as a "float" line, the "log_" one
        // as a "log" line. Some keys, such as healed, have only the second, and then only a log
        // line is expected.
        fill(world.reason,
             {{"ent_badItem", "Not with <thing>!"},
              {"log_badItem", "<user> cannot use <thing>."},
              {"ent_badAP", "Too tired"},
              {"log_badAP", "<user> needs <amount> points."},
              {"log_healed", "<user> healed <amount> points of <sex1_his> <location_string>."},
              {"log_userGainExperience", "<user> gains <amount> experience."},
              {"ent_statChanged", "Changed!"},
              {"log_statChanged", "<user> feels different."},
              {"log_statRaised", "<stat> rises by <amount>."},
              {"log_statLowered", "<stat> falls by <amount>."}});
        for (const char* gender : {"Male", "Female", "Thing"})
            for (const char* word : {"he", "him", "himself", "his", "other1", "other2"}) {
                std::string key = std::string("CombatSex") + gender + word;
                // Raises the first letter of the word to complete the key: "CombatSex" is 9
                // letters and "Male" 4, so index 13 turns "CombatSexMalehis" into
                // "CombatSexMaleHis". The words starting with o get 'O' just below.
                key[9 + std::string(gender).size()] = 'H';
                if (word[0] == 'o')
                    key[9 + std::string(gender).size()] = 'O';
                // The stored text is the bare word, so a filled token shows which entry was
                // picked.
                world.combat.insert(WideString(key.c_str()), WideString(word));
            }
        fill(world.combat, {{"CombatLocationHumanoid02", "head"}});
        fill(world.rules, {{"name_strength", "Strength"}, {"name_luck", "Luck"}});
        // The order of adding fixes the numbers in the expected lines: the unit is 1, the rifle 2,
        // and what a test adds next is 3.
        unit = world.add(test::fake("Male", "Ardo"));
        rifle = world.add(test::fake("Thing", "rifle"));
    }
    void TearDown() override { halcyx::setReportSink(nullptr); }

    FakeMessageWorld world;
    EntityHandle unit;
    EntityHandle rifle;
};

// Both flags of the first reason have texts, and only badItem's are shown. In the second, 0x001
// has no text and is passed over, so badAP speaks.
TEST_F(ReasonMessages, TheLowestFlagWithAKeySpeaks)
{
    Reason reason(Reason::BadItem | Reason::BadActionPoints);
    reason.thing = rifle;
    reason.post(unit);
    EXPECT_EQ(reason.user, unit);
    EXPECT_EQ(world.shown, (Lines{"log|1|1|Ardo cannot use rifle.", "float|1|0|Not with rifle!"}));

    world.shown.clear();
    Reason tired(0x001 | Reason::BadActionPoints);
    tired.amount = 4;
    tired.post(unit);
    EXPECT_EQ(world.shown, (Lines{"log|1|1|Ardo needs 4 points.", "float|1|0|Too tired"}));
}

// A reason whose flag leads to no key drops its experience too, as does one with neither flag nor
// key. The user is filled in even then.
TEST_F(ReasonMessages, NothingIsShownOrGrantedWithoutAKey)
{
    Reason reason(0x001);
    reason.experience = 50;
    reason.post(unit);
    Reason empty;
    empty.experience = 50;
    empty.post(unit);
    EXPECT_EQ(empty.user, unit);
    EXPECT_TRUE(world.shown.empty());
    EXPECT_EQ(world.at(unit).experience, 0);
}

TEST_F(ReasonMessages, OnlyAHumanPlayersLiveUnitIsTold)
{
    const EntityHandle enemy = world.add(test::fake("Male", "Raider", "", false));
    Reason reason(Reason::BadItem);
    reason.experience = 10;
    reason.post(enemy);
    // A handle that names no entity in this world; posting to it has to pass quietly.
    reason.post(EntityHandle(40, 1));
    EXPECT_TRUE(world.shown.empty());
    EXPECT_EQ(world.at(enemy).experience, 0);
}

// A key set by name behaves differently from a flag without one: missing texts leave a debug line,
// but the experience is still announced and granted.
TEST_F(ReasonMessages, ExperienceIsAnnouncedAndGrantedWhereItCounts)
{
    Reason reason;
    reason.key = WideString("noTexts");
    reason.experience = 25;
    reason.post(unit);
    EXPECT_EQ(world.shown,
              (Lines{"debug|1|0|No localised message set for noTexts", "log|1|1|Ardo gains 25 experience."}));
    EXPECT_EQ(world.at(unit).experience, 25);

    // A multiplayer game without allowXP neither announces nor grants it.
    world.shown.clear();
    world.allowExperience = false;
    reason.post(unit);
    EXPECT_EQ(world.shown, (Lines{"debug|1|0|No localised message set for noTexts"}));
    // Still 25 from the first post; a second grant would have made it 50.
    EXPECT_EQ(world.at(unit).experience, 25);
}

TEST_F(ReasonMessages, TokensAreFilled)
{
    Reason healed;
    healed.key = WideString("healed");
    healed.thing = unit;
    // Location 2 leads to the text stored under CombatLocationHumanoid02, "head".
    healed.location = 2;
    healed.amount = 12;
    healed.post(unit);
    EXPECT_EQ(world.shown, (Lines{"log|1|1|Ardo healed 12 points of his head."}));

    // No amount and no experience: "<amount>" becomes 0.
    world.shown.clear();
    postReasonKey(unit, WideString("badAP"));
    EXPECT_EQ(world.shown, (Lines{"log|1|1|Ardo needs 0 points.", "float|1|0|Too tired"}));
}

// In a name "<" is doubled to "<<" and "~" to "~~", while ">" stays single. Filling tokens in the
// name itself would have put "Ardo" and an amount into the line.
TEST_F(ReasonMessages, NamesFromOutsideAreEscapedAndNeverTakenForTokens)
{
    const EntityHandle odd = world.add(test::fake("Thing", "<user>~<amount>"));
    Reason reason(Reason::BadItem);
    reason.thing = odd;
    reason.post(unit);
    EXPECT_EQ(world.shown,
              (Lines{"log|1|1|Ardo cannot use <<user>~~<<amount>.", "float|1|0|Not with <<user>~~<<amount>!"}));
}

// An entity without a localised name is shown by its raw name in brackets, with the same escaping:
// "raw<b>" gives "[raw<<b>]". With no raw name either, the fixed word built from units stands in.
TEST_F(ReasonMessages, MissingNamesHaveStandIns)
{
    const EntityHandle nameless = world.add(test::fake("Male", "", "raw<b>"));
    const EntityHandle crate = world.add(test::fake("Thing", ""));
    Reason reason(Reason::BadItem);
    reason.thing = crate;
    reason.post(nameless);
    static const char16_t units[] = {0x00D7, 0x00B0, 0x00D6, 0x00C3, 0};
    const std::string word = WideString(units).toUtf8();
    // Both names are looked up anew for each text, the thing before the user. The float text holds
    // only <thing>, yet the debug line of unit 3 comes before it as well.
    EXPECT_EQ(world.shown,
              (Lines{"debug|4|0|No localised name found.", "debug|3|0|No localised name set.",
                     "log|3|1|[raw<<b>] cannot use " + word + ".", "debug|4|0|No localised name found.",
                     "debug|3|0|No localised name set.", "float|3|0|Not with " + word + "!"}));
}

// An unknown token does not hold the message back: the debug line comes first, then the text with
// the token left standing.
TEST_F(ReasonMessages, UnfilledTokensAreReported)
{
    fill(world.reason, {{"log_odd", "<user> and <what>"}});
    postReasonKey(unit, WideString("odd"));
    EXPECT_EQ(world.shown,
              (Lines{"debug|1|0|Error, didnt replace tokens in message: Ardo and <what>", "log|1|1|Ardo and <what>"}));
}

// Luck is set before Strength, but the lines follow the statistic index. The sign picks the raised
// or lowered text and only the size is printed, so -2 reads "falls by 2".
TEST_F(ReasonMessages, StatChangesAreListedInStatisticOrder)
{
    Stats deltas;
    deltas.values[Stats::Luck] = -2;
    deltas.values[Stats::Strength] = 1;
    postStatChangeMessages(unit, deltas);
    EXPECT_EQ(world.shown,
              (Lines{"float|1|0|Changed!", "log|1|3|Ardo feels different.", "log|1|3|Strength rises by 1.",
                     "log|1|3|Luck falls by 2."}));

    world.shown.clear();
    // Deltas of zero post nothing, not even the opening "Changed!" lines; nor does a real change
    // on a unit that no human player owns.
    postStatChangeMessages(unit, Stats());
    const EntityHandle enemy = world.add(test::fake("Male", "Raider", "", false));
    postStatChangeMessages(enemy, deltas);
    EXPECT_TRUE(world.shown.empty());

    // With every text gone, one debug line covers the whole report instead of one for each missing
    // key.
    world.reason.clear();
    postStatChangeMessages(unit, deltas);
    EXPECT_EQ(world.shown, (Lines{"debug|1|0|No localised message set for stat person/change/lowered/raised"}));
}

} // namespace
} // namespace kyv
