// Players on one side against the computer's seat (the demo's squads against
// its raiders): the match pass decides it only when one of the two sides no
// longer stands, and the computer's seat, which never joins, counts as a side.
#include <gtest/gtest.h>

#include "game/world/World.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

class CoopMatchTest : public test::WorldFixture {
protected:
    // A joined or computer seat of the team with one unit, living or fallen.
    int32_t seat(uint16_t team, int32_t control, bool unitAlive)
    {
        const int32_t index = addPlayer(team, control);
        Player& player = world().players[static_cast<size_t>(index)];
        player.info.active = control == Player::ControlHuman ? 1 : 0;
        player.info.inGame = player.info.active;
        test::SquadUnit* unit = test::addUnit(world().entities());
        unit->setOwner(index);
        unit->alive = unitAlive;
        player.members.push_back(unit->handle());
        return index;
    }
    uint8_t won(int32_t index) { return world().players[static_cast<size_t>(index)].hasWon; }
};

TEST_F(CoopMatchTest, ThePlayersSideWinsOnlyWhenTheHostileComputerSideNoLongerStands)
{
    struct Case {
        const char* what;
        bool squadsAlive;
        bool raidersAlive;
        int8_t raidersFeeling; // the computer seat's alignment towards the players' team
        bool decided;
        bool playersWin;
    };
    for (const Case& c : {
             Case{"both sides stand", true, true, -10, false, false},
             Case{"the raiders fell", true, false, -10, true, true},
             Case{"the squads fell", false, true, -10, true, false},
             Case{"a friendly computer seat stands", true, true, 5, true, true},
         }) {
        SCOPED_TRACE(c.what);
        World::current = std::make_unique<World>();
        world().reset();
        world().multiplayer = 1;
        world().tickCount = 10;
        const int32_t first = seat(1, Player::ControlHuman, c.squadsAlive);
        const int32_t second = seat(1, Player::ControlHuman, c.squadsAlive);
        const int32_t raiders = seat(2, Player::ControlComputer, c.raidersAlive);
        world().alignment.at(2, 1) = c.raidersFeeling;
        world().alignment.at(1, 2) = c.raidersFeeling;

        world().updateMatch();

        if (!c.decided) {
            EXPECT_EQ(world().outcomeTick, -1);
            continue;
        }
        EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
        EXPECT_EQ(won(first), c.playersWin ? 1 : 0);
        EXPECT_EQ(won(second), c.playersWin ? 1 : 0);
        EXPECT_EQ(won(raiders), 0);
    }
}

// Among players of two teams the computer's seat decides nothing: the last team of players standing
// wins though a hostile computer seat still has a living unit.
TEST_F(CoopMatchTest, BetweenTwoTeamsOfPlayersAStandingComputerSeatKeepsNoMatchOpen)
{
    world().multiplayer = 1;
    world().tickCount = 10;
    const int32_t standing = seat(1, Player::ControlHuman, true);
    const int32_t fallen = seat(2, Player::ControlHuman, false);
    seat(3, Player::ControlComputer, true);
    for (uint16_t team : {1, 2})
        world().alignment.at(3, team) = -10;

    world().updateMatch();

    EXPECT_EQ(world().outcomeTick, world().tickCount + World::outcomeDelayTicks);
    EXPECT_EQ(won(standing), 1);
    EXPECT_EQ(won(fallen), 0);
}

} // namespace
} // namespace kyv
