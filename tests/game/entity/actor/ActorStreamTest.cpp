// The actor's stored forms: the property block with its "<actor>" record, the
// class record of saved games, and what a damaged or older record leaves.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "game/core/Traits.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

// The using declarations make members that Actor keeps from outside code public here, so the tests
// can set and compare stored fields directly. The class adds no state of its own.
class StoredActor : public ProbeActor {
public:
    using Actor::attackRecord_;
    using Actor::deathType_;
    using Actor::equipped_;
    using Actor::inventory_;
    using Actor::killPositions_;
    using Actor::lastMessage_;
    using Actor::level_;
    using Actor::startPosture_;
    using Actor::turretArmed_;
    using Actor::xpReward_;
};

// The length is passed along with the pointer because the records hold zero bytes, for example
// right after the "<actor>" tag. A string built from the pointer alone would end at the first of
// them.
std::string bytesOf(const halcyx::StringFile& file)
{
    return std::string(file.text().c_str(), file.text().length());
}

// The byte count travels with the data, so embedded zero bytes survive and a shortened record
// becomes a shorter file.
halcyx::RefPtr<halcyx::StringFile> fileOf(const std::string& bytes)
{
    return halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

class ActorStreamTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // addItem finds the class "Physics" by name in the global registry, so the classes have to
        // be registered before a test body runs.
        registerEntityClasses();
    }

    StoredActor& addStored()
    {
        // The world's entity table takes ownership and the returned reference merely borrows the
        // actor. The cast is sound because the object was made as a StoredActor in the same
        // expression.
        auto* actor = static_cast<StoredActor*>(world().entities().addEntity(std::make_unique<StoredActor>()));
        actor->init();
        actor->onSpawn();
        return *actor;
    }

    // An entity the actor may own: a physics object of the world's table.
    EntityHandle addItem()
    {
        // The class is looked up by name and the registry's class type builds the object, so no
        // concrete physics type has to be known here. The caller gets a handle, not ownership.
        const Entity::ClassType* type =
            EntityClassRegistry::global().classAt(EntityClassRegistry::global().findClass(WideString("Physics")));
        Entity* item = type->create(true);
        return item->handle();
    }

    // A soldier with a character, some kills, a death type and a combat record.
    StoredActor& addSoldier()
    {
        StoredActor& actor = addStored();
        // The values differ from those of a fresh actor, which has level 0, no hit points and no
        // kill positions, so a field that a reader skips shows up in the comparisons.
        actor.level_ = 3;
        actor.xpReward_ = 77;
        actor.turretArmed_ = 1;
        actor.attributes_.base.stats.values[Stats::Strength] = 7;
        actor.attributes_.base.traits.values[Traits::Sex] = Traits::Female;
        // Recomputing comes after the edits to the base values, so that the final attributes are
        // derived from the new strength and sex.
        actor.attributes_.recompute();
        actor.status_.hitPoints = 31;
        actor.deathType_ = WideString("Explode");
        actor.killPositions_ = {halcyx::Vector3(1.0f, 2.0f, 3.0f), halcyx::Vector3(-4.5f, 0.0f, 8.0f)};
        actor.killsByRace_[2] = 5;
        actor.lastMessage_.damage = 12;
        return actor;
    }

    static std::string propertyBlock(Entity& entity)
    {
        // The inner block ends the stream's life before the file's text is taken, so nothing the
        // stream might still hold can be missing from the returned bytes.
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            // EXPECT is used because gtest's ASSERT macros return without a value, which a
            // function returning a string cannot do.
            EXPECT_TRUE(entity.writeProperties(out, false));
        }
        return bytesOf(*file);
    }

    // Returns the full class record, the entity's part included, whereas extraRecord yields just
    // the "<actor>" block. Tests that patch bytes at offsets counted from the tag need the latter.
    static std::string classRecord(Entity& entity)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(entity.writeStreamRecord(out, true));
        }
        return bytesOf(*file);
    }

    static std::string extraRecord(Actor& actor)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            // Called directly on the actor, so the bytes start with the "<actor>" tag at index 0
            // and the offsets used by the tests can be counted by hand.
            actor.writeExtra(out);
        }
        return bytesOf(*file);
    }

    static bool readExtra(Actor& actor, const std::string& bytes)
    {
        auto file = fileOf(bytes);
        halcyx::BIStream in(file.get(), true);
        actor.readExtra(in);
        // Success is judged by the stream's failure state after reading, not by anything readExtra
        // hands back. Bytes left unread at the end do not count as a failure.
        return !in.failed();
    }

    // Here the result is the one readStreamRecord reports itself, unlike readExtra above, which
    // asks the stream.
    static bool readRecord(Entity& entity, const std::string& bytes)
    {
        auto file = fileOf(bytes);
        halcyx::BIStream in(file.get(), true);
        return entity.readStreamRecord(in);
    }

    // Checks the values set by addSoldier, so the two have to change together. The inventory is
    // left out because a reader gets an entity of its own with another handle.
    static void expectSameSoldier(StoredActor& read)
    {
        EXPECT_EQ(read.level_, 3);
        EXPECT_EQ(read.xpReward_, 77);
        EXPECT_EQ(read.turretArmed_, 1);
        EXPECT_EQ(read.attributes_.base.stats.values[Stats::Strength], 7);
        EXPECT_EQ(read.attributes_.base.traits.values[Traits::Sex], Traits::Female);
        EXPECT_EQ(read.status_.hitPoints, 31);
        EXPECT_EQ(read.deathType_, WideString("Explode"));
        // The size is asserted before element 1 is read, so a short list ends this helper instead
        // of indexing past its end. The calling test still goes on after such a failure.
        ASSERT_EQ(read.killPositions_.size(), 2u);
        // Exact comparison works because -4.5 has an exact binary form and is stored without
        // rounding.
        EXPECT_EQ(read.killPositions_[1].x, -4.5f);
        EXPECT_EQ(read.killsByRace_[2], 5);
        EXPECT_EQ(read.lastMessage_.damage, 12);
    }
};

TEST_F(ActorStreamTest, ThePropertyBlockReadsBackAndWritesTheSameBytes)
{
    StoredActor& soldier = addSoldier();
    const std::string block = propertyBlock(soldier);

    StoredActor& copy = addStored();
    auto file = fileOf(block);
    halcyx::BIStream in(file.get(), true);
    ASSERT_TRUE(copy.readProperties(in, false, false));
    expectSameSoldier(copy);
    // Writing the copy again and comparing all bytes also covers stored fields that
    // expectSameSoldier does not look at.
    EXPECT_EQ(propertyBlock(copy), block);
}

TEST_F(ActorStreamTest, TheClassRecordReadsBackWithItsOwnedInventory)
{
    StoredActor& soldier = addSoldier();
    // The actor owns this entity, so the class record has to carry the item itself and not just a
    // handle to it.
    soldier.inventory_ = addItem();
    const std::string record = classRecord(soldier);

    StoredActor& copy = addStored();
    ASSERT_TRUE(readRecord(copy, record));
    expectSameSoldier(copy);
    EXPECT_TRUE(copy.inventory_.isValid());
    // The reader must end up with a new entity. Sharing the handle would leave two actors owning
    // one object.
    EXPECT_NE(copy.inventory_, soldier.inventory_);
    // Lengths are compared rather than bytes: a part lost or added on the way shows, while values
    // that differ between the two actors do not.
    EXPECT_EQ(classRecord(copy).size(), record.size());
}

// A record cut anywhere after the entity's part changes no actor field and
// keeps the entity the actor owned; the whole record replaces it.
TEST_F(ActorStreamTest, ACutClassRecordLeavesTheFieldsAndTheOwnedInventory)
{
    StoredActor& soldier = addSoldier();
    soldier.inventory_ = addItem();
    const std::string record = classRecord(soldier);

    StoredActor& reader = addStored();
    const EntityHandle oldInventory = addItem();
    reader.inventory_ = oldInventory;
    // 4 differs both from the 31 in the record and from the 0 of a fresh actor, so a partial read
    // and a reset would both be noticed.
    reader.status_.hitPoints = 4;
    // The cuts range from one missing byte to half the record. The division comes first in the
    // last one, so 100 bytes would give 33 * 2 = 66. The same reader goes through all of them, so
    // damage left by one cut would show in the next.
    for (size_t cut : {record.size() - 1, record.size() - 40, record.size() / 2, record.size() / 3 * 2}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(readRecord(reader, record.substr(0, cut)));
        EXPECT_EQ(reader.status_.hitPoints, 4);
        EXPECT_EQ(reader.level_, 0);
        EXPECT_TRUE(reader.killPositions_.empty());
        // The handle must be unchanged and still valid. A reader that destroyed the old inventory
        // before the whole record had been read would fail here.
        EXPECT_EQ(reader.inventory_, oldInventory);
        EXPECT_TRUE(reader.inventory_.isValid());
    }
    // After the failed attempts the same reader still accepts the whole record, so a failure
    // leaves nothing behind that blocks a later read.
    ASSERT_TRUE(readRecord(reader, record));
    EXPECT_EQ(reader.status_.hitPoints, 31);
    EXPECT_NE(reader.inventory_, oldInventory);
    EXPECT_TRUE(reader.inventory_.isValid());
    EXPECT_FALSE(EntityHandle(oldInventory).isValid()) << "the replaced inventory is destroyed";
}

TEST_F(ActorStreamTest, AClassRecordOfAnotherVersionIsRefused)
{
    StoredActor& soldier = addSoldier();
    std::string record = classRecord(soldier);
    // The class record starts with its version, so changing the first byte is enough to turn a
    // good record into one of another version.
    record[0] = 2;
    StoredActor& reader = addStored();
    EXPECT_FALSE(readRecord(reader, record));
    EXPECT_EQ(reader.level_, 0);
    EXPECT_EQ(reader.status_.hitPoints, 0);
}

// Older records stop early and leave the later fields as they were.
TEST_F(ActorStreamTest, OlderActorRecordsLeaveTheLaterFields)
{
    StoredActor& soldier = addSoldier();
    // The changes must not be empty, since the loop below tells versions before 4 from later ones
    // by whether the reader's changes_ holds records.
    soldier.changes_ = AttributeChanges(500);
    soldier.setHeadedToNode(4);
    soldier.setMoveGoal(halcyx::Vector3(12.5f, 0.25f, -3.75f));
    // Written into a saved game: what the actor is doing comes along.
    World::savedGameMode = 1;
    // The mode is a static of World that the writer looks at. It is set just for this call and put
    // back, because it would otherwise outlive the test and alter what later writes store.
    const std::string full = extraRecord(soldier);
    World::savedGameMode = 0;
    // The same record under an older version number: the reader stops after the version's fields.
    const std::string versionSix = std::string("<actor>") + '\0' + "6" + '\0';
    // The header is 7 tag bytes, a zero, the digit and a zero, 10 in all. The zeros are added as
    // characters because a literal would end at them. This check guards the byte patched in the
    // loop.
    ASSERT_EQ(full.substr(0, versionSix.size()), versionSix);

    // The flags say which groups of fields a version carries: 2 adds the kills, 3 the last
    // message, 4 the attribute changes and 5 the movement goal. Version 6 adds nothing that is
    // checked here.
    struct Case {
        char version;
        bool kills, messages, changes, moveGoal;
    };
    for (const Case& c : {Case{'1', false, false, false, false}, Case{'2', true, false, false, false},
                          Case{'3', true, true, false, false}, Case{'4', true, true, true, false},
                          Case{'5', true, true, true, true}, Case{'6', true, true, true, true}}) {
        SCOPED_TRACE(c.version);
        std::string record = full;
        // Index 10 - 2 = 8 is the version digit. One character replaces another, so the later
        // bytes keep their places, and only the version tells the reader where to stop.
        record[versionSix.size() - 2] = c.version;
        // A new actor for each version, so fields read by an earlier case cannot pass for ones
        // this version left alone.
        StoredActor& reader = addStored();
        ASSERT_TRUE(readExtra(reader, record));
        EXPECT_EQ(reader.killPositions_.size(), c.kills ? 2u : 0u);
        EXPECT_EQ(reader.lastMessage_.damage, c.messages ? 12 : 0);
        EXPECT_EQ(reader.changes_.records().empty(), !c.changes);
        // The node headed for and the controller's goal: a walk goes on where it was going.
        EXPECT_EQ(reader.getHeadedToNode(), c.moveGoal ? 4 : -1);
        EXPECT_EQ(reader.getMoveGoal().x, c.moveGoal ? 12.5f : 0.0f);
        EXPECT_EQ(reader.getMoveGoal().z, c.moveGoal ? -3.75f : 0.0f);
    }
}

TEST_F(ActorStreamTest, AnActorRecordWithACountPastItsBytesChangesNothing)
{
    StoredActor& soldier = addSoldier();
    const std::string full = extraRecord(soldier);
    // 7 + 1 + 2 + 1 = 11. This holds because the soldier has no route: hasPath at index 10 is 0
    // and the kill count follows at once.
    const size_t countAt = std::string("<actor>").size() + 1 + 2 + 1; // header, then hasPath
    std::string record = full;
    // The count is stored low byte first, so index 14 is its top byte: 2 becomes 0x40000002, or
    // 1,073,741,826. The reader has to refuse it instead of making room for that many positions.
    record[countAt + 3] = 0x40; // kill positions: about a billion

    StoredActor& reader = addStored();
    // A position the record does not contain, so both a cleared list and a replaced one can be
    // told from the untouched one.
    reader.killPositions_ = {halcyx::Vector3(9.0f, 9.0f, 9.0f)};
    EXPECT_FALSE(readExtra(reader, record));
    ASSERT_EQ(reader.killPositions_.size(), 1u);
    EXPECT_EQ(reader.killPositions_[0].x, 9.0f);

    // Cut inside the character delta: the kill lists read before are not taken either.
    EXPECT_FALSE(readExtra(reader, full.substr(0, full.size() - 2)));
    EXPECT_EQ(reader.killPositions_.size(), 1u);
    EXPECT_EQ(reader.lastMessage_.damage, 0);
}

TEST_F(ActorStreamTest, AnotherTagOrAStoredRouteIsNotTaken)
{
    StoredActor& soldier = addSoldier();
    std::string record = extraRecord(soldier);
    StoredActor& reader = addStored();

    std::string otherTag = record;
    // Index 1 is the "a" of "<actor>", so the tag becomes "<bctor>" while the length stays the
    // same.
    otherTag[1] = 'b';
    // The result is ignored on purpose: what matters is that a record under a foreign tag leaves
    // the actor's fields alone.
    readExtra(reader, otherTag);
    EXPECT_TRUE(reader.killPositions_.empty());

    std::string withRoute = record;
    // Index 7 + 3 = 10 is the hasPath byte. Set to 1, it announces a route that was never written,
    // so the bytes of the kill lists get read as route data and the read has to fail.
    withRoute[std::string("<actor>").size() + 3] = 1;
    EXPECT_FALSE(readExtra(reader, withRoute));
    EXPECT_TRUE(reader.killPositions_.empty());
}

// A route of three waypoints, the second one being walked to.
std::unique_ptr<PathPlanner> walkedRoute(Actor& owner, bool finished)
{
    // The arguments are the unit's size, the owner and whether ladders may be used, as
    // expectWalkedRoute checks them after reading.
    auto route = std::make_unique<PathPlanner>(halcyx::Integer3(2, 7, 2), &owner, true);
    route->waypoints = {halcyx::Integer3(1, 0, 1), halcyx::Integer3(5, 0, 1), halcyx::Integer3(5, 4, 9)};
    // The current waypoint is an iterator into the route's own list, so it can be set only after
    // the list has been filled.
    route->currentWaypoint = std::next(route->waypoints.begin());
    route->finalGoalCell = halcyx::Integer3(5, 4, 9);
    route->stopDistance = 1.5f;
    // This flag decides whether the writers store the route: a finished one is written, a running
    // search is not.
    route->finished = finished;
    return route;
}

void expectWalkedRoute(const Actor& actor)
{
    const PathPlanner* route = actor.route();
    // A missing route ends the helper here, before the pointer is used. The calling test
    // continues.
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(
        route->waypoints,
        (PathPlanner::WaypointList{halcyx::Integer3(1, 0, 1), halcyx::Integer3(5, 0, 1), halcyx::Integer3(5, 4, 9)}));
    // Iterators of different lists cannot be compared, so the position is checked as a distance
    // from the start: 1 means the second waypoint. The conversion gives both arguments the const
    // iterator type that begin() returns on a const route.
    EXPECT_EQ(
        std::distance(route->waypoints.begin(), PathPlanner::WaypointList::const_iterator(route->currentWaypoint)), 1);
    EXPECT_EQ(route->finalGoalCell, halcyx::Integer3(5, 4, 9));
    EXPECT_EQ(route->unitSize, halcyx::Integer3(2, 7, 2));
    EXPECT_TRUE(route->useLadders);
    EXPECT_EQ(route->stopDistance, 1.5f);
    EXPECT_TRUE(route->finished);
}

TEST_F(ActorStreamTest, AFinishedRouteTravelsInBothRecords)
{
    StoredActor& soldier = addSoldier();
    // The actor takes over the route, and both records below are written from that same object.
    soldier.setRoute(walkedRoute(soldier, true));
    const std::string extra = extraRecord(soldier);
    const std::string record = classRecord(soldier);

    StoredActor& fromExtra = addStored();
    ASSERT_TRUE(readExtra(fromExtra, extra));
    expectWalkedRoute(fromExtra);
    EXPECT_EQ(fromExtra.killPositions_.size(), 2u) << "the fields after the route are read";
    // Equal bytes after a second write also prove the route fields that expectWalkedRoute does not
    // name.
    EXPECT_EQ(extraRecord(fromExtra), extra);

    StoredActor& fromRecord = addStored();
    ASSERT_TRUE(readRecord(fromRecord, record));
    expectWalkedRoute(fromRecord);
    expectSameSoldier(fromRecord);
    EXPECT_EQ(classRecord(fromRecord).size(), record.size());
}

TEST_F(ActorStreamTest, ARunningSearchIsStoredAsNoRoute)
{
    StoredActor& plain = addSoldier();
    const std::string withoutRoute = extraRecord(plain);
    const std::string recordWithoutRoute = classRecord(plain);
    StoredActor& searching = addSoldier();
    searching.setRoute(walkedRoute(searching, false));
    // Two soldiers from addSoldier hold the same values, so the extra records can be compared byte
    // for byte. The running route must leave no trace, not even a set hasPath byte.
    EXPECT_EQ(extraRecord(searching), withoutRoute);
    EXPECT_EQ(classRecord(searching).size(), recordWithoutRoute.size());

    // A record without a route leaves the reader's route alone.
    StoredActor& reader = addStored();
    // The reader's route is marked finished because expectWalkedRoute requires that flag, although
    // the record being read holds no route.
    reader.setRoute(walkedRoute(reader, true));
    ASSERT_TRUE(readExtra(reader, withoutRoute));
    expectWalkedRoute(reader);
}

TEST_F(ActorStreamTest, ABrokenRouteRecordFailsAndKeepsTheHeldRoute)
{
    StoredActor& soldier = addSoldier();
    soldier.setRoute(walkedRoute(soldier, true));
    const std::string extra = extraRecord(soldier);
    const std::string record = classRecord(soldier);
    // 7 + 4 = 11, the first byte after hasPath, where the route data begins with its waypoint
    // count.
    const size_t routeAt = std::string("<actor>").size() + 4; // after the header and hasPath

    StoredActor& reader = addStored();
    auto held = std::make_unique<PathPlanner>(halcyx::Integer3(1, 1, 1), &reader, false);
    // The raw pointer is taken before ownership moves to the actor. Comparing it at the end shows
    // that the very same object is still held, not an equal replacement.
    const PathPlanner* heldRoute = held.get();
    reader.setRoute(std::move(held));

    std::string tooMany = extra;
    // Index routeAt + 3 is the top byte of the count, so 3 waypoints become 0x40000003, or
    // 1,073,741,827.
    tooMany[routeAt + 3] = 0x40; // about a billion waypoints
    EXPECT_FALSE(readExtra(reader, tooMany));
    EXPECT_FALSE(readExtra(reader, extra.substr(0, routeAt + 40)));
    for (size_t cut : {record.size() - 60, record.size() - 120}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(readRecord(reader, record.substr(0, cut)));
    }
    EXPECT_EQ(reader.route(), heldRoute);
    // The kill positions follow the route in the record, so a broken route must keep them from
    // being taken too.
    EXPECT_TRUE(reader.killPositions_.empty());
}

TEST_F(ActorStreamTest, TheSheetShowsNormalDeathAndEditsTheGenderByName)
{
    StoredActor& actor = addStored();
    std::vector<ToolBarParam> params;
    actor.getPropertyValues(params, false);
    // Returns the index of the entry with that name or -1. The list is captured by reference, so
    // the lookup sees its current contents.
    const auto find = [&params](const char* name) {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == WideString(name))
                return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t death = find("Death Type");
    const int32_t gender = find("Gender");
    // Asserted before the casts below, since -1 turned into size_t would become a huge index.
    ASSERT_GE(death, 0);
    ASSERT_GE(gender, 0);
    // An empty stored death type is displayed as "Normal". Filling the sheet must not write that
    // word back into the actor.
    EXPECT_EQ(params[static_cast<size_t>(death)].choice, WideString("Normal"));
    EXPECT_EQ(params[static_cast<size_t>(death)].choices.size(), 8u);
    EXPECT_TRUE(actor.deathType_.isEmpty()) << "the sheet leaves the empty death type";

    params[static_cast<size_t>(death)].choice = WideString("Melt");
    actor.applyPropertyValues(params, death, false);
    EXPECT_EQ(actor.deathType_, WideString("Melt"));
    // Choosing "Normal" maps back to the empty string, so the displayed word itself is never what
    // gets stored.
    params[static_cast<size_t>(death)].choice = WideString("Normal");
    actor.applyPropertyValues(params, death, false);
    EXPECT_TRUE(actor.deathType_.isEmpty());

    struct Case {
        const char* text;
        int32_t sex;
    };
    // The order matters: the unknown name "nobody" comes right after "female" and must leave the
    // sex at Female.
    for (const Case& c : {Case{"female", Traits::Female}, Case{"nobody", Traits::Female},
                          Case{"androgynous", Traits::Androgynous}, Case{"male", Traits::Male}}) {
        SCOPED_TRACE(c.text);
        // The sheet is filled again before each edit but the index found earlier is reused, so the
        // order of the properties has to stay the same.
        actor.getPropertyValues(params, false);
        params[static_cast<size_t>(gender)].choice = WideString(c.text);
        actor.applyPropertyValues(params, gender, false);
        EXPECT_EQ(actor.attributes_.base.traits.values[Traits::Sex], c.sex);
        EXPECT_EQ(actor.attributes_.final.traits.values[Traits::Sex], c.sex) << "recomputed";
    }
}

} // namespace

} // namespace kyv::test
