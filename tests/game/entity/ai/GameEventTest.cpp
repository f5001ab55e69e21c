// The game event: type look-up, the warning for an unlisted name, the
// stored form and delivery to a unit's controller.
#include <gtest/gtest.h>

#include "game/entity/ai/GameEvent.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "tests/game/entity/ai/BrainWorldFixture.h"
#include "tests/support/TestFiles.h"

namespace braintest {
namespace {

using halcyx::WideString;
using kyv::EntityHandle;
using kyv::GameEvent;

// A brain stand-in that names a controller.
class ControllerNamer : public kyv::Entity {
public:
    // The raisers reach a controller through this override on the brain attached to a unit, so the
    // handle below decides where their events go.
    EntityHandle getController() override { return controller; }
    EntityHandle controller;
};

// GoogleTest builds a new fixture for each test, so a clock value or an entity set up in one test
// does not carry over to the next.
class GameEventTest : public ::testing::Test {
protected:
    BrainTestWorld world;
    // The order of the names matters: a type is the index here, so seeTarget is 0, tookDamage 1,
    // hearCombat 2 and caughtThief 3, and the tests below compare with these numbers.
    AiTableScope table{{"seeTarget", "tookDamage", "hearCombat", "caughtThief"}};
};

TEST_F(GameEventTest, DefaultRecordHasNoTypeFullStrengthAndNoTime)
{
    const GameEvent event;
    // Listed types start at 0, so -1 cannot be mistaken for a real one.
    EXPECT_EQ(event.type, -1);
    EXPECT_FLOAT_EQ(event.strength, 1.0f);
    EXPECT_EQ(event.time, -1);
    EXPECT_TRUE(event.name.isEmpty());
}

TEST_F(GameEventTest, TypeIsTheIndexInTheEventListAndTimeIsTheWorldClock)
{
    // The clock must be set before the events are built, since construction stamps the time.
    world.clockMs = 4321;
    // Origin and subject get different handles so that swapping them would fail the checks below.
    const GameEvent first(WideString("hearCombat"), EntityHandle(3, 4), EntityHandle(5, 6), {1, 2, 3}, 0.5f);
    const GameEvent second(WideString("seeTarget"), EntityHandle(), EntityHandle(), {}, 1.0f);
    EXPECT_EQ(first.type, 2);
    EXPECT_EQ(second.type, 0);
    EXPECT_EQ(first.origin, EntityHandle(3, 4));
    EXPECT_EQ(first.subject, EntityHandle(5, 6));
    EXPECT_FLOAT_EQ(first.position.z, 3.0f);
    EXPECT_FLOAT_EQ(first.strength, 0.5f);
    // Two events of one tick carry the same time.
    EXPECT_EQ(first.time, 4321);
    EXPECT_EQ(second.time, 4321);
}

TEST_F(GameEventTest, UnlistedNameWarnsUnderItsSourceAndStillCompletes)
{
    struct Case {
        const char* name;
        const char* warning;
    };
    // The look-up is exact: a different case is another name.
    for (const Case& c : {Case{"seeTrap", "Unknown event created: seeTrap"}, Case{"", "Unknown event created: \n"},
                          Case{"SeeTarget", "Unknown event created: SeeTarget"}}) {
        // A new capture for each case keeps the count of one below to the warning of this event
        // alone.
        halcyx::test::WarningCapture warnings;
        const GameEvent event(WideString(c.name), EntityHandle(), EntityHandle(7, 1), {}, 1.0f);
        EXPECT_EQ(event.type, -1) << c.name;
        EXPECT_EQ(event.subject, EntityHandle(7, 1));
        EXPECT_EQ(event.time, world.clockMs);
        ASSERT_EQ(warnings.count(), 1u) << c.name;
        // For the empty name the expected text has a line break straight after the colon and
        // space, which shows that nothing is printed in place of the name.
        EXPECT_TRUE(warnings.saw(std::string("game/entity/ai/game-event(50): warning: ") + c.warning))
            << warnings.text();
    }
}

TEST_F(GameEventTest, StoredFormRoundTripsAndAShortRecordChangesNothing)
{
    GameEvent event(WideString("caughtThief"), EntityHandle(9, 2), EntityHandle(11, 3), {1.5f, -2, 8}, 0.25f);
    // This replaces the stamped time with a value that needs 33 bits; a time cut to 32 bits would
    // come back as 0x23456789 and fail the check after reading.
    event.time = 0x123456789LL;
    auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    {
        // The inner block ends the stream's life before the file's text is taken.
        halcyx::BOStream out(file.get(), true);
        event.write(out);
        ASSERT_FALSE(out.failed());
    }
    // i32 type, name (length word + 11 characters), four u16, four floats, i64.
    const halcyx::String bytes = file->text();
    // The sum is 62 bytes: the name takes two bytes a character, the two handles two u16 each, and
    // the floats are the three coordinates and the strength.
    ASSERT_EQ(bytes.length(), 4u + 4u + 22u + 8u + 16u + 8u);

    auto readFile = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(bytes));
    halcyx::BIStream in(readFile.get(), true);
    GameEvent read;
    ASSERT_TRUE(read.read(in));
    EXPECT_EQ(read.type, 3);
    EXPECT_EQ(read.name.toUtf8(), "caughtThief");
    EXPECT_EQ(read.origin, EntityHandle(9, 2));
    EXPECT_EQ(read.subject, EntityHandle(11, 3));
    EXPECT_FLOAT_EQ(read.position.x, 1.5f);
    EXPECT_FLOAT_EQ(read.position.y, -2.0f);
    EXPECT_FLOAT_EQ(read.strength, 0.25f);
    EXPECT_EQ(read.time, 0x123456789LL);

    // Dropping 3 of the 62 bytes cuts into the closing i64, so the type and name are still whole
    // in the data. That the type stays -1 below shows that a failed read does not leave even the
    // early fields assigned.
    auto shortFile = halcyx::RefPtr<halcyx::StringFile>::adopt(
        new halcyx::StringFile(halcyx::String(bytes.c_str(), bytes.length() - 3)));
    halcyx::BIStream shortIn(shortFile.get(), true);
    GameEvent untouched;
    EXPECT_FALSE(untouched.read(shortIn));
    EXPECT_EQ(untouched.type, -1);
    EXPECT_EQ(untouched.time, -1);
}

TEST_F(GameEventTest, RaisersReachTheControllerOfTheUnitsBrain)
{
    auto* sink = addEntity<EventSink>(world);
    auto* brain = addEntity<ControllerNamer>(world);
    auto* unit = addEntity<kyv::Entity>(world);
    auto* attacker = addEntity<kyv::Entity>(world);
    brain->controller = sink->handle();
    // This completes the chain the raisers follow: unit, attached brain, the brain's controller,
    // here the sink that records events.
    unit->setAttached(brain->handle());
    // The two entities stand at different depths, 5 and 1, so the z of a received event tells
    // whose position it carries.
    attacker->position = {4, 0, 5};
    unit->position = {1, 0, 1};

    GameEvent::raiseTookDamage(unit->handle(), attacker->handle());
    GameEvent::raiseHearCombat(unit->handle(), attacker->handle(), unit->position);
    GameEvent::raiseCaughtThief(unit->handle(), attacker->handle());
    ASSERT_EQ(sink->events.size(), 3u);
    EXPECT_EQ(sink->events[0].type, 1);
    EXPECT_EQ(sink->events[0].origin, unit->handle());
    EXPECT_EQ(sink->events[0].subject, attacker->handle());
    // Damage is placed at the attacker, whereas the combat noise below carries the position passed
    // in by the caller.
    EXPECT_FLOAT_EQ(sink->events[0].position.z, 5.0f);
    EXPECT_EQ(sink->events[1].type, 2);
    EXPECT_FLOAT_EQ(sink->events[1].position.z, 1.0f);
    EXPECT_EQ(sink->events[2].type, 3);

    // A unit without a brain, or a brain without a controller, reaches nobody.
    auto* loner = addEntity<kyv::Entity>(world);
    GameEvent::raiseTookDamage(loner->handle(), attacker->handle());
    // The unit keeps its brain here, so only the second link of the chain is broken.
    brain->controller = EntityHandle();
    GameEvent::raiseTookDamage(unit->handle(), attacker->handle());
    EXPECT_EQ(sink->events.size(), 3u);
}

} // namespace
} // namespace braintest
