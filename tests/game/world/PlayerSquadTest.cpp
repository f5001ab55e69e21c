// A player's squad: order numbers of a human squad, control types and the
// controller, the order of a computer squad, brains, statistics, experience
// and the saved selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/SentryAI.h"
#include "game/world/Player.h"
#include "game/world/SavedSelection.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/support/CapturedReports.h"

namespace kyv {
namespace {

using test::SquadUnit;

// A controller that records the units it is given and released.
class RecordingController : public Controller {
public:
    // Units are appended with no check for duplicates, so the list shows the number and order of
    // the calls as well as the units.
    bool addUnit(EntityHandle unit) override
    {
        added.push_back(unit);
        return true;
    }
    bool removeUnit(EntityHandle unit) override
    {
        // The added list is left alone here, so it stays a history of the units given and not a
        // picture of the current squad.
        removed.push_back(unit);
        return true;
    }
    void startMission() override { ++starts; }

    std::vector<EntityHandle> added;
    std::vector<EntityHandle> removed;
    int32_t starts = 0;
};

using testsupport::captureReport;
using testsupport::g_reports;

class PlayerSquadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old text goes first and the sink is set before the classes and the world are made,
        // so a report from those steps lands in a clean buffer.
        g_reports.clear();
        halcyx::setReportSink(captureReport);
        registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
        // gtest builds human_ together with the fixture, before SetUp runs, so its control type
        // waits until this test's world exists.
        human_.setHuman();
    }
    void TearDown() override
    {
        // The world goes while the sink is still set, so reports made during its destruction are
        // captured. The message queue is static and outlives the world; clearing it second also
        // drops whatever the destruction queued.
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
    }

    World& world() { return *World::current; }
    EntityTable& table() { return world().entities(); }

    SquadUnit* unit(int32_t order = 0) { return test::addUnit(table(), order); }
    // Each handle is followed without a check, so call this only while the whole squad is alive in
    // the entity table.
    std::vector<int32_t> orders(Player& player)
    {
        std::vector<int32_t> out;
        for (EntityHandle member : player.members)
            out.push_back(member.get()->getOrderNumber());
        return out;
    }

    Player human_;
};

TEST_F(PlayerSquadTest, HumanSquadKeepsItsOrderNumbers)
{
    // The unit numbered 4 is added before the unit numbered 1, so the expected {1, 4} can only
    // come from the numbers and not from the order of adding.
    SquadUnit* one = unit(1);
    SquadUnit* four = unit(4);
    human_.addMember(four->handle());
    human_.addMember(one->handle());
    EXPECT_EQ(orders(human_), (std::vector<int32_t>{1, 4}));

    // A unit without an order number goes last, two above the largest.
    SquadUnit* unplaced = unit(0);
    human_.addMember(unplaced->handle());
    EXPECT_EQ(orders(human_), (std::vector<int32_t>{1, 4, 6}));

    // A unit whose order number equals a member's goes in front of it.
    SquadUnit* alsoFour = unit(4);
    // The squad before this call is 1, 4, 6. The new 4 takes index 1 and pushes the older 4 to
    // index 2.
    human_.addMember(alsoFour->handle());
    EXPECT_EQ(human_.getMember(1), alsoFour->handle());
    EXPECT_EQ(human_.getMember(2), four->handle());

    // Re-inserting takes the member out (its number becomes 0) and puts it last.
    human_.reinsertMember(0);
    EXPECT_EQ(human_.getMember(3), one->handle());
    // With this unit out, the largest number left is 6, so the rule for units without a number
    // gives 6 + 2 = 8.
    EXPECT_EQ(one->order, 8);

    // Swapping exchanges the numbers and adds both again: alsoFour (4) becomes 8
    // and goes last, one (8) becomes 4 and goes in front of four.
    human_.swapMembers(0, 3);
    EXPECT_EQ(orders(human_), (std::vector<int32_t>{4, 4, 6, 8}));
    // The two 4s look alike in the list of numbers, so the handles are compared too, to show which
    // unit stands in front.
    EXPECT_EQ(human_.members,
              (std::vector<EntityHandle>{one->handle(), four->handle(), unplaced->handle(), alsoFour->handle()}));

    // Stale and null handles are never added.
    human_.addMember(EntityHandle());
    EXPECT_EQ(human_.memberCount(), 4);
}

TEST_F(PlayerSquadTest, ListLookups)
{
    Player player;
    SquadUnit* actor = unit();
    SquadUnit* item = unit();
    item->actor = false;
    SquadUnit* gone = unit();
    SquadUnit* last = unit();
    for (SquadUnit* u : {actor, item, gone, last})
        player.addMember(u->handle());
    // The handle is copied before the unit is destroyed, because the pointer must not be used
    // afterwards. The copy goes stale but can still be compared.
    const EntityHandle goneHandle = gone->handle();
    gone->destroy();

    // The destroyed unit still fills index 2, so the last one is found at 3 and not at 2.
    EXPECT_EQ(player.findMember(last->handle()), 3);
    // With four entries the answer is 4 + 1 = 5, which is neither a valid index nor -1. A caller
    // has to compare it with the count before using it as an index.
    EXPECT_EQ(player.findMember(EntityHandle(900, 1)), 5); // absent: count + 1
    EXPECT_EQ(player.getMember(4), EntityHandle());
    EXPECT_EQ(player.getMember(-1), EntityHandle());
    // Only actors count; the stale entry is nulled on the way.
    EXPECT_EQ(player.getActorMember(1), last->handle());
    // The index counts actors and not list places: actor is 0, item and the stale entry are
    // skipped, and last is 1, so 2 finds nothing.
    EXPECT_EQ(player.getActorMember(2), EntityHandle());
    EXPECT_EQ(player.getMember(2), EntityHandle());
    // The slot was nulled by the actor lookups above, so even the old handle no longer matches it.
    // This check depends on coming after them.
    EXPECT_EQ(player.findMember(goneHandle), 5);

    // The replacement is a stale handle, yet it is expected to be stored as given, in the slot
    // that held item.
    player.replaceMember(item->handle(), goneHandle);
    EXPECT_EQ(player.getMember(1), goneHandle);
    player.setMember(9, item->handle()); // out of range: nothing
    EXPECT_EQ(player.memberCount(), 4);
}

TEST_F(PlayerSquadTest, RemovingZeroesTheOrderNumberAndTellsTheController)
{
    // The table owns the controller from here on; the raw pointer serves to read what was recorded
    // and is good while the world lives.
    auto* recorder = static_cast<RecordingController*>(table().addEntity(std::make_unique<RecordingController>()));
    Player computer;
    // The controller is set before the control type, so setComputer finds one in place and the
    // recorder hears about the units.
    computer.controller = recorder->handle();
    computer.setComputer();
    SquadUnit* a = unit(3);
    SquadUnit* b = unit(5);
    computer.addMember(a->handle());
    computer.addMember(b->handle());
    EXPECT_EQ(recorder->added, (std::vector<EntityHandle>{a->handle(), b->handle()}));
    EXPECT_EQ(orders(computer), (std::vector<int32_t>{3, 5})); // appended, numbers untouched

    computer.removeMember(a->handle());
    EXPECT_EQ(a->order, 0);
    EXPECT_EQ(recorder->removed, std::vector<EntityHandle>{a->handle()});
    EXPECT_EQ(computer.members, std::vector<EntityHandle>{b->handle()});

    computer.removeMember(a->handle()); // no longer a member: nothing changes
    EXPECT_EQ(computer.memberCount(), 1);
    EXPECT_EQ(recorder->removed.size(), 1u);
    EXPECT_NE(g_reports.find("Member was not in this players squad"), std::string::npos);

    // A stale entry is reported and stays; the walk goes on to the unit.
    SquadUnit* c = unit();
    // This unit stands behind b, so the walk has to pass b's stale entry to reach it.
    computer.addMember(c->handle());
    b->destroy();
    // The earlier removal of a non-member left its message in the buffer, which would make the
    // check for its absence below fail.
    g_reports.clear();
    computer.removeMember(c->handle());
    EXPECT_NE(g_reports.find("FIX ME: null member in player!!"), std::string::npos);
    EXPECT_EQ(g_reports.find("Member was not"), std::string::npos);
    EXPECT_EQ(computer.memberCount(), 1);
}

TEST_F(PlayerSquadTest, ControlTypesOutsideZeroToThreeChangeNothing)
{
    for (int32_t type : {5, -1, 4}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(human_.setControlType(type), nullptr);
        EXPECT_TRUE(human_.isHuman());
    }
    // Counted before the first setComputer, so the final before + 1 covers the single controller
    // made on the way.
    const int32_t before = table().countEntities();
    // The index is set first because the new controller is expected to carry it.
    human_.playerIndex = 3;
    Entity* controller = human_.setComputer();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(human_.isComputer());
    EXPECT_EQ(controller->playerIndex(), 3);
    EXPECT_EQ(human_.controller, controller->handle());

    // The same type again, and a way back to computer, create no second controller.
    EXPECT_EQ(human_.setComputer(), nullptr);
    human_.setNoControl();
    EXPECT_TRUE(human_.hasNoControl());
    // Giving up control leaves the controller in the world, so this call hands the same one back.
    EXPECT_EQ(human_.setComputer(), controller);
    EXPECT_EQ(table().countEntities(), before + 1);
}

TEST_F(PlayerSquadTest, ComputerSquadSortsByCharismaStably)
{
    auto* recorder = static_cast<RecordingController*>(table().addEntity(std::make_unique<RecordingController>()));
    Player computer;
    computer.controller = recorder->handle();
    computer.setComputer();
    // Enough units that an unstable sort mixes the equals.
    std::vector<EntityHandle> added;
    for (int32_t i = 0; i < 40; ++i) {
        SquadUnit* u = unit();
        // The values run 2, 1, 0, 2, 1, 0 and so on, giving 14 units with charisma 2 and 13 each
        // with 1 and 0.
        u->attributes.stats.values[Stats::Charisma] = 2 - i % 3;
        computer.addMember(u->handle());
        added.push_back(u->handle());
    }
    computer.prepareSquad();

    // Built lowest charisma first and in order of adding within each value, so it begins with the
    // units added at 2, 5 and 8.
    std::vector<EntityHandle> expected;
    for (int32_t charisma = 0; charisma <= 2; ++charisma)
        for (int32_t i = 0; i < 40; ++i)
            if (2 - i % 3 == charisma)
                expected.push_back(added[static_cast<size_t>(i)]);
    EXPECT_EQ(computer.members, expected);
    EXPECT_EQ(recorder->starts, 1);

    // A human squad keeps its own order.
    SquadUnit* rich = unit(1);
    // A high charisma on the unit with order number 1 sets the two rules against each other, since
    // a rising sort moves high values back.
    rich->attributes.stats.values[Stats::Charisma] = 9;
    SquadUnit* poor = unit(2);
    human_.addMember(rich->handle());
    human_.addMember(poor->handle());
    human_.prepareSquad();
    EXPECT_EQ(human_.members, (std::vector<EntityHandle>{rich->handle(), poor->handle()}));
}

TEST_F(PlayerSquadTest, HumanSquadGetsSentryBrains)
{
    SquadUnit* plain = unit(1);
    // A plain entity stands in as a brain that is not a SentryAI, so preparing the squad has to
    // replace it.
    Entity* oldBrain = table().addEntity(std::make_unique<Entity>());
    const EntityHandle oldBrainHandle = oldBrain->handle();
    plain->brain = oldBrainHandle;
    SquadUnit* kept = unit(2);
    SentryAI* sentry = SentryAI::createInWorld();
    kept->brain = sentry->handle();
    human_.addMember(plain->handle());
    human_.addMember(kept->handle());
    // Both values start away from zero, so the checks at the end can see the reset.
    human_.tally = 3;
    human_.roundsWon = 2;

    human_.prepareSquad();
    // The old brain has to be destroyed and not just unlinked, or it would stay behind in the
    // entity table.
    EXPECT_FALSE(oldBrainHandle.isValid());
    ASSERT_TRUE(plain->brain.isValid());
    auto* fresh = dynamic_cast<SentryAI*>(plain->brain.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->unit(), plain->handle());
    EXPECT_EQ(kept->brain, sentry->handle());
    EXPECT_EQ(human_.tally, 0);
    EXPECT_EQ(human_.roundsWon, 0);
}

TEST_F(PlayerSquadTest, StatisticsAndTheSeat)
{
    SquadUnit* a = unit(1);
    SquadUnit* item = unit(2);
    item->actor = false;
    human_.addMember(a->handle());
    human_.addMember(item->handle());
    human_.countEvent(3);
    human_.countEvent(3);
    human_.countEvent(-1);
    // Counting event 3 makes the list four long, with zeros below it. The -1 leaves no trace.
    EXPECT_EQ(human_.counters, (std::vector<uint32_t>{0, 0, 0, 2}));
    EXPECT_EQ(human_.eventCount(3), 2u);
    EXPECT_EQ(human_.eventCount(7), 0u);
    EXPECT_TRUE(human_.hasLivingActor());

    // A joined seat keeps its units.
    human_.info.active = 1;
    human_.info.observer = 1;
    human_.hasWon = 1;
    human_.killPositions.push_back(halcyx::Vector3(1, 1, 1));
    human_.resetStatistics();
    EXPECT_TRUE(human_.counters.empty());
    EXPECT_TRUE(human_.killPositions.empty());
    EXPECT_EQ(human_.hasWon, 0);
    EXPECT_EQ(human_.info.observer, 0);
    EXPECT_TRUE(a->handle().isValid());

    // A seat nobody joined loses its actors, nothing else.
    human_.info.active = 0;
    // Copied first because the reset destroys the unit, after which the pointer a must not be
    // used.
    const EntityHandle actorHandle = a->handle();
    human_.resetStatistics();
    EXPECT_FALSE(actorHandle.isValid());
    EXPECT_TRUE(item->handle().isValid());
    EXPECT_FALSE(human_.hasLivingActor());
}

TEST_F(PlayerSquadTest, KillsInRealTimeAwardExperienceAtOnce)
{
    SquadUnit* alive = unit(1);
    SquadUnit* dead = unit(2);
    dead->alive = false;
    human_.addMember(alive->handle());
    human_.addMember(dead->handle());
    SquadUnit* victim = unit();
    victim->worth = 25;

    human_.creditKill(victim->handle());
    EXPECT_EQ(alive->gained, std::vector<int32_t>{25});
    EXPECT_TRUE(dead->gained.empty());
    EXPECT_EQ(human_.pendingExperience, 0.0f);

    // Computer players earn nothing; a null victim is worth nothing.
    Player computer;
    computer.addMember(alive->handle());
    computer.creditKill(victim->handle());
    human_.creditKill(EntityHandle());
    // The unit is in both squads by now, so one check covers both calls: the first award of 25 is
    // still the lone entry.
    EXPECT_EQ(alive->gained.size(), 1u);
}

TEST_F(PlayerSquadTest, MultiplayerKillsAndTurnBasedPlay)
{
    world().multiplayer = 1;
    world().options.allowXP = true;
    // Four entries give indices 0 to 3, so the owner 9 used below belongs to no player.
    world().players.resize(4);
    for (int32_t i = 0; i < 4; ++i)
        world().players[static_cast<size_t>(i)].playerIndex = i;
    world().players[2].info.team = 3; // the killer's team mate
    world().players[3].info.team = 4;
    // This player is an object apart from the world's list and merely shares index 1 with an entry
    // there, so its team is set on its own.
    human_.playerIndex = 1;
    human_.info.team = 3;
    SquadUnit* member = unit(1);
    human_.addMember(member->handle());
    struct Case {
        const char* what;
        int32_t victimPlayer;
        bool allowXP;
        bool credited;
    };
    const Case cases[] = {
        {"a team mate's unit", 2, true, false},
        {"an enemy's unit", 3, true, true},
        {"a unit of no player", 9, true, true},
        {"experience switched off", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world().options.allowXP = c.allowXP;
        member->gained.clear();
        SquadUnit* victim = unit();
        victim->worth = 10;
        victim->setOwner(c.victimPlayer);
        human_.creditKill(victim->handle());
        EXPECT_EQ(member->gained, c.credited ? std::vector<int32_t>{10} : std::vector<int32_t>{});
    }

    // In a turn-based mode the experience waits for the end of the turn.
    world().mode = 1;
    world().options.allowXP = true;
    member->gained.clear();
    SquadUnit* victim = unit();
    victim->worth = 7;
    human_.creditKill(victim->handle());
    // Crediting the same victim again adds its worth again: 7 + 7 = 14.
    human_.creditKill(victim->handle());
    EXPECT_TRUE(member->gained.empty());
    EXPECT_EQ(human_.pendingExperience, 14.0f);
    human_.awardExperience();
    // The sum arrives as one award of 14, not two of 7, and the pending amount is cleared so that
    // it is not paid twice.
    EXPECT_EQ(member->gained, std::vector<int32_t>{14});
    EXPECT_EQ(human_.pendingExperience, 0.0f);
}

// A tough guy's campaign doubles the squad's award, but never in a multiplayer game.
TEST_F(PlayerSquadTest, AToughGuyCampaignDoublesTheAwardOutsideMultiplayer)
{
    campaignData = std::make_unique<CampaignData>();
    campaignData->toughGuy = 1;
    SquadUnit* member = unit(1);
    human_.addMember(member->handle());
    const struct {
        const char* what;
        int32_t multiplayer;
        std::vector<int32_t> gained;
    } cases[] = {{"single player", 0, {14}}, {"multiplayer", 1, {7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world().multiplayer = c.multiplayer;
        member->gained.clear();
        // Set again on each pass because awarding clears it. The 7 becomes 7 * 2 = 14 in single
        // player and stays 7 in multiplayer.
        human_.pendingExperience = 7.0f;
        human_.awardExperience();
        EXPECT_EQ(member->gained, c.gained);
    }
    // The fixture does not reset this global, so a campaign left here would go on doubling awards
    // in later tests of the same process.
    campaignData.reset();
}

TEST_F(PlayerSquadTest, SavedSelectionComesBack)
{
    SquadUnit* a = unit(1);
    SquadUnit* b = unit(2);
    SquadUnit* c = unit(3);
    for (SquadUnit* u : {a, b, c})
        human_.addMember(u->handle());
    a->setSelected(true, 0);
    c->setSelected(true, 0);
    SavedSelection saved;
    saved.capture(human_);
    EXPECT_EQ(saved.units, (std::vector<EntityHandle>{a->handle(), c->handle()}));

    // The selection is changed both ways, so restoring has to select a again and also deselect b.
    a->setSelected(false, 0);
    b->setSelected(true, 0);
    saved.restore(human_);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(b->selectionStamp, world().frameNumber + 1);

    // With every stored unit dead nothing changes.
    a->alive = false;
    c->alive = false;
    // The restore above deselected b. Selecting it again shows that a restore with no living unit
    // leaves the present selection alone and does not empty it first.
    b->setSelected(true, 0);
    saved.restore(human_);
    EXPECT_TRUE(b->isSelected());
}

} // namespace
} // namespace kyv
