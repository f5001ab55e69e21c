// How a two-team match ends in the tick's match pass: the last side standing and time up.
#include <gtest/gtest.h>

#include "game/world/World.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

class MatchEndTest : public test::WorldFixture {
protected:
    // Two joined seats of team 1 (the attackers) and one of team 2 (the defenders).
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().multiplayer = 1;
        world().tickCount = 10;
        world().teams[1].name = halcyx::WideString("team_attackers");
        world().teams[2].name = halcyx::WideString("team_defenders");
        for (uint16_t team : {1, 1, 2}) {
            const int32_t index = addPlayer(team, Player::ControlHuman);
            world().players[static_cast<size_t>(index)].info.active = 1;
        }
    }
    uint8_t won(size_t index) { return world().players[index].hasWon; }
};

TEST_F(MatchEndTest, TheLastSideWithJoinedSeatsWins)
{
    world().players[4].info.active = 0;
    world().updateMatch();
    EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
    EXPECT_EQ(won(2), 1);
    EXPECT_EQ(won(3), 1);
    EXPECT_EQ(won(4), 0);
}

TEST_F(MatchEndTest, TimeUpInAttackAndDefenceGoesToTheTeamsThatAreNotAttackers)
{
    world().header.gameType = 2;
    world().options.gameTimeLimitOn = true;
    world().matchEndMs = 60000;
    world().gameTimeMs = 60000;
    world().updateMatch();
    EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
    EXPECT_EQ(won(2), 0);
    EXPECT_EQ(won(3), 0);
    EXPECT_EQ(won(4), 1);
}

} // namespace
} // namespace kyv
