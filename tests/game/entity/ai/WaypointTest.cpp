// WayPoint markers and the controller's node tables built from them: the
// reports of the mission's route data, the choice of a member's next node,
// leg lengths and the leader of "Follow".
#include <gtest/gtest.h>

#include "tests/game/entity/ai/MovementFixture.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/RefCount.h"

namespace kyv::tacticstest {
namespace {

// Checks WayPoint markers alone and through their stream records, then the controller's use of
// them. The controller gathers the points that carry a tag, orders them by index into nodes and
// reports faulty route data as text. chooseNextWaypoint moves a member's node on and findWaypoint
// turns that node into its goal, so the tests call them in that order. A node number is a place in
// the ordered list, not the point's own index, and -1 means that the member has no node. The
// reports add up until a test clears them.
TEST(WayPointMarker, IsAHiddenMarkerAndKeepsItsRouteValuesThroughItsRecord)
{
    WayPoint point;
    point.init();
    EXPECT_NE(point.flags & halcyx::MapObjectCore::FlagInvisible, 0) << "not drawn";
    EXPECT_NE(point.flags & halcyx::MapSearch::FlagEthereal, 0) << "not blocking";
    point.setWaypointIndex(4);
    point.setNextWaypointList(WideString("1 3"));
    point.setPauseTime(2.5f);
    point.setAction(WideString("Open Door"));
    point.setRepeatAction(true);
    point.setUseDirection(true);

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(point.writeStreamRecord(out, false));
    }
    WayPoint copy;
    copy.init();
    halcyx::BIStream in(file.get(), true);
    // Both streams share one file, so the reader is set back to the start, where the record was
    // written.
    in.seek(0);
    ASSERT_TRUE(copy.readStreamRecord(in));
    EXPECT_EQ(copy.waypointIndex(), 4);
    EXPECT_EQ(copy.getNextWaypointList(), WideString("1 3"));
    // An exact comparison is fine here, because 2.5 has an exact binary form and loses nothing on
    // the way through the record.
    EXPECT_EQ(copy.getPauseTime(), 2.5f);
    EXPECT_EQ(copy.getWaypointAction(), WideString("Open Door"));
    EXPECT_TRUE(copy.getRepeatAction());
    EXPECT_TRUE(copy.getUseDirection());
}

TEST(WayPointMarker, AnEmptySuccessorListBecomesTheOldSingleSuccessorOrItsOwnIndex)
{
    WayPoint point;
    point.init();
    point.setWaypointIndex(3);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        EntityStream writer;
        // Writing is not free of side effects: this call fills the empty successor list of the
        // source point itself, as the check after the block shows.
        ASSERT_TRUE(writer.writeBlock(point, out, false));
    }
    // Writing carried "Next Waypoint" 3 and so looped the point to itself.
    EXPECT_EQ(point.getNextWaypointList(), WideString("3"));
    WayPoint read;
    read.init();
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    EntityStream reader;
    ASSERT_TRUE(reader.readBlock(read, in, false, false));
    EXPECT_EQ(read.waypointIndex(), 3);
    EXPECT_EQ(read.getNextWaypointList(), WideString("3"));
}

TEST(WayPointMarker, PointsOfOneRouteShareTheColourOfTheirTagsHash)
{
    const WideString tag("Patrol");
    // The colour comes from the low 24 bits of the hash, one byte for each channel, and the top
    // byte plays no part. A red byte of 0x80 gives 128 / 255, about 0.502.
    const uint32_t h = tag.hash();
    const halcyx::ColorVector colour = WayPoint::routeColour(tag);
    EXPECT_FLOAT_EQ(colour.r, static_cast<float>((h >> 16) & 0xFF) / 255.0f);
    EXPECT_FLOAT_EQ(colour.g, static_cast<float>((h >> 8) & 0xFF) / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, static_cast<float>(h & 0xFF) / 255.0f);
    const halcyx::ColorVector none = WayPoint::routeColour(WideString());
    EXPECT_EQ(none.r + none.g + none.b, 0.0f) << "an empty tag is black";
}

class WaypointListTest : public TacticsTest {
protected:
    // Counts how often a part occurs, so a test can tell one report from two. The search moves on
    // by a single character, so overlapping matches count too: "aa" occurs twice in "aaa".
    static int32_t count(const std::string& text, const std::string& part)
    {
        int32_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(WaypointListTest, NodesFollowTheIndexesAndIndexesOutOfSequenceAreReported)
{
    addPoint("route", 3, Vector3(30.0f, 0.0f, 10.0f), "0");
    addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "1");
    addPoint("route", 2, Vector3(20.0f, 0.0f, 10.0f), "2");
    controller->setMoveWaypoints(WideString("route"));
    const auto& nodes = controller->waypoints();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].position.x, 10.0f);
    EXPECT_EQ(nodes[1].position.x, 20.0f);
    EXPECT_EQ(nodes[2].position.x, 30.0f);
    // Ordered by index, the points 0, 2 and 3 take places 0, 1 and 2, so index 2 is reported as
    // "should be: 1". The reported location is the position times four: 20 and 10 become 80 and
    // 40.
    EXPECT_EQ(count(reports(), "Waypoint index: 2 should be: 1, in list: route. Location(80, 0, 40)"), 1) << reports();
    EXPECT_EQ(count(reports(), "Waypoint index: 3 should be: 2, in list: route. Location(120, 0, 40)"), 1) << reports();
    EXPECT_EQ(count(reports(), "Waypoint index:"), 2);
}

TEST_F(WaypointListTest, SuccessorsPastTheEndAndForeignTaggedEntitiesAreReportedAndKept)
{
    addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "1 3");
    addPoint("route", 1, Vector3(20.0f, 0.0f, 10.0f), "0 -1");
    addPlaced<Entity>(Vector3(5.0f, 0.0f, 5.0f))->setTagName(WideString("route"));
    controller->setMoveWaypoints(WideString("route"));
    ASSERT_EQ(controller->waypoints().size(), 2u);
    // The list has two nodes, so 3 points past its end. It is reported but stays in the
    // successors, and code that follows them cannot assume that each entry is a valid node.
    EXPECT_EQ(controller->waypoints()[0].next, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(count(reports(), "Next node 3 is larger than the list"), 1) << reports();
    EXPECT_EQ(count(reports(), "is larger than the list"), 1) << "1 and -1 are accepted";
    EXPECT_EQ(count(reports(), "Object tagged: route, is not a bound waypoint."), 1);

    reports().clear();
    controller->setMoveWaypoints(WideString("nothing"));
    EXPECT_NE(reports().find("Controller: 1, has no waypoints"), std::string::npos) << reports();
}

TEST_F(WaypointListTest, EqualIndexesKeepTheRegistryOrder)
{
    addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f));
    addPoint("route", 1, Vector3(20.0f, 0.0f, 10.0f));
    addPoint("route", 1, Vector3(30.0f, 0.0f, 10.0f));
    addPoint("route", 0, Vector3(40.0f, 0.0f, 10.0f));
    controller->setMoveWaypoints(WideString("route"));
    const auto& nodes = controller->waypoints();
    ASSERT_EQ(nodes.size(), 4u);
    // Both points of index 0 come first, 10 before 40 as they were added, then both of index 1. An
    // ordering that is not stable could swap the equal ones.
    EXPECT_EQ(nodes[0].position.x, 10.0f);
    EXPECT_EQ(nodes[1].position.x, 40.0f);
    EXPECT_EQ(nodes[2].position.x, 20.0f);
    EXPECT_EQ(nodes[3].position.x, 30.0f);
}

TEST_F(WaypointListTest, EndPointsResetTheMemberAndSelfLoopsHoldIt)
{
    SquadUnit* unit = addMember(Vector3(11.0f, 0.0f, 10.0f));
    addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "1");
    addPoint("route", 1, Vector3(40.0f, 0.0f, 10.0f), "-1");
    addPoint("route", 2, Vector3(70.0f, 0.0f, 10.0f), "2");
    controller->setMoveWaypoints(WideString("route"));
    // A reset member starts from the nearest node.
    ASSERT_TRUE(controller->chooseNextWaypoint(unit->handle()));
    // The member stands at 11, only 1 from node 0, while the other nodes are 29 and 59 away.
    EXPECT_EQ(unit->node, 0);
    ASSERT_TRUE(controller->findWaypoint(unit->handle()));
    EXPECT_EQ(unit->goal.x, 10.0f);
    // The end point: no next node, so the member is reset where it stands.
    unit->node = 1;
    controller->chooseNextWaypoint(unit->handle());
    EXPECT_EQ(unit->node, -1);
    EXPECT_FALSE(controller->findWaypoint(unit->handle()));
    EXPECT_EQ(unit->goal.x, 11.0f) << "reset to its own position";
    // A node that names only itself keeps the member without a reset.
    unit->node = 2;
    // The reset above left the goal at 11, so it is put on node 2 by hand, as if the member had
    // been sent there.
    unit->goal = Vector3(70.0f, 0.0f, 10.0f);
    // False means that there is no new node, yet unlike at the end point the member keeps node 2
    // and findWaypoint still succeeds. A caller cannot read false as a reset.
    EXPECT_FALSE(controller->chooseNextWaypoint(unit->handle()));
    EXPECT_EQ(unit->node, 2);
    EXPECT_TRUE(controller->findWaypoint(unit->handle()));
}

TEST_F(WaypointListTest, RandomRoutesNeverRepeatTheCurrentNodeUnlessThereIsOnlyOne)
{
    SquadUnit* unit = addMember(Vector3(11.0f, 0.0f, 10.0f));
    addPoint("single", 0, Vector3(10.0f, 0.0f, 10.0f));
    controller->setMoveRandomWaypoints(WideString("single"));
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(controller->chooseNextWaypoint(unit->handle()));
        EXPECT_EQ(unit->node, 0);
    }
    for (int32_t i = 1; i < 4; ++i)
        addPoint("many", i, Vector3(10.0f * static_cast<float>(i), 0.0f, 10.0f));
    controller->setMoveRandomWaypoints(WideString("many"));
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t before = unit->node;
        controller->chooseNextWaypoint(unit->handle());
        // Twenty draws among three nodes would soon repeat one if the current node were not left
        // out. The points carry the indexes 1 to 3, but the nodes run from 0 to 2.
        EXPECT_NE(unit->node, before);
        EXPECT_GE(unit->node, 0);
        EXPECT_LT(unit->node, 3);
    }
}

TEST_F(WaypointListTest, LegLengthsRunFromTheNodeBeforeAndTheArrivalRadiusStaysWithinTwoToSix)
{
    SquadUnit* unit = addMember(Vector3(11.0f, 0.0f, 10.0f));
    addPoint("route", 0, Vector3(10.0f, 0.0f, 10.0f), "1");
    addPoint("route", 1, Vector3(13.0f, 0.0f, 10.0f), "2");
    addPoint("route", 2, Vector3(22.0f, 0.0f, 10.0f), "3");
    addPoint("route", 3, Vector3(52.0f, 0.0f, 10.0f), "0");
    controller->setMoveWaypoints(WideString("route"));
    // The route is treated as a ring here: from the last node at 52 back to the first at 10 makes
    // 42. Nodes outside the list, such as 4 and -1, get a fixed length of 5.
    EXPECT_FLOAT_EQ(controller->legLength(0), 42.0f) << "the first node's leg starts at the last";
    EXPECT_FLOAT_EQ(controller->legLength(1), 3.0f);
    EXPECT_FLOAT_EQ(controller->legLength(4), 5.0f);
    EXPECT_FLOAT_EQ(controller->legLength(-1), 5.0f);
    // The radii fit a third of the leg, held between 2 and 6. Node 2 has a leg of 9 and gets 3;
    // node 1 has a leg of 3 and is raised to 2; node 3 has a leg of 30 and is cut to 6. Without a
    // node the leg of 5 also ends at 2.
    const struct {
        int32_t node;
        float radius;
    } cases[] = {{1, 2.0f}, {2, 3.0f}, {3, 6.0f}, {0, 6.0f}, {-1, 2.0f}};
    for (const auto& c : cases) {
        unit->node = c.node;
        EXPECT_FLOAT_EQ(controller->arrivalRadius(unit->handle()), c.radius) << "node " << c.node;
    }
}

TEST_F(WaypointListTest, FollowTakesTheOneTaggedLeaderAndKeepsTheOldOneOtherwise)
{
    SquadUnit* leader = addPlaced<SquadUnit>(Vector3(50.0f, 0.0f, 50.0f));
    leader->setTagName(WideString("boss"));
    controller->setMoveTargetTag(WideString("boss"));
    controller->moveFollow(WideString());
    EXPECT_EQ(controller->followTarget(), leader->handle());

    addPlaced<SquadUnit>(Vector3(60.0f, 0.0f, 50.0f))->setTagName(WideString("boss"));
    reports().clear();
    // With two entities under the tag the choice is ambiguous, so it is reported and the leader
    // found earlier stays.
    controller->moveFollow(WideString());
    EXPECT_NE(reports().find("Too many entities with tag: boss"), std::string::npos) << reports();
    EXPECT_EQ(controller->followTarget(), leader->handle());

    reports().clear();
    // Here the tag is looked up as soon as it is set, so the report appears without a call to
    // moveFollow.
    controller->setMoveTargetTag(WideString("nobody"));
    EXPECT_NE(reports().find("No entities with tag: nobody"), std::string::npos) << reports();
    EXPECT_EQ(controller->followTarget(), leader->handle());
}

} // namespace
} // namespace kyv::tacticstest
