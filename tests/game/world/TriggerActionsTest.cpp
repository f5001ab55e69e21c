// The stock trigger actions against a small world, group by group: a table of
// rows per group (exact description, the block's non-default keys, what a run
// changes), then the cases each group's rules single out.
#include "tests/game/world/TriggerActionsFixture.h"
#include "tests/game/world/BuiltContentFixture.h"

#include "game/entity/ai/Controller.h"
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "game/script/ActionsAIControl.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/ActionsItemsMinimap.h"
#include "game/script/ActionsOutcomes.h"
#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/ActionsSpeechMedia.h"
#include "game/script/ActionsUnitsTeams.h"
#include "game/script/Conditions.h"
#include "game/script/QuantityDescription.h"
#include "game/script/Trigger.h"

namespace kyv::test {
namespace {

// ---- AI control

PlayerSelection onePlayer(uint8_t index)
{
    // The index is a position in the world's player list, so onePlayer(2) selects the player shown
    // as Bot2 and onePlayer(1) the one shown as Hero1.
    return PlayerSelection(PlayerSelection::One, index);
}

// Pairs the part that checkDescriptionAndBlock tests with the text the recording controller must
// hold after one run. The log is compared as a whole, so a missing call, an extra call or calls in
// another order fail the row.
struct ControlRow {
    ActionRow row;
    const char* redLog; // what player 2's controller was asked; player 3's stays untouched
};

// Builds the rows for the AI control test. Each row holds a maker rather than an action, so every
// use gets a new action with no state left from an earlier run. The makers capture red by value
// because they outlive this function's locals.
std::vector<ControlRow> controlRows()
{
    const PlayerSelection red = onePlayer(2);
    // In each row the inner braces hold the name, the maker, the exact description and the keys
    // expected in the block. The log text comes after them. A field left at its default has no key
    // in the list: "stationary anywhere" sets no zone, so it lists "Player" but not "At".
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
              // Two calls are expected in this order: the working zone first, then the move state.
              // The log joins them with "; ", so swapping them would give a different text.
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
              // The description keeps the zone name as it was typed, while the controller is told
              // "Anywhere". A misspelt zone is therefore visible in the description but widens the
              // order to the whole map instead of cancelling it.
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
              // The empty log is the expected result here: the controller is asked nothing. The
              // warning is checked once after the loop, so this row alone would not show that it
              // was raised.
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
              // This row depends on the unit tagged "leader" that the test adds before its loop.
              // Without it the action warns and the log stays empty, which the test for the
              // missing tag covers.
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
              // The first point goes in as the target before the type changes to Waypoints, and
              // the log text fixes that order.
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
              // The key here is "level (0-10)" with a small l, unlike the "Level (0-10)" of the
              // aggression, communication and mobility rows. The keys are compared as exact text,
              // so the difference has to stay.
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
              // 15 lies above the range named in the key, yet it appears unchanged in both the
              // description and the log. The action passes its level on as it is; any limit is up
              // to the controller that receives it.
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
              // The recording controller sees -3 because the action does not limit it. A real
              // Controller stores 0 for the same call, as the test with a real controller checks
              // further down.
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
              // Level 0 still appears in the key list, so 0 is not this action's default and has
              // to be written to survive a save and a load.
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
              // The controller gets the urgency as an aggression level, 9 here. The player to be
              // killed shows in the description and the block but not in what the controller is
              // asked.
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
              // No unit tagged "boss" exists in this test. The order still reaches the controller
              // by tag, so the action does not need the target to be present when it starts.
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

// Runs each row against the same two recording controllers. Player 2 is the selected one; player
// 3's log must stay empty, which shows that the selection is respected and not just that the order
// arrives somewhere.
TEST_F(TriggerActionsTest, EachAIControlActionDescribesItselfAndChangesOnlyTheSelectedController)
{
    // The rows name a unit "leader" and a zone "Yard", so both must exist before the loop.
    // "Nowhere" is deliberately not added, since one row needs a zone name that cannot be found.
    addUnit("leader");
    WorldZone yard;
    yard.name = WideString("Yard");
    world->zones.push_back(yard);
    for (const ControlRow& c : controlRows()) {
        checkDescriptionAndBlock(c.row);
        SCOPED_TRACE(c.row.what);
        // The controllers live through the whole loop and append to their logs. Without clearing
        // them, a row would be compared with its own text plus that of the rows before it.
        redController->log.clear();
        blueController->log.clear();
        std::unique_ptr<TriggerAction> action = c.row.make();
        // run() reports whether the action has finished. The starting call returns false even for
        // orders that take effect at once; the end is reported by a later poll.
        EXPECT_FALSE(action->run()) << "nothing finishes in the tick it starts";
        EXPECT_EQ(redController->log, c.redLog);
        EXPECT_EQ(blueController->log, "");
    }
    EXPECT_TRUE(warned("Wander Zone disabled"));
}

// Separates three ways of ending: on the first poll, not at all, and when a tag is no longer
// found. Getting this wrong would either stall the actions that follow in a trigger or let them go
// ahead too early.
TEST_F(TriggerActionsTest, AnAIControlActionFinishesOnItsFirstPollExceptTheKillTargets)
{
    // A limit of two covers the start, which does not finish, and the first poll, which does.
    ActionPlayerPriorityAggression aggression;
    EXPECT_TRUE(runFor(aggression, 2));

    // Kill Player never finishes; with its defaults it names player 0 twice and urgency 5.
    ActionPlayerPriorityKillPlayer killPlayer;
    // 400 ticks cannot prove that an action never ends. They show that no first-poll finish and no
    // short timeout applies to this one.
    EXPECT_FALSE(runFor(killPlayer, 400));
    // The player is renamed after the action was made and run, and the description still shows the
    // new name. Both selections are therefore looked up when the text is built, and both point at
    // player 0.
    world->players[0].name = WideString("Nobody");
    EXPECT_EQ(killPlayer.getDescription(), WideString("Set Nobody to Kill Nobody with Urgency 5"));

    // Kill Unit with an empty tag finishes at once, the controller still told the empty target.
    ActionPlayerPriorityKillUnit emptyTag;
    // The expected log has two spaces in "kill  5": the empty tag stands between them, followed by
    // the default urgency 5. It also shows that the two actions above, left on player 0, did not
    // reach this controller.
    emptyTag.player = onePlayer(2);
    EXPECT_TRUE(runFor(emptyTag, 2));
    EXPECT_EQ(redController->log, "kill  5");

    // With a tagged unit it holds until no entity carries the tag.
    SquadUnit* boss = addUnit("boss");
    // The player stays at its default here, because the end of the action depends on the tag and
    // not on which controller was told.
    ActionPlayerPriorityKillUnit killBoss;
    killBoss.killUnit = WideString("boss");
    EXPECT_FALSE(runFor(killBoss, 100));
    // Clearing the tag is enough to end the wait, although the unit itself still exists. The same
    // action object is polled again afterwards, so it goes on from its held state rather than
    // starting anew.
    boss->setTagName(WideString());
    EXPECT_TRUE(runFor(killBoss, 100));
}

// Checks that one action reaches several controllers, and that a handle to a destroyed controller
// is cleaned up while the selection is walked. Both players carry the same log text, so the level
// is passed unchanged to each.
TEST_F(TriggerActionsTest, ASelectionOfAllPlayersReachesEveryControllerAndAStaleOneIsForgotten)
{
    ActionPlayerPriorityMobility all;
    all.player = PlayerSelection(PlayerSelection::All, 0);
    all.level = 4;
    all.run();
    EXPECT_EQ(redController->log, "mobility 4");
    EXPECT_EQ(blueController->log, "mobility 4");

    // The handle is read before the controller is destroyed, because blueController must not be
    // used afterwards. Player 3 still holds the same handle, which is now stale, and the next
    // action has to deal with it.
    const EntityHandle stale = blueController->handle();
    world->entities().destroyEntity(stale);
    ActionPlayerMoveStateDeactivate again;
    again.player = PlayerSelection(PlayerSelection::All, 0);
    again.run();
    EXPECT_TRUE(world->players[3].controller.isNull()) << "a stale controller handle is reset to null";
}

// The action still finishes on its first poll, so a missing unit does not hold up the trigger. The
// empty log shows that the controller keeps its former move type instead of getting a follow order
// without a target.
TEST_F(TriggerActionsTest, FollowWithoutAUnitOfTheTagWarnsAndChangesNothing)
{
    ActionPlayerMoveStateFollow follow;
    follow.player = onePlayer(2);
    follow.follow = WideString("ghost");
    EXPECT_TRUE(runFor(follow, 2));
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));
    EXPECT_EQ(redController->log, "");
}

// Replaces the recording controller with a real one, because the stored value and not the call is
// of interest here. This shows where levels are limited: in the controller, and just for
// communication among the four kinds tested.
TEST_F(TriggerActionsTest, AControllerClampsOnlyTheCommunicationLevelAndFollowsTheLeaderGivenByHandle)
{
    auto* controller = static_cast<Controller*>(world->entities().addEntity(std::make_unique<Controller>()));
    // Player 2 now points at the real controller, so the actions below no longer reach
    // redController and its log is of no use in this test.
    world->players[2].controller = controller->handle();
    // Each case makes one kind of level action and reads the matching value back from the
    // controller. The makers return the common base type so that the loop can set player and level
    // without knowing the kind.
    struct Level {
        std::function<std::unique_ptr<PlayerLevelAction>()> make;
        std::function<int32_t()> stored;
        int32_t given;
        int32_t expected;
    };
    const auto of = [](auto made) { return std::unique_ptr<PlayerLevelAction>(std::move(made)); };
    // Communication is held to 0 through 10: 15 is stored as 10 and -3 as 0. Aggression keeps 15
    // and -3 as given, mobility keeps -3 and the move state priority keeps 15.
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
        // All cases share one controller, so its values carry over from case to case. That does no
        // harm, because each case reads the value its own action has just written.
        EXPECT_EQ(level.stored(), level.expected) << level.given;
    }

    addUnit("leader");
    // Only the second unit's pointer is kept. The two units differ just in the order they were
    // added, which is what decides who leads.
    SquadUnit* second = addUnit("leader");
    ActionPlayerMoveStateFollow follow;
    follow.player = onePlayer(2);
    follow.follow = WideString("leader");
    follow.run();
    EXPECT_EQ(controller->getMoveType(), WideString("Follow"));
    // A null handle would also differ from the second unit's, so this check needs the isValid
    // check below it. Together they leave the first unit as the target.
    EXPECT_NE(controller->followTarget(), second->handle()) << "the first unit of the tag leads";
    EXPECT_TRUE(controller->followTarget().isValid());
}

// ---- View, variables, timers, objectives, mission flow

struct FlowRow {
    ActionRow row;
    std::function<void(ActionWorld&)> check; // what the world holds after the start
};

// The rows rely on the state the test sets up before each run: the timer "clock" at 20 seconds and
// counting down, and empty objective lists and variables. The check functions run right after the
// start and before the first poll.
std::vector<FlowRow> flowRows()
{
    using W = ActionWorld;
    // The checks capture this by value, since they run after the function has returned.
    const WideString clock("clock");
    return {
        {{"center view",
          [] {
              // The recorder notes the player index and the unit's tag, hence "1 hero". The unit
              // comes from the fixture's SetUp.
              return makeAction<ActionCenterView>([](auto& a) {
                  a.player = onePlayer(1);
                  a.unit = WideString("hero");
              });
          },
          "Center View for Hero1 on hero",
          {"Player", "on Unit"}},
         [](W& w) { EXPECT_EQ(w.recorder.centred, std::vector<std::string>{"1 hero"}); }},
        {{"mission variable",
          [] {
              // Written as "door" and read back as "DOOR": variable names are matched without
              // regard to case.
              return makeAction<ActionSetVariable>([](auto& a) {
                  a.variable = WideString("door");
                  a.value = WideString("open");
              });
          },
          "Set mission variable 'door' to 'open'",
          {"Variable", "Value"}},
         [](W& w) { EXPECT_EQ(w.variableValue(false, WideString("DOOR")), WideString("open")); }},
        {{"campaign variable",
          [] {
              return makeAction<ActionSetVariable>([](auto& a) {
                  a.campaign = true;
                  a.variable = WideString("act");
                  a.value = WideString("2");
              });
          },
          "Set campaign variable 'act' to '2'",
          {"Campaign", "Variable", "Value"}},
         [](W& w) {
             // Mission and campaign variables are two separate stores. The second check makes sure
             // that the name did not end up in the mission's store as well.
             EXPECT_EQ(w.variableValue(true, WideString("act")), WideString("2"));
             EXPECT_EQ(w.variableValue(false, WideString("act")), WideString());
         }},
        {{"an empty variable name changes nothing",
          [] { return makeAction<ActionSetVariable>([](auto& a) { a.value = WideString("x"); }); },
          "Set mission variable '' to 'x'",
          {"Value"}},
         [](W& w) { EXPECT_EQ(w.variables.names.size(), 0u); }},
        {{"set timer",
          [] {
              // The first number of the modifier picks the operation, as the three descriptions
              // show: 0 sets, 1 adds, 2 subtracts. Equal bounds leave a single possible draw. The
              // action works in seconds and the timer in milliseconds, so 7 becomes 7000.
              return makeAction<ActionSetTimer>([](auto& a) {
                  a.timer = WideString("clock");
                  a.modifier = QualifiedNumber(0, 7, 7);
              });
          },
          "Set to 7 to Timer 'clock' and set descending",
          {"to Timer"}},
         [clock](W& w) { EXPECT_EQ(w.timers.getValue(clock), 7000); }},
        {{"add to a timer",
          [] {
              return makeAction<ActionSetTimer>([](auto& a) {
                  a.timer = WideString("clock");
                  a.modifier = QualifiedNumber(1, 4, 4);
                  a.descending = false;
              });
          },
          "Add 4 to Timer 'clock' and set ascending",
          {"to Timer", "Decending"}},
         [clock](W& w) { EXPECT_EQ(w.timers.getValue(clock), 24000) << "20 s and 4 more"; }},
        {{"subtract a range",
          [] {
              // The clock starts at 20 seconds, so 20 - 3 gives 17000 ms. No world time passes
              // between setting the timer and the check, which is why an exact value can be
              // expected.
              return makeAction<ActionSetTimer>([](auto& a) {
                  a.timer = WideString("clock");
                  a.modifier = QualifiedNumber(2, 3, 3);
              });
          },
          "Subtract 3 to Timer 'clock' and set descending",
          {"to Timer"}},
         [clock](W& w) { EXPECT_EQ(w.timers.getValue(clock), 17000); }},
        {{"stop timer",
          [] { return makeAction<ActionStopTimer>([](auto& a) { a.timer = WideString("clock"); }); },
          "Stop Timer 'clock'",
          {"Timer"}},
         [clock](W& w) { EXPECT_EQ(w.timers.stopped[0], 1); }},
        {{"start timer",
          [] {
              // Asks for ascending while the clock is running down. A start applies its direction
              // to a stopped timer; this one is running, so countingDown stays 1 although the
              // description says "ascending".
              return makeAction<ActionStopTimer>([](auto& a) {
                  a.timer = WideString("clock");
                  a.stop = false;
                  a.descending = false;
              });
          },
          "Start Timer 'clock' ascending",
          {"Timer", "Stop", "Decending"}},
         [clock](W& w) { EXPECT_EQ(w.timers.countingDown[0], 1) << "a running timer is left alone"; }},
        {{"show timer",
          [] {
              // A new action hides: show has to be set and written here, while the "hide timer"
              // row below sets nothing but the timer's name.
              return makeAction<ActionShowTimer>([](auto& a) {
                  a.timer = WideString("clock");
                  a.show = true;
              });
          },
          "Show Timer 'clock'",
          {"Timer", "Show"}},
         [](W& w) { EXPECT_EQ(w.timers.shown[0], 1); }},
        {{"hide timer",
          [] { return makeAction<ActionShowTimer>([](auto& a) { a.timer = WideString("clock"); }); },
          "Hide Timer 'clock'",
          {"Timer"}},
         [](W& w) { EXPECT_EQ(w.timers.shown[0], 0); }},
        {{"add objective",
          [] { return makeAction<ActionAddObjective>([](auto& a) { a.objective = WideString("obj_find"); }); },
          "Add Objective obj_find",
          {"Add Objective"}},
         [](W& w) {
             // The key itself goes on the list, not the text it stands for. The flag stays 0
             // because popup is off by default; the test on repeated objectives covers the case
             // where it is on.
             EXPECT_EQ(w.missionStringsA, std::vector<WideString>{WideString("obj_find")});
             EXPECT_EQ(w.missionFlagA, 0);
         }},
        {{"complete objective",
          [] { return makeAction<ActionCompleteObjective>([](auto& a) { a.objective = WideString("obj_find"); }); },
          "Complete Objective obj_find",
          {"Complete Objective"}},
         [](W& w) {
             // Completing adds the key to the second list without needing it on the first. The
             // first list was emptied before this row, so its being empty shows that nothing is
             // added there on the way.
             EXPECT_EQ(w.missionStringsB, std::vector<WideString>{WideString("obj_find")});
             EXPECT_TRUE(w.missionStringsA.empty());
         }},
        {{"death text",
          [] { return makeAction<ActionSetDeathText>([](auto& a) { a.deathText = WideString("died_pit"); }); },
          "Set Death Text To 'died_pit'",
          {"Set Death Text to"}},
         [](W& w) { EXPECT_EQ(w.triggers.deathText(), WideString("died_pit")); }},
        {{"exit grids on",
          [] { return makeAction<ActionToggleExitGrids>([](auto& a) { a.on = true; }); },
          "Turn Exit Grids 'On'",
          {"Exit Grids On"}},
         [](W& w) { EXPECT_EQ(w.exitGridsOn, 1); }},
        {{"exit grids off",
          [] { return makeAction<ActionToggleExitGrids>([](auto&) {}); },
          "Turn Exit Grids 'Off'",
          {}},
         [](W& w) { EXPECT_EQ(w.exitGridsOn, 0); }},
        {{"goto mission without a window",
          [] { return makeAction<ActionGotoMission>([](auto& a) { a.missionKey = WideString("Bunker"); }); },
          "Goto Mission 'Bunker'",
          {"mission key"}},
         [](W& w) { EXPECT_EQ(w.recorder.pendingLeaves, 0); }},
    };
}

// Adds to the base fixture an empty campaign, a unit "hero" for player 1 and a recorder as the
// world's handler. The campaign is a global, so the test's copy is swapped in and the former one
// put back afterwards.
class FlowActionsTest : public TriggerActionsTest {
public:
    void SetUp() override
    {
        TriggerActionsTest::SetUp();
        // The global is moved aside rather than copied. Between SetUp and TearDown this fixture
        // owns it, and the test may change the new campaign freely.
        savedCampaign = std::move(campaignData);
        campaignData = std::make_unique<CampaignData>();
        addMember(1, "hero");
        // With the recorder in place, requests to the game window are written down instead of
        // shown. Whether an in-game window counts as open is a separate switch, world->window,
        // which the tests set where they need it.
        world->handler = &world->recorder;
    }
    void TearDown() override
    {
        // Assigning destroys the test's campaign and restores the one saved in SetUp, so later
        // tests do not see missions or archive entries left behind here.
        campaignData = std::move(savedCampaign);
        TriggerActionsTest::TearDown();
    }

    std::unique_ptr<CampaignData> savedCampaign;
};

// All rows run in one world, so the parts they change are reset before each of them. A row that
// changes something new needs its reset here too, or the next rows will see it.
TEST_F(FlowActionsTest, EachMissionFlowActionDescribesItselfAndChangesTheWorld)
{
    for (const FlowRow& c : flowRows()) {
        checkDescriptionAndBlock(c.row);
        SCOPED_TRACE(c.row.what);
        // Clearing first makes "clock" the sole timer, so it sits at index 0. The checks that read
        // stopped[0], shown[0] and countingDown[0] depend on that.
        world->timers.clear();
        world->timers.setTimer(WideString("clock"), 20, true);
        world->missionStringsA.clear();
        world->missionStringsB.clear();
        world->exitGridsOn = 0;
        world->variables.names.clear();
        world->variables.values.clear();
        std::unique_ptr<TriggerAction> action = c.row.make();
        EXPECT_FALSE(action->run());
        c.check(*world);
        // run() above was the start, so a single further tick is the first poll.
        EXPECT_TRUE(runFor(*action, 1)) << "finished on the first poll";
    }
}

// The drawn value is random, so the test repeats each range and checks the limits rather than an
// exact result. The second half looks at what a restart resets and what it leaves as it was.
TEST_F(FlowActionsTest, SetTimerDrawsWholeSecondsFromTheRangeAndKeepsTheShownState)
{
    // first and second are the bounds given to the action, in the order given. low and high are
    // the smallest and largest whole second allowed as a result, both included.
    struct Case {
        int16_t first;
        int16_t second;
        int64_t low;
        int64_t high;
    };
    // The upper bound is left out of the draw: 5 and 10 give 5 to 9. Bounds in reverse order give
    // the same range. Equal bounds give that value itself, including 0 and a negative one, instead
    // of an empty range.
    const Case cases[] = {{5, 10, 5, 9}, {10, 5, 5, 9}, {0, 0, 0, 0}, {-3, -3, -3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        for (int32_t draw = 0; draw < 40; ++draw) {
            ActionSetTimer set;
            set.timer = WideString("clock");
            set.modifier = QualifiedNumber(0, c.first, c.second);
            set.run();
            const int64_t ms = world->timers.getValue(WideString("clock"));
            // The draw is made in whole seconds and converted afterwards. A draw in milliseconds
            // would stay inside the limits but leave a remainder here.
            EXPECT_EQ(ms % 1000, 0);
            EXPECT_GE(ms / 1000, c.low);
            EXPECT_LE(ms / 1000, c.high);
        }
    }
    // A restart runs from the drawn value in the new direction, unstopped, still shown.
    world->timers.showTimer(WideString("clock"), true);
    // The timer is stopped, shown and last set with the default descending direction before the
    // restart, so each of the three checks below would notice if its flag were treated wrongly.
    world->timers.stopTimer(WideString("clock"));
    ActionSetTimer restart;
    restart.timer = WideString("clock");
    restart.modifier = QualifiedNumber(0, 8, 8);
    restart.descending = false;
    restart.run();
    EXPECT_EQ(world->timers.stopped[0], 0);
    EXPECT_EQ(world->timers.countingDown[0], 0);
    EXPECT_EQ(world->timers.shown[0], 1);
}

// The three actions treat an unknown timer differently: showing warns and creates nothing,
// starting creates nothing, and stopping creates the timer at 0, stopped, hidden and not counting
// down. The order matters, since the first two must run before the stop creates it.
TEST_F(FlowActionsTest, StopShowAndStartTimerOnATimerThatDoesNotExist)
{
    ActionShowTimer show;
    show.timer = WideString("ghost");
    show.show = true;
    show.run();
    EXPECT_TRUE(warned("showTimer(): timer does not exist"));
    EXPECT_EQ(world->timers.indexOf(WideString("ghost")), -1);

    ActionStopTimer start;
    start.timer = WideString("ghost");
    start.stop = false;
    start.run();
    EXPECT_EQ(world->timers.indexOf(WideString("ghost")), -1);

    ActionStopTimer stop;
    stop.timer = WideString("ghost");
    stop.run();
    // This has to be a hard assertion: if the timer were missing, the reads at index 0 below would
    // go past the end of empty lists.
    ASSERT_EQ(world->timers.indexOf(WideString("ghost")), 0);
    EXPECT_EQ(world->timers.values[0], 0);
    EXPECT_EQ(world->timers.stopped[0], 1);
    EXPECT_EQ(world->timers.countingDown[0], 0);
    EXPECT_EQ(world->timers.shown[0], 0);

    // Started again descending, it counts down from its frozen reading.
    ActionStopTimer down;
    // The direction is left at its default, descending. Unlike the running timer in the row table,
    // this one is stopped, so the start does set its direction: countingDown goes from 0 to 1.
    down.timer = WideString("ghost");
    down.stop = false;
    down.run();
    EXPECT_EQ(world->timers.stopped[0], 0);
    EXPECT_EQ(world->timers.countingDown[0], 1);
}

// Covers the two effects of objectives that the table leaves out: the popup notice and the message
// on completion. Both need an in-game window or a text that the table's world does not have.
TEST_F(FlowActionsTest, ObjectivesRepeatTheNoticeAndAnnounceTheirText)
{
    world->window = true;
    world->speechText.insert(WideString("obj_find"), WideString("Find the key"));
    for (int32_t i = 0; i < 2; ++i) {
        ActionAddObjective add;
        add.objective = WideString("obj_find");
        add.popup = true;
        // Lowered before each pass. Otherwise the flag left by the first pass would satisfy the
        // check for the second, and the repeated notice would go untested.
        world->missionFlagA = 0;
        add.run();
        EXPECT_EQ(world->missionFlagA, 1) << "the notice rises even for a listed objective";
    }
    // Adding does not look for duplicates, so the same key is on the list twice.
    EXPECT_EQ(world->missionStringsA.size(), 2u);

    ActionCompleteObjective known;
    // The known key has a text, so the message is the heading, a colon and "Find the key". The
    // unknown key has none, and the heading then stands alone without the colon.
    known.objective = WideString("obj_find");
    known.run();
    ActionCompleteObjective unknown;
    unknown.objective = WideString("obj_missing");
    unknown.run();
    // The heading is read from the loaded interface text rather than written out, so the test does
    // not depend on the wording or language of that text.
    const std::string head = language.guiText().get(WideString("objective_complete")).toNarrow().c_str();
    EXPECT_EQ(world->recorder.messages, (std::vector<std::string>{head + ": Find the key", head}));
}

TEST_F(FlowActionsTest, CenterViewWithoutAUnitWarnsAndCentresNothing)
{
    ActionCenterView view;
    view.unit = WideString("ghost");
    view.run();
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));
    EXPECT_TRUE(world->recorder.centred.empty());
}

// Leaving for a mission can delete the trigger that is still running the action. The action
// therefore has to copy or finish with its own fields before it leaves, and the trigger list must
// cope with losing an entry during its update.
TEST_F(FlowActionsTest, GotoMissionLeavesForTheCoreMissionEvenWhenLeavingClearsTheTriggers)
{
    CoreMission core;
    core.name = WideString("Bunker");
    core.missionFile = WideString("missions/bunker.mis");
    core.x = 120;
    core.y = 80;
    campaignData->coreMissions.push_back(core);
    world->window = true;
    // Makes the world empty its trigger list when the campaign is left, which happens from inside
    // go's own run below.
    world->clearTriggersOnExit = true;

    // The action runs inside its trigger, which the exit deletes (ASan catches any later touch).
    auto trigger = std::make_unique<Trigger>();
    // A condition that holds at all times lets the trigger fire on the single update below, so the
    // test needs no other event.
    trigger->addProperty(std::make_unique<ConditionAlways>());
    auto go = std::make_unique<ActionGotoMission>();
    go->missionKey = WideString("Bunker");
    trigger->addProperty(std::move(go));
    // Called once both properties are in and before the trigger is handed to the list, so the mask
    // covers the finished trigger.
    trigger->computeEventMask();
    world->triggers.add(std::move(trigger));
    world->worldTime += 0.07f;
    world->triggers.update();

    EXPECT_EQ(world->triggers.triggerList().size(), 0u);
    EXPECT_EQ(world->campaignExits, 1);
    EXPECT_EQ(world->recorder.pendingLeaves, 1);
    // The mission's file, kind and map position are all carried into the campaign, along with one
    // request to leave. The mission itself is marked visited and put on the visited list in the
    // same step.
    EXPECT_EQ(campaignData->pendingMission, WideString("missions/bunker.mis"));
    EXPECT_EQ(campaignData->pendingKind, MissionCore);
    EXPECT_EQ(campaignData->partyX, 120.0f);
    EXPECT_EQ(campaignData->partyY, 80.0f);
    EXPECT_EQ(campaignData->findCoreMission(WideString("Bunker"))->state, CoreMission::Visited);
    EXPECT_EQ(campaignData->visitedMissions, std::vector<WideString>{WideString("Bunker")});

    // An unknown key does nothing.
    ActionGotoMission unknown;
    // The count stays at the 1 from the trigger above, so no second request to leave is made.
    unknown.missionKey = WideString("Nowhere");
    unknown.run();
    EXPECT_EQ(world->recorder.pendingLeaves, 1);
}

// ---- Speech, sound, text and debriefing

// A unit that keeps the speech it is given.
class SpeakingUnit : public SquadUnit {
public:
    // Keeps the last text as a plain string, which makes failed comparisons readable.
    void setClickSpeech(const WideString& speech) override { click = speech.toNarrow().c_str(); }
    void setRandomSpeech(const WideString& speech) override { random = speech.toNarrow().c_str(); }

    // "-" means that no speech was set. An empty string would not do as the starting value,
    // because a new speech action hands over an empty text and the two cases must be told apart.
    std::string click = "-";
    std::string random = "-";
};

// Builds on the mission flow fixture because debriefings and movies need its recorder and its
// empty campaign.
class SpeechActionsTest : public FlowActionsTest {
public:
    // The world's entity list owns the unit; the returned pointer is borrowed for the length of
    // the test. The cast is valid because the object was created as a SpeakingUnit in the same
    // statement.
    SpeakingUnit* addSpeaker(const char* tag)
    {
        auto* unit = static_cast<SpeakingUnit*>(world->entities().addEntity(std::make_unique<SpeakingUnit>()));
        unit->setTagName(WideString(tag));
        return unit;
    }
};

// Checks texts and keys alone. What these actions do when run depends on windows, sounds and
// archives, so the tests after this one cover that case by case.
TEST_F(SpeechActionsTest, EachSpeechAndMediaActionDescribesItself)
{
    const ActionRow rows[] = {
        {"click speech",
         [] {
             return makeAction<ActionSetClickSpeech>([](auto& a) {
                 a.unit = WideString("guard");
                 a.speech = WideString("greet");
             });
         },
         "Set Click Speech for unit 'guard' to 'greet'",
         {"Set Click Speech for Unit"}},
        {"random speech",
         [] {
             // The speech is set here, but its key "to" is not in the list: a new action writes
             // that key as well, as the next test checks.
             return makeAction<ActionSetRandomSpeech>([](auto& a) {
                 a.unit = WideString("guard");
                 a.speech = WideString("mutter");
             });
         },
         "Set Random Speech for unit 'guard' to 'mutter'",
         {"Set Random Speech for Unit"}},
        {"force speech",
         [] {
             return makeAction<ActionForceSpeech>([](auto& a) {
                 a.unit = WideString("guard");
                 a.speech = WideString("warn");
             });
         },
         "Entity 'guard' will use speech node 'warn'",
         {"Unit", "will use speech node"}},
        {"play wav",
         [] {
             return makeAction<ActionPlayWav>([](auto& a) {
                 a.file = WideString("sound/alarm.wav");
                 a.soundId = 5;
                 a.unit = WideString("bell");
             });
         },
         "Play Sound: sound/alarm.wav",
         {"Filename", "Sound Id", "Set Unit"}},
        {"debrief line",
         [] {
             return makeAction<ActionAddDebriefText>([](auto& a) {
                 a.key = WideString("deb_1");
                 a.position = 3;
             });
         },
         "Add deb_1 to Debrief list at position:3",
         {"Keyname", "Position"}},
        {"debrief window",
         [] { return makeAction<ActionDisplayDebrief>([](auto&) {}); },
         "Display Debrief window and text",
         {}},
        {"movie",
         [] {
             return makeAction<ActionPlayBink>([](auto& a) {
                 a.titles = WideString("t1");
                 a.files = WideString("movie/a.bik");
             });
         },
         "Play Bink Movie: movie/a.bik",
         {"Archive Title Key", "Bink File"}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
}

TEST_F(SpeechActionsTest, ClickAndRandomSpeechReachEveryUnitOfTheTagAndANewActionWritesItsEmptyChoice)
{
    // Two units share the tag, so the checks can tell a speech given to each of them from one
    // given to the first match.
    SpeakingUnit* first = addSpeaker("guard");
    SpeakingUnit* second = addSpeaker("guard");
    ActionSetClickSpeech click;
    click.unit = WideString("guard");
    click.speech = WideString("greet");
    click.run();
    EXPECT_EQ(first->click, "greet");
    EXPECT_EQ(second->click, "greet");
    ActionSetRandomSpeech random;
    random.unit = WideString("guard");
    random.run();
    EXPECT_EQ(first->random, "") << "a new action hands its empty text on";

    ActionSetRandomSpeech nobody;
    nobody.unit = WideString("ghost");
    nobody.run();
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));

    // A new action writes its empty "to"; a block without the key reads back "None".
    EXPECT_TRUE(blockHasKey(blockOf(random), "to"));
    // "None" is what the reader falls back to when the key is missing, so the writer can leave it
    // out. The empty text differs from that fallback and has to be written, or it would come back
    // as "None".
    ActionSetRandomSpeech none;
    none.speech = WideString("None");
    EXPECT_FALSE(blockHasKey(blockOf(none), "to"));
    std::unique_ptr<TriggerProperty> read = none.copy();
    EXPECT_EQ(static_cast<ActionSetRandomSpeech&>(*read).speech, WideString("None"));
}

// The wait goes by sound id and not by the sounds this action started. The first action finishes
// because nothing plays under its id, and the second holds for as long as the world reports that
// id as playing.
TEST_F(SpeechActionsTest, PlayWavPlaysAtTheUnitsOrFlatAndWaitsForItsSoundId)
{
    addUnit("bell");
    addUnit("bell");
    ActionPlayWav atUnits;
    atUnits.file = WideString("sound/alarm.wav");
    atUnits.unit = WideString("bell");
    atUnits.run();
    // The file is played once per tagged unit, and each entry names the unit it was played at. The
    // flat sound further down is logged with its id instead of a tag.
    EXPECT_EQ(world->sounds, (std::vector<std::string>{"bell sound/alarm.wav", "bell sound/alarm.wav"}));
    EXPECT_TRUE(runFor(atUnits, 1)) << "asked about id 1000, which nothing plays";

    world->sounds.clear();
    // 1000 is the id an action has when none is set, so the action below waits for exactly this
    // one. Setting it back to 0 ends the wait.
    world->playingId = 1000;
    ActionPlayWav flat;
    flat.file = WideString("sound/alarm.wav");
    EXPECT_FALSE(runFor(flat, 20)) << "held while the id plays";
    EXPECT_EQ(world->sounds, std::vector<std::string>{"1000 sound/alarm.wav"});
    world->playingId = 0;
    EXPECT_TRUE(runFor(flat, 1));
}

// Follows a debriefing from an empty list through adding lines to showing and closing the window.
// The lines are kept in the world rather than in the actions, so the action that shows them is a
// different one from those that add them.
TEST_F(SpeechActionsTest, TheDebriefShowsItsLinesInOrderUnderItsTitleAndStartsTheVoices)
{
    world->window = true;
    world->speechText.insert(WideString("deb_a"), WideString("First"));
    world->speechText.insert(WideString("deb_b"), WideString("Third"));
    world->speechText.insert(WideString("title_debrief"), WideString("Debrief"));
    // With no lines the action warns, shows nothing and finishes, so a trigger does not wait for a
    // window that did not open.
    ActionDisplayDebrief empty;
    EXPECT_TRUE(runFor(empty, 2));
    EXPECT_TRUE(warned("trigger action display debrief - debrief not set, aborting"));
    EXPECT_TRUE(world->recorder.texts.empty());

    // The lines are added as 5, 1, 3 and must appear as 1, 3, 5. "deb_missing" has no text in the
    // table, which tests how a line without a text is shown.
    const std::pair<int32_t, const char*> lines[] = {{5, "deb_missing"}, {1, "deb_a"}, {3, "deb_b"}};
    for (const auto& [position, key] : lines) {
        ActionAddDebriefText add;
        add.position = position;
        add.key = WideString(key);
        EXPECT_TRUE(runFor(add, 2));
    }
    ActionDisplayDebrief show;
    EXPECT_FALSE(runFor(show, 5)) << "held while the window is open";
    // Each line is followed by a blank line. Position 1 gives "First", position 3 gives "Third",
    // and position 5 has no text but still adds its two line breaks, hence four at the end. The
    // title is the general one, as no title exists yet for the first line's key.
    EXPECT_EQ(world->recorder.texts, std::vector<std::string>{"Debrief|First\n\nThird\n\n\n\n"});
    EXPECT_EQ(world->recorder.voicePositions, std::vector<int32_t>{0});
    world->setTextWindowClosed(true);
    EXPECT_TRUE(runFor(show, 1));

    // The title of the first line's key wins; the list is shown again, not emptied.
    world->speechText.insert(WideString("title_deb_a"), WideString("Report"));
    // "title_deb_a" is now known, and "deb_a" is the line with the lowest position, so "Report"
    // takes the place of "Debrief". The seven characters compared are the title and the bar that
    // ends it.
    ActionDisplayDebrief again;
    again.run();
    EXPECT_EQ(world->recorder.texts.back().substr(0, 7), "Report|");
}

// Two reasons not to wait: no window opened, or the world is a multiplayer one. Waiting in the
// first case would stall the trigger for good, since nothing would ever be closed.
TEST_F(SpeechActionsTest, ATextActionWaitsOnlyForAWindowThatOpenedAndNeverInAMultiplayerWorld)
{
    // Without an in-game window nothing opens: the two text actions finish on their first poll.
    world->handler = nullptr;
    ActionDisplayWorldText text;
    text.setTextLabel(WideString("intro"));
    EXPECT_TRUE(runFor(text, 2));
    // With a line present, the finish below comes from the missing window and not from an empty
    // debriefing list, which would end the action too.
    world->addDebriefLine(1, WideString("deb_a"));
    ActionDisplayDebrief debrief;
    EXPECT_TRUE(runFor(debrief, 2));

    // A multiplayer world shows the window but goes on at once, as every peer does.
    world->handler = &world->recorder;
    world->window = true;
    world->multiplayer = 1;
    // Makes the default sound id count as playing. In a single-player world the sound action below
    // would be held, as the sound test shows, so its finish here comes from the multiplayer
    // setting.
    world->playingId = 1000;
    ActionDisplayWorldText shown;
    shown.setTextLabel(WideString("intro"));
    EXPECT_TRUE(runFor(shown, 2));
    ActionDisplayDebrief shownDebrief;
    EXPECT_TRUE(runFor(shownDebrief, 2));
    EXPECT_EQ(world->recorder.texts.size(), 2u);
    ActionPlayWav sound;
    EXPECT_TRUE(runFor(sound, 2));
    ActionPlayBink movie;
    movie.files = WideString("movie/a.bik");
    EXPECT_TRUE(runFor(movie, 2));
    // The movie was not reported as done, yet the action has finished. Skipping the wait must not
    // skip the movie itself.
    EXPECT_EQ(world->takeMovieQueue().size(), 1u) << "the movie still plays";
}

// Titles serve as the memory of which movies were shown: a movie with a title is archived in the
// campaign and left out the next time, while a movie without one has nothing to be remembered by.
TEST_F(SpeechActionsTest, MoviesWithTitlesAreArchivedAndQueuedOnceAndThoseWithoutEveryTime)
{
    world->window = true;
    ActionPlayBink movies;
    // Two titles stand against three files. Titles and files are paired by position, and the third
    // file has no partner, so just a.bik and b.bik are queued and archived.
    movies.titles = WideString("intro;Battle");
    movies.files = WideString("movie/a.bik;movie/b.bik;movie/c.bik");
    EXPECT_FALSE(runFor(movies, 3));
    EXPECT_EQ(world->takeMovieQueue(), (std::vector<WideString>{WideString("movie/a.bik"), WideString("movie/b.bik")}));
    EXPECT_EQ(campaignData->archiveTitleKeys, (std::vector<WideString>{WideString("intro"), WideString("Battle")}));
    EXPECT_EQ(campaignData->archiveBinkFiles.size(), 2u);
    EXPECT_EQ(world->recorder.movieSchedules, (std::vector<bool>{true, true}))
        << "before the first tick the window hides";
    world->setMovieDone(true);
    EXPECT_TRUE(runFor(movies, 1));

    ActionPlayBink again;
    // The titles differ from the archived ones in case alone and are still found. The action does
    // not hold, because with nothing queued there is no movie to wait for.
    again.titles = WideString("INTRO;battle");
    again.files = WideString("movie/a.bik;movie/b.bik");
    EXPECT_TRUE(runFor(again, 2)) << "everything archived: nothing queued, finished at once";
    EXPECT_TRUE(world->takeMovieQueue().empty());

    ActionPlayBink untitled;
    untitled.files = WideString("movie/x.bik;movie/y.bik");
    for (int32_t run = 0; run < 2; ++run) {
        // The same action is started twice, so its state from the previous run has to be cleared
        // first. Without that the second run() would be a poll and not a new start.
        untitled.reset();
        untitled.run();
        EXPECT_EQ(world->takeMovieQueue().size(), 2u);
        world->setMovieDone(true);
    }
    // The archive still holds the two titled movies; the untitled ones have left no entry.
    EXPECT_EQ(campaignData->archiveTitleKeys.size(), 2u);

    // Without an in-game window (the world editor) nothing is queued.
    world->window = false;
    ActionPlayBink editor;
    editor.files = WideString("movie/x.bik");
    editor.run();
    EXPECT_TRUE(world->takeMovieQueue().empty());
}

// ---- Units, teams and experience

// A unit that writes down its deaths, script state, lock and reputation.
class FateUnit : public SquadUnit {
public:
    // Records the death type and leaves the unit in the world, so one unit can be killed several
    // times in a test and the list shows each kill in order.
    void killOutright(const WideString& deathType) override { deaths.emplace_back(deathType.toNarrow().c_str()); }
    void setActive(bool on) override { active = on ? 1 : 0; }
    void setLocked(bool on) override { locked = on ? 1 : 0; }
    void addReputation(int32_t amount) override { reputation += amount; }
    void noteMissionCompleted() override { ++missions; }

    std::vector<std::string> deaths;
    // -1 means the setter was not called, 0 off and 1 on. A bool could not tell "switched off"
    // from "left alone".
    int32_t active = -1;
    int32_t locked = -1;
    int32_t reputation = 0;
    int32_t missions = 0;
};

// Base for the tests on units, teams, placement and the campaign. They share units that record
// what is done to them instead of acting on it.
class UnitActionsTest : public TriggerActionsTest {
public:
    // An owner of -1 leaves the unit without a player. With an owner, the unit is entered in the
    // player's member list and told its owner; both sides are set because the player actions read
    // members and unit alike.
    FateUnit* addFate(const char* tag, int32_t owner = -1)
    {
        auto* unit = static_cast<FateUnit*>(world->entities().addEntity(std::make_unique<FateUnit>()));
        unit->setTagName(WideString(tag));
        // The box spans 8 to 12 along the ground, which lies inside the 0 to 100 map that the zone
        // of death test sets up.
        unit->box = halcyx::IntegerBox{{8, 0, 8}, {12, 8, 12}};
        if (owner >= 0) {
            world->players[static_cast<size_t>(owner)].addMember(unit->handle());
            unit->setOwner(owner);
        }
        return unit;
    }
};

TEST_F(UnitActionsTest, EachUnitAndTeamActionDescribesItself)
{
    const ActionRow rows[] = {
        {"kill normal",
         [] { return makeAction<ActionKillEntity>([](auto& a) { a.unit = WideString("guard"); }); },
         "Kill Entity guard",
         {"Set Unit"}},
        {"kill exploding",
         [] {
             // The description is the same as for a normal death, so the death type can be told
             // from the block but not from the text.
             return makeAction<ActionKillEntity>([](auto& a) {
                 a.unit = WideString("guard");
                 a.deathType = WideString("Explode");
             });
         },
         "Kill Entity guard",
         {"Death Type", "Set Unit"}},
        {"zone of death",
         [] {
             return makeAction<ActionZoneOfDeath>([](auto& a) {
                 a.location = WideString("Pit");
                 a.outside = true;
             });
         },
         "Kill everyone not in location Pit",
         {"Location", "Outside location"}},
        {"script state",
         [] {
             // State is true by default, so false is the value that appears in the block. The
             // description names the unit and leaves out which way it is switched; the door row
             // below behaves the same way.
             return makeAction<ActionObjectScriptState>([](auto& a) {
                 a.unit = WideString("lamp");
                 a.state = false;
             });
         },
         "Set lamp script state",
         {"Set Unit", "Object State"}},
        {"door",
         [] {
             return makeAction<ActionLockDoor>([](auto& a) {
                 a.door = WideString("gate");
                 a.locked = false;
             });
         },
         "Lock/Unlock Door: gate",
         {"Door", "LockState"}},
        {"combat", [] { return makeAction<ActionStartCombatMode>([](auto&) {}); }, "Start Combat Mode", {}},
        {"alignment",
         [] {
             // Team numbers 2 and 3 appear as "Blue" and "Green" through the world's team records.
             // The block stores those names, which matters when a team is renamed, as the
             // alignment test shows.
             return makeAction<ActionSetTeamAlignment>([](auto& a) {
                 a.changeTeam = 2;
                 a.towardsTeam = 3;
                 a.value = -7;
             });
         },
         "Change Blue's Alignment towards Green to -7",
         {"to (-10enemy..0neutral..10friend)"}},
        {"change team",
         [] {
             return makeAction<ActionChangeTeam>([](auto& a) {
                 a.player = PlayerSelection(PlayerSelection::Enemies, 1);
                 a.team = WideString("Blue");
             });
         },
         "Change player Enemies of Hero1's team to Blue",
         {"Player", "Team"}},
        {"change player",
         [] {
             return makeAction<ActionChangePlayer>([](auto& a) {
                 a.unit = WideString("guard");
                 a.player = onePlayer(2);
             });
         },
         "Change unit guard's player to Bot2",
         {"Change Unit", "to Player"}},
        {"reputation",
         [] { return makeAction<ActionAddReputation>([](auto& a) { a.amount = 4; }); },
         "Add 4 reputation to main character",
         {"Reputation Amount"}},
        {"experience",
         [] {
             return makeAction<ActionAddExperience>([](auto& a) {
                 a.unit = WideString("guard");
                 a.amount = 50;
             });
         },
         "Add 50 xp to guard",
         {"Set Unit", "XP amount"}},
        {"player experience",
         [] {
             return makeAction<ActionPlayerAddExperience>([](auto& a) {
                 a.player = onePlayer(1);
                 a.amount = 30;
             });
         },
         "Add 30 xp to Hero1",
         {"XP amount"}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
}

// Runs several actions on the same two units, one after the other. This works because the units
// only record, so a kill does not take them out of reach of the later actions.
TEST_F(UnitActionsTest, TaggedUnitsDieLockAndSwitchAndAMissingTagWarns)
{
    FateUnit* first = addFate("guard");
    FateUnit* second = addFate("guard");
    ActionKillEntity normal;
    normal.unit = WideString("guard");
    normal.run();
    ActionKillEntity explode;
    explode.unit = WideString("guard");
    explode.deathType = WideString("Explode");
    explode.run();
    // The two kills arrive in order. An action with no death type set passes the empty text on, so
    // a unit has to take that as its ordinary death.
    EXPECT_EQ(first->deaths, (std::vector<std::string>{"", "Explode"})) << "the normal death is the empty text";
    EXPECT_EQ(second->deaths, first->deaths);

    ActionObjectScriptState off;
    off.unit = WideString("guard");
    off.state = false;
    off.run();
    // The action locks by default, so no field besides the door's tag has to be set. The door is
    // found by tag like any other unit.
    ActionLockDoor lock;
    lock.door = WideString("guard");
    lock.run();
    EXPECT_EQ(first->active, 0);
    EXPECT_EQ(second->locked, 1);

    ActionAddExperience experience;
    experience.unit = WideString("guard");
    experience.amount = 25;
    experience.run();
    EXPECT_EQ(first->gained, std::vector<int32_t>{25});

    ActionKillEntity nobody;
    nobody.unit = WideString("ghost");
    // The missing unit raises a warning but does not hold the action, which finishes within the
    // start and the first poll.
    EXPECT_TRUE(runFor(nobody, 2));
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));
}

// No location is set, so the zone is the whole map. Inside and outside are then everyone and no
// one, which tests the outside switch without having to place a zone.
TEST_F(UnitActionsTest, AZoneOfDeathOverTheWholeMapKillsEveryUnitInsideAndNobodyOutside)
{
    float* bounds = world->entityMap().lighting.cameraBounds;
    bounds[0] = 0.0f;
    bounds[1] = 0.0f;
    bounds[2] = 100.0f;
    bounds[3] = 100.0f;
    FateUnit* a = addFate("a");
    FateUnit* b = addFate("b");
    // Runs first, while the units have no deaths recorded. After the kill below, an empty list
    // could no longer show that this one spared them.
    ActionZoneOfDeath outside;
    outside.outside = true;
    outside.run();
    EXPECT_TRUE(a->deaths.empty());
    ActionZoneOfDeath everywhere;
    everywhere.deathType = WideString("Melt");
    everywhere.run();
    EXPECT_EQ(a->deaths, std::vector<std::string>{"Melt"});
    EXPECT_EQ(b->deaths, std::vector<std::string>{"Melt"});
}

// A cell is a signed byte while the action takes a full integer, so large values have to stop at
// the limits instead of wrapping round. The range of -10 to 10 named in the key is not enforced.
TEST_F(UnitActionsTest, TeamAlignmentChangesOneCellSaturatedAndNeverATeamTowardsItself)
{
    struct Case {
        int32_t change;
        int32_t towards;
        int32_t value;
        int8_t cell;
    };
    // 12 is kept although it is above 10, 200 stops at 127 and -300 at -128. In the last case a
    // team is set towards itself and the cell stays 0, not 9.
    const Case cases[] = {{2, 3, 12, 12}, {2, 3, 200, 127}, {2, 3, -300, -128}, {4, 4, 9, 0}};
    for (const Case& c : cases) {
        // Both tables are emptied for each case. The first three use the same cell, and a value
        // left over could hide an action that wrote nothing.
        world->alignment = AlignmentMatrix();
        world->initialAlignment = AlignmentMatrix();
        ActionSetTeamAlignment set;
        set.changeTeam = c.change;
        set.towardsTeam = c.towards;
        set.value = c.value;
        set.run();
        EXPECT_EQ(world->alignment.at(c.change, c.towards), c.cell) << c.value;
        EXPECT_EQ(world->initialAlignment.at(c.change, c.towards), c.cell) << c.value;
        // The change goes one way: 2 towards 3 does not alter 3 towards 2. When both teams are the
        // same this is the cell already checked, so that value is expected again.
        EXPECT_EQ(world->alignment.at(c.towards, c.change), c.change == c.towards ? c.cell : 0);
    }

    // The block holds the names; a name no record has any more leaves its side as it was.
    ActionSetTeamAlignment stored;
    stored.changeTeam = 2;
    stored.towardsTeam = 3;
    const std::string block = blockOf(stored);
    // The block was written while team 3 was still called "Green". When it is read, "Blue" is
    // found as 2, but "Green" matches no record, and towardsTeam keeps the 0 of a new action.
    world->teams[3].name = WideString("Purple");
    ActionSetTeamAlignment read;
    ASSERT_TRUE(read.readProperties(*std::make_unique<halcyx::BIStream>(readerOf(block))));
    EXPECT_EQ(read.changeTeam, 2);
    EXPECT_EQ(read.towardsTeam, 0);
}

TEST_F(UnitActionsTest, ChangeTeamMovesTheEnemiesOfAPlayerButNeverThePlayerItself)
{
    // The first index is the team that holds the attitude and the second the team it is held
    // towards. These two lines therefore set how teams 2 and 3 stand towards team 1, not the
    // reverse.
    world->alignment.at(2, 1) = -10;
    world->alignment.at(3, 1) = 5;
    ActionChangeTeam change;
    change.player = PlayerSelection(PlayerSelection::Enemies, 1);
    change.team = WideString("Green");
    change.run();
    // "Green" is team 3 in the world's records, and the player's record takes that number, not the
    // name.
    EXPECT_EQ(world->players[2].info.team, 3);
    EXPECT_EQ(world->players[3].info.team, 3);
    EXPECT_EQ(world->players[1].info.team, 1);

    ActionChangeTeam unknown;
    unknown.player = PlayerSelection(PlayerSelection::All, 0);
    unknown.team = WideString("green");
    unknown.run();
    EXPECT_EQ(world->players[1].info.team, 1) << "names are compared with their case";
}

TEST_F(UnitActionsTest, ChangePlayerMovesOnlyTheFirstUnitOfTheTag)
{
    // Both units start with player 3, so a move of the second one would show up in either its
    // owner or the member lists.
    FateUnit* first = addFate("guard", 3);
    FateUnit* second = addFate("guard", 3);
    ActionChangePlayer change;
    change.unit = WideString("guard");
    change.player = onePlayer(2);
    change.run();
    EXPECT_EQ(first->playerIndex(), 2);
    EXPECT_EQ(second->playerIndex(), 3);
    // The move has to keep both sides in step: the unit's owner changes, its handle leaves the old
    // player's list and enters the new one's. A handle left behind would make two players claim
    // the same unit.
    EXPECT_EQ(world->players[2].members, std::vector<EntityHandle>{first->handle()});
    EXPECT_EQ(world->players[3].members, std::vector<EntityHandle>{second->handle()});

    ActionChangePlayer many;
    many.unit = WideString("guard");
    many.player = PlayerSelection(PlayerSelection::All, 0);
    many.run();
    EXPECT_TRUE(warned("change player - more than 1 player specified (using 1st player found)"));
    ActionChangePlayer none;
    none.unit = WideString("ghost");
    none.run();
    EXPECT_TRUE(warned("change player - no unit found"));
}

// Experience goes two ways: members of a human player get it directly, while a computer player's
// share waits in the player's record. Each side is checked for both, so experience counted twice
// would be noticed.
TEST_F(UnitActionsTest, ExperienceToAPlayerFillsAComputersPoolAndReachesAHumansMembers)
{
    SquadUnit* hero = addMember(1, "hero");
    SquadUnit* bot = addMember(2, "bot");
    ActionPlayerAddExperience all;
    all.player = PlayerSelection(PlayerSelection::All, 0);
    all.amount = 40;
    all.run();
    EXPECT_EQ(hero->gained, std::vector<int32_t>{40});
    EXPECT_TRUE(bot->gained.empty());
    EXPECT_EQ(world->players[2].pendingExperience, 40.0f);
    EXPECT_EQ(world->players[1].pendingExperience, 0.0f);
}

// The action names no unit; it finds the main character itself. The second half raises the
// multiplayer switch in the same world, so the unchanged 3 comes from that switch and not from a
// missing hero.
TEST_F(UnitActionsTest, ReputationReachesTheSinglePlayerMainCharacterOnly)
{
    FateUnit* hero = addFate("hero", 1);
    ActionAddReputation add;
    add.amount = 3;
    add.run();
    EXPECT_EQ(hero->reputation, 3);
    world->multiplayer = 1;
    ActionAddReputation again;
    again.amount = 3;
    again.run();
    EXPECT_EQ(hero->reputation, 3) << "nothing in a multiplayer game";
}

// ---- The campaign

class CampaignActionsTest : public UnitActionsTest {
public:
    // Starts each test with a campaign that holds one core mission, "Bunker", and nothing else. As
    // in the mission flow fixture, the global campaign is put aside here and restored in TearDown.
    void SetUp() override
    {
        UnitActionsTest::SetUp();
        savedCampaign = std::move(campaignData);
        campaignData = std::make_unique<CampaignData>();
        CoreMission core;
        core.name = WideString("Bunker");
        campaignData->coreMissions.push_back(core);
    }
    void TearDown() override
    {
        campaignData = std::move(savedCampaign);
        UnitActionsTest::TearDown();
    }

    std::unique_ptr<CampaignData> savedCampaign;
};

TEST_F(CampaignActionsTest, EachCampaignActionDescribesItself)
{
    const ActionRow rows[] = {
        {"recruits",
         [] { return makeAction<ActionRecruitPool>([](auto& a) { a.tag = WideString("act2"); }); },
         "Modify recruits tagged act2 in the RecruitPool list",
         {"Tagname"}},
        {"goods",
         [] { return makeAction<ActionQuarterMaster>([](auto& a) { a.tag = WideString("act2"); }); },
         "Add items tagged act2 to QuarterMaster list",
         {"Tagname"}},
        {"state",
         [] {
             // The state is a number in the action and a word in the description: 2 reads
             // "Visited", and the default of the next row reads "Covered".
             return makeAction<ActionSetMissionState>([](auto& a) {
                 a.mission = WideString("Bunker");
                 a.state = 2;
             });
         },
         "Set Mission 'Bunker' to 'Visited'",
         {"Set Mission", "State"}},
        {"covered",
         [] { return makeAction<ActionSetMissionState>([](auto& a) { a.mission = WideString("Bunker"); }); },
         "Set Mission 'Bunker' to 'Covered'",
         {"Set Mission"}},
        {"open",
         [] { return makeAction<ActionOpenMission>([](auto& a) { a.mission = WideString("Bunker"); }); },
         "Open Mission 'Bunker'",
         {"Open Mission"}},
        {"complete",
         [] { return makeAction<ActionMissionComplete>([](auto& a) { a.mission = WideString("Bunker"); }); },
         "Set Mission 'Bunker' to complete",
         {"Complete Mission"}},
        {"encounter",
         [] {
             return makeAction<ActionSetRandomEncounterEnabled>([](auto& a) {
                 a.encounter = WideString("Raiders");
                 a.enabled = true;
             });
         },
         "Enable RandomEncounter 'Raiders'",
         {"Set Random Encounter", "Enabled to"}},
        {"brain", [] { return makeAction<ActionBrainExtraction>([](auto&) {}); }, "Brain Extraction", {}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
    // "Covered" is never written: a block without "State" reads back as 0.
    ActionSetMissionState visited;
    visited.state = 2;
    ActionSetMissionState covered;
    EXPECT_FALSE(blockHasKey(blockOf(covered), "State"));
    std::unique_ptr<TriggerProperty> read = visited.copy();
    EXPECT_EQ(static_cast<ActionSetMissionState&>(*read).state, 2);
}

// Entries that share the goal's tag are summed per item, and the items keep the order in which
// they first appear. The tag of the action and of each matching entry is spelt in a different case
// on purpose.
TEST_F(CampaignActionsTest, GoodsOfATagAddUpInOrderWithoutRegardToCaseAndNeverBelowZero)
{
    campaignData->quarterMasterImport = {{WideString("act2"), WideString("rifle"), 3},
                                         {WideString("other"), WideString("rifle"), 9},
                                         {WideString("ACT2"), WideString("rifle"), -5},
                                         {WideString("Act2"), WideString("ammo"), 4}};
    ActionQuarterMaster goods;
    goods.tag = WideString("aCt2");
    goods.run();
    EXPECT_EQ(campaignData->quarterMasterItems, (std::vector<WideString>{WideString("rifle"), WideString("ammo")}));
    // Rifle: 3 - 5 is -2, which is raised to 0 and stays listed. The 9 rifles tagged "other" are
    // left out; with them the count would be 7. Ammo has a single entry of 4.
    EXPECT_EQ(campaignData->quarterMasterCounts, (std::vector<int32_t>{0, 4}));
}

TEST_F(CampaignActionsTest, MissionStatesListsAndEncounters)
{
    // Run twice to show that the visited list takes a mission's name once, however often its state
    // is set.
    for (int32_t i = 0; i < 2; ++i) {
        ActionSetMissionState visited;
        visited.mission = WideString("Bunker");
        visited.state = CoreMission::Visited;
        visited.run();
    }
    EXPECT_EQ(campaignData->visitedMissions, std::vector<WideString>{WideString("Bunker")});
    ActionSetMissionState uncovered;
    uncovered.mission = WideString("Bunker");
    uncovered.state = CoreMission::UnCovered;
    uncovered.run();
    EXPECT_EQ(campaignData->coreMissions[0].state, CoreMission::UnCovered);
    // Going back to UnCovered changes the mission's state but leaves its name on the visited list,
    // so the two can differ.
    EXPECT_EQ(campaignData->visitedMissions.size(), 1u);

    ActionOpenMission open;
    open.run();
    EXPECT_EQ(campaignData->openedMissions, std::vector<WideString>{WideString()}) << "an empty name is listed too";

    RandomForce raiders;
    raiders.name = WideString("Raiders");
    raiders.enabled = 1;
    campaignData->randomForces.push_back(raiders);
    ActionSetRandomEncounterEnabled wrongCase;
    wrongCase.encounter = WideString("raiders");
    // A new action disables, so this would set 0 if "raiders" matched "Raiders". The value staying
    // 1 shows that encounter names are compared with their case.
    wrongCase.run();
    EXPECT_EQ(campaignData->randomForces[0].enabled, 1);
    ActionSetRandomEncounterEnabled off;
    off.encounter = WideString("Raiders");
    off.run();
    EXPECT_EQ(campaignData->randomForces[0].enabled, 0);
}

// A completed mission has two effects: its name is listed, and units are told so they can count
// it. The second depends on a game window and on whether the world is a multiplayer one; the first
// does not.
TEST_F(CampaignActionsTest, MissionCompleteCountsTheLocalSquadOrEveryHumanSquadInAMultiplayerWorld)
{
    FateUnit* hero = addFate("hero", 1);
    FateUnit* bot = addFate("bot", 2);
    ActionMissionComplete outside;
    outside.mission = WideString("Bunker");
    outside.run();
    EXPECT_TRUE(warned("mission complete - not in game window"));
    EXPECT_EQ(campaignData->completedMissions, std::vector<WideString>{WideString("Bunker")}) << "listed all the same";
    EXPECT_EQ(hero->missions, 0);

    world->handler = &world->recorder;
    // The local player comes from a hook shared by all worlds. It points at player 1 here, so the
    // hero counts the mission and the bot does not.
    World::setLocalPlayerSource([](World& w) { return &w.players[1]; });
    ActionMissionComplete single;
    single.mission = WideString("Bunker");
    single.run();
    EXPECT_EQ(hero->missions, 1);
    EXPECT_EQ(bot->missions, 0);

    // Multiplayer: every human squad, whichever seat this machine plays.
    world->players[2].setControlType(Player::ControlHuman);
    world->multiplayer = 1;
    // The local seat moves to player 3, who has neither unit. Hero and bot both count the mission
    // all the same, the hero for the second time, so the local seat plays no part in a multiplayer
    // world.
    World::setLocalPlayerSource([](World& w) { return &w.players[3]; });
    ActionMissionComplete shared;
    shared.mission = WideString("Bunker");
    shared.run();
    EXPECT_EQ(hero->missions, 2);
    EXPECT_EQ(bot->missions, 1);
    // The hook is static and would outlive this test. Left in place, it would decide the local
    // player for the tests that run after it.
    World::setLocalPlayerSource(nullptr);
}

TEST_F(CampaignActionsTest, BrainExtractionExplodesTheSubjectOnlyOnceThereIsOne)
{
    FateUnit* subject = addFate("subject");
    ActionBrainExtraction before;
    before.run();
    EXPECT_TRUE(subject->deaths.empty());
    // The subject is named by a handle in the world, not by its tag. Until the handle is set, the
    // action has no one to act on, even though the unit already exists.
    world->brainExtractionSubject = subject->handle();
    ActionBrainExtraction after;
    after.run();
    EXPECT_EQ(subject->deaths, std::vector<std::string>{"Explode"});
}

// ---- Placement and the minimap

TEST_F(UnitActionsTest, PlacementAndMinimapActionsDescribeThemselves)
{
    const ActionRow rows[] = {
        {"move",
         [] {
             return makeAction<ActionMoveUnit>([](auto& a) {
                 a.unit = WideString("guard");
                 a.place = WideString("post");
             });
         },
         "Move unit guard to post",
         {"Move Unit", "To"}},
        {"jam", [] { return makeAction<ActionJamMinimap>([](auto&) {}); }, "Jam Minimap", {}},
        {"unjam",
         [] { return makeAction<ActionJamMinimap>([](auto& a) { a.jammed = false; }); },
         "Unjam Minimap",
         {"Jam State"}},
        {"ping",
         [] {
             return makeAction<ActionPingMinimap>([](auto& a) {
                 a.unit = WideString("beacon");
                 a.colour = halcyx::Vector3(1.0f, 0.0f, 0.0f);
             });
         },
         "Ping Minimap on: beacon",
         {"Ping on unit", "with color"}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
}

// Units and places are matched by their order under the tag. With three guards and two posts, the
// third guard has no place of its own and shares the first.
TEST_F(UnitActionsTest, MoveUnitSendsUnitIToPlaceIAndTheRestToTheFirstPlace)
{
    for (const char* tag : {"guard", "guard", "guard"})
        addUnit(tag);
    for (float x : {10.0f, 20.0f}) {
        SquadUnit* post = addUnit("post");
        post->position = halcyx::Vector3(x, 0.0f, 0.0f);
    }
    ActionMoveUnit move;
    move.unit = WideString("guard");
    move.place = WideString("post");
    EXPECT_FALSE(move.run());
    // Guard 0 goes to the post at 10 and guard 1 to the one at 20. There is no post 2, so guard 2
    // goes back to 10.
    EXPECT_EQ(world->placed, (std::vector<std::string>{"guard@10", "guard@20", "guard@10"}));

    // Cleared so that the last check can show that neither failing action placed anyone. A missing
    // place and a missing unit have different warnings, and each action here lacks just one of
    // them.
    world->placed.clear();
    ActionMoveUnit nowhere;
    nowhere.unit = WideString("guard");
    nowhere.place = WideString("ghost");
    nowhere.run();
    EXPECT_TRUE(warned("move unit - no location found"));
    ActionMoveUnit nobody;
    nobody.unit = WideString("ghost");
    nobody.place = WideString("post");
    nobody.run();
    EXPECT_TRUE(warned("move unit - no unit found"));
    EXPECT_TRUE(world->placed.empty());
}

// The handler is set from the start, so the first half shows that a handler alone is not enough:
// the world must also report an in-game window.
TEST_F(UnitActionsTest, TheMinimapIsJammedAndPingedOnlyWithAGameWindow)
{
    world->handler = &world->recorder;
    SquadUnit* beacon = addUnit("beacon");
    beacon->position = halcyx::Vector3(10.3f, 0.0f, -2.6f);
    ActionPingMinimap ping;
    ping.unit = WideString("beacon");
    ping.colour = halcyx::Vector3(1.0f, 0.0f, 0.0f);
    ActionJamMinimap jam;
    ping.run();
    jam.run();
    EXPECT_TRUE(world->recorder.pings.empty()) << "no in-game window";
    EXPECT_TRUE(world->recorder.jams.empty());

    world->window = true;
    ActionPingMinimap again;
    again.unit = WideString("beacon");
    again.colour = halcyx::Vector3(1.0f, 0.0f, 0.0f);
    again.run();
    // The ping is given in whole numbers at four times the world position: 10.3 becomes 41.2 and
    // then 41, and -2.6 becomes -10.4 and then -10. The colour vector (1, 0, 0) is logged as
    // "red".
    EXPECT_EQ(world->recorder.pings, std::vector<std::string>{"41,0,-10 red"});
    ActionJamMinimap on;
    on.run();
    ActionJamMinimap off;
    off.jammed = false;
    off.run();
    EXPECT_EQ(world->recorder.jams, (std::vector<bool>{true, false}));
}

// ---- Outcomes

// A world whose players' counts the test sets, and which records the outcomes announced.
class OutcomeWorld : public ActionWorld {
public:
    // Ignores the quantity and the location, so a test decides each player's number directly. A
    // player without an entry counts 0, and looking before indexing keeps the map from gaining
    // entries for it.
    int32_t playerQuantity(int32_t player, const QuantityDescription&, const TriggerLocation&) override
    {
        return counts.count(player) != 0 ? counts[player] : 0;
    }
    // Records the side and then passes it on. The base call has to stay, because it sets the marks
    // and win counts that the tests check next to the recorded side.
    void announceTriggerOutcome(int32_t side) override
    {
        outcomes.push_back(side);
        World::announceTriggerOutcome(side);
    }

    std::map<int32_t, int32_t> counts;
    std::vector<int32_t> outcomes;
};

// Does not build on the other fixtures, because it needs an OutcomeWorld as the current world. The
// world starts as a multiplayer one with no players, and each test seats its own.
class OutcomeActionsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        halcyx::setReportSink([](const char*) {});
        World::clearMessageQueue();
        registerEntityClasses();
        auto made = std::make_unique<OutcomeWorld>();
        // World::current takes ownership in the next line, so the plain pointer is taken first. It
        // stays usable until TearDown resets the current world.
        world = made.get();
        World::current = std::move(made);
        world->reset();
        world->multiplayer = 1;
        world->players.clear();
    }
    void TearDown() override
    {
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
    }
    // Seats players on the teams given (0 none), each with its count.
    void seat(const std::vector<std::pair<uint16_t, int32_t>>& seats)
    {
        // A player's index is the length of the list before it is added, so index and position
        // agree as long as the list was empty at the start. The count is stored under the same
        // index.
        for (const auto& [team, count] : seats) {
            Player player;
            player.playerIndex = static_cast<int32_t>(world->players.size());
            player.info.team = team;
            world->counts[player.playerIndex] = count;
            world->players.push_back(player);
        }
    }

    OutcomeWorld* world = nullptr;
};

TEST_F(OutcomeActionsTest, TheOutcomeActionsDescribeThemselves)
{
    const ActionRow rows[] = {
        {"most",
         [] { return makeAction<ActionTheMost>([](auto&) {}); },
         "Team with the Most Kills at Anywhere wins",
         {}},
        {"least outside",
         [] {
             // The switch turns "at Base" into "not at Base" in the text, and both the place and
             // the switch then appear in the block.
             return makeAction<ActionTheLeast>([](auto& a) {
                 a.inLocation = false;
                 a.at = WideString("Base");
             });
         },
         "Team with the Least Kills not at Base wins",
         {"at", "inLocation"}},
        {"condition",
         [] { return makeAction<ActionConditional>([](auto&) {}); },
         "Team with Kills at Anywhere wins",
         {}},
        {"victory",
         [] { return makeAction<ActionMultiplayerTeamVictory>([](auto& a) { a.team = WideString("Red"); }); },
         "Team Red wins",
         {"Winning Team"}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
    // A new action counts kills and writes its quantity.
    ActionTheMost fresh;
    // The default quantity is what makes the bare descriptions above read "Kills". It is written
    // even for a new action, so a saved action does not depend on the default.
    EXPECT_EQ(fresh.quantity.first, WideString("Kills"));
    EXPECT_TRUE(blockHasKey(blockOf(fresh), "Team with the Most"));
}

TEST_F(OutcomeActionsTest, TheMostAndTheLeastPickASideOrADraw)
{
    struct Case {
        const char* what;
        bool most;
        std::vector<std::pair<uint16_t, int32_t>> seats;
        int32_t side;
    };
    // Side 0 is a draw, a small number is a team, and 10 stands for the teamless player at index
    // 1. For the least, teams without players count as 0: with totals 4 and 2, the empty teams 3
    // to 8 tie for lowest, while -1 is below them and wins for team 1.
    const std::vector<Case> cases = {
        {"a tie of the best is a draw", true, {{1, 5}, {2, 5}, {3, 3}}, 0},
        {"a larger total after the tie wins", true, {{1, 5}, {2, 5}, {3, 7}}, 3},
        {"nothing counted is a draw", true, {{1, 0}, {2, 0}}, 0},
        {"a teamless player beats the teams alone", true, {{1, 8}, {0, 9}}, 10},
        {"teams 3 to 8 total 0 and tie: a draw", false, {{1, 4}, {2, 2}}, 0},
        {"below every empty team wins", false, {{1, -1}, {2, 2}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->players.clear();
        world->counts.clear();
        world->outcomes.clear();
        // An outcome leaves its tick set, and a world with a scheduled end accepts no further one.
        // Without this reset just the first case would mark anybody.
        world->outcomeTick = -1;
        seat(c.seats);
        std::unique_ptr<TriggerAction> action;
        if (c.most)
            action = std::make_unique<ActionTheMost>();
        else
            action = std::make_unique<ActionTheLeast>();
        action->run();
        EXPECT_EQ(world->outcomes, std::vector<int32_t>{c.side});
        // The marks have to agree with the announced side for each player. On a draw no one may be
        // marked, and a teamless player is matched through its own side number.
        for (const Player& player : world->players)
            EXPECT_EQ(player.hasWon != 0, c.side != 0 && sideOf(player.playerIndex, player.info.team) == c.side);
    }
}

TEST_F(OutcomeActionsTest, MeetingTheConditionMarksTheSideAtTheLimitAndASecondOutcomeChangesNothing)
{
    // With a limit of 10, team 1 has 6 + 3 = 9 and team 2 has 9, so both fall one short. The
    // counts are chosen so that a single extra point decides it.
    world->options.pointsLimit = 10;
    seat({{1, 6}, {1, 3}, {2, 9}});
    ActionConditional below;
    below.run();
    EXPECT_TRUE(world->outcomes.empty()) << "no side at the limit";
    // Each player's count stays in its record as its tally.
    EXPECT_EQ(world->players[0].tally, 6);
    EXPECT_EQ(world->players[1].tally, 3);
    EXPECT_EQ(world->players[2].tally, 9);
    // Player 1 goes from 3 to 4, which brings team 1 to 6 + 4 = 10. Reaching the limit is enough;
    // it need not be passed.
    world->counts[1] = 4;
    ActionConditional reached;
    reached.run();
    // The action marks the winners itself and announces -1, which leaves the marks as they are.
    // Both players of team 1 win, although neither reached 10 alone.
    EXPECT_EQ(world->outcomes, std::vector<int32_t>{-1});
    EXPECT_EQ(world->players[0].hasWon, 1);
    EXPECT_EQ(world->players[1].hasWon, 1);
    EXPECT_EQ(world->players[2].hasWon, 0);
    EXPECT_EQ(world->players[0].roundsWon, 1);

    // The end is scheduled: a later outcome changes no mark and no win count.
    world->teams[2].name = WideString("Blue");
    ActionMultiplayerTeamVictory late;
    late.team = WideString("Blue");
    late.run();
    EXPECT_EQ(world->players[2].hasWon, 0);
    EXPECT_EQ(world->players[0].roundsWon, 1);
}

// Two conditions on the same action: outside a multiplayer world it announces nothing, and with a
// team name that is not found it still announces an outcome but changes no marks.
TEST_F(OutcomeActionsTest, TeamVictoryActsOnlyInAMultiplayerWorldAndAnUnknownTeamKeepsTheMarks)
{
    seat({{1, 0}, {2, 0}});
    world->teams[1].name = WideString("Red");
    world->multiplayer = 0;
    ActionMultiplayerTeamVictory single;
    single.team = WideString("Red");
    single.run();
    EXPECT_TRUE(world->outcomes.empty());

    world->multiplayer = 1;
    // Marked by hand before the run, so the check below can tell marks that were kept from marks
    // that were cleared.
    world->players[1].hasWon = 1;
    ActionMultiplayerTeamVictory unknown;
    unknown.team = WideString("Nobody");
    unknown.run();
    EXPECT_EQ(world->outcomes, std::vector<int32_t>{-1});
    EXPECT_EQ(world->players[1].hasWon, 1);
    EXPECT_EQ(world->teams[1].wins, 0);
}

// ---- Items changing hands

// A unit that carries items in a plain list.
class CarrierUnit : public SquadUnit {
public:
    // Looks for the handle itself, so two items with the same tag are told apart.
    bool hasItem(EntityHandle item) override { return std::find(items.begin(), items.end(), item) != items.end(); }
    // Expects an item that the unit holds, because erase needs a valid position in the list. The
    // handle handed back is the one given; items are not split or copied here.
    UseResult releaseItem(EntityHandle item, EntityHandle& released) override
    {
        items.erase(std::find(items.begin(), items.end(), item));
        released = item;
        return UseResult();
    }
    // Adds the item at the end and ignores the count and the force switch, so a test can compare
    // the whole list with the handles it expects.
    UseResult addItem(EntityHandle item, EntityHandle& /*holder*/, int32_t /*count*/, bool /*force*/) override
    {
        items.push_back(item);
        return UseResult();
    }

    std::vector<EntityHandle> items;
};

// A plain unit that reports itself as collectable, so it can stand for an item in these tests.
class LootItem : public SquadUnit {
public:
    bool isCollectable() override { return true; }
};

// Adds carriers and loose items to the unit fixture. An item belongs to a carrier only when its
// handle is in that carrier's list, so each test hands out the items itself.
class GiveItemTest : public UnitActionsTest {
public:
    // The position along x is the distance the tests rely on, as the other two coordinates are 0.
    // All carriers have the same footprint, so it favours none of them.
    CarrierUnit* addCarrier(const char* tag, int32_t owner, float x)
    {
        auto* unit = static_cast<CarrierUnit*>(world->entities().addEntity(std::make_unique<CarrierUnit>()));
        unit->setTagName(WideString(tag));
        unit->position = halcyx::Vector3(x, 0.0f, 0.0f);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        if (owner >= 0) {
            world->players[static_cast<size_t>(owner)].addMember(unit->handle());
            unit->setOwner(owner);
        }
        return unit;
    }
    EntityHandle addItem(const char* tag)
    {
        Entity* item = world->entities().addEntity(std::make_unique<LootItem>());
        item->setTagName(WideString(tag));
        return item->handle();
    }
};

TEST_F(GiveItemTest, GiveItemActionsDescribeThemselves)
{
    const ActionRow rows[] = {
        {"to npc",
         [] {
             // The same two keys mean different things in these rows: here the unit is the one who
             // receives the item, in the row below it is the one who gives it away.
             return makeAction<ActionGiveItemToNPC>([](auto& a) {
                 a.unit = WideString("trader");
                 a.item = WideString("key");
             });
         },
         "Give item tagged key to trader",
         {"Unit", "Item"}},
        {"to human",
         [] {
             return makeAction<ActionGiveItemToHuman>([](auto& a) {
                 a.unit = WideString("trader");
                 a.item = WideString("key");
             });
         },
         "Give item tagged key from trader to human",
         {"Unit", "Item"}},
    };
    for (const ActionRow& row : rows)
        checkDescriptionAndBlock(row);
}

// Goes through the ways a gift can fail before and after the one that works. The key starts with
// player 1's hero, and the trader belongs to player 2, a computer player.
TEST_F(GiveItemTest, AnItemGoesToTheNPCAndStaysWithItsHolderWhenNoReceiverIsTagged)
{
    CarrierUnit* hero = addCarrier("hero", 1, 0.0f);
    CarrierUnit* trader = addCarrier("trader", 2, 5.0f);
    const EntityHandle key = addItem("key");
    hero->items.push_back(key);

    // The receiver is missing while the item and its holder are both there. The item must not be
    // taken from the hero first, or it would end up with no one.
    ActionGiveItemToNPC nobody;
    nobody.item = WideString("key");
    nobody.unit = WideString("ghost");
    nobody.run();
    EXPECT_TRUE(warned("script did not specify a unit - aborting"));
    EXPECT_EQ(hero->items, std::vector<EntityHandle>{key}) << "the item stays with its holder";

    ActionGiveItemToNPC give;
    give.item = WideString("key");
    give.unit = WideString("trader");
    give.run();
    EXPECT_TRUE(hero->items.empty());
    EXPECT_EQ(trader->items, std::vector<EntityHandle>{key});

    // The same order again, but the key is now with the trader. The search covers the units of
    // human players, so no holder is found.
    ActionGiveItemToNPC again;
    again.item = WideString("key");
    again.unit = WideString("trader");
    again.run();
    EXPECT_TRUE(warned("no human actor has item"));
    // A second entity with the tag "key" makes the choice unclear. The action then warns and picks
    // neither of them.
    addItem("key");
    ActionGiveItemToNPC twice;
    twice.item = WideString("key");
    twice.unit = WideString("trader");
    twice.run();
    EXPECT_TRUE(warned("no item selected or more than one item found"));
}

// The limit of 30 is tested from both sides with the same two units: at 31 the hero is too far
// away, at 29 near enough.
TEST_F(GiveItemTest, AnItemGoesToTheNearestHumanUnitWithin30AndStaysPutBeyond)
{
    CarrierUnit* trader = addCarrier("trader", 2, 0.0f);
    // 31 units from the trader, who stands at 0. The warning speaks of no one being alive, but the
    // hero is merely out of reach.
    CarrierUnit* hero = addCarrier("hero", 1, 31.0f);
    const EntityHandle key = addItem("key");
    trader->items.push_back(key);
    ActionGiveItemToHuman far;
    far.item = WideString("key");
    far.unit = WideString("trader");
    far.run();
    EXPECT_TRUE(warned("no human actor is Alive"));
    EXPECT_EQ(trader->items, std::vector<EntityHandle>{key}) << "the item stays with its holder";

    hero->position = halcyx::Vector3(29.0f, 0.0f, 0.0f);
    ActionGiveItemToHuman near;
    near.item = WideString("key");
    near.unit = WideString("trader");
    near.run();
    EXPECT_TRUE(trader->items.empty());
    EXPECT_EQ(hero->items, std::vector<EntityHandle>{key});

    // Only the tagged units are asked for the holder.
    ActionGiveItemToHuman elsewhere;
    // The key is now with the hero, and the trader named here has nothing. The action does not go
    // looking for it elsewhere and warns instead.
    elsewhere.item = WideString("key");
    elsewhere.unit = WideString("trader");
    elsewhere.run();
    EXPECT_TRUE(warned("no actor has item"));
}

} // namespace
} // namespace kyv::test

namespace kyv::test {
namespace {

using FixtureMissionTest = BuiltContentFixture;

// The trigger test mission's triggers hold every registered action type at least once: an action added to the
// registry without a use in the fixture fails here, named.
TEST_F(FixtureMissionTest, TheTriggerTestMissionUsesEveryRegisteredActionType)
{
    world().openMission(WideString("missions/test/triggers.mis"), true, nullptr);
    // Names are collected in a set, since several triggers may use the same type and one use is
    // enough.
    std::set<std::string> used;
    for (const Trigger* trigger : world().triggers.triggerList())
        for (const TriggerProperty* action : trigger->actionList())
            used.insert(action->getName().toUtf8());
    // Stops here if the mission did not load or holds no actions. Otherwise the loop below would
    // report every type as missing and hide the real cause.
    ASSERT_FALSE(used.empty()) << "the mission holds no trigger actions";
    int32_t registered = 0;
    for (const auto& prototype : TriggerProperty::prototypes()) {
        // The registry also holds properties that are not actions, such as conditions, and those
        // are not required here.
        if (!prototype->isAction())
            continue;
        ++registered;
        EXPECT_EQ(used.count(prototype->getName().toUtf8()), 1u)
            << "no trigger of missions/test/triggers.mis uses \"" << prototype->getName().toUtf8() << "\"";
    }
    // The loop notices an action without a use but not one that has dropped out of the registry.
    // The fixed number catches that, and it has to be changed whenever an action type is added or
    // removed.
    EXPECT_EQ(registered, 61);
}

} // namespace
} // namespace kyv::test
