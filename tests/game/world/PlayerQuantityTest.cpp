// The quantities triggers ask of players and teams: kills and deaths by
// zone, living and selected units, members' answers summed or averaged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldZone.h"
#include "halcyx/memory/ErrorReport.h"
#include "game/script/QuantityDescription.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A squad member answering a fixed value for every member-answered quantity.
class QuantityUnit : public Entity {
public:
    bool isAlive() override { return alive; }
    // Zone and description are ignored, so a total in the tests depends only on which members were
    // asked and how their answers were combined.
    int32_t queryQuantity(const QuantityDescription&, const WorldZone&) override { return answer; }
    bool alive = true;
    int32_t answer = 0;
};

QuantityDescription quantity(const char* type, const char* subject = "")
{
    QuantityDescription q;
    q.type = WideString(type);
    q.subject = WideString(subject);
    return q;
}

// The box (0, 0, 0) to (10, 10, 10), at or not at.
WorldZone box(bool at)
{
    WorldZone zone;
    zone.name = WideString("Yard");
    zone.minimum = Vector3(0.0f, 0.0f, 0.0f);
    zone.maximum = Vector3(10.0f, 10.0f, 10.0f);
    // Clearing the flag turns the test round: box(false) takes the positions that box(true) leaves
    // out.
    zone.inside = at ? 1 : 0;
    return zone;
}

WorldZone anywhere()
{
    WorldZone zone;
    zone.name = WideString("Anywhere");
    zone.inside = 1;
    return zone;
}

// The sink lambda in SetUp captures nothing, so it needs a variable of static storage to write to.
// That variable outlives each test, hence the clear before the sink is installed.
std::string lastReport;

class PlayerQuantityTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        lastReport.clear();
        halcyx::setReportSink([](const char* text) { lastReport += text; });
    }
    // A member of the player standing in a map box (map units: four to a world unit).
    QuantityUnit* addMember(Player& player, int32_t answer, int32_t mapX = 8)
    {
        // The table takes ownership of the unit, and the cast relies on getting back the entity
        // just handed in.
        auto* unit = static_cast<QuantityUnit*>(world().entities().addEntity(std::make_unique<QuantityUnit>()));
        unit->answer = answer;
        // With the default mapX of 8 the unit spans 2 to 3 world units in x, inside box(). With
        // 400 it spans 100 to 101, well outside.
        unit->box.minimum = halcyx::Integer3(mapX, 0, 8);
        unit->box.maximum = halcyx::Integer3(mapX + 4, 8, 12);
        player.members.push_back(unit->handle());
        return unit;
    }
    Player& player(int32_t index) { return world().players[static_cast<size_t>(index)]; }
};

TEST_F(PlayerQuantityTest, KillsAndDeathsCountByTheZonesPositionTest)
{
    Player& p = player(1);
    // Inside, on the max face (outside), on the min corner (inside), and far off the map.
    p.killPositions = {Vector3(5, 5, 5), Vector3(10, 5, 5), Vector3(0, 0, 0), Vector3(-9000, 1, 1)};
    p.deathPositions = {Vector3(5, 5, 5)};
    struct Case {
        const char* type;
        WorldZone zone;
        int32_t answer;
    };
    // The box includes its minimum and excludes its maximum: (5, 5, 5) and (0, 0, 0) are at it,
    // while x = 10 and x = -9000 are not. The two halves, 2 and 2, add up to the 4 counted
    // anywhere.
    const Case cases[] = {
        {"Kills", anywhere(), 4}, {"Kills", box(true), 2},   {"Kills", box(false), 2},
        {"Deaths", box(true), 1}, {"Deaths", box(false), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.queryQuantity(quantity(c.type), c.zone), c.answer) << c.type << " " << int(c.zone.inside);
}

TEST_F(PlayerQuantityTest, AliveAndSelectedCountMembersInTheZone)
{
    Player& p = player(1);
    addMember(p, 0);
    QuantityUnit* dead = addMember(p, 0);
    dead->alive = false;
    QuantityUnit* away = addMember(p, 0, 400);
    QuantityUnit* gone = addMember(p, 0);
    // Destroying and purging the unit leaves its handle behind in the player's list, as the fourth
    // entry.
    world().entities().destroyEntity(gone->handle());
    world().entities().purgeDestroyedEntities();

    // The first unit and the far one count; the dead and the purged ones do not.
    EXPECT_EQ(p.queryQuantity(quantity("Alive"), anywhere()), 2);
    EXPECT_EQ(p.queryQuantity(quantity("Alive"), box(true)), 1) << "the dead member inside does not count";
    EXPECT_EQ(p.queryQuantity(quantity("Alive"), box(false)), 1);
    // The entry is nulled in place rather than erased, so index 3 still exists after the queries
    // above.
    EXPECT_EQ(p.members[3].value(), 0u) << "a stale member is nulled on the way";

    // Selection does not ask for life: the dead unit counts here, and it is the one selected
    // member inside the box.
    dead->setSelected(true, 1);
    away->setSelected(true, 1);
    EXPECT_EQ(p.queryQuantity(quantity("Selected"), anywhere()), 2);
    EXPECT_EQ(p.queryQuantity(quantity("Selected"), box(true)), 1);
    world().multiplayer = 1;
    EXPECT_EQ(p.queryQuantity(quantity("Selected"), anywhere()), 0) << "never in a multiplayer game";
}

TEST_F(PlayerQuantityTest, MembersAnswersAreSummedOrAveragedForHitPoints)
{
    Player& p = player(1);
    addMember(p, 100);
    addMember(p, 50);
    // Hit points are averaged, (100 + 50) / 2 = 75, while the skill below is summed to 150.
    EXPECT_EQ(p.queryQuantity(quantity("Attribute", "hitPoints"), anywhere()), 75);
    EXPECT_EQ(p.queryQuantity(quantity("Skill", "lockpick"), anywhere()), 150);
    QuantityUnit* dead = addMember(p, 0);
    dead->alive = false;
    // The dead member's 0 joins the mean: 150 / 3 = 50, where leaving it out would still give 75.
    EXPECT_EQ(p.queryQuantity(quantity("Attribute", "hitPoints"), anywhere()), 50) << "dead members count";

    EXPECT_EQ(player(0).queryQuantity(quantity("Attribute", "hitPoints"), anywhere()), 0) << "no members";
    // An unknown type answers 0 and is reported by name, even for a player without members.
    EXPECT_EQ(player(0).queryQuantity(quantity("Luck"), anywhere()), 0);
    EXPECT_NE(lastReport.find("Unknown quantity type Luck"), std::string::npos);
}

TEST_F(PlayerQuantityTest, TeamsCombineTheirPlayersAnswers)
{
    const int32_t first = addPlayer(3, Player::ControlComputer);
    const int32_t second = addPlayer(3, Player::ControlComputer);
    // The players' own means are 100 and (40 + 60) / 2 = 50, so the team's is 75. A mean over the
    // three units would be about 66, which tells the two ways apart.
    addMember(player(first), 100);
    addMember(player(second), 40);
    addMember(player(second), 60);
    player(first).killPositions = {Vector3(1, 1, 1), Vector3(2, 2, 2)};
    player(second).killPositions = {Vector3(3, 3, 3)};

    TeamRecord& team = world().teams[3];
    // Kills are added across the team's players, 2 + 1.
    EXPECT_EQ(team.queryQuantity(quantity("Kills"), anywhere()), 3);
    EXPECT_EQ(team.queryQuantity(quantity("Attribute", "hitPoints"), anywhere()), 75) << "mean over the players";
    EXPECT_EQ(world().teams[5].queryQuantity(quantity("Kills"), anywhere()), 0) << "a team with no players";

    const int32_t lonely = addPlayer(6, Player::ControlComputer);
    (void)lonely;
    EXPECT_EQ(world().teams[6].queryQuantity(quantity("Attribute", "hitPoints"), anywhere()), 0)
        << "its only player has no members";
    // The world's players hold kills by now, so a zero shows that a record outside the world's
    // list gathers none of them.
    TeamRecord stray;
    EXPECT_EQ(stray.queryQuantity(quantity("Kills"), anywhere()), 0) << "not one of the world's teams";
}

} // namespace
} // namespace kyv
