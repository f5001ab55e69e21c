// The mission's small tables and bookkeeping: variables, timers, the score
// table, the alignment drift and penalty, and the trigger mines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/TimerTable.h"
#include "game/core/VarTable.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::BIStream;
using halcyx::BOStream;
using halcyx::WideString;
using test::readerOf;
using test::writeTag;
using test::Written;

// The count goes out first as an unsigned 32-bit value and the texts follow in order, so {"a",
// "b"} gives 2, a, b. Building records by hand this way lets a test write lists whose lengths
// disagree.
void writeTextList(BOStream& out, std::initializer_list<const char*> texts)
{
    out.writeUInt(static_cast<uint32_t>(texts.size()));
    for (const char* text : texts)
        out.writeWideString(WideString(text));
}

// Same layout as the text list, for signed values: {1, 0} gives the count 2, then 1, then 0.
void writeIntList(BOStream& out, std::initializer_list<int32_t> values)
{
    out.writeUInt(static_cast<uint32_t>(values.size()));
    for (int32_t value : values)
        out.writeInt(value);
}

// Adds nothing to the fixture; the subclass only gives these tests a suite name of their own.
class MissionTables : public test::WorldFixture {};

TEST_F(MissionTables, VariablesMatchNamesWithoutCaseAndRoundTrip)
{
    VarTable& vars = world().variables;
    // "foo" and "Foo" are one variable, so the second call overwrites the value of the first and
    // only "bar" adds another name: two names in all.
    vars.set(WideString("foo"), WideString("1"));
    vars.set(WideString("Foo"), WideString("2"));
    vars.set(WideString("bar"), WideString("3"));
    EXPECT_EQ(vars.names.size(), 2u);
    EXPECT_EQ(vars.get(WideString("FOO")).toUtf8(), "2");
    // An overwrite changes the value but keeps the spelling used when the variable was first set.
    EXPECT_EQ(vars.names[0].toUtf8(), "foo");
    // An unknown name gives an empty text, so a caller cannot tell it from a variable set to an
    // empty text.
    EXPECT_TRUE(vars.get(WideString("missing")).isEmpty());

    // The bytes written are read into a new table, so nothing left over from the first table can
    // make the checks pass.
    Written w;
    ASSERT_TRUE(vars.write(w.out));
    VarTable back;
    BIStream in = readerOf(w.bytes());
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.get(WideString("bar")).toUtf8(), "3");
    EXPECT_EQ(back.names.size(), 2u);
}

TEST_F(MissionTables, VariableRecordsWithDifferingCountsOrAWrongTagAreRefused)
{
    // Two names against one value. Names and values are matched by position, so "b" would have no
    // value to go with it.
    Written uneven;
    writeTag(uneven.out, "varTableHeader", 1);
    writeTextList(uneven.out, {"a", "b"});
    writeTextList(uneven.out, {"1"});
    Written wrong;
    // The tag of another table with the same version number 1, so the version cannot be what gives
    // it away.
    writeTag(wrong.out, "timerTableHeader", 1);
    for (const std::string& bytes : {uneven.bytes(), wrong.bytes()}) {
        VarTable vars;
        BIStream in = readerOf(bytes);
        EXPECT_FALSE(vars.read(in));
        // "b" is the name without a value in the uneven record. After a refused read the lookup
        // must come back empty instead of reaching past the end of the values.
        EXPECT_EQ(vars.get(WideString("b")).toUtf8(), "");
    }
}

TEST_F(MissionTables, TimersReadTheGameClock)
{
    TimerTable& timers = world().timers;
    // The clock starts at 5000 and not near zero, so a timer that ignored its start time would
    // show wrong readings at once.
    world().gameTimeMs = 5000;
    // The length is given in seconds while getValue answers in milliseconds: 10 becomes 10000 and
    // 2 becomes 2000. The last argument makes the timer count down.
    timers.setTimer(WideString("down"), 10, true);
    timers.setTimer(WideString("up"), 2, false);
    EXPECT_EQ(timers.getValue(WideString("DOWN")), 10000);
    EXPECT_EQ(timers.getValue(WideString("up")), 2000);
    // 11 s go by. The countdown gives 10000 - 11000 = -1000, as it runs on below zero, and the
    // other gives 2000 + 11000 = 13000.
    world().gameTimeMs = 5000 + 11000;
    EXPECT_EQ(timers.getValue(WideString("down")), -1000);
    EXPECT_EQ(timers.getValue(WideString("up")), 13000);

    // Stopping an unknown name creates the timer, stopped and reading 0. Starting or showing an
    // unknown name does not create one.
    timers.stopTimer(WideString("new"));
    EXPECT_EQ(timers.getValue(WideString("new")), 0);
    EXPECT_EQ(timers.stopped.back(), 1);
    // Zero is also the answer for a name that does not exist, the same as for the stopped timer
    // above.
    EXPECT_EQ(timers.getValue(WideString("missing")), 0);

    // "up" was the second timer made, so its entry in each parallel list is at index 1.
    timers.showTimer(WideString("up"), true);
    timers.setTimer(WideString("up"), 1, true);
    EXPECT_EQ(timers.shown[1], 1) << "a restart keeps the timer shown";
    timers.showTimer(WideString("missing"), true);
    // The three are "down", "up" and "new"; neither reading nor showing "missing" has added a
    // fourth.
    EXPECT_EQ(timers.names.size(), 3u);
}

TEST_F(MissionTables, ARestartedTimerRunsOnFromItsFrozenReading)
{
    TimerTable& timers = world().timers;
    world().gameTimeMs = 1000;
    timers.setTimer(WideString("down"), 10, true);
    timers.setTimer(WideString("up"), 0, false);
    // 3 s after the start the timers are frozen at 10000 - 3000 = 7000 and 0 + 3000 = 3000.
    world().gameTimeMs = 4000;
    timers.stopTimer(WideString("down"));
    timers.stopTimer(WideString("up"));
    EXPECT_EQ(timers.getValue(WideString("down")), 7000);
    EXPECT_EQ(timers.getValue(WideString("up")), 3000);
    world().gameTimeMs = 50000; // time passes while stopped
    EXPECT_EQ(timers.getValue(WideString("down")), 7000);
    // Starting again must count from the present clock. If the old start time were used, the 46 s
    // spent stopped would be charged to the timer.
    timers.startTimer(WideString("down"));
    timers.startTimer(WideString("up"));
    // An unknown name is passed over; the readings that follow show that the other two timers are
    // not disturbed.
    timers.startTimer(WideString("missing"));
    EXPECT_EQ(timers.getValue(WideString("down")), 7000);
    EXPECT_EQ(timers.getValue(WideString("up")), 3000);
    // 2 s after the restart the readings meet from opposite sides: 7000 - 2000 and 3000 + 2000 are
    // both 5000.
    world().gameTimeMs = 52000;
    EXPECT_EQ(timers.getValue(WideString("down")), 5000);
    EXPECT_EQ(timers.getValue(WideString("up")), 5000);
    timers.startTimer(WideString("up")); // running already: nothing changes
    EXPECT_EQ(timers.getValue(WideString("up")), 5000);
}

TEST_F(MissionTables, TimerRecordsOfBothVersions)
{
    world().gameTimeMs = 100;
    world().timers.setTimer(WideString("a"), 3, true);
    // "b" comes into being through the stop call, so the table holds one running timer and one
    // stopped, at indexes 0 and 1. The later checks rely on this order.
    world().timers.stopTimer(WideString("b"));
    world().timers.showTimer(WideString("b"), true);
    Written v2;
    ASSERT_TRUE(world().timers.write(v2.out));
    TimerTable back;
    BIStream in2 = readerOf(v2.bytes());
    ASSERT_TRUE(back.read(in2));
    // The stored values are compared as they are, not through getValue, because the new table's
    // readings would also depend on the clock.
    EXPECT_EQ(back.values, world().timers.values);
    EXPECT_EQ(back.stopped, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(back.shown, (std::vector<int32_t>{0, 1}));

    Written v1;
    // Version 1 puts the names first, then the times as float seconds, then the counting-down
    // flags and the shown flags. It has no list of stopped flags.
    writeTag(v1.out, "timerTableHeader", 1);
    writeTextList(v1.out, {"x", "y"});
    // The floats have no list helper, so their count is written by hand and must agree with the
    // two values below.
    v1.out.writeUInt(2);
    v1.out.writeFloat(2.5f);
    v1.out.writeFloat(-1.0f);
    writeIntList(v1.out, {1, 0});
    writeIntList(v1.out, {0, 1});
    TimerTable old;
    BIStream in1 = readerOf(v1.bytes());
    ASSERT_TRUE(old.read(in1));
    // Seconds turn into whole milliseconds and keep their sign: 2.5 gives 2500 and -1.0 gives
    // -1000.
    EXPECT_EQ(old.values, (std::vector<int64_t>{2500, -1000}));
    // With no stopped flags in the record, timers from version 1 come in as running.
    EXPECT_EQ(old.stopped, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(old.countingDown, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(old.shown, (std::vector<int32_t>{0, 1}));
}

TEST_F(MissionTables, TimerRecordsWithDifferingCountsAreRefused)
{
    // In version 2 the values come first, as 64-bit integers, and the names after them. Here two
    // values and two of each flag meet a single name.
    Written v2;
    writeTag(v2.out, "timerTableHeader", 2);
    v2.out.writeUInt(2);
    v2.out.writeInt64(1);
    v2.out.writeInt64(2);
    writeTextList(v2.out, {"only"});
    writeIntList(v2.out, {0, 0});
    writeIntList(v2.out, {0, 0});
    writeIntList(v2.out, {0, 0});
    // The version 1 case fails the other way round: two names but one time.
    Written v1;
    writeTag(v1.out, "timerTableHeader", 1);
    writeTextList(v1.out, {"x", "y"});
    v1.out.writeUInt(1);
    v1.out.writeFloat(2.5f);
    writeIntList(v1.out, {0, 0});
    writeIntList(v1.out, {0, 0});
    for (const std::string& bytes : {v2.bytes(), v1.bytes()}) {
        TimerTable timers;
        BIStream in = readerOf(bytes);
        EXPECT_FALSE(timers.read(in));
        // "y" is the name that has no time in the version 1 record. If the names were kept after
        // the refusal, this lookup would index past the values.
        EXPECT_EQ(timers.getValue(WideString("y")), 0) << "nothing half-read is left to index";
        EXPECT_TRUE(timers.names.empty());
    }
}

TEST_F(MissionTables, DriftStepsTowardTheDesignedCellsThatAreNotNeutral)
{
    // A designed value of 0 marks a neutral pair, which the drift leaves alone: this cell must
    // still be -7 after all the steps.
    world().initialAlignment.at(2, 3) = 0;
    world().alignment.at(2, 3) = -7;
    // One cell has to rise from -2 to 5 and the other to fall from 2 to -3, so both directions and
    // both stopping points are tried.
    world().initialAlignment.at(3, 4) = 5;
    world().alignment.at(3, 4) = -2;
    world().initialAlignment.at(4, 5) = -3;
    world().alignment.at(4, 5) = 2;
    // One point every 30 s, first due at 30001. 30000 is a millisecond early and 40000 lies
    // between two steps, so neither moves a cell. The falling cell needs five steps and rests from
    // 150001 on; the rising one needs seven and rests from 210001 on.
    const struct {
        int64_t atMs;
        int8_t rising;
        int8_t falling;
    } steps[] = {{30000, -2, 2},  {30001, -1, 1},  {40000, -1, 1},  {60001, 0, 0},   {90001, 1, -1},
                 {120001, 2, -2}, {150001, 3, -3}, {180001, 4, -3}, {210001, 5, -3}, {240001, 5, -3}};
    for (const auto& step : steps) {
        world().gameTimeMs = step.atMs;
        world().driftAlignment();
        EXPECT_EQ(world().alignment.at(3, 4), step.rising) << step.atMs;
        EXPECT_EQ(world().alignment.at(4, 5), step.falling) << step.atMs;
    }
    EXPECT_EQ(world().alignment.at(2, 3), -7);
    // Unlike the drift, a reset puts the designed values back in one go and includes the neutral
    // pairs, so -7 becomes 0.
    world().resetAlignment();
    EXPECT_EQ(world().alignment.at(3, 4), 5);
    EXPECT_EQ(world().alignment.at(2, 3), 0);
}

TEST_F(MissionTables, LoweringTheAlignmentHalvesFondnessAndClamps)
{
    // The actor is on team 2 and the victim on team 3. The cell that changes is row 3, column 2:
    // what the victim's team feels about the actor's.
    const int32_t actor = addPlayer(2, Player::ControlComputer);
    const int32_t victim = addPlayer(3, Player::ControlComputer);
    const int32_t teammate = addPlayer(3, Player::ControlComputer);
    // A warm feeling is halved before the amount is taken off: 10 becomes 5, less 3 is 2. A
    // feeling of 3 is not halved: 3 - 1 = 2. The ends hold at -10 and 10, so -9 - 4 stops at -10,
    // and the negative amount -20 raises 5 only as far as 10.
    const struct {
        int8_t feeling;
        int8_t amount;
        int8_t result;
    } cases[] = {{10, 3, 2}, {3, 1, 2}, {-9, 4, -10}, {5, -20, 10}};
    for (const auto& c : cases) {
        world().alignment.at(3, 2) = c.feeling;
        world().lowerAlignment(actor, victim, c.amount);
        EXPECT_EQ(world().alignment.at(3, 2), c.result) << int(c.feeling) << " " << int(c.amount);
    }
    // Harm between members of one team does not count: the team's feeling about itself stays at
    // 10.
    world().alignment.at(3, 3) = 10;
    world().lowerAlignment(teammate, victim, 5);
    EXPECT_EQ(world().alignment.at(3, 3), 10);
    // A copy by value, needed because the calls below work on the world's own matrix.
    const AlignmentMatrix before = world().alignment;
    // The seat just past the last one and the seat -1 are both out of range. Each call must return
    // without touching a cell.
    world().lowerAlignment(static_cast<int32_t>(world().players.size()), victim, 5);
    world().lowerAlignment(actor, -1, 5);
    for (int32_t r = 0; r < AlignmentMatrix::teamCount; ++r)
        for (int32_t c = 0; c < AlignmentMatrix::teamCount; ++c)
            EXPECT_EQ(world().alignment.at(r, c), before.at(r, c));
}

// An actor member that is alive or not.
class ScoredUnit : public Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return alive; }
    // A plain field, so a test can make a unit count as dead without going through damage.
    bool alive = true;
};

TEST_F(MissionTables, ScoresCountFoesAndFriendsAndSortByTeamThenScore)
{
    // Seats: 2 and 3 on team 1, 4 without the in-game byte, 5 a computer.
    const int32_t a = addPlayer(1, Player::ControlHuman);
    const int32_t b = addPlayer(1, Player::ControlHuman);
    const int32_t loose = addPlayer(2, Player::ControlHuman);
    const int32_t computer = addPlayer(2, Player::ControlComputer);
    for (int32_t seat : {a, b, loose, computer}) {
        world().players[static_cast<size_t>(seat)].info.active = 1;
        // The seat called loose is active and has team 2, but its missing in-game byte makes the
        // table list it without a team.
        world().players[static_cast<size_t>(seat)].info.inGame = seat != loose ? 1 : 0;
    }
    Player& first = world().players[static_cast<size_t>(a)];
    // The counters are indexed by the other player's seat: index 3 is a teammate and index 5 the
    // computer on team 2. Foes add and friends subtract, so the score is 4 - 2 = 2.
    first.counters = {0, 0, 0, 2, 0, 4}; // 2 friends (team 1), 4 foes
    Player& second = world().players[static_cast<size_t>(b)];
    second.counters = {0, 0, 0, 0, 0, 9};
    auto* standing = static_cast<ScoredUnit*>(world().entities().addEntity(std::make_unique<ScoredUnit>()));
    auto* fallen = static_cast<ScoredUnit*>(world().entities().addEntity(std::make_unique<ScoredUnit>()));
    fallen->alive = false;
    // The empty handle counts neither as alive nor as dead, which leaves one of each.
    first.members = {standing->handle(), fallen->handle(), EntityHandle()};
    world().players[static_cast<size_t>(loose)].counters = {0, 50}; // player 1 plays without a team: a foe

    ScoreTable* table = world().scoreTable();
    const std::vector<ScoreEntry>& entries = table->entries();
    // The computer's seat gets no entry, so four active seats make three entries.
    ASSERT_EQ(entries.size(), 3u);
    // Inside a team the higher score comes first: b with 9 stands above a with 2, although a has
    // the lower seat.
    EXPECT_EQ(entries[0].playerIndex, b);
    EXPECT_EQ(entries[0].score, 9);
    EXPECT_EQ(entries[1].playerIndex, a);
    EXPECT_EQ(entries[1].score, 2);
    EXPECT_EQ(entries[1].alive, 1);
    EXPECT_EQ(entries[1].dead, 1);
    EXPECT_EQ(entries[1].teamName.toUtf8(), world().teams[1].name.toUtf8());
    EXPECT_EQ(entries[2].playerIndex, loose) << "a seat without the in-game byte sorts after every team";
    EXPECT_EQ(entries[2].team, ScoreTable::NoTeam);
    EXPECT_TRUE(entries[2].teamName.isEmpty());
    // The side's score is the sum over its seats, 9 + 2 = 11.
    EXPECT_EQ(table->sideScore(1), 11);
    EXPECT_EQ(table->sideAlive(1), 1);
    // The computer has no entry above, yet its tally can still be asked for.
    EXPECT_EQ(table->playerTally(computer), (std::pair<int32_t, uint32_t>(0, 3)));

    world().header.gameType = MissionHeader::GameSkirmish;
    table->update();
    // In a skirmish a seat's tally is that of its whole side, so a is credited with 11 and no
    // longer with its own 2.
    EXPECT_EQ(table->playerTally(a), (std::pair<int32_t, uint32_t>(11, 1)));
    EXPECT_EQ(table->bestTally(), 50);
}

// A mine that counts its detonations and may disarm itself when it goes off.
class RemoteMine : public Entity {
public:
    bool isArmed() override { return armed; }
    int32_t triggerFrequency() override { return frequency; }
    void detonate() override
    {
        ++detonations;
        // A mine may stay armed after going off, so the code that fires mines cannot count on a
        // detonation to disarm them.
        if (disarmsItself)
            armed = false;
    }
    bool armed = true;
    bool disarmsItself = true;
    int32_t frequency = 0;
    int32_t detonations = 0;
};

TEST_F(MissionTables, ARemoteSignalPassesTheMineListOnce)
{
    std::vector<RemoteMine*> mines;
    // Mines 0, 2 and 3 listen on frequency 7. Mine 1, on 3, shows that other frequencies are left
    // alone.
    for (int32_t frequency : {7, 3, 7, 7}) {
        auto* mine = static_cast<RemoteMine*>(world().entities().addEntity(std::make_unique<RemoteMine>()));
        mine->frequency = frequency;
        mines.push_back(mine);
        world().addTriggerMine(mine->handle());
    }
    mines[2]->disarmsItself = false; // stays armed: the scan must still end
    // The frequency matches but the mine is no longer armed: the signal must drop it from the list
    // without setting it off.
    mines[3]->armed = false;
    world().addTriggerMine(mines[0]->handle()); // armed again: moves to the end
    EXPECT_EQ(world().triggerMines.back(), mines[0]->handle());
    // Adding a mine that is already listed moves it and makes no second entry, so there are still
    // four, in the order 1, 2, 3, 0.
    EXPECT_EQ(world().triggerMines.size(), 4u);

    EXPECT_TRUE(world().fireTriggerMines(7));
    EXPECT_EQ(mines[0]->detonations, 1);
    EXPECT_EQ(mines[1]->detonations, 0);
    EXPECT_EQ(mines[2]->detonations, 1);
    EXPECT_EQ(mines[3]->detonations, 0);
    // Only mine 3 has gone, being unarmed when its turn came. Mine 0 disarmed itself while going
    // off and stays listed until a later pass finds it unarmed.
    EXPECT_EQ(world().triggerMines,
              (std::vector<EntityHandle>{mines[1]->handle(), mines[2]->handle(), mines[0]->handle()}));
    EXPECT_TRUE(world().fireTriggerMines(7)) << "the one that stayed armed goes off at the next signal";
    EXPECT_EQ(mines[2]->detonations, 2);
    // This second pass has dropped mine 0, leaving mines 1 and 2.
    EXPECT_EQ(world().triggerMines.size(), 2u);

    // The list holds handles and not pointers, so a destroyed mine can still be listed. The next
    // signal removes it, and with nothing set off the call returns false.
    mines[1]->destroy();
    EXPECT_FALSE(world().fireTriggerMines(3));
    EXPECT_EQ(world().triggerMines, (std::vector<EntityHandle>{mines[2]->handle()}));
    world().removeTriggerMine(mines[2]->handle());
    EXPECT_TRUE(world().triggerMines.empty());
}

} // namespace
} // namespace kyv
