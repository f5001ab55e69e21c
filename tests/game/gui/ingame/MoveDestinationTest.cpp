// The floor point under the cursor: front-most against nearest the feet,
// stair runs and ladder exits on a small two-storey map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/ingame/MoveDestination.h"

// Named, so its Tile and helpers stay apart from the map kit's in a shared build batch.
namespace move_destination_test {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Point;
using halcyx::Vector3;
using kyv::MoveDestination;
using Tile = MoveDestination::Tile;

Tile tile(int32_t kind, IntegerBox box, int32_t serial, uint16_t flags = 0)
{
    Tile made;
    made.kind = kind;
    made.box = box;
    made.serial = serial;
    made.flags = flags;
    return made;
}

IntegerBox box(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1)
{
    return IntegerBox{Integer3(x0, y0, z0), Integer3(x1, y1, z1)};
}

bool touches(const IntegerBox& a, const IntegerBox& b)
{
    return a.minimum.x <= b.maximum.x && b.minimum.x <= a.maximum.x && a.minimum.y <= b.maximum.y &&
        b.minimum.y <= a.maximum.y && a.minimum.z <= b.maximum.z && b.minimum.z <= a.maximum.z;
}

// A map of a few tiles: searches list the touching ones in their order; the
// window point (x, y) lies over the map point (x, height, y).
class TileMap : public MoveDestination::Map {
public:
    std::vector<Tile> collide(const IntegerBox& area) override
    {
        ++searches;
        std::vector<Tile> found;
        for (const Tile& t : tiles)
            if (touches(t.box, area))
                found.push_back(t);
        return found;
    }
    std::vector<Tile> flagged(const IntegerBox& area, uint16_t mask) override
    {
        std::vector<Tile> found;
        for (const Tile& t : collide(area))
            if ((t.flags & mask) != 0)
                found.push_back(t);
        return found;
    }
    Integer3 unproject(const Point& point, int32_t height) override { return Integer3(point.x, height, point.y); }
    void message(const char* text) override { messages.emplace_back(text); }

    std::vector<Tile> tiles;
    std::vector<std::string> messages;
    int32_t searches = 0;
};

MoveDestination::Actor actorAt(float feet)
{
    MoveDestination::Actor actor;
    actor.valid = true;
    actor.position = Vector3(0.0f, feet, 0.0f);
    const int32_t y = static_cast<int32_t>(feet * 4.0f);
    actor.box = box(0, y, 0, 4, y + 12, 4);
    return actor;
}

TEST(MoveDestinationTest, CtrlTakesTheFrontMostFloorAndAPlainClickTheOneNearestTheFeet)
{
    TileMap map;
    // Back to front: the ground floor, a wall, the upper storey's floor.
    const std::vector<Tile> picks = {tile(MoveDestination::KindFloor, box(0, -4, 0, 40, 0, 40), 1),
                                     tile(MoveDestination::KindWall, box(0, 0, 0, 4, 40, 40), 2),
                                     tile(MoveDestination::KindFloor, box(0, 36, 0, 40, 40, 40), 3)};
    const Point click{8, 12};

    MoveDestination onGround(map, picks, actorAt(0.0f));
    EXPECT_EQ(onGround.pickFloorPoint(click), Vector3(2.0f, 10.0f, 3.0f)) << "front-most: the upper floor";
    EXPECT_EQ(onGround.pickFloorNearActor(click), Vector3(2.0f, 0.0f, 3.0f)) << "nearest the feet";

    MoveDestination upstairs(map, picks, actorAt(9.0f));
    EXPECT_EQ(upstairs.pickFloorNearActor(click), Vector3(2.0f, 10.0f, 3.0f));

    // Feet 300 map units up: both floors lie beyond 256.
    MoveDestination high(map, picks, actorAt(75.0f));
    EXPECT_TRUE(MoveDestination::isNoPoint(high.pickFloorNearActor(click)));

    const std::vector<Tile> walls = {tile(MoveDestination::KindWall, box(0, 0, 0, 4, 40, 40), 2)};
    MoveDestination none(map, walls, actorAt(0.0f));
    EXPECT_TRUE(MoveDestination::isNoPoint(none.pickFloorPoint(click)));
    EXPECT_TRUE(MoveDestination::isNoPoint(none.pickFloorNearActor(click)));
}

// Two storeys joined by a stair run of three steps (two tiles wide) and a ladder.
class TwoStoreys : public ::testing::Test {
protected:
    TwoStoreys()
    {
        map.tiles = {
            tile(MoveDestination::KindStair, box(0, 0, 0, 8, 4, 8), 10),
            tile(MoveDestination::KindStair, box(8, 0, 0, 16, 4, 8), 11),
            tile(MoveDestination::KindStair, box(0, 4, 9, 8, 8, 16), 12),
            tile(MoveDestination::KindStair, box(0, 8, 17, 8, 12, 24), 13),
            tile(MoveDestination::KindWall, box(100, 0, 0, 102, 40, 8), 20, MoveDestination::kLadderFlag),
            tile(MoveDestination::KindWall, box(100, 40, 0, 102, 48, 8), 21, MoveDestination::kLadderFlag),
        };
    }
    const Tile& find(int32_t serial) const
    {
        for (const Tile& t : map.tiles)
            if (t.serial == serial)
                return t;
        return map.tiles.front();
    }
    TileMap map;
    const std::vector<Tile> noPicks;
};

TEST_F(TwoStoreys, AStairClickGivesTheEndOfTheRunUpOrDown)
{
    MoveDestination below(map, noPicks, actorAt(0.0f));
    // From the bottom step upwards: the top of the last step (centre of tile 13).
    EXPECT_EQ(below.stairEnd(find(10), Vector3(1.0f, 1.0f, 1.0f)), Vector3(1.0f, 3.0f, 5.0f));

    MoveDestination above(map, noPicks, actorAt(3.0f));
    // From the top step downwards: the top of the bottom step met first.
    const Vector3 end = above.stairEnd(find(13), Vector3(1.0f, 2.0f, 5.0f));
    EXPECT_FLOAT_EQ(end.y, 1.0f);

    // A click on the stair in front is a climb target; a floor in front is not.
    std::vector<Tile> picks = {find(10)};
    MoveDestination climb(map, picks, actorAt(0.0f));
    Vector3 target;
    ASSERT_TRUE(climb.pickClimbTarget(Point{4, 4}, target));
    EXPECT_EQ(target, Vector3(1.0f, 3.0f, 5.0f));
    EXPECT_EQ(climb.stairDirection(), 1);
    picks.push_back(tile(MoveDestination::KindFloor, box(0, 0, 0, 8, 0, 8), 30));
    MoveDestination onFloor(map, picks, actorAt(0.0f));
    EXPECT_FALSE(onFloor.pickClimbTarget(Point{4, 4}, target));
    EXPECT_EQ(onFloor.stairDirection(), 0);
}

TEST_F(TwoStoreys, TheStairWalkEndsOnARunThatLeadsBackOnItself)
{
    // Two stair tiles that overlap each other in height: each search finds the other again.
    map.tiles = {tile(MoveDestination::KindStair, box(0, 0, 0, 8, 6, 8), 1),
                 tile(MoveDestination::KindStair, box(0, 2, 0, 8, 8, 8), 2)};
    MoveDestination walker(map, noPicks, actorAt(0.0f));
    const Vector3 end = walker.stairEnd(map.tiles[0], Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(end, Vector3(1.0f, 2.0f, 1.0f));
    EXPECT_LT(map.searches, 100) << "the walk is bounded";

    // A stair whose every step touches the next one sideways: the widening ends at the cap at worst.
    map.tiles.clear();
    for (int32_t i = 0; i < 600; ++i)
        map.tiles.push_back(tile(MoveDestination::KindStair, box(i * 4, 0, 0, i * 4 + 4, 4, 8), 100 + i));
    IntegerBox widened{};
    walker.growStairBox(map.tiles[0], widened);
    EXPECT_LE(widened.maximum.x, MoveDestination::kStairWalkCap * 4 + 8);
}

TEST_F(TwoStoreys, ALadderIsLeftAtItsTopOrFootAndAMissingOneIsReported)
{
    const Tile& foot = find(20);
    MoveDestination climber(map, noPicks, actorAt(0.0f));
    // Up: the top of the highest part, three actor widths on along x (the ladder is narrow in x).
    EXPECT_EQ(climber.ladderExit(foot, Vector3(25.0f, 5.0f, 1.0f)), Vector3(28.0f, 12.0f, 1.0f));

    MoveDestination descender(map, noPicks, actorAt(12.0f));
    EXPECT_EQ(descender.ladderExit(find(21), Vector3(25.0f, 5.0f, 1.0f)), Vector3(22.0f, 0.0f, 1.0f));
    EXPECT_TRUE(map.messages.empty());

    map.tiles.clear();
    EXPECT_EQ(climber.ladderExit(foot, Vector3(25.0f, 5.0f, 1.0f)), Vector3(25.0f, 5.0f, 1.0f));
    ASSERT_EQ(map.messages.size(), 1u);
    EXPECT_EQ(map.messages[0], MoveDestination::kLadderError);
}

} // namespace move_destination_test
