// The controller entity: its defaults, setters, property block and records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/entity/ai/Controller.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/String.h"
#include "tests/game/entity/ai/ControllerFixture.h"

namespace kyv::controllertest {
namespace {

using halcyx::WideString;

// The text is copied by pointer and length because a binary record may hold zero bytes, and a
// plain C string copy would end at the first of them.
std::string bytesOf(const halcyx::StringFile& file)
{
    return std::string(file.text().c_str(), file.text().length());
}

// Puts the bytes into a new StringFile, again by explicit length, so that a reader starts on a
// file of its own and not on the one still held for writing.
halcyx::RefPtr<halcyx::StringFile> fileOf(const std::string& bytes)
{
    return halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// A stream to write into, then a reader over what was written.
struct Bytes {
    // Must stay declared before out: members are initialised in declaration order, and out is
    // built on file.get().
    halcyx::RefPtr<halcyx::StringFile> file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out{file.get(), true};

    // Copies what has been written up to this call, so a test writes everything first and asks for
    // the reader afterwards. Bytes written to out later do not reach a reader already made.
    halcyx::BIStream reader() { return halcyx::BIStream(fileOf(bytesOf(*file)).get(), true); }
};

// Uses a newly created controller because the fixture's own one may already have fields set. The
// player index of -1 belongs to creation alone: reading a property block that lacks the key gives
// 0 instead, as the property test below shows.
TEST_F(ControllerTest, InitSetsTheDefaultsAndPlayerIndexMinusOne)
{
    Controller* fresh = Controller::createInWorld();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->playerIndex(), -1);
    EXPECT_EQ(fresh->getMoveType().toUtf8(), "Stationary");
    EXPECT_EQ(fresh->getAggression(), 10);
    EXPECT_EQ(fresh->getCommunicate(), 10);
    EXPECT_EQ(fresh->getMobility(), 10);
    EXPECT_EQ(fresh->getMoveTypePriority(), 0);
    EXPECT_EQ(fresh->getClassType().kind(), 6);
}

TEST_F(ControllerTest, CommunicateIsClampedWhileTheOtherLevelsAreStoredAsGiven)
{
    struct Case {
        int32_t given, communicate;
    };
    // 15 comes back from getCommunicate as 10, -3 comes back as 0, and 4 lies inside the range and
    // passes unchanged. The other three getters return 15 and -3 as given, so code that uses them
    // cannot count on a range of 0 to 10.
    for (const Case c : {Case{15, 10}, Case{-3, 0}, Case{4, 4}}) {
        SCOPED_TRACE(c.given);
        controller->setCommunicate(c.given);
        controller->setAggression(c.given);
        controller->setMobility(c.given);
        controller->setMoveTypePriority(c.given);
        EXPECT_EQ(controller->getCommunicate(), c.communicate);
        EXPECT_EQ(controller->getAggression(), c.given);
        EXPECT_EQ(controller->getMobility(), c.given);
        EXPECT_EQ(controller->getMoveTypePriority(), c.given);
    }
}

TEST_F(ControllerTest, MoveTypeSettersNameTheirTypeAndWaypointsTakeTheTag)
{
    controller->setMoveWaypoints(WideString("route"));
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Waypoints");
    EXPECT_EQ(controller->getMoveTargetTag().toUtf8(), "route");
    // moveFollow takes a tag but does not store it: the target tag is still "route" from the
    // waypoint call, so a change to Follow keeps the older tag.
    controller->moveFollow(WideString("ignored"));
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Follow");
    EXPECT_EQ(controller->getMoveTargetTag().toUtf8(), "route");
    controller->setMoveRandomWaypoints(WideString("loop"));
    EXPECT_EQ(controller->getMoveType().toUtf8(), "RandomWaypoints");
    controller->moveFlee();
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Flee");
    controller->setMoveType(WideString("Sideways")); // any text is stored
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Sideways");
    controller->setKillUnitTag(WideString("boss"), 7);
    EXPECT_EQ(controller->getKillUnitTag().toUtf8(), "boss");
}

TEST_F(ControllerTest, OnlyARandomMoverThinksEveryThreeSecondsAndOneAndAHalfAfterLoading)
{
    world().worldTime = 20.0f;
    // Zero serves as a marker: if think() or postLoad() scheduled anything for a controller that
    // does not move at random, it would be overwritten with a time near 20.
    controller->setNextEngineThink(0.0f);
    controller->think();
    EXPECT_EQ(controller->nextEngineThink(), 0.0f);
    controller->postLoad();
    EXPECT_EQ(controller->nextEngineThink(), 0.0f);

    controller->setRandMove(true, true);
    EXPECT_TRUE(controller->headsForMapCentre());
    EXPECT_FLOAT_EQ(controller->nextEngineThink(), 20.0f); // the next tick
    // With the world at 20, think() schedules 20 + 3 = 23. The postLoad() below then replaces that
    // with 20 + 1.5 = 21.5, although 23 was still ahead, so loading restarts the wait and does not
    // keep the pending time.
    controller->think();
    EXPECT_FLOAT_EQ(controller->nextEngineThink(), 23.0f);
    controller->postLoad();
    EXPECT_FLOAT_EQ(controller->nextEngineThink(), 21.5f);
}

TEST_F(ControllerTest, WakingMembersWakesTheirBrains)
{
    TestUnit* a = addUnit(1, {});
    TestUnit* b = addUnit(1, {});
    // Both brains are put to sleep by hand first; if they were awake from the start, the checks
    // below would pass without the call doing anything.
    brainOf(a).sleeping = true;
    brainOf(b).sleeping = true;
    controller->wakeAllMembers(0);
    EXPECT_FALSE(brainOf(a).sleeping);
    EXPECT_FALSE(brainOf(b).sleeping);
}

TEST_F(ControllerTest, APropertyBlockWithoutZoneNamesGivesAnywhereAndNowhere)
{
    // A plain entity's block lists none of the controller's keys.
    Entity* plain = table().addEntity(std::make_unique<Entity>());
    Bytes block;
    ASSERT_TRUE(plain->writeProperties(block.out, false));
    halcyx::BIStream in = block.reader();
    ASSERT_TRUE(controller->readProperties(in, false, false));
    WorldZone working, retreat;
    controller->getWorkingZone(working);
    controller->getRetreatZone(retreat);
    EXPECT_EQ(working.name.toUtf8(), "Anywhere");
    EXPECT_EQ(retreat.name.toUtf8(), "Nowhere");
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Stationary");

    // A missing key gives its default; a written block reads back into another controller.
    EXPECT_EQ(controller->playerIndex(), 0);
    // The block read above left the player index at 0, so another value is set before writing.
    // Otherwise the copy's index could not be told from the default for a missing key.
    controller->setPlayerIndex(1);
    controller->setMoveWaypoints(WideString("route"));
    controller->setCommunicate(3);
    Bytes again;
    ASSERT_TRUE(controller->writeProperties(again.out, false));
    // A new controller starts with Stationary, communicate 10 and player index -1, so finding
    // Waypoints, 3 and 1 in it shows that they came out of the block.
    Controller* copy = Controller::createInWorld();
    halcyx::BIStream in2 = again.reader();
    ASSERT_TRUE(copy->readProperties(in2, false, false));
    EXPECT_EQ(copy->getMoveType().toUtf8(), "Waypoints");
    EXPECT_EQ(copy->getMoveTargetTag().toUtf8(), "route");
    EXPECT_EQ(copy->getCommunicate(), 3);
    EXPECT_EQ(copy->playerIndex(), 1);
}

// A controller with every stored field set, two known targets (one of value
// 3.7 after merges) and two events.
class ControllerRecordTest : public ControllerTest {
protected:
    // Builds the state the record tests count on: two known targets with other in front and enemy
    // behind, and two events. Changing the order or number of these calls changes the sizes and
    // the front and back checks in the tests below.
    void SetUp() override
    {
        ControllerTest::SetUp();
        TestUnit* member = addUnit(1, {1.0f, 0.0f, 2.0f});
        enemy = addUnit(2, {4.0f, 0.0f, 4.0f});
        other = addUnit(2, {8.0f, 0.0f, 1.0f});
        controller->setAttached(member->handle());
        controller->position = {5.0f, 6.0f, 7.0f};
        controller->setMoveWaypoints(WideString("route"));
        controller->setMoveTypePriority(4);
        controller->setAggression(7);
        controller->setCommunicate(3);
        controller->setMobility(-2);
        controller->setRandMove(true, false);
        // Reported before enemy is seen, which puts other at the front of the known targets.
        controller->addTarget(other->handle(), 3, false);
        controller->onGameEvent(event("seeTarget", member, enemy, 5.0f));
        // Adds the second event and also counts as a report about other: it accounts for the first
        // step from 3 to 3.1, and the six calls below add the remaining 0.6.
        controller->onGameEvent(event("tookDamage", member, other));
        // 3 -> 3.1 -> ... -> 3.7 by repeated reports.
        for (int32_t i = 0; i < 6; ++i)
            controller->addTarget(other->handle(), 1, false);
        ASSERT_EQ(controller->knownTargets().size(), 2u);
        // Compared with a tolerance because 3.7 is reached by repeated float additions, which need
        // not land on the nearest float to 3.7.
        ASSERT_NEAR(controller->knownTargets().front().value, 3.7f, 1e-4f);
        // The linked units stand in the run of records already, as a mission's entities do.
        world().resetStreamNumbering();
        // Numbers are handed out after the reset, and a unit gets its number before its handle is
        // recorded. The tests expect handles read from a record to equal the original ones, so
        // this has to be done before any record is written.
        for (Entity* unit : {static_cast<Entity*>(member), static_cast<Entity*>(enemy), static_cast<Entity*>(other)}) {
            unit->setStreamNumber(world().nextStreamNumber());
            world().recordStreamIndex(unit->handle());
        }
    }

    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in
    // a function that returns a string.
    static std::string record(Controller& c)
    {
        Bytes bytes;
        EXPECT_TRUE(c.writeStreamRecord(bytes.out, false));
        return bytesOf(*bytes.file);
    }
    static halcyx::BIStream readerOf(const std::string& bytes) { return halcyx::BIStream(fileOf(bytes).get(), true); }

    TestUnit* enemy = nullptr;
    TestUnit* other = nullptr;
};

// Reads into a new controller, so a field the record failed to carry would show its creation
// default: aggression 10 where 7 is expected, for instance, or player index -1 where 1 is
// expected.
TEST_F(ControllerRecordTest, RecordRoundTripsWithTheTargetValuesAsTheyWere)
{
    const std::string bytes = record(*controller);
    Controller* copy = Controller::createInWorld();
    halcyx::BIStream in = readerOf(bytes);
    ASSERT_TRUE(copy->readStreamRecord(in));

    EXPECT_EQ(copy->playerIndex(), 1);
    EXPECT_EQ(copy->position, controller->position);
    EXPECT_EQ(copy->attached(), controller->attached());
    EXPECT_EQ(copy->getMoveType().toUtf8(), "Waypoints");
    EXPECT_EQ(copy->getMoveTargetTag().toUtf8(), "route");
    EXPECT_EQ(copy->getMoveTypePriority(), 4);
    EXPECT_EQ(copy->getAggression(), 7);
    EXPECT_EQ(copy->getCommunicate(), 3);
    EXPECT_EQ(copy->getMobility(), -2);
    EXPECT_TRUE(copy->getRandMove());
    EXPECT_EQ(copy->nextEngineThink(), controller->nextEngineThink());

    ASSERT_EQ(copy->knownTargets().size(), 2u);
    EXPECT_EQ(copy->knownTargets().front().target, other->handle());
    // 3.7 stays 3.7: a load goes on with what the squad knew.
    EXPECT_EQ(copy->knownTargets().front().value, controller->knownTargets().front().value);
    EXPECT_EQ(copy->knownTargets().back().target, enemy->handle());
    EXPECT_EQ(copy->knownTargets().back().value, 5.0f);
    ASSERT_EQ(copy->events().size(), 2u);
    // Events are compared by index, so their order has to survive the record as well as their
    // contents.
    for (size_t i = 0; i < 2; ++i) {
        const GameEvent& a = controller->events()[i];
        const GameEvent& b = copy->events()[i];
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.name.toUtf8(), b.name.toUtf8());
        EXPECT_EQ(a.origin, b.origin);
        EXPECT_EQ(a.subject, b.subject);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.strength, b.strength);
        EXPECT_EQ(a.time, b.time);
    }
    // Stored again, the copy writes as many bytes.
    EXPECT_EQ(record(*copy).size(), bytes.size());
}

// A read replaces both lists. If it appended instead, two passes over a record with two targets
// and two events would leave six events.
TEST_F(ControllerRecordTest, ReadingTheSameRecordTwiceDoublesNothing)
{
    const std::string bytes = record(*controller);
    for (int32_t pass = 0; pass < 2; ++pass) {
        halcyx::BIStream in = readerOf(bytes);
        ASSERT_TRUE(controller->readStreamRecord(in));
    }
    EXPECT_EQ(controller->knownTargets().size(), 2u);
    EXPECT_EQ(controller->events().size(), 2u);
}

// Covers the two places where readExtra can meet a tag it does not know: at the very start, and
// after its own first part. In both cases the stream must still be good and stand at the start of
// the foreign header, so that whoever owns that part can read it.
TEST_F(ControllerRecordTest, AForeignExtraTagLeavesBothListsAndTheStreamWhereTheyWere)
{
    Bytes bytes;
    halcyx::TaggedHeader header;
    header.tag = halcyx::String("<baseAI>");
    header.version = 1;
    halcyx::writeTaggedHeader(header, bytes.out);
    bytes.out.writeInt(1234);
    halcyx::BIStream in = bytes.reader();
    controller->readExtra(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.tell(), 0);
    EXPECT_EQ(controller->knownTargets().size(), 2u);
    EXPECT_EQ(controller->events().size(), 2u);

    // A "<controller>" part followed by a foreign tag takes the targets only.
    Bytes partial;
    header.tag = halcyx::String("<controller>");
    halcyx::writeTaggedHeader(header, partial.out);
    partial.out.writeUInt(0);
    // Noted between the two writes, since this is the offset at which the reader has to stop: the
    // header is looked at and then given back.
    const int32_t foreignAt = partial.out.tell();
    header.tag = halcyx::String("<other>");
    halcyx::writeTaggedHeader(header, partial.out);
    halcyx::BIStream in2 = partial.reader();
    controller->readExtra(in2);
    EXPECT_TRUE(in2.good());
    EXPECT_EQ(in2.tell(), foreignAt);
    // The target count of 0 was read and accepted, so the old two targets are gone, while the
    // events keep their two entries because their part was never reached.
    EXPECT_TRUE(controller->knownTargets().empty());
    EXPECT_EQ(controller->events().size(), 2u);
}

TEST_F(ControllerRecordTest, CountsBeyondTheLimitOrTheBytesLeftRefuseTheRecordAndKeepTheLists)
{
    struct Case {
        const char* what;
        uint32_t targets;
        uint32_t events;
    };
    // The first case claims 100000 targets with few bytes behind the count. The second claims 31
    // events and does supply them. The third claims 5 events and supplies none.
    for (const Case c :
         {Case{"targets past the end", 100000, 0}, Case{"31 events", 0, 31}, Case{"events past the end", 0, 5}}) {
        SCOPED_TRACE(c.what);
        Bytes bytes;
        halcyx::TaggedHeader header;
        header.tag = halcyx::String("<controller>");
        header.version = 1;
        halcyx::writeTaggedHeader(header, bytes.out);
        bytes.out.writeUInt(c.targets);
        header.tag = halcyx::String("<gameEvent>");
        header.version = 0;
        halcyx::writeTaggedHeader(header, bytes.out);
        bytes.out.writeUInt(c.events);
        // 31 whole events' worth of bytes, so that only the limit refuses the count.
        if (c.events == 31)
            for (uint32_t i = 0; i < c.events; ++i)
                GameEvent().write(bytes.out);
        halcyx::BIStream in = bytes.reader();
        controller->readExtra(in);
        EXPECT_TRUE(in.failed());
        // The lists are replaced one after the other. A target count of 0 is valid, so the targets
        // are already emptied when the event count fails; a refused target count leaves both old
        // targets in place.
        EXPECT_EQ(controller->knownTargets().size(), c.targets == 0 ? 0u : 2u);
        EXPECT_EQ(controller->events().size(), 2u);
        // Refills the targets for the next case, which expects two after a refused count. Where
        // they are still present, the reports merge into the existing entries and the size stays
        // 2.
        controller->addTarget(other->handle(), 3, false);
        controller->addTarget(enemy->handle(), 5, false);
    }
}

TEST_F(ControllerRecordTest, AWrongVersionIsReportedAndChangesNothing)
{
    Bytes bytes;
    bytes.out.writeInt(2);
    // Some content follows the version number, so a reader that ignored the mismatch would have
    // had something to take in.
    bytes.out.writeFloat(9.0f);
    halcyx::BIStream in = bytes.reader();
    EXPECT_FALSE(controller->readStreamRecord(in));
    EXPECT_NE(reports().find("incorrect version"), std::string::npos);
    EXPECT_EQ(controller->getMoveType().toUtf8(), "Waypoints");
    EXPECT_EQ(controller->knownTargets().size(), 2u);
}

TEST_F(ControllerRecordTest, ReadingIntoALiveControllerLeavesTheEntitiesItsLinksNamed)
{
    // The record names other entities than the live controller does now.
    const std::string bytes = record(*controller);
    // Kept before the link is changed, because the record still names this member and the read has
    // to bring it back in place of enemy.
    const EntityHandle member = controller->attached();
    controller->setAttached(enemy->handle());
    halcyx::BIStream in = readerOf(bytes);
    ASSERT_TRUE(controller->readStreamRecord(in));
    // Replacing the attached link must only drop the link. The enemy it named before the read
    // stays in the world with a valid handle.
    EXPECT_TRUE(enemy->handle().isValid());
    EXPECT_FALSE(enemy->isDestroyed());
    EXPECT_EQ(controller->attached(), member);
}

} // namespace
} // namespace kyv::controllertest
