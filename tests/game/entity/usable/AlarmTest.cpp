// Alarms: raised by their own and neutral units (waking the owner's squad
// once), sabotaged by enemies, refused from afar unless a switch relays the
// use, and an alarm of a player the world does not have.
#include <gtest/gtest.h>

#include "game/entity/ai/Controller.h"
#include "game/entity/usable/Alarm.h"
#include "game/entity/usable/Switch.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Every test here starts from a world in which player 2 owns a squad with one sleeping member,
// whose brain counts how often it is woken. Tests then place alarms and units by player number,
// and read the alarm's effect from isActive() and from the wake count.
class AlarmTest : public UsableTest {
protected:
    void SetUp() override
    {
        UsableTest::SetUp();
        // Player 2, a computer player with a controller and one sleeping member.
        Player owner;
        owner.reset();
        owner.playerIndex = 2;
        // The base set-up has to leave exactly players 0 and 1, so that this one lands at index 2
        // and matches its playerIndex. The vector holds a copy, so the controller and the member
        // go into players[2] below, not into the local.
        world().players.push_back(owner);
        Controller& controller = add<Controller>();
        controller.setPlayerIndex(2);
        world().players[2].controller = controller.handle();
        Entity& member = add<Entity>();
        brain = &add<CountingBrain>();
        member.setAttached(brain->handle());
        world().players[2].members.push_back(member.handle());
    }
    Alarm& addAlarm(int32_t player = 2)
    {
        Alarm& alarm = addFixture<Alarm>(kNearAt, "siren");
        alarm.setPlayerIndex(player);
        return alarm;
    }
    FixtureActor& addUnitOf(int32_t player, const Vector3& at = kUserAt)
    {
        FixtureActor& unit = addUser(at);
        unit.setPlayerIndex(player);
        return unit;
    }

    CountingBrain* brain = nullptr;
};

TEST_F(AlarmTest, AnOwnOrNeutralUnitRaisesItOnce)
{
    for (const int32_t player : {2, 0}) {
        // The brain is shared by both passes; without this the neutral pass would count the first
        // pass's wake as well and see 2.
        brain->wakes = 0;
        Alarm& alarm = addAlarm();
        FixtureActor& unit = addUnitOf(player);
        // A neutral unit gets false here, yet its use two lines on still raises the alarm: the
        // query is narrower than the use.
        EXPECT_EQ(alarm.mayBeRaisedBy(unit.handle()), player == 2) << "the AI looks only for friendly alarms";
        const Reason reply = alarm.use(unit.handle(), EntityHandle());
        EXPECT_TRUE(reply.isEmpty());
        EXPECT_TRUE(alarm.isActive());
        EXPECT_EQ(brain->wakes, 1);
        EXPECT_EQ(alarm.use(unit.handle(), EntityHandle()).flags, Reason::DoesNothing);
        alarm.setActive(true);
        EXPECT_EQ(brain->wakes, 1) << "raised once";
        EXPECT_FALSE(alarm.mayBeRaisedBy(unit.handle()));
    }
}

TEST_F(AlarmTest, AnEnemyBreaksItAndThenEvenItsOwnerGetsBrokenItem)
{
    Alarm& alarm = addAlarm();
    FixtureActor& enemy = addUnitOf(1);
    FixtureActor& own = addUnitOf(2);
    Reason reply = alarm.use(enemy.handle(), EntityHandle());
    // The sabotage counts as a successful use, with a message but no refusal bit, unlike the
    // owner's later attempt, which answers 0x001.
    EXPECT_EQ(reply.flags, 0);
    EXPECT_EQ(keyOf(reply), "alarmBroke");
    EXPECT_FALSE(alarm.isActive());
    EXPECT_EQ(brain->wakes, 0);
    reply = alarm.use(own.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "brokenItem");
    alarm.setActive(true);
    EXPECT_FALSE(alarm.isActive()) << "a broken alarm cannot be raised";
    alarm.reset();
    EXPECT_TRUE(alarm.use(own.handle(), EntityHandle()).isEmpty()) << "the world's reset repairs it";
    EXPECT_EQ(brain->wakes, 1);
}

TEST_F(AlarmTest, AUseFromAfarIsRefusedUnlessASwitchRelaysIt)
{
    Alarm& alarm = addFixture<Alarm>(kFarAt, "siren");
    alarm.setPlayerIndex(2);
    FixtureActor& own = addUnitOf(2);
    EXPECT_EQ(alarm.use(own.handle(), EntityHandle()).flags, Reason::BadReachRange);
    // An alarm passed as the user is not an actor, so it is turned down for what it is rather than
    // for its distance.
    EXPECT_EQ(alarm.use(addFixture<Alarm>(kNearAt).handle(), EntityHandle()).flags, Reason::InvalidTarget);
    Switch& button = addFixture<Switch>(kNearAt, "siren");
    EXPECT_EQ(alarm.use(own.handle(), button.handle()).flags, Reason::BadReachRange)
        << "naming a switch is not a relay";
    EXPECT_FALSE(alarm.isActive());
    // The shared tag "siren" links the button to the alarm. The same unit from the same spot now
    // succeeds, because the use arrives through the switch's own relay.
    button.use(own.handle(), EntityHandle());
    EXPECT_TRUE(alarm.isActive());
    EXPECT_EQ(brain->wakes, 1);
}

TEST_F(AlarmTest, AnAlarmOfAPlayerTheWorldDoesNotHaveWakesNobody)
{
    // SetUp leaves players 0 to 2, so index 7 is past the end of the list. The alarm must still go
    // off, with the squad lookup finding no one to wake.
    Alarm& alarm = addAlarm(7);
    FixtureActor& unit = addUnitOf(7);
    EXPECT_TRUE(alarm.use(unit.handle(), EntityHandle()).isEmpty());
    EXPECT_TRUE(alarm.isActive());
    EXPECT_EQ(brain->wakes, 0);
    // A fresh alarm is needed because the first is already raised. This one takes the path without
    // a user, which has to cope with the absent player too.
    Alarm& other = addAlarm(7);
    other.setActive(true);
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(brain->wakes, 0);
}

} // namespace
} // namespace kyv::test
