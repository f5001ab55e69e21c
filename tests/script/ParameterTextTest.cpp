// The texts of trigger parameters (comparisons, modifiers, random ranges,
// quantities, player selections) and the players a selection denotes.
#include <gtest/gtest.h>

#include "game/script/Conditions.h"
#include "game/script/PlayerSelection.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

// Copying into a std::string makes EXPECT_EQ against a const char* compare the characters rather
// than two pointers, and lets gtest print both sides legibly.
std::string narrowText(const WideString& text)
{
    return text.toNarrow().c_str();
}

TEST(ParameterTextTest, ComparisonsAndModifiers)
{
    struct Case {
        uint8_t mode;
        int16_t first, second;
        const char* comparison;
        const char* modifier;
    };
    // One mode picks a word in each text, so 0 reads "Less than" as a comparison and "Set to" as a
    // modifier. A range with equal ends shrinks to one number, while {2, 8, 2} stays "8-2" because
    // the ends are not sorted. Modes 3 and 255 give empty text.
    const Case cases[] = {
        {0, 1, 1, "Less than 1", "Set to 1"},
        {1, 5, 5, "More than 5", "Add 5"},
        {1, 2, 8, "More than 2-8", "Add 2-8"},
        {2, -3, -3, "Exactly -3", "Subtract -3"},
        {0, 10, 20, "Less than 10-20", "Set to 10-20"},
        {2, 8, 2, "Exactly 8-2", "Subtract 8-2"},
        {3, 1, 1, "", ""},
        {255, 4, 9, "", ""},
    };
    for (const Case& c : cases) {
        const QualifiedNumber number(c.mode, c.first, c.second);
        // The cast makes a failure print the mode as a number; a streamed uint8_t would appear as
        // a character.
        EXPECT_EQ(c.comparison, narrowText(formatQualifiedNumber(number))) << int(c.mode);
        EXPECT_EQ(c.modifier, narrowText(formatModifier(number))) << int(c.mode);
    }
}

TEST(ParameterTextTest, RandomRangesKeepTheirOrder)
{
    EXPECT_EQ("Num 6 >= =< 1", narrowText(formatRandomRange(6, 1)));
    EXPECT_EQ("Num -2 >= =< 0", narrowText(formatRandomRange(-2, 0)));
}

TEST(ParameterTextTest, QuantitiesNameTheirSubjectOnlyForNamedTypes)
{
    struct Case {
        const char* type;
        const char* name;
        const char* text;
    };
    // "hitPoints" gains a percent sign and "HitPoints" does not, so the name is compared by case
    // too. An empty perk name still leaves the space after the type.
    const Case cases[] = {
        {"Kills", "sneak", "Kills"},
        {"Alive", "", "Alive"},
        {"Reputation", "x", "Reputation"},
        {"Skill", "sneak", "Skill sneak"},
        {"Attribute", "hitPoints", "Attribute hitPoints%"},
        {"Attribute", "HitPoints", "Attribute HitPoints"},
        {"ItemsTaggedEquipped", "keycard", "ItemsTaggedEquipped keycard"},
        {"Perk", "", "Perk "},
        {"skill", "sneak", "skill"}, // the type is compared as written
    };
    for (const Case& c : cases) {
        WideStringPair pair{WideString(c.type), WideString(c.name)};
        EXPECT_EQ(c.text, narrowText(formatQuantityParameter(pair))) << c.type;
    }
}

// Four players (0 the "no player" entry); player 0's feelings, and everybody's
// about player 0, are 0.
class AlignedWorld : public TestTriggerWorld {
public:
    int32_t triggerPlayerCount() override { return count; }
    // The first index is the player whose feeling is asked, the second the player it is about. The
    // bounds check also keeps a selection of player 7 from reading outside the 4x4 table, which
    // holds only while count is at most 4.
    int32_t triggerPlayerAlignment(int32_t a, int32_t b) override
    {
        if (a <= 0 || b <= 0 || a >= count || b >= count)
            return 0;
        return feelings[a][b];
    }
    WideString triggerPlayerName(int32_t player) override
    {
        static const char* const names[] = {"Nobody", "Red", "Blue", "Green"};
        return player >= 0 && player < count ? WideString(names[player]) : WideString();
    }
    int32_t count = 4;
    // Red likes Blue, Blue hates Red (asked one way only), Green hates Red.
    int32_t feelings[4][4] = {{0, 0, 0, 0}, {0, 10, 5, 0}, {0, -5, 10, 0}, {0, -3, 0, 10}};
};

std::vector<int32_t> collected(uint8_t mode, uint8_t player)
{
    std::vector<int32_t> out;
    PlayerSelection(mode, player).collectPlayers(out);
    return out;
}

TEST(ParameterTextTest, SelectionsCollectPlayersByTheSelectedPlayersFeelings)
{
    AlignedWorld world;
    struct Case {
        uint8_t mode, player;
        std::vector<int32_t> players;
        const char* text;
    };
    // Red's row {0, 10, 5, 0} shows the sorting by sign: Blue at 5 is the ally, Nobody and Green
    // at 0 are neutral. Red's own 10 does not make him his own ally, just as player 0 is missing
    // from those neutral to him. Green's -3 about Red plays no part in Red's selections.
    const std::vector<Case> cases{
        {0, 2, {0, 1, 2, 3}, "All players"},
        {1, 2, {2}, "Blue"},
        {2, 1, {2}, "Allies of Red"},   // Red's feeling about Blue
        {3, 2, {1}, "Enemies of Blue"}, // Blue's feeling about Red
        {4, 1, {0, 3}, "Neutral to Red"},
        {4, 0, {1, 2, 3}, "Neutral to Nobody"},
        {2, 0, {}, "Allies of Nobody"},
        {3, 0, {}, "Enemies of Nobody"},
        {1, 7, {}, ""},            // past the table: no player, no name
        {4, 7, {0, 1, 2, 3}, "Neutral to "},
        {5, 1, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.players, collected(c.mode, c.player)) << int(c.mode) << "/" << int(c.player);
        EXPECT_EQ(c.text, narrowText(PlayerSelection(c.mode, c.player).format())) << int(c.mode);
    }
    // With no players left, even "All players" and the directly selected player 0 must collect
    // nothing.
    world.count = 0;
    for (uint8_t mode = 0; mode <= 4; ++mode)
        EXPECT_TRUE(collected(mode, 0).empty()) << int(mode);
}

} // namespace
} // namespace kyv::triggertest
