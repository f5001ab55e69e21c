// The difficulty factor between the units of human and computer players.
#include <gtest/gtest.h>

#include "game/core/combat/DifficultyFactor.h"
#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv::test {
namespace {

// Sets up one slot without a control type, one human and two computer players, and measures the
// factor between two plain entities that are handed to them by index.
class DifficultyFactorTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The list must be empty first, so that the entry without a control type lands at index 0.
        world().players.clear();
        addPlayer(1, Player::ControlNone); // 0: no one's
        human = addPlayer(1, Player::ControlHuman);
        computer = addPlayer(2, Player::ControlComputer);
        otherComputer = addPlayer(3, Player::ControlComputer);
    }

    // Each call assigns both owners anew, so no expectation depends on the one before it.
    float factor(int32_t attackerPlayer, int32_t targetPlayer)
    {
        attacker.setPlayerIndex(attackerPlayer);
        target.setPlayerIndex(targetPlayer);
        return difficultyDamageFactor(attacker, target);
    }

    Entity attacker;
    Entity target;
    int32_t human = 0;
    int32_t computer = 0;
    int32_t otherComputer = 0;
};

TEST_F(DifficultyFactorTest, AComputerHittingAHumanTakesTheTableFactorAndAHumanItsInverse)
{
    struct Case {
        int32_t difficulty;
        float factor;
    };
    // On difficulty 4 a computer's hit counts 5 times and a human's 0.2 times. The levels 5 and -1
    // lie outside the table and give 1 both ways.
    const Case cases[] = {{0, 0.7f}, {1, 1.0f}, {2, 1.3f}, {3, 2.0f}, {4, 5.0f}, {5, 1.0f}, {-1, 1.0f}};
    for (const Case& c : cases) {
        world().options.difficulty = c.difficulty;
        EXPECT_FLOAT_EQ(factor(computer, human), c.factor) << c.difficulty;
        EXPECT_FLOAT_EQ(factor(human, computer), 1.0f / c.factor) << c.difficulty;
    }
}

TEST_F(DifficultyFactorTest, SameKindsPlayersWithoutARecordAndMultiplayerGamesGiveOne)
{
    // Level 4 has the strongest factor, so a pair wrongly weighed would show up as 5 or 0.2.
    world().options.difficulty = 4;
    EXPECT_FLOAT_EQ(factor(computer, otherComputer), 1.0f);
    EXPECT_FLOAT_EQ(factor(human, human), 1.0f);
    EXPECT_FLOAT_EQ(factor(0, human), 1.0f);     // a player of no control type
    EXPECT_FLOAT_EQ(factor(computer, -1), 1.0f); // no player
    EXPECT_FLOAT_EQ(factor(computer, 99), 1.0f); // past the end of the list
    world().multiplayer = 1;
    EXPECT_FLOAT_EQ(factor(computer, human), 1.0f);
}

} // namespace
} // namespace kyv::test
