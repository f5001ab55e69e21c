// Spawning: squads in formation around their spawn point, the choice among
// spawn points, the three seating passes, points that let only the main
// unit in, the campaign's random encounters and the host's reading of a
// participant's lobby record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/SentryAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/SpawnDriver.h"
#include "game/world/SpawnLobby.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A squad unit whose order number its record keeps.
class OrderedUnit : public Actor {
public:
    // Describes the class to the registry and makes its instances. The name here and the one the
    // constructor puts in className_ are the same text and have to be changed together.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<OrderedUnit>(inWorld); }
        WideString name() const override { return WideString("OrderedUnit"); }
        int32_t kind() const override { return 1; }
    };
    static const ClassType ClassTypeOrderedUnit;

    OrderedUnit() { className_ = WideString("OrderedUnit"); }
    int32_t getOrderNumber() override { return order; }
    // Spawning sorts a squad by this number and then writes the new position back through here, so
    // after seating the tests read the slot from order.
    void setOrderNumber(int32_t value) override { order = value; }
    // A squad member fresh from its record: the campaign stores only the living.
    bool isAlive() override { return true; }
    void describeProperties(EntityStream& stream) override
    {
        // The order is stored behind the actor's own properties, which is how a number set in
        // unitRecord() reaches the unit that spawning reads from the file.
        Actor::describeProperties(stream);
        stream.intProperty("spawnOrder", order, 0, 3, 0);
    }
    const Entity::ClassType& getClassType() override { return ClassTypeOrderedUnit; }

    int32_t order = 0;
};
const OrderedUnit::ClassType OrderedUnit::ClassTypeOrderedUnit;

// A squad unit that carries the item the test names.
class ArmedUnit : public OrderedUnit {
public:
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<ArmedUnit>(inWorld); }
        WideString name() const override { return WideString("ArmedUnit"); }
        int32_t kind() const override { return 1; }
    };
    static const ClassType ClassTypeArmedUnit;
    // Static because the unit that enters is made by spawning from a record, where the test has no
    // instance to hand the item to. It has to be set before the squad connects and cleared
    // afterwards.
    static EntityHandle carried;

    ArmedUnit() { className_ = WideString("ArmedUnit"); }
    // Replaces whatever the list held with the one item, so the unit reports exactly this handle.
    void listItems(std::vector<EntityHandle>& items) override { items.assign(1, carried); }
    const Entity::ClassType& getClassType() override { return ClassTypeArmedUnit; }
};
const ArmedUnit::ClassType ArmedUnit::ClassTypeArmedUnit;
EntityHandle ArmedUnit::carried;

// A squad unit that, once read, fights with the punch the test names and holds nothing.
class FistUnit : public OrderedUnit {
public:
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<FistUnit>(inWorld); }
        WideString name() const override { return WideString("FistUnit"); }
        int32_t kind() const override { return 1; }
    };
    static const ClassType ClassTypeFistUnit;
    // Shared by the instances for the same reason as ArmedUnit::carried: the unit is created
    // inside connectPlayer().
    static EntityHandle punch;

    FistUnit() { className_ = WideString("FistUnit"); }
    void postLoad() override
    {
        // The base goes first, so that the punch set next is not overwritten by what loading does.
        // The punch is not reported by an item list of this class, unlike the item of ArmedUnit.
        OrderedUnit::postLoad();
        unarmedSlot1_ = punch;
    }
    const Entity::ClassType& getClassType() override { return ClassTypeFistUnit; }
};
const FistUnit::ClassType FistUnit::ClassTypeFistUnit;
EntityHandle FistUnit::punch;

// The warnings reported, one line each.
std::vector<std::string> reported;
void keepReport(const char* line)
{
    reported.emplace_back(line);
}
// Counts lines, not occurrences: a line that holds the text twice adds one.
int32_t countReports(const char* text)
{
    int32_t n = 0;
    for (const std::string& line : reported)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

// Gives the tests a world with an empty grid, the registered unit classes and captured reports.
// The usual order in a test is to set the options, place the points, build the spawn cache,
// connect the players and then finish spawning; tests that go through SpawnDriver::run() leave the
// later steps to it.
class SpawnTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        registerEntityClasses();
        // The squad's unit class, and the brains a squad gets, so that a round snapshot can store them.
        static const bool registered = [] {
            registerEntityClass(&OrderedUnit::ClassTypeOrderedUnit);
            registerEntityClass(&ArmedUnit::ClassTypeArmedUnit);
            registerEntityClass(&FistUnit::ClassTypeFistUnit);
            registerEntityClass(&SentryAI::ClassTypeSentryAI);
            registerEntityClass(&Controller::ClassTypeController);
            return true;
        }();
        (void)registered;
        // A box of 1024 by 1024 with heights from -256 to 256. It holds no floor, so positions in
        // the tests come from the spawn rules and not from the ground.
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        reported.clear();
        halcyx::setReportSink(keepReport);
    }
    void TearDown() override
    {
        // The campaign data is global, and several rules here depend on whether there is one, so
        // it must not reach the next test.
        campaignData.reset();
        WorldFixture::TearDown();
    }

    // A spawn point of the kind for the player index and team at a place.
    SpawnPoint& point(const char* kind, int32_t playerIndex, int32_t team, const Vector3& at)
    {
        // The world owns the point, and the reference is good until the entities are reset. A
        // point has to be made before buildSpawnCache() to be found by a search.
        auto* made = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        made->type = WideString(kind);
        made->setPlayerIndex(playerIndex);
        made->desiredTeam = team;
        made->position = at;
        return *made;
    }

    // Gives null for an entity of another class.
    static SpawnPoint* asPoint(EntityHandle handle) { return dynamic_cast<SpawnPoint*>(handle.get()); }

    // A unit record in a character's wrapping (its entity form), as a multiplayer squad sends it.
    static halcyx::RefPtr<halcyx::File> asCharacter(const halcyx::RefPtr<halcyx::File>& record)
    {
        auto wrapped = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(wrapped.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(CharacterRecordTag), CharacterRecordVersion},
                                  out);
        // The form byte stands between the header and the record and says that a whole entity
        // follows.
        out.writeByte(CharacterEntityForm);
        const halcyx::String& bytes = static_cast<halcyx::StringFile*>(record.get())->text();
        // The length is passed along because a binary record may contain zeros. The cast above
        // needs the record to be a StringFile, as those made in these tests are.
        out.write(bytes.c_str(), static_cast<int32_t>(bytes.length()));
        return wrapped;
    }

    // The record of a squad unit with an order number, in a file of its own; the unit itself goes again.
    halcyx::RefPtr<halcyx::File> unitRecord(int32_t order)
    {
        // The unit has to be in the world for a moment, since writeEntity() takes a handle.
        auto* unit = static_cast<OrderedUnit*>(OrderedUnit::ClassTypeOrderedUnit.create(true));
        unit->order = order;
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(writeEntity(out, unit->handle()));
        }
        // Destroying and then purging takes the template out of the entity table, so unitsOf()
        // later finds the units read from records and not this one.
        world().entities().destroyEntity(unit->handle());
        world().entities().purgeDestroyedEntities();
        return file;
    }

    // The units of a seat, in table order.
    std::vector<OrderedUnit*> unitsOf(int32_t seat)
    {
        std::vector<EntityHandle> live;
        world().collectEntityHandles(live);
        std::vector<OrderedUnit*> units;
        // The cast also lets through ArmedUnit and FistUnit, which derive from OrderedUnit; other
        // entities of the seat are skipped.
        for (EntityHandle handle : live)
            if (auto* unit = dynamic_cast<OrderedUnit*>(handle.get()); unit != nullptr && unit->playerIndex() == seat)
                units.push_back(unit);
        return units;
    }

    // A single-player participant asking for seat 1.
    static PlayerInfo soloRecord()
    {
        PlayerInfo record;
        record.missionPlayer = 1;
        record.setName("solo");
        return record;
    }
};

// Follows one squad from its records to the formation, then checks what is left on the point and
// the seat before and after finishSpawning().
TEST_F(SpawnTest, SevenUnitsFormAHexagonWithTheSeventhOnThePoint)
{
    world().setGameOptions(GameOptions(), false);
    const Vector3 at(40.0f, 2.0f, 40.0f);
    SpawnPoint& spawn = point("Generic", 0, 0, at);
    spawn.setTagName(WideString("entry"));
    world().buildSpawnCache();
    World::SquadFiles squad;
    // Shuffled on purpose: the slots must come from the order numbers and not from the order of
    // the files.
    for (int32_t order : {7, 3, 5, 1, 6, 2, 4})
        squad.push_back(unitRecord(order));

    ASSERT_TRUE(world().connectPlayer(soloRecord(), squad, true, true));

    const std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 7u);
    // The grid has no floor: every spot is blocked, and each unit stands at its slot all the same.
    const Vector3 slots[7] = {{1.5f, 0, 0},      {0.75f, 0, -1.2990381f}, {-0.75f, 0, -1.2990381f},
                              {-1.5f, 0, 0},     {-0.75f, 0, 1.2990381f}, {0.75f, 0, 1.2990381f},
                              {0.0f, 0.0f, 0.0f}};
    for (OrderedUnit* unit : units) {
        const int32_t slot = unit->order - 1; // lowest order first, renumbered from 1
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 7);
        // The slots lie on a circle of radius 1.5, 60 degrees apart. Order 2 is slot 1, so it
        // stands at 40 + 0.75 in x and about 40 - 1.3 in z, at the height 2 of the point.
        EXPECT_EQ(unit->position, at + slots[slot]) << "slot " << slot;
        EXPECT_EQ(unit->tagName().compare(WideString("entry")), 0);
        // The seventh unit stands on the point itself, where the offset is zero and gives no
        // direction to face.
        if (slot < 6) {
            const Vector3 away = slots[slot].normalized();
            // Row 2 is the facing direction; a dot product above 0.99 allows a deviation of about
            // 8 degrees.
            EXPECT_GT(unit->orientation.row(2).dot(away), 0.99f) << "slot " << slot << " faces away";
        }
    }
    EXPECT_EQ(world().players[1].viewPosition, at);
    // A whole squad counts as one use of the point, not one for each unit.
    EXPECT_EQ(spawn.spawnCounter, 1);
    EXPECT_EQ(world().players[1].info.active, 1);
    EXPECT_EQ(world().players[1].seatTaken, 1);

    world().finishSpawning();
    EXPECT_EQ(spawn.spawnCounter, 0) << "counters start from 0 once spawning is done";
    EXPECT_EQ(world().players[1].memberCount(), 7);
}

TEST_F(SpawnTest, SquadUnitsOfEqualOrderKeepTheirReadingOrder)
{
    world().setGameOptions(GameOptions(), false);
    point("Generic", 0, 0, Vector3(60.0f, 0.0f, 60.0f));
    world().buildSpawnCache();
    // Enough units that an unstable sort would shuffle the equals.
    World::SquadFiles squad;
    // Even places get order 2 and odd places order 1, twenty of each.
    for (int32_t i = 0; i < 40; ++i)
        squad.push_back(unitRecord(i % 2 == 0 ? 2 : 1));
    ASSERT_TRUE(world().connectPlayer(soloRecord(), squad, true, true));

    std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 40u);
    // In table order (reading order) the slots of each order group rise.
    int32_t lastOdd = 0;
    int32_t lastEven = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        // Renumbering gives the odd places 1 to 20 and the even places 21 to 40. Each group is
        // followed by its own last number, which must keep rising if equals were not swapped.
        int32_t& last = i % 2 == 0 ? lastEven : lastOdd;
        EXPECT_GT(units[i]->order, last) << "unit " << i;
        last = units[i]->order;
    }
    EXPECT_EQ(units[1]->order, 1) << "the first unit of the lower order takes slot 0";
    EXPECT_EQ(units[0]->order, 21) << "the first unit of the higher order follows all of the lower";
}

TEST_F(SpawnTest, TheLeastUsedPointIsChosenWithOneGeneratorStep)
{
    SpawnPoint& used = point("Generic", 0, 0, Vector3(10.0f, 0.0f, 10.0f));
    SpawnPoint& fresh = point("Generic", 0, 0, Vector3(20.0f, 0.0f, 20.0f));
    // With counters 1 and 0 the fresh point is the sole candidate, whatever the seed.
    used.spawnCounter = 1;
    world().buildSpawnCache();
    for (uint32_t seed = 0; seed < 16; ++seed) {
        world().rng().seed = seed;
        // A second generator with the same seed takes a single step; equal seeds afterwards show
        // that the search drew exactly once. Skipping the draw for a lone candidate would shift
        // the random numbers that follow.
        halcyx::Random expected;
        expected.seed = seed;
        expected.next();
        EXPECT_EQ(world().findSpawnPoint(1, 0), fresh.handle()) << "seed " << seed;
        EXPECT_EQ(world().rng().seed, expected.seed) << "one step even for a single candidate";
    }
    // Now both counters are 1, and sixteen seeds have to bring up each point at least once.
    fresh.spawnCounter = 1;
    bool chose[2] = {false, false};
    for (uint32_t seed = 0; seed < 16; ++seed) {
        world().rng().seed = seed;
        const EntityHandle chosen = world().findSpawnPoint(1, 0);
        chose[chosen == used.handle() ? 0 : 1] = true;
    }
    EXPECT_TRUE(chose[0] && chose[1]) << "equal counters: either point";
}

TEST_F(SpawnTest, SeatingAResumedGameLeavesTheGeneratorWhereTheSaveLeftIt)
{
    // A multiplayer seat with a unit of the map: the point's pick and the unit's tint draw from the generator.
    for (const bool resumed : {false, true}) {
        // Both rounds of the loop need an empty world, or the second would find the point and unit
        // of the first.
        world().reset();
        point("Generic", 0, 0, Vector3(10.0f, 0.0f, 10.0f));
        auto* placed = static_cast<OrderedUnit*>(OrderedUnit::ClassTypeOrderedUnit.create(true));
        // The unit already belongs to seat 1, so the participant takes it over and needs no squad
        // files.
        placed->setPlayerIndex(1);
        world().rng().seed = 0x1234abcdu;
        world().resumedGame = resumed ? 1 : 0;
        // Spawning draws from the generator as usual and puts this seed back at the end, so the
        // resumed game continues with the numbers it would have drawn.
        world().resumedSeed = resumed ? 0x1234abcdu : 0u;
        std::vector<SpawnParticipant> participants(1);
        participants[0].record = soloRecord();
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), true, participants), 0);
        ASSERT_EQ(world().players[1].memberCount(), 1);
        if (resumed)
            EXPECT_EQ(world().rng().seed, 0x1234abcdu);
        else
            EXPECT_NE(world().rng().seed, 0u) << "a new game's seating draws from a generator seeded with 0";
        // The mark is used up by the seating in both cases and does not carry over to a later
        // start.
        EXPECT_EQ(world().resumedGame, 0);
    }
}

// Places one point at a time and asks for it with a seat and a team, then tries the kind a new
// point starts with and the campaign's return to a saved mission.
TEST_F(SpawnTest, EachKindOfPointMatchesOnlyItsOwnRequests)
{
    struct Case {
        const char* kind;
        int32_t playerIndex;
        int32_t team;
        int32_t askSeat;
        int32_t askTeam;
        bool found;
    };
    const Case cases[] = {
        {"Generic", 0, 0, 1, 0, true},
        {"Generic", 0, 0, 1, 2, true}, // a seat of a team falls back to the generic points
        {"Generic", 0, 2, 1, 0, false},
        {"Specific Team", 0, 2, 1, 2, true},
        {"Specific Team", 0, 2, 1, 0, false}, // never generic
        {"Specific Team", 3, 2, 1, 2, false},
        {"Specific Player", 1, 2, 1, 2, true},
        {"Specific Player", 1, 2, 2, 2, false},
        {"Specific Player", 1, 0, 1, 2, false},
        {"Revisit", 1, 0, 1, 0, false}, // only while the campaign revisits
        {"Flag", 0, 0, 1, 0, false},
        {"Single Player", 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Removes the previous case's point, and the cache is built anew below because it lists
        // the points by handle.
        world().entities().reset();
        point(c.kind, c.playerIndex, c.team, Vector3());
        world().buildSpawnCache();
        EXPECT_EQ(world().findSpawnPoint(c.askSeat, c.askTeam).isValid(), c.found)
            << c.kind << " " << c.playerIndex << "/" << c.team << " asked " << c.askSeat << "/" << c.askTeam;
    }

    // A new point keeps the kind init gives it, which no search asks for.
    world().entities().reset();
    auto* fresh = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
    ASSERT_EQ(fresh->type.compare(WideString("Single Player")), 0);
    world().buildSpawnCache();
    EXPECT_FALSE(world().findSpawnPoint(0, 0).isValid());

    // A revisit point answers first while the campaign revisits a saved mission.
    world().entities().reset();
    campaignData = std::make_unique<CampaignData>();
    // The pending mission names a saved game, which is what makes the search consider revisit
    // points; in the table above there is no campaign and the same kind of point is not found.
    campaignData->pendingMission = WideString("missions/m03.SAV");
    point("Generic", 0, 0, Vector3());
    SpawnPoint& revisit = point("Revisit", 1, 0, Vector3());
    world().buildSpawnCache();
    // The generic point has the same counter of 0 and would do as well, so the result shows
    // precedence and not chance.
    EXPECT_EQ(world().findSpawnPoint(1, 0), revisit.handle());
}

TEST_F(SpawnTest, AnAutomaticTeamIsSeatedInTheThirdPassOnTheLeastPopulatedTeam)
{
    // Leaves teams 1 and 2 as the choices for the automatic participant.
    for (int32_t team = 3; team <= 8; ++team)
        world().teams[static_cast<size_t>(team)].enabled = 0;
    world().header.gameType = 2;
    world().players[1].info.team = 1; // the mission's human seat
    // Together with seat 1 this gives seats 1 and 2 to team 1, and seats 3 and 4 to team 2.
    addPlayer(1, Player::ControlHuman);
    addPlayer(2, Player::ControlHuman);
    addPlayer(2, Player::ControlHuman);
    point("Generic", 0, 0, Vector3(30.0f, 0.0f, 30.0f));

    // Listed first although it is seated last. Pass 1 gives participant 1 seat 2; pass 2 gives
    // participants 2 and 3 seats 1 and 3. Pass 3 then finds two players on team 1 and one on team
    // 2, so participant 0 gets seat 4.
    std::vector<SpawnParticipant> participants(4);
    participants[0].record.team = 0; // automatic
    participants[1].record.team = 1;
    participants[1].record.missionPlayer = 2; // an exact seat
    participants[2].record.team = 1;          // any seat of team 1
    participants[3].record.team = 2;          // any seat of team 2
    for (size_t i = 0; i < participants.size(); ++i) {
        // Differing ids make it possible to tell afterwards who holds a seat.
        participants[i].record.playerId = static_cast<int32_t>(100 + i);
        participants[i].record.networked = 1;
    }

    EXPECT_EQ(SpawnDriver::run(world(), GameOptions(), true, participants), 0);
    EXPECT_EQ(participants[1].pass, 1);
    EXPECT_EQ(participants[1].seat, 2);
    EXPECT_EQ(participants[2].pass, 2);
    EXPECT_EQ(participants[2].seat, 1);
    EXPECT_EQ(participants[3].pass, 2);
    EXPECT_EQ(participants[3].seat, 3);
    EXPECT_EQ(participants[0].pass, 3) << "the automatic team waits for the others";
    ASSERT_EQ(participants[0].seat, 4);
    EXPECT_EQ(world().players[4].info.team, 2) << "team 2 had one seat taken, team 1 two";
    EXPECT_EQ(world().players[4].info.playerId, 100);
    EXPECT_EQ(world().players.size(), 5u) << "no seat was generated";
}

TEST_F(SpawnTest, AMainHeroPointLetsInOnlyTheLowestOrderAndStoresTheRest)
{
    // The units that are turned away go into the campaign's squad store, so there has to be a
    // campaign.
    campaignData = std::make_unique<CampaignData>();
    world().setGameOptions(GameOptions(), false);
    SpawnPoint& spawn = point("Generic", 0, 0, Vector3(40.0f, 0.0f, 40.0f));
    spawn.mainHeroOnly = 1;
    world().buildSpawnCache();
    // The main unit is in the middle of the list: it is the order number 1 that counts, not the
    // first file.
    World::SquadFiles squad = {unitRecord(3), unitRecord(1), unitRecord(2)};

    ASSERT_TRUE(world().connectPlayer(soloRecord(), squad, true, true));
    // Clears out destroyed units before unitsOf() counts who is left.
    world().entities().purgeDestroyedEntities();
    const std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->position, Vector3(41.5f, 0.0f, 40.0f)) << "the main unit in slot 0";
    EXPECT_EQ(campaignData->squadStoreSize(), 2u);
}

TEST_F(SpawnTest, ARandomEncounterShortOfPointsPlacesWhatFitsAndSaysSoOnce)
{
    // Four groups meet three points within reach, so the last one is left out while the others are
    // still placed.
    campaignData = std::make_unique<CampaignData>();
    const char* const groups[4][2] = {
        {"scouts", "good"}, {"raiders", "bad"}, {"rats", "critter"}, {"wolves", "critter"}};
    for (const auto& entry : groups) {
        RandomForce force;
        force.name = WideString(entry[0]);
        force.alignment = WideString(entry[1]);
        campaignData->randomForces.push_back(force);
        campaignData->encounterForces.push_back(force.name);
    }
    // The distances are taken from the revisit point: 30 in x and 30 in z give about 42.4. The
    // point at the origin is about 141 away and does not count.
    point("Generic", 0, 0, Vector3(130.0f, 0.0f, 130.0f)); // 42 away
    point("Revisit", 1, 0, Vector3(100.0f, 0.0f, 100.0f));
    point("Generic", 0, 0, Vector3(140.0f, 0.0f, 100.0f)); // 40 away
    point("Generic", 0, 0, Vector3(100.0f, 0.0f, 135.0f)); // 35 away
    point("Generic", 0, 0, Vector3(0.0f, 0.0f, 0.0f));     // too far

    world().setGameOptions(GameOptions(), false);
    world().prepareSpawning();

    // The index is that of the spawn cache, counted from 0; the revisit point was made second.
    EXPECT_EQ(world().forcedSpawnIndex, 1) << "the squad arrives at the revisit point";
    EXPECT_EQ(countReports("not enough spawn points for full random encounter"), 1);
    // Entry 0 is no player and entry 1 is the human seat, which leaves three new entries for the
    // groups.
    ASSERT_EQ(world().players.size(), 5u) << "seats 2 to 4 for the three groups placed";
    EXPECT_EQ(world().players[2].info.team, 1);
    EXPECT_EQ(world().players[3].info.team, 2);
    EXPECT_EQ(world().players[4].info.team, 3);
    for (int32_t seat = 2; seat <= 4; ++seat)
        EXPECT_TRUE(world().players[static_cast<size_t>(seat)].isComputer());
    EXPECT_FALSE(campaignData->hasEncounterForces()) << "the list is emptied after spawning";
    EXPECT_EQ(world().initialAlignment.at(1, 1), 1);
    EXPECT_EQ(world().initialAlignment.at(0, 0), -10);
    EXPECT_EQ(world().alignment.at(1, 2), -10);
}

TEST(SpawnLobbyTest, TheHostTakesFromALobbyRecordOnlyWhatIsThePeersToSay)
{
    SpawnLobby host;
    host.playerId = 7;
    host.peer = 0x55;
    // Bit n stands for team n, so teams 1 and 2 are open.
    host.enabledTeams = (1u << 1) | (1u << 2);
    // The count includes entry 0, which leaves seats 1 to 3 to ask for; seat 4 is turned into 0.
    host.seatCount = 4;

    struct Case {
        const char* what;
        uint8_t seat;
        uint16_t team;
        uint8_t expectSeat;
        uint16_t expectTeam;
    };
    const Case cases[] = {
        {"a seat and an enabled team", 2, 2, 2, 2},    {"a team not enabled is automatic", 3, 5, 3, 0},
        {"a team above 8 is automatic", 1, 300, 1, 0}, {"automatic", 1, 0, 1, 0},
        {"a seat past the mission's", 4, 1, 0, 1},     {"seat 0, the no-player entry", 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        uint8_t bytes[PlayerInfo::Size];
        std::memset(bytes, 0xAB, sizeof bytes); // every byte set, no terminator in the name
        bytes[8] = c.seat;
        // The team takes two bytes, the low one first: 300 is stored as 44 and 1.
        bytes[53] = static_cast<uint8_t>(c.team);
        bytes[54] = static_cast<uint8_t>(c.team >> 8);
        PlayerInfo info;
        ASSERT_TRUE(host.acceptLobbyRecord(bytes, sizeof bytes, info)) << c.what;
        EXPECT_EQ(info.missionPlayer, c.expectSeat) << c.what;
        EXPECT_EQ(info.team, c.expectTeam) << c.what;
        // The name is cut to 31 characters and closed with a zero, even though the record brought
        // none.
        EXPECT_EQ(std::strlen(info.nameText()), 31u) << c.what;
        // The id and the peer come from the host's own entry; taken from the record they would be
        // made of 0xAB bytes.
        EXPECT_EQ(info.playerId, 7) << c.what;
        EXPECT_EQ(info.peer, 0x55u) << c.what;
        // These two are cleared as well, while networked and colour are kept as the peer sent
        // them.
        EXPECT_EQ(info.active, 0) << c.what;
        EXPECT_EQ(info.observer, 0) << c.what;
        EXPECT_EQ(info.networked, 0xAB) << c.what;
        EXPECT_EQ(info.colour, static_cast<int32_t>(0xABABABABu)) << c.what;
    }

    // One byte short of a record: it is refused as a whole, and the result keeps the team it had.
    uint8_t cut[PlayerInfo::Size - 1] = {};
    PlayerInfo untouched;
    untouched.team = 2;
    EXPECT_FALSE(host.acceptLobbyRecord(cut, sizeof cut, untouched));
    EXPECT_EQ(untouched.team, 2);
}

TEST_F(SpawnTest, LobbyOptionsAreHeldToTheirBounds)
{
    GameOptions lobby;
    // Both values are out of bounds: 1000 members become 6, and 123 points become 500.
    lobby.maxSquadMembers = 1000;
    lobby.gamePoints = 123;
    world().setGameOptions(lobby, true);
    EXPECT_EQ(world().options.maxSquadMembers, 6);
    EXPECT_EQ(world().options.gamePoints, 500);
    // Setting the options also seeds the generator with 0, so the seed has to be set after this
    // call where a test wants another.
    EXPECT_EQ(world().rng().seed, 0u);
}

TEST_F(SpawnTest, WithoutAPointASoloPlayerTakesTheMissionsOwnUnitsElseWatches)
{
    world().setGameOptions(GameOptions(), false);
    world().buildSpawnCache();
    // Finding no place is not a failure to connect: the call succeeds and the player becomes an
    // observer.
    ASSERT_TRUE(world().connectPlayer(soloRecord(), {}, true, true));
    EXPECT_EQ(world().players[1].info.observer, 1) << "no unit of seat 1 either";
    EXPECT_EQ(countReports("could not spawn player - entering mission in observer mode"), 1);

    world().reset();
    // The reset clears the options too, so they are set again for the second half.
    world().setGameOptions(GameOptions(), false);
    auto* placed = static_cast<OrderedUnit*>(OrderedUnit::ClassTypeOrderedUnit.create(true));
    // A unit of the map that belongs to seat 1 is enough to play without a point, and the view
    // starts at its position.
    placed->setPlayerIndex(1);
    placed->position = Vector3(12.0f, 0.0f, 8.0f);
    world().buildSpawnCache();
    ASSERT_TRUE(world().connectPlayer(soloRecord(), {}, true, true));
    EXPECT_EQ(world().players[1].info.observer, 0);
    EXPECT_EQ(world().players[1].viewPosition, placed->position);
}

TEST_F(SpawnTest, APeersUnitCarryingAnItemOffTheListStaysOut)
{
    GameOptions lobby;
    lobby.maxSquadMembers = 6;
    world().setGameOptions(lobby, true);
    point("Generic", 0, 0, Vector3(30.0f, 0.0f, 30.0f));
    world().buildSpawnCache();
    // The item stays in the world while the squad connects, because the check looks up its path
    // through the handle.
    Entity* item = world().entities().addEntity(std::make_unique<Entity>());
    item->setEntPath(WideString("entities/items/weapons/not_for_multiplayer.ent"));
    ArmedUnit::carried = item->handle();
    auto* armed = static_cast<ArmedUnit*>(ArmedUnit::ClassTypeArmedUnit.create(true));
    auto armedRecord = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(armedRecord.get(), true);
        ASSERT_TRUE(writeEntity(out, armed->handle()));
    }
    // The unit made for the record must be gone before seating, or it could be counted along with
    // the one that enters.
    armed->destroy();
    world().entities().purgeDestroyedEntities();
    // Both records come in the wrapping of a multiplayer squad, and they differ in the item. The
    // second unit shows that one refusal does not keep the rest out.
    World::SquadFiles squad = {asCharacter(armedRecord), asCharacter(unitRecord(1))};
    PlayerInfo record;
    record.missionPlayer = 1;

    ASSERT_TRUE(world().connectPlayer(record, squad, true, true));
    world().entities().purgeDestroyedEntities();
    // Cleared after seating, when listItems() has been asked; the handle would otherwise outlive
    // this test's world.
    ArmedUnit::carried = EntityHandle();
    const std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(dynamic_cast<ArmedUnit*>(units[0]), nullptr) << "only the unarmed unit entered";
}

TEST_F(SpawnTest, APeersUnarmedUnitEntersWithItsNaturalWeapons)
{
    GameOptions lobby;
    lobby.maxSquadMembers = 6;
    world().setGameOptions(lobby, true);
    point("Generic", 0, 0, Vector3(30.0f, 0.0f, 30.0f));
    world().buildSpawnCache();
    // The punch is no item of the multiplayer list, and no item the unit holds.
    Entity* punch = world().entities().addEntity(std::make_unique<Entity>());
    punch->setEntPath(WideString("entities/weapons/Punches/not_for_multiplayer.ent"));
    // Set before connecting, because postLoad() copies it while the record is being read.
    FistUnit::punch = punch->handle();
    auto* fighter = static_cast<FistUnit*>(FistUnit::ClassTypeFistUnit.create(true));
    auto record = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(record.get(), true);
        ASSERT_TRUE(writeEntity(out, fighter->handle()));
    }
    fighter->destroy();
    world().entities().purgeDestroyedEntities();
    // The path is as foreign to the list as in the test before, but this unit does not report the
    // punch among its items, so it may enter.
    World::SquadFiles squad = {asCharacter(record)};
    PlayerInfo seat;
    seat.missionPlayer = 1;

    ASSERT_TRUE(world().connectPlayer(seat, squad, true, true));
    world().entities().purgeDestroyedEntities();
    FistUnit::punch = EntityHandle();
    const std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_NE(dynamic_cast<FistUnit*>(units[0]), nullptr);
    // With nothing in hand the first slot answers with the unarmed weapon, which is the handle
    // that postLoad() put there.
    EXPECT_EQ(units[0]->getItemInSlot(0), punch->handle()) << "it fights with its punch";
}

// Seats a squad, takes the snapshot, disturbs the round and starts the next one, which must bring
// back the units and their places.
TEST_F(SpawnTest, TheNextRoundStartsFromTheSnapshotAtTheSpawnPoints)
{
    GameOptions lobby;
    lobby.maxSquadMembers = 6;
    world().setGameOptions(lobby, true);
    world().players[1].info.team = 1;
    const Vector3 at(30.0f, 0.0f, 30.0f);
    point("Generic", 0, 0, at);
    world().buildSpawnCache();
    PlayerInfo record;
    record.missionPlayer = 1;
    record.team = 1;
    World::SquadFiles characters = {asCharacter(unitRecord(1)), asCharacter(unitRecord(2))};
    ASSERT_TRUE(world().connectPlayer(record, characters, true, true));
    // Sets the point's counter back to 0, so that the 1 checked at the end belongs to the next
    // round alone.
    world().finishSpawning();
    ASSERT_EQ(world().players[1].memberCount(), 2);

    // Taken once the squad is complete, since the next round is rebuilt from what is stored here.
    world().captureRoundStart();
    ASSERT_TRUE(world().roundSnapshot);
    for (OrderedUnit* unit : unitsOf(1))
        unit->position = Vector3(90.0f, 0.0f, 90.0f); // the round moved them away
    // Pretends that the round was decided at tick 12; the new round must set this back to -1, no
    // outcome.
    world().outcomeTick = 12;

    world().startNextRound();
    EXPECT_EQ(world().outcomeTick, -1);
    // Fetched again, because the units of the old round were replaced and earlier pointers must
    // not be used.
    const std::vector<OrderedUnit*> units = unitsOf(1);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(world().players[1].memberCount(), 2) << "the squad rebuilt from the snapshot";
    for (OrderedUnit* unit : units) {
        const Vector3 off = unit->position - at;
        // Compares squares and so needs no root. A slot is 1.5 from the point, 2.25 squared,
        // against a limit of 6.25; the rest leaves room for a free spot beside the slot.
        EXPECT_LE(off.dot(off), 2.5f * 2.5f) << "back at the spawn point";
    }
    EXPECT_EQ(asPoint(world().spawnList[0])->spawnCounter, 1);
}

// Runs the real demo mission with its own squad files, so it needs the built content under the
// data folder.
TEST_F(SpawnTest, TheDemoSquadEntersAtTheHumanSeatsSpawnPoint)
{
    halcyx::fileManager.create();
    // Mission and unit paths are relative and are looked up from here, so this has to come before
    // the mission is opened.
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
    std::vector<SpawnParticipant> participants(1);
    participants[0].record = soloRecord();
    for (const char* path : {"entities/squad/demo/soldier_1.ent", "entities/squad/demo/soldier_2.ent",
                             "entities/squad/demo/soldier_3.ent"}) {
        // The files are opened here and read later by the driver, so the search path may be
        // cleared only after the run.
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString(path), halcyx::openRead);
        ASSERT_TRUE(file) << path;
        participants[0].squad.push_back(file);
    }

    EXPECT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    // The file manager is global; a path left behind would change what later tests can open.
    halcyx::fileManager.setSearchPath(WideString());

    const Vector3 entry(2.0f, 0.0f, 2.0f); // the demo's "Specific Player" point of seat 1
    EXPECT_EQ(world().players[1].viewPosition, entry);
    ASSERT_EQ(world().players[1].memberCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        Entity* unit = world().players[1].getMember(i).get();
        EXPECT_TRUE(unit->isActor());
        EXPECT_EQ(unit->playerIndex(), 1);
        const Vector3 off = unit->position - entry;
        EXPECT_LE(off.dot(off), 2.5f * 2.5f)
            << "unit " << i << " stands by the entry: its slot or a free spot next to it";
        // The units take over the tag name of the point they entered by, as in the hexagon test.
        EXPECT_EQ(unit->tagName().compare(WideString("squadEntry")), 0);
    }
}

} // namespace
} // namespace kyv
