// Taunts: the key from the brain's taunt set and the occasion, the chance,
// and a line choice that never touches the world's generator.
#include <gtest/gtest.h>

#include "tests/game/entity/ai/MovementFixture.h"
#include "common/Language.h"
#include "halcyx/text/Dictionary.h"

namespace kyv::tacticstest {
namespace {

class TauntTest : public TacticsTest {
protected:
    void SetUp() override
    {
        TacticsTest::SetUp();
        world().setHandler(&screen);
        table().clear();
        table().insert(WideString("Raider_Head"), WideString("My head!"));
        table().insert(WideString("Raider_Advance"), WideString("Forward!"));
        table().insert(WideString("Raider_Advance"), WideString("Go go go!"));
        unit = addMember(Vector3(20.0f, 0.0f, 20.0f));
        brainOf(unit).taunts = WideString("Raider");
    }
    void TearDown() override
    {
        table().clear();
        TacticsTest::TearDown();
    }
    // The language's taunt table, filled by the test.
    static halcyx::Dictionary& table() { return const_cast<halcyx::Dictionary&>(language.taunts()); }

    FloatScreen screen;
    SquadUnit* unit = nullptr;
};

TEST_F(TauntTest, HitsAlwaysSpeakWhileOtherOccasionsWaitTwoSecondsAfterTheLastTaunt)
{
    controller->taunt(unit->handle(), 6);
    ASSERT_EQ(screen.floated.size(), 1u);
    EXPECT_EQ(screen.floated[0], "My head!");
    // Right after it, an advance never speaks; a hit does.
    for (int32_t i = 0; i < 20; ++i)
        controller->taunt(unit->handle(), 0);
    EXPECT_EQ(screen.floated.size(), 1u);
    controller->taunt(unit->handle(), 6);
    EXPECT_EQ(screen.floated.size(), 2u);
    // Long after, the advance's chance is full.
    world().worldTime += 60.0f;
    controller->taunt(unit->handle(), 0);
    ASSERT_EQ(screen.floated.size(), 3u);
    EXPECT_TRUE(screen.floated[2] == "Forward!" || screen.floated[2] == "Go go go!") << screen.floated[2];
}

TEST_F(TauntTest, NoneNeverTauntsAndAMissingLineIsReported)
{
    brainOf(unit).taunts = WideString("None");
    const uint32_t seed = world().rng().seed;
    controller->taunt(unit->handle(), 0);
    controller->taunt(unit->handle(), 6);
    EXPECT_TRUE(screen.floated.empty());
    EXPECT_EQ(world().rng().seed, seed) << "nothing drawn";

    brainOf(unit).taunts = WideString("Raider");
    controller->taunt(unit->handle(), 10);
    controller->taunt(unit->handle(), 11);
    EXPECT_TRUE(screen.floated.empty());
    ASSERT_EQ(unit->messages.size(), 1u);
    EXPECT_NE(unit->messages[0].find("Couldnt find taunt: Raider_Leg"), std::string::npos) << unit->messages[0];
}

TEST_F(TauntTest, TheLineChoiceLeavesTheWorldsGeneratorAloneWhateverTheTableHolds)
{
    // A hit skips the roll: the only draw left would be the line's.
    const uint32_t seed = world().rng().seed;
    controller->taunt(unit->handle(), 6);
    EXPECT_EQ(screen.floated.size(), 1u);
    EXPECT_EQ(world().rng().seed, seed);
    // A peer whose table lacks the key draws exactly the same.
    table().clear();
    controller->taunt(unit->handle(), 6);
    EXPECT_EQ(world().rng().seed, seed);
}

} // namespace
} // namespace kyv::tacticstest
