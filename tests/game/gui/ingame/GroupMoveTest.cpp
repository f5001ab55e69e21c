// The group move of a ground click: the spots of the members around the
// destination, with and without formation, and the run bit of each order.
#include <vector>

#include "game/gui/ingame/GroupMove.h"
#include "game/net/GameCommand.h"
#include "halcyx/math/Vector3.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Vector3;

// The mover writes its orders to the client's outgoing list, which is not emptied between calls: a
// second move in the same test appends, so its orders start at index 4 or 1.
class GroupMoveTest : public InGameFixture {
protected:
    GroupMoveTest() : mover(client.get()) {}
    TestUnit* member(const Vector3& at, bool selected = true)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = at;
        unit->setSelected(selected, 1);
        return unit;
    }
    const std::vector<GameCommand>& sent() const { return client->outgoingCommands(); }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }

    GroupMove mover;
    const Vector3 destination{100.0f, 0.0f, 50.0f};
};

TEST_F(GroupMoveTest, AFormationKeepsItsDirectionsInsideTheRadius)
{
    // Four units on a 20-unit square: the centroid is its middle.
    const Vector3 corners[] = {{0, 0, 0}, {20, 0, 0}, {0, 0, 20}, {20, 0, 20}};
    for (const Vector3& corner : corners)
        member(corner);
    member({500, 0, 500}, false); // not selected: stays out of the group and its centroid

    ASSERT_TRUE(mover.moveSelectedTo(&player(Local), destination, 0, true));
    ASSERT_EQ(sent().size(), 4u);
    // The first corner lies (-10, 0, -10) from the middle, about 14.1 away. Shortened to 4 that is
    // about (-2.83, 0, -2.83), so its spot is near (97.17, 0, 47.17).
    const Vector3 centroid(10, 0, 10);
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 spot = sent()[i].point;
        EXPECT_EQ(sent()[i].code, GameCommand::Move);
        EXPECT_NEAR(distance(spot, destination), 4.0f, 1e-4f) << "squeezed to 4 × 0.5 + 2";
        const Vector3 along = (corners[i] - centroid).normalized();
        EXPECT_NEAR((spot - destination).normalized().dot(along), 1.0f, 1e-5f) << "keeps its direction";
    }

    // A group already tighter than its radius keeps its shape exactly.
    for (EntityHandle handle : player(Local).members)
        handle->setSelected(false, 1);
    // Two members allow 2 × 0.5 + 2 = 3, and each stands 1 from the middle, so no offset is
    // shortened and the spots can be compared exactly.
    member({1, 0, 0});
    member({-1, 0, 0});
    ASSERT_TRUE(mover.moveSelectedTo(&player(Local), destination, 0, true));
    ASSERT_EQ(sent().size(), 6u);
    EXPECT_EQ(sent()[4].point, destination + Vector3(1, 0, 0));
    EXPECT_EQ(sent()[5].point, destination + Vector3(-1, 0, 0));
}

TEST_F(GroupMoveTest, WithoutFormationEachStopsAUnitAwayOrOnTheSpotWhenBlocked)
{
    TestUnit* west = member({0, 0, 0});
    TestUnit* east = member({40, 0, 0});
    // The check refuses east whatever the spot. The middle of the group is (20, 0, 0), so west
    // goes to (99, 0, 50); east would get (101, 0, 50) and falls back to the destination.
    mover.setStandCheck([east](Entity& unit, const Vector3&) { return &unit != east; });

    ASSERT_TRUE(mover.moveSelectedTo(&player(Local), destination, 0, false));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].actorIndex, west->handle().index());
    EXPECT_EQ(sent()[0].point, destination + Vector3(-1, 0, 0)) << "one unit towards its side";
    EXPECT_EQ(sent()[1].point, destination) << "its spot is blocked: the destination itself";
}

TEST_F(GroupMoveTest, OneUnitWalksToTheExactPointAndNoSelectionSendsNothing)
{
    EXPECT_FALSE(mover.moveSelectedTo(&player(Local), destination, 0, false));
    EXPECT_FALSE(mover.moveSelectedTo(nullptr, destination, 0, false));
    EXPECT_TRUE(sent().empty());

    // A lone unit is its own centre, so it has no offset from it in either mode, wherever it
    // stands.
    member({3, 0, 7});
    for (bool formation : {false, true})
        ASSERT_TRUE(mover.moveSelectedTo(&player(Local), destination, 0, formation));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].point, destination);
    EXPECT_EQ(sent()[1].point, destination);
}

TEST_F(GroupMoveTest, EachMembersRunDecisionStartsFromTheClicksFlags)
{
    TestUnit* runner = member({0, 0, 0});
    member({10, 0, 0});
    mover.setRunDecision([runner](Entity& unit, uint32_t) { return &unit == runner; });

    // Bits 3 and 6 of the click are Ctrl and Alt; in the command they arrive as flags 1 and 2,
    // next to the run flag 0. The runner comes first, so that a run flag kept from its order would
    // show up on the second.
    const uint32_t ctrlAlt = (1u << 3) | (1u << 6);
    ASSERT_TRUE(mover.moveSelectedTo(&player(Local), destination, ctrlAlt, false));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_TRUE(sent()[0].flag(0));
    EXPECT_FALSE(sent()[1].flag(0)) << "the first member's run does not carry over";
    for (const GameCommand& command : sent()) {
        EXPECT_TRUE(command.flag(1)) << "Ctrl";
        EXPECT_TRUE(command.flag(2)) << "Alt";
    }
}

} // namespace
} // namespace ingametest
