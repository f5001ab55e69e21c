// The stock trigger actions against a small world, group by group: a table of
// rows per group (exact description, the block's non-default keys, what a run
// changes), then the cases each group's rules single out.
#include "tests/game/world/TriggerActionsFixture.h"

#include "game/entity/ai/Controller.h"
#include "script/ActionsAIControl.h"

namespace kyv::test {
namespace {

// ---- AI control

PlayerSelection onePlayer(uint8_t index)
{
    return PlayerSelection(PlayerSelection::One, index);
}

struct ControlRow {
    ActionRow row;
    const char* redLog; // what player 2's controller was asked; player 3's stays untouched
};

std::vector<ControlRow> controlRows()
{
    const PlayerSelection red = onePlayer(2);
    return {
        {{"retreat",
          [red] {
              return makeAction<ActionPlayerRetreatZone>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Yard");
              });
          },
          "Set Bot2 to Retreat to Yard",
          {"Player", "Retreat To"}},
         "retreat Yard"},
        {{"deactivate",
          [red] { return makeAction<ActionPlayerMoveStateDeactivate>([red](auto& a) { a.player = red; }); },
          "Deactivate Bot2",
          {"Player"}},
         "deactivate"},
        {{"stationary",
          [red] {
              return makeAction<ActionPlayerMoveStateStationary>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Yard");
              });
          },
          "Set Bot2 to Stationary at Yard",
          {"Player", "At"}},
         "working Yard; stationary"},
        {{"stationary anywhere",
          [red] { return makeAction<ActionPlayerMoveStateStationary>([red](auto& a) { a.player = red; }); },
          "Set Bot2 to Stationary at Anywhere",
          {"Player"}},
         "working Anywhere; stationary"},
        {{"an unknown zone is the whole map",
          [red] {
              return makeAction<ActionPlayerMoveStateStationary>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Nowhere");
              });
          },
          "Set Bot2 to Stationary at Nowhere",
          {"Player", "At"}},
         "working Anywhere; stationary"},
        {{"perimeter",
          [red] {
              return makeAction<ActionPlayerMoveStatePerimeter>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Yard");
              });
          },
          "Set Bot2 to Perimeter at Yard",
          {"Player", "At"}},
         "working Yard; perimeter"},
        {{"wander only warns",
          [red] {
              return makeAction<ActionPlayerMoveStateWander>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Yard");
              });
          },
          "Set Bot2 to Wander at Yard",
          {"Player", "At"}},
         ""},
        {{"follow",
          [red] {
              return makeAction<ActionPlayerMoveStateFollow>([red](auto& a) {
                  a.player = red;
                  a.follow = WideString("leader");
              });
          },
          "Set Bot2 to Follow at leader",
          {"Player", "Follow"}},
         "follow leader"},
        {{"waypoints",
          [red] {
              return makeAction<ActionPlayerMoveStateWayPoint>([red](auto& a) {
                  a.player = red;
                  a.firstPoint = WideString("route");
              });
          },
          "Set Bot2 to WayPoint at route",
          {"Player", "First Point"}},
         "target route; type Waypoints"},
        {{"flee",
          [red] {
              return makeAction<ActionPlayerMoveStateFlee>([red](auto& a) {
                  a.player = red;
                  a.at = WideString("Yard");
              });
          },
          "Set Bot2 to Flee at Yard",
          {"Player", "At"}},
         "working Yard; flee"},
        {{"move state priority",
          [red] {
              return makeAction<ActionPlayerPriorityMoveState>([red](auto& a) {
                  a.player = red;
                  a.level = 7;
              });
          },
          "Set Bot2 to Move State Priority 7",
          {"Player", "level (0-10)"}},
         "priority 7"},
        {{"aggression",
          [red] {
              return makeAction<ActionPlayerPriorityAggression>([red](auto& a) {
                  a.player = red;
                  a.level = 15;
              });
          },
          "Set Bot2 to Aggression 15",
          {"Player", "Level (0-10)"}},
         "aggression 15"},
        {{"communication",
          [red] {
              return makeAction<ActionPlayerPriorityCommunication>([red](auto& a) {
                  a.player = red;
                  a.level = -3;
              });
          },
          "Set Bot2 to Communication -3",
          {"Player", "Level (0-10)"}},
         "communicate -3"},
        {{"mobility",
          [red] {
              return makeAction<ActionPlayerPriorityMobility>([red](auto& a) {
                  a.player = red;
                  a.level = 0;
              });
          },
          "Set Bot2 to Mobility 0",
          {"Player", "Level (0-10)"}},
         "mobility 0"},
        {{"kill player",
          [red] {
              return makeAction<ActionPlayerPriorityKillPlayer>([red](auto& a) {
                  a.player = red;
                  a.killPlayer = onePlayer(1);
                  a.urgency = 9;
              });
          },
          "Set Bot2 to Kill Hero1 with Urgency 9",
          {"Player", "Kill Player", "With Urgency (0-10)"}},
         "aggression 9"},
        {{"kill unit",
          [red] {
              return makeAction<ActionPlayerPriorityKillUnit>([red](auto& a) {
                  a.player = red;
                  a.killUnit = WideString("boss");
                  a.urgency = 2;
              });
          },
          "Set Bot2 to Kill boss with Urgency 2",
          {"Player", "Kill Unit", "With Urgency (0-10)"}},
         "kill boss 2"},
    };
}

TEST_F(TriggerActionsTest, EachAIControlActionDescribesItselfAndChangesOnlyTheSelectedController)
{
    addUnit("leader");
    WorldZone yard;
    yard.name = WideString("Yard");
    world->zones.push_back(yard);
    for (const ControlRow& c : controlRows()) {
        checkDescriptionAndBlock(c.row);
        SCOPED_TRACE(c.row.what);
        redController->log.clear();
        blueController->log.clear();
        std::unique_ptr<TriggerAction> action = c.row.make();
        EXPECT_FALSE(action->run()) << "nothing finishes in the tick it starts";
        EXPECT_EQ(redController->log, c.redLog);
        EXPECT_EQ(blueController->log, "");
    }
    EXPECT_TRUE(warned("Wander Zone disabled"));
}

TEST_F(TriggerActionsTest, AnAIControlActionFinishesOnItsFirstPollExceptTheKillTargets)
{
    ActionPlayerPriorityAggression aggression;
    EXPECT_TRUE(runFor(aggression, 2));

    // Kill Player never finishes; with its defaults it names player 0 twice and urgency 5.
    ActionPlayerPriorityKillPlayer killPlayer;
    EXPECT_FALSE(runFor(killPlayer, 400));
    world->players[0].name = WideString("Nobody");
    EXPECT_EQ(killPlayer.getDescription(), WideString("Set Nobody to Kill Nobody with Urgency 5"));

    // Kill Unit with an empty tag finishes at once, the controller still told the empty target.
    ActionPlayerPriorityKillUnit emptyTag;
    emptyTag.player = onePlayer(2);
    EXPECT_TRUE(runFor(emptyTag, 2));
    EXPECT_EQ(redController->log, "kill  5");

    // With a tagged unit it holds until no entity carries the tag.
    SquadUnit* boss = addUnit("boss");
    ActionPlayerPriorityKillUnit killBoss;
    killBoss.killUnit = WideString("boss");
    EXPECT_FALSE(runFor(killBoss, 100));
    boss->setTagName(WideString());
    EXPECT_TRUE(runFor(killBoss, 100));
}

TEST_F(TriggerActionsTest, ASelectionOfAllPlayersReachesEveryControllerAndAStaleOneIsForgotten)
{
    ActionPlayerPriorityMobility all;
    all.player = PlayerSelection(PlayerSelection::All, 0);
    all.level = 4;
    all.run();
    EXPECT_EQ(redController->log, "mobility 4");
    EXPECT_EQ(blueController->log, "mobility 4");

    const EntityHandle stale = blueController->handle();
    world->entities().destroyEntity(stale);
    ActionPlayerMoveStateDeactivate again;
    again.player = PlayerSelection(PlayerSelection::All, 0);
    again.run();
    EXPECT_TRUE(world->players[3].controller.isNull()) << "a stale controller handle is reset to null";
}

TEST_F(TriggerActionsTest, FollowWithoutAUnitOfTheTagWarnsAndChangesNothing)
{
    ActionPlayerMoveStateFollow follow;
    follow.player = onePlayer(2);
    follow.follow = WideString("ghost");
    EXPECT_TRUE(runFor(follow, 2));
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));
    EXPECT_EQ(redController->log, "");
}

TEST_F(TriggerActionsTest, AControllerClampsOnlyTheCommunicationLevelAndFollowsTheLeaderGivenByHandle)
{
    auto* controller = static_cast<Controller*>(world->entities().addEntity(std::make_unique<Controller>()));
    world->players[2].controller = controller->handle();
    struct Level {
        std::function<std::unique_ptr<PlayerLevelAction>()> make;
        std::function<int32_t()> stored;
        int32_t given;
        int32_t expected;
    };
    const auto of = [](auto made) { return std::unique_ptr<PlayerLevelAction>(std::move(made)); };
    const Level levels[] = {
        {[&] { return of(std::make_unique<ActionPlayerPriorityCommunication>()); },
         [&] { return controller->getCommunicate(); }, 15, 10},
        {[&] { return of(std::make_unique<ActionPlayerPriorityCommunication>()); },
         [&] { return controller->getCommunicate(); }, -3, 0},
        {[&] { return of(std::make_unique<ActionPlayerPriorityAggression>()); },
         [&] { return controller->getAggression(); }, 15, 15},
        {[&] { return of(std::make_unique<ActionPlayerPriorityAggression>()); },
         [&] { return controller->getAggression(); }, -3, -3},
        {[&] { return of(std::make_unique<ActionPlayerPriorityMobility>()); },
         [&] { return controller->getMobility(); }, -3, -3},
        {[&] { return of(std::make_unique<ActionPlayerPriorityMoveState>()); },
         [&] { return controller->getMoveTypePriority(); }, 15, 15},
    };
    for (const Level& level : levels) {
        std::unique_ptr<PlayerLevelAction> action = level.make();
        action->player = onePlayer(2);
        action->level = level.given;
        action->run();
        EXPECT_EQ(level.stored(), level.expected) << level.given;
    }

    addUnit("leader");
    SquadUnit* second = addUnit("leader");
    ActionPlayerMoveStateFollow follow;
    follow.player = onePlayer(2);
    follow.follow = WideString("leader");
    follow.run();
    EXPECT_EQ(controller->getMoveType(), WideString("Follow"));
    EXPECT_NE(controller->followTarget(), second->handle()) << "the first unit of the tag leads";
    EXPECT_TRUE(controller->followTarget().isValid());
}

} // namespace
} // namespace kyv::test
