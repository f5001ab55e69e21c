// The combat text look-up: numbered variants by choice and at random, the
// fallbacks to the plain key, and the pronouns of the people a line names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/CombatText.h"
#include "tests/game/core/MessageWorldFake.h"

namespace kyv {
namespace {

using halcyx::WideString;
using test::FakeMessageWorld;
using test::fill;

// A choice from 0 to 1 picks a variant by its place in the range; -1 asks for a random one.
std::string lookUp(FakeMessageWorld& world, const char* key, float choice)
{
    WideString text(key);
    return lookupCombatText(world.combat, text, choice).toUtf8();
}

TEST(CombatTextLookup, ChoiceSelectsTheVariant)
{
    FakeMessageWorld world;
    fill(world.combat,
         {{"K_Size", "5"},
          {"K_1", "one"},
          {"K_2", "two"},
          {"K_3", "three"},
          {"K_4", "four"},
          {"K_5", "five"},
          {"K", "plain"},
          {"H_Size", "0x3"},
          {"H_3", "hex three"}});
    // The number is 1 + choice x (size - 1), rounded to the nearest. With 5 variants 0.6 gives 3.4
    // and so 3, 0.65 gives 3.6 and so 4. A choice above 1, like 1.7, is held to the last variant.
    const struct {
        float choice;
        const char* text;
    } cases[] = {{0.0f, "one"},  {0.25f, "two"},  {0.0125f * 80, "five"},
                 {1.7f, "five"}, {0.65f, "four"}, {0.6f, "three"}};
    for (const auto& c : cases)
        EXPECT_EQ(lookUp(world, "K", c.choice), c.text) << c.choice;
    // The size is written in hexadecimal here and must still be read as 3.
    EXPECT_EQ(lookUp(world, "H", 1.0f), "hex three");
    fill(world.combat, {{"L_Size", "12"}, {"L_1", "one"}, {"L_10", "ten"}, {"L_12", "twelve"}});
    // 1 + 0.8 x 11 is 9.8, which rounds to 10.
    EXPECT_EQ(lookUp(world, "L", 0.8f), "ten") << "variants past 9 have two digits";
    EXPECT_EQ(lookUp(world, "L", 1.0f), "twelve");
    EXPECT_TRUE(world.shown.empty());
}

TEST(CombatTextLookup, FallsBackToThePlainKeyAndReportsWhatIsMissing)
{
    FakeMessageWorld world;
    // A has a size but no variants, C a size that is not a number, D a size of 0 and E no size.
    // C_1 and D_1 exist to show that they are not used.
    fill(world.combat,
         {{"A_Size", "3"},
          {"A", "plain a"},
          {"B_Size", "3"},
          {"C_Size", "lots"},
          {"C", "plain c"},
          {"C_1", "c one"},
          {"D_Size", "0"},
          {"D", "plain d"},
          {"D_1", "d one"},
          {"E", "plain e"}});
    EXPECT_EQ(lookUp(world, "A", 0.5f), "plain a");
    EXPECT_EQ(lookUp(world, "C", 0.0f), "plain c");
    EXPECT_EQ(lookUp(world, "D", 0.0f), "plain d");
    EXPECT_EQ(lookUp(world, "E", -1.0f), "plain e");
    EXPECT_TRUE(world.shown.empty());

    // Choice 0.5 of 3 selects B_2. With the plain B missing too, the report names the variant that
    // was looked for; F has no size, so its plain key is named.
    EXPECT_EQ(lookUp(world, "B", 0.5f), "");
    EXPECT_EQ(lookUp(world, "F", 0.5f), "");
    EXPECT_EQ(world.shown,
              (std::vector<std::string>{"print|0|0|Could not find combat string: B_2",
                                        "print|0|0|Could not find combat string: F"}));
}

TEST(CombatTextLookup, RandomVariantsComeFromTheirOwnSeededGenerator)
{
    FakeMessageWorld world;
    fill(world.combat, {{"K_Size", "4"}, {"K_1", "1"}, {"K_2", "2"}, {"K_3", "3"}, {"K_4", "4"}});
    // Seeds anew on each call, so two calls with the same seconds must give the same 200 picks.
    auto draws = [&](int64_t seconds) {
        seedCombatTextGenerator(seconds);
        std::string picked;
        for (int i = 0; i < 200; ++i)
            picked += lookUp(world, "K", -1.0f);
        return picked;
    };
    const std::string first = draws(1700000000);
    EXPECT_EQ(draws(1700000000), first);
    EXPECT_NE(draws(1700000001), first);
    // With rounding, variants 1 and 4 each take only half as much of the range as 2 and 3; 200
    // draws leave ample room for them to turn up. The set also shows that no number outside 1 to 4
    // is picked.
    EXPECT_EQ(std::set<char>(first.begin(), first.end()), (std::set<char>{'1', '2', '3', '4'}));

    // The state after seeding with t is t x 214013 + 2531011: the first draw is its bits 16-30 after one more step.
    seedCombatTextGenerator(5);
    // The inner step is the seeding, the outer one the draw. Unsigned arithmetic wraps at 32 bits,
    // which the generator relies on.
    const uint32_t state = (5u * 214013u + 2531011u) * 214013u + 2531011u;
    // For seed 5 the draw is 28693, about 0.8757 of the range, so 1 + 0.8757 x 3 is about 3.63 and
    // variant 4 is picked.
    const float expected = 1.0f + static_cast<float>((state >> 16) & 0x7FFF) * 0.000030518f * 3.0f;
    EXPECT_EQ(lookUp(world, "K", -1.0f), std::to_string(static_cast<int>(expected + 0.5f)));
}

class CombatPronouns : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* gender : {"Male", "Female", "Thing"})
            for (const char* word : {"He", "Him", "Himself", "His", "Other1", "Other2"}) {
                const std::string key = std::string("CombatSex") + gender + word;
                // Each text names its gender and word, so a result such as "MaleHis" tells which
                // key was read.
                world.combat.insert(WideString(key.c_str()), WideString((std::string(gender) + word).c_str()));
            }
        man = world.add(test::fake("Male", "Ardo"));
        woman = world.add(test::fake("Female", "Bela"));
    }

    std::string apply(EntityHandle first, EntityHandle second, const char* text)
    {
        WideString line(text);
        applySexPronouns(first, second, line);
        return line.toUtf8();
    }

    FakeMessageWorld world;
    EntityHandle man;
    EntityHandle woman;
};

TEST_F(CombatPronouns, EachPersonGetsThePronounsOfItsGender)
{
    EXPECT_EQ(apply(man, woman, "<sex1_he> hit <sex2_him>; <sex1_his> <sex1_himself> <sex1_other1> <sex1_other2>"),
              "MaleHe hit FemaleHim; MaleHis MaleHimself MaleOther1 MaleOther2");
    // The same people in swapped places: the number in a token selects the argument, not the
    // gender.
    EXPECT_EQ(apply(woman, man, "<sex2_he> <sex2_his> <sex2_himself> <sex2_other1> <sex2_other2> <sex1_he>"),
              "MaleHe MaleHis MaleHimself MaleOther1 MaleOther2 FemaleHe");
    // A null handle is spoken of as a Thing, and for the first person that is not reported.
    EXPECT_EQ(apply(EntityHandle(), man, "<sex1_him>"), "ThingHim");
    EXPECT_TRUE(world.shown.empty());
}

TEST_F(CombatPronouns, TextWithoutTokensIsLeftAloneWithoutAskingForGenders)
{
    EXPECT_EQ(apply(man, woman, "a plain <line>"), "a plain <line>");
    // Words in angle brackets that do not start like a pronoun token must not cost a gender query.
    EXPECT_EQ(world.genderQueries, 0);
}

TEST_F(CombatPronouns, LeftoverTokensAreReported)
{
    // The first person's tokens are filled before the report about the missing second person, so
    // its text already holds "MaleHe". The second token is then filled with the Thing pronoun all
    // the same.
    EXPECT_EQ(apply(man, EntityHandle(), "<sex1_he> and <sex2_him>"), "MaleHe and ThingHim");
    // "<sexy>" begins like a pronoun token but matches none, so it stays in the line and is
    // reported.
    EXPECT_EQ(apply(man, woman, "<sex1_he> <sexy>"), "MaleHe <sexy>");
    EXPECT_EQ(
        world.shown,
        (std::vector<std::string>{"print|0|0|Remaining sex strings and no second person in: MaleHe and <sex2_him>",
                                  "print|0|0|Remaining sex strings in: MaleHe <sexy>"}));
}

TEST_F(CombatPronouns, PronounsAreReadOnceAndKept)
{
    EXPECT_EQ(apply(man, woman, "<sex1_he>"), "MaleHe");
    // With the table emptied, a second reading would find no text; the pronoun can only come from
    // what the first call kept.
    world.combat.clear();
    EXPECT_EQ(apply(man, woman, "<sex1_he>"), "MaleHe");
}

} // namespace
} // namespace kyv
