// Combat turns: the groups and their order, passing turns and rounds, the
// turn timer, leaving combat and the HUD's waiting gauge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

// A unit taking turns: what the turn order reads of it is set by the test.
class TurnUnit : public Entity {
public:
    // The overrides answer from the plain fields below, so a test can change what the turn code
    // sees of a unit between two calls into the world.
    bool isActor() override { return actor; }
    bool isVehicle() override { return vehicle; }
    bool isAlive() override { return alive; }
    bool isAIControlled() override { return ai; }
    bool isEngaged() override { return engaged; }
    float getActionPointFraction() override { return fraction; }
    float getActionPoints() override { return actionPoints; }
    const Attributes* getAttributes() override { return &attributes; }
    // Only records the flag the world sets, so a test can read from the unit itself whether it was
    // given the turn or lost it.
    void setHavingTurn(bool value) override { havingTurn = value; }
    bool isHavingTurn() override { return havingTurn; }
    void setOverwatch(bool value) override { overwatch = value; }
    bool isOverwatch() override { return overwatch; }
    // The two hooks are counted apart, because passing a turn and finishing a round are separate
    // events: a test can require one and rule out the other.
    void onTurnEnd() override { ++turnEnds; }
    void onRoundEnd(int32_t) override { ++roundEnds; }
    EntityHandle getBrain() override { return brain; }

    // The defaults describe a living, idle unit with full action points. The share that is left
    // and the points themselves are independent fields, so a fraction of 1 beside 0 points is
    // possible; a test sets whichever one the call under test reads.
    bool actor = true;
    bool vehicle = false;
    bool alive = true;
    bool ai = false;
    bool engaged = false;
    float fraction = 1.0f;
    float actionPoints = 0.0f;
    Attributes attributes;
    bool havingTurn = false;
    bool overwatch = false;
    int32_t turnEnds = 0;
    int32_t roundEnds = 0;
    // An empty handle unless a test assigns one. The unit it refers to answers isEngaged() for
    // itself, so the fighting state is set on the brain and not on the unit that owns it.
    EntityHandle brain;
};

// Records the sounds and log lines the turns hand to the screen.
class TurnHandler : public WorldHandler {
public:
    void playSound(Player*, const halcyx::WideString& sound) override { sounds.push_back(sound.toUtf8()); }
    // Unit and text are pushed together, so the same index in both lists belongs to one message.
    void unitLogMessage(EntityHandle unit, int32_t, const halcyx::WideString& text, int32_t, int32_t) override
    {
        logged.push_back(unit);
        texts.push_back(text.toUtf8());
    }
    std::vector<std::string> sounds;
    std::vector<EntityHandle> logged;
    std::vector<std::string> texts;
};

// The tests use player 1 as the human side and get the computer side from enemy(). The units
// belong to the world's entity table; the pointers handed out are for setting and reading the
// fields.
class CombatTurnTest : public test::WorldFixture {
protected:
    // A unit of a player with its Sequence statistic; computer players' units are AI-controlled.
    TurnUnit* addUnit(int32_t player, int32_t sequence)
    {
        // The cast holds because the entity handed over is the TurnUnit made in the same
        // expression. The table owns it from here on.
        auto* unit = static_cast<TurnUnit*>(world().entities().addEntity(std::make_unique<TurnUnit>()));
        unit->setPlayerIndex(player);
        unit->attributes.sequence = sequence;
        // Taken once, when the unit is made: changing the player's control type afterwards would
        // not reach units that already exist.
        unit->ai = world().players[static_cast<size_t>(player)].isComputer();
        world().players[static_cast<size_t>(player)].members.push_back(unit->handle());
        return unit;
    }
    // The first member of each group, in turn order.
    std::vector<Entity*> order()
    {
        // An empty group yields a null entry instead of being skipped, so positions in the result
        // stay equal to positions in turnGroups.
        std::vector<Entity*> firsts;
        for (TurnGroup& group : world().turnGroups)
            firsts.push_back(group.members.empty() ? nullptr : group.members[0].get());
        return firsts;
    }
    // Adds the computer player on the first call and returns the same index afterwards; -1 means
    // it has not been added. A test that never calls it gets no computer player from here.
    int32_t enemy() { return enemy_ >= 0 ? enemy_ : (enemy_ = addPlayer(2, Player::ControlComputer)); }

private:
    int32_t enemy_ = -1;
};

TEST_F(CombatTurnTest, GroupsAreSortedByInitiativeAndTheInitiatorGains100)
{
    // With this option each unit forms a group of its own, which is why five units give five
    // entries in the order below, and combat runs in mode 1.
    world().options.turnBasedSingle = 1;
    TurnUnit* hero = addUnit(1, 5);
    TurnUnit* mate = addUnit(1, 40);
    TurnUnit* fast = addUnit(enemy(), 106);
    TurnUnit* slow = addUnit(enemy(), 20);
    TurnUnit* mid = addUnit(enemy(), 104);

    world().enterCombatMode(hero->handle(), false);
    EXPECT_EQ(world().mode, 1);
    // 106 beats the initiator's 5 + 100; 104 does not.
    EXPECT_EQ(order(), (std::vector<Entity*>{fast, hero, mid, mate, slow}));
    EXPECT_TRUE(fast->havingTurn);
    EXPECT_FALSE(hero->havingTurn);
    EXPECT_EQ(hero->turnEnds, 0) << "the waiting groups end their turn without the hook";
    EXPECT_TRUE(slow->overwatch) << "a human started it: computer units with full action points watch";
    EXPECT_TRUE(world().currentTurnHandle() == fast->handle());
    // The player follows from the acting unit: fast belongs to the computer, so the turn is the
    // computer's although a human unit started the combat.
    EXPECT_EQ(world().currentTurnPlayer(), &world().players[static_cast<size_t>(enemy())]);
}

TEST_F(CombatTurnTest, RealTimeStaysUnlessForcedAndThenTheSquadActsTogether)
{
    // The turn-based option is left at its default here, so the second argument of enterCombatMode
    // alone decides between staying in real time and starting turns.
    TurnUnit* hero = addUnit(1, 5);
    TurnUnit* mate = addUnit(1, 40);
    addUnit(enemy(), 10);
    world().enterCombatMode(hero->handle(), false);
    EXPECT_EQ(world().mode, 0);
    EXPECT_TRUE(world().turnGroups.empty());
    // Outside combat there are no groups to wait for, so a unit may act at any time.
    EXPECT_TRUE(world().isEntitysTurn(mate->handle()));

    world().enterCombatMode(hero->handle(), true);
    EXPECT_EQ(world().mode, 2);
    ASSERT_EQ(world().turnGroups.size(), 2u);
    // The members stand in the order they joined the squad: hero with sequence 5 comes before mate
    // with 40, so sequence does not sort units inside a group.
    EXPECT_EQ(world().turnGroups[0].members, (std::vector<EntityHandle>{hero->handle(), mate->handle()}));
    EXPECT_TRUE(world().isEntitysTurn(mate->handle()));
}

TEST_F(CombatTurnTest, EqualInitiativesKeepTheTableOrder)
{
    world().options.turnBasedSingle = 1;
    TurnUnit* first = addUnit(enemy(), 10);
    TurnUnit* second = addUnit(enemy(), 10);
    TurnUnit* third = addUnit(enemy(), 10);
    // The squad lists them out of table order.
    world().players[static_cast<size_t>(enemy())].members = {third->handle(), first->handle(), second->handle()};
    // The empty handle means there is no initiator. A named one would gain 100 and break the tie
    // this test depends on.
    world().enterCombatMode(EntityHandle(), true);
    EXPECT_EQ(order(), (std::vector<Entity*>{first, second, third}));
}

TEST_F(CombatTurnTest, EachPassedTurnAddsAShareOfTheRound)
{
    world().options.turnBasedSingle = 2;
    TurnUnit* hero = addUnit(1, 5);
    addUnit(1, 6);
    for (int32_t sequence : {1, 2, 3})
        addUnit(enemy(), sequence);
    world().enterCombatMode(hero->handle(), false);
    // The two squad members share one group and the three computer units have one each: 1 + 3 = 4
    // groups.
    ASSERT_EQ(world().turnGroups.size(), 4u);

    const int64_t start = world().gameTimeMs;
    for (int32_t pass = 1; pass <= 4; ++pass) {
        world().endActiveTurn();
        // Each pass adds a quarter of the round because there are four groups: 1750, 3500, 5250
        // and finally 7000 ms for the whole round.
        EXPECT_EQ(world().gameTimeMs - start, pass * 1750LL);
    }
    EXPECT_EQ(world().activeTurn, 0) << "a round is over: the order starts again";
    // Exactly one after four passes: the hook runs when the order wraps round, not with each
    // passed turn.
    EXPECT_EQ(hero->roundEnds, 1);
    EXPECT_TRUE(world().currentTurnHandle() == hero->handle());
}

TEST_F(CombatTurnTest, PassingATurnWithNoGroupsLeavesCombatWithoutATimeStep)
{
    // The mode is set by hand, so combat is on while turnGroups is empty. A share of the round
    // cannot be formed from zero groups, hence the clock must stand still.
    world().mode = 2;
    const int64_t start = world().gameTimeMs;
    world().endActiveTurn();
    EXPECT_EQ(world().mode, 0);
    EXPECT_EQ(world().gameTimeMs, start);

    world().mode = 1;
    // The same holds for the other way of ending a turn, here in mode 1 and with a handle that
    // names no unit.
    world().endEntityTurn(EntityHandle());
    EXPECT_EQ(world().mode, 0);
    EXPECT_EQ(world().gameTimeMs, start);
}

TEST_F(CombatTurnTest, AMultiplayerTurnRunsOutAfterItsLimit)
{
    // The units' notice is the reason "outOfTime" with the game's texts.
    halcyx::fileManager.create();
    // The path has to be in place before language.load, which looks up the locale through the file
    // manager.
    halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    language.load(halcyx::WideString("locale"));
    TurnHandler handler;
    world().setHandler(&handler);
    world().multiplayer = 1;
    // In multiplayer the turn mode comes from this option, so the single-player one is left alone.
    world().options.turnBasedMulti = 2;
    world().options.turnTimeLimitOn = true;
    world().options.turnTimeLimit = 30;
    TurnUnit* hero = addUnit(1, 50);
    TurnUnit* mate = addUnit(1, 50);
    addUnit(enemy(), 1);
    world().enterCombatMode(hero->handle(), false);
    ASSERT_EQ(world().activeTurn, 0);
    ASSERT_TRUE(world().currentTurnHandle() == hero->handle());
    EXPECT_FALSE(world().leaveCombatMode(hero->handle())) << "multiplayer combat ends only when the groups run out";

    const float start = world().worldTime;
    world().worldTime = start + 29.5f;
    // 30 - 29.5 leaves half a second. The tolerance allows for rounding when the start time is
    // added and subtracted as floats.
    EXPECT_NEAR(world().turnTimeLeft(), 0.5f, 1e-4f);
    world().checkTurnTimer();
    EXPECT_EQ(world().activeTurn, 0);

    world().worldTime = start + 31.0f;
    // One second past the limit reads as exactly 0, not -1: the time left is clamped.
    EXPECT_EQ(world().turnTimeLeft(), 0.0f);
    world().checkTurnTimer();
    // Both members are told, in group order, because the turn that ran out belonged to the whole
    // group.
    EXPECT_EQ(handler.logged, (std::vector<EntityHandle>{hero->handle(), mate->handle()})) << "\"outOfTime\"";
    ASSERT_EQ(handler.texts.size(), 2u);
    EXPECT_NE(handler.texts[0].find("is out of time: the turn passes."), std::string::npos) << handler.texts[0];
    EXPECT_EQ(world().activeTurn, 1);
    EXPECT_FALSE(hero->havingTurn);
    ASSERT_FALSE(handler.sounds.empty());
    EXPECT_EQ(handler.sounds.back(), "sound/game/yourTurn.wav");
    // The handler is a local object, so the world has to let go of it before the test returns.
    world().setHandler(nullptr);
    // The file manager is global; clearing the path keeps this test's data directory out of later
    // tests.
    halcyx::fileManager.setSearchPath(halcyx::WideString());
}

TEST_F(CombatTurnTest, SinglePlayerCombatEndsInTheOwnTurnOrWhenNoBrainFights)
{
    world().options.turnBasedSingle = 1;
    TurnUnit* hero = addUnit(1, 200);
    TurnUnit* foe = addUnit(enemy(), 1);
    // Added straight to the entity table and not through addUnit, so the brain belongs to no
    // player and gets no turn group.
    auto* brain = static_cast<TurnUnit*>(world().entities().addEntity(std::make_unique<TurnUnit>()));
    brain->engaged = true;
    foe->brain = brain->handle();

    world().enterCombatMode(hero->handle(), false);
    EXPECT_TRUE(world().leaveCombatMode(hero->handle())) << "in its own turn";
    EXPECT_EQ(world().mode, 0);
    EXPECT_TRUE(world().turnGroups.empty());

    world().enterCombatMode(foe->handle(), false);
    // Starting the combat does not bring foe to the front: 1 + 100 = 101 is still below hero's
    // 200.
    ASSERT_TRUE(world().currentTurnHandle() == hero->handle());
    world().endActiveTurn();
    ASSERT_TRUE(world().currentTurnHandle() == foe->handle());
    EXPECT_FALSE(world().leaveCombatMode(hero->handle())) << "the enemy's brain is still fighting";
    // Nothing else changes between the refusal and the success, so the engaged brain alone was
    // holding the combat open.
    brain->engaged = false;
    EXPECT_TRUE(world().leaveCombatMode(hero->handle()));

    // The tick's check leaves combat when the groups have run out.
    world().mode = 1;
    // Leaving combat above emptied the groups, so mode 1 set by hand is a combat with nobody left
    // to act.
    world().checkTurnOrder();
    EXPECT_EQ(world().mode, 0);
}

TEST_F(CombatTurnTest, TheGaugeCountsTheActionPointsStillToBeSpent)
{
    // Individual turns in the order A, B, C: C is the local player's only group, A acts with 4 of 10 left.
    const int32_t a = addPlayer(2, Player::ControlComputer);
    const int32_t b = addPlayer(3, Player::ControlComputer);
    TurnUnit* unitA = addUnit(a, 1);
    unitA->attributes.derived.values[Derived::MaxActionPoints] = 10;
    unitA->actionPoints = 4.0f;
    TurnUnit* unitB = addUnit(b, 1);
    unitB->attributes.derived.values[Derived::MaxActionPoints] = 6;
    // Current points differ from the maximum on purpose, so the results show which of the two is
    // counted for a waiting unit and which for an acting one.
    unitB->actionPoints = 3.0f;
    TurnUnit* unitC = addUnit(1, 1);
    unitC->attributes.derived.values[Derived::MaxActionPoints] = 8;
    world().mode = 1;
    for (TurnUnit* unit : {unitA, unitB, unitC}) {
        // The groups are built by hand, which fixes the order A, B, C without going through
        // initiative.
        TurnGroup group;
        group.members.push_back(unit->handle());
        world().turnGroups.push_back(group);
    }
    world().activeTurn = 0;

    Player* local = &world().players[1];
    // A has 4 points left and B, still waiting, counts with its full 6: (4 + 6) / (10 + 6) =
    // 0.625. B's current 3 and the local player's own 8 stay out of it.
    EXPECT_FLOAT_EQ(world().turnProgress(local), 0.625f);
    // For the player whose unit is acting the gauge shows that unit's own share, 4 / 10.
    EXPECT_FLOAT_EQ(world().turnProgress(&world().players[static_cast<size_t>(a)]), 0.4f) << "the acting player";
    EXPECT_FLOAT_EQ(world().turnProgress(nullptr), 1.0f);
    world().activeTurn = 1;
    // A has passed and adds nothing above the line, but its 10 stays in the total of 16; B now
    // acts and counts with its current 3.
    EXPECT_FLOAT_EQ(world().turnProgress(local), 3.0f / 16.0f) << "only B's points left before C";
    world().turnGroups.resize(1);
    world().activeTurn = 0;
    EXPECT_FLOAT_EQ(world().turnProgress(local), 1.0f) << "fewer than two groups";
}

TEST(TurnGroupRecordTest, StoresInitiativeAndMembersIndexFirst)
{
    TurnGroup group;
    group.initiative = 12.5f;
    group.members = {EntityHandle::fromValue(0x00030007u), EntityHandle::fromValue(0x00050002u)};
    group.wasSelected = {0, 1};
    group.owner = 2;
    group.turnStart = 4.2f;
    group.hasInitiator = 1;
    test::Written written;
    ASSERT_TRUE(group.write(written.out));
    const std::string bytes = written.bytes();
    // After the members: the owner, the turn's start, the initiator mark and one selection byte per member.
    const size_t turnState = 4 + 4 + 1 + 2;
    // Checked before the subtraction below, which would wrap round in unsigned arithmetic on a
    // shorter record.
    ASSERT_GE(bytes.size(), 8u + turnState);
    const size_t membersAt = bytes.size() - turnState - 8;
    // The handle 0x00030007 has index 3 in its upper half and serial 7 in its lower half. Each
    // goes out as 16 bits, low byte first, so the bytes are 03 00 and then 07 00.
    EXPECT_EQ(bytes.substr(membersAt, 4), std::string("\x03\x00\x07\x00", 4)) << "index, then serial";

    TurnGroup back;
    halcyx::BIStream in = test::readerOf(bytes);
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.initiative, 12.5f);
    EXPECT_EQ(back.members, group.members);
    EXPECT_EQ(back.wasSelected, group.wasSelected);
    EXPECT_EQ(back.owner, 2);
    EXPECT_EQ(back.turnStart, 4.2f);
    EXPECT_EQ(back.hasInitiator, 1);

    // A record of version 1 holds the members alone: the turn state stays as the group had it.
    std::string versionOne = bytes.substr(0, bytes.size() - turnState);
    // The version digit is the fourth byte, after the two tag letters and their terminator.
    versionOne[3] = '1';
    TurnGroup older;
    // A value other than the default, to tell a field the reader left alone from one it reset.
    older.turnStart = 9.0f;
    halcyx::BIStream oldIn = test::readerOf(versionOne);
    ASSERT_TRUE(older.read(oldIn));
    EXPECT_EQ(older.members, group.members);
    EXPECT_EQ(older.turnStart, 9.0f);
    EXPECT_EQ(older.hasInitiator, 0);
    // An old record has no selection bytes, yet the list must match the members in length, so it
    // is filled with one 0 for each of the two.
    EXPECT_EQ(older.wasSelected, (std::vector<uint8_t>{0, 0}));

    // A count the record cannot hold is refused and changes nothing.
    std::string damaged = bytes.substr(0, membersAt - 4) + std::string("\xff\xff\xff\x0f", 4);
    // The four bytes before the members are their count. FF FF FF 0F reads as 268435455, and no
    // member follows it.
    TurnGroup kept;
    kept.initiative = 3.0f;
    halcyx::BIStream shortIn = test::readerOf(damaged);
    EXPECT_FALSE(kept.read(shortIn));
    // The stored initiative of 12.5 stands ahead of the bad count, so a reader that filled in the
    // group as it went would have overwritten the 3.
    EXPECT_EQ(kept.initiative, 3.0f);
    EXPECT_TRUE(kept.members.empty());

    // A version this reader does not know is refused; another tag is no turn group.
    halcyx::BIStream later = test::readerOf(std::string("CT\0"
                                                        "3\0"
                                                        "\x01\x02",
                                                        7));
    EXPECT_FALSE(kept.read(later));
    EXPECT_EQ(kept.initiative, 3.0f);
    // Only the tag is wrong here: version 1 is known and the rest comes from a good record. The
    // literal is split after \0 because a digit directly behind it would become part of the octal
    // escape, and the explicit length keeps the embedded zeros.
    halcyx::BIStream other = test::readerOf(std::string("CX\0"
                                                        "1\0",
                                                        5) +
                                            bytes.substr(5));
    EXPECT_FALSE(kept.read(other));
}

} // namespace
} // namespace kyv
