// How a two-team match ends in the tick's match pass: the last side standing,
// time up and the score limit.
#include <gtest/gtest.h>

#include "game/world/World.h"
#include "tests/game/world/SquadFixture.h"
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

TEST_F(MatchEndTest, TheScoreLimitEndsAScoredMatchForTheBestSide)
{
    // Every seat in the game with a standing unit, so neither the last side nor elimination decides.
    for (size_t index : {2u, 3u, 4u}) {
        Player& player = world().players[index];
        player.info.inGame = 1;
        test::SquadUnit* unit = test::addUnit(world().entities());
        unit->setOwner(static_cast<int32_t>(index));
        player.members.push_back(unit->handle());
    }
    // The attackers score 3 + 2 against the defenders' seat, the defenders 4 against the first attacker.
    world().players[2].counters = {0, 0, 0, 0, 3};
    world().players[3].counters = {0, 0, 0, 0, 2};
    world().players[4].counters = {0, 0, 4};
    // Capture the flag counts the teams' rounds instead.
    world().teams[1].roundCounter = 4;
    world().teams[2].roundCounter = 1;

    struct Case {
        int32_t gameType;
        int32_t pointsLimit;
        bool decided;
    };
    for (const Case& c :
         {Case{1, 6, false}, Case{1, 5, true}, Case{3, 4, true}, Case{2, 1, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", limit " << c.pointsLimit);
        world().header.gameType = c.gameType;
        world().options.pointsLimit = c.pointsLimit;
        world().outcomeTick = -1;
        for (Player& player : world().players)
            player.hasWon = 0;
        world().updateMatch();
        if (!c.decided) {
            EXPECT_EQ(world().outcomeTick, -1);
            continue;
        }
        EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
        EXPECT_EQ(won(2), 1);
        EXPECT_EQ(won(3), 1);
        EXPECT_EQ(won(4), 0);
    }
}

} // namespace
} // namespace kyv
