// Doors: the use with its refusals, keys and switch relays, blocking, the
// lockpick, the trap door, the laser door's cut, the auto close, the sensor,
// breaking and the state sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/entity/Physics.h"
#include "game/entity/collectable/GenericItem.h"
#include "game/entity/usable/Door.h"
#include "game/entity/usable/Switch.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Doors stand at the near spot, within reach of a user at kUserAt and out of reach of one at
// kFarAt.
const Vector3 kDoorAt = kNearAt;

bool passable(const Door& door)
{
    // The map search ignores an ethereal object, so this flag, and not the displayed action,
    // decides whether units can walk through the door.
    return (door.flags & halcyx::MapSearch::FlagEthereal) != 0;
}

class DoorTest : public UsableTest {
protected:
    // The tag links a door to its keys and switches: both act on it only when their tag is the
    // same.
    Door& addDoor(const char* tag = "") { return addFixture<Door>(kDoorAt, tag); }
};

TEST_F(DoorTest, UseOpensAndClosesAndRefusesWhatCannotWorkIt)
{
    FixtureActor& user = addUser(kUserAt);
    FixtureActor& far = addUser(kFarAt);
    Door& door = addDoor();
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    EXPECT_FALSE(passable(door));

    // This door stands as far off as the refused unit below. It gets InvalidTarget rather than a
    // range refusal, so the kind of user is checked before the distance.
    Door& notAnActor = addFixture<Door>(kFarAt);
    EXPECT_EQ(door.use(notAnActor.handle(), EntityHandle()).flags, Reason::InvalidTarget);
    Reason reply = door.use(far.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "badReachRange");
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));

    reply = door.use(user.handle(), EntityHandle());
    EXPECT_TRUE(reply.isEmpty());
    // The reply names the door even when it carries no message and no refusal.
    EXPECT_EQ(reply.thing, door.handle());
    EXPECT_EQ(door.getCurrentAction(), WideString("Opening"));
    EXPECT_TRUE(door.isOpen());
    EXPECT_TRUE(passable(door)) << "passable from the first frame of the opening";
    // The reply is empty and the door goes on opening; a use in mid-sequence is swallowed, not
    // queued, as the Opened state after the sequence shows.
    EXPECT_TRUE(door.use(user.handle(), EntityHandle()).isEmpty()) << "a moving door ignores a use";
    door.onSequenceEnd();
    EXPECT_EQ(door.getCurrentAction(), WideString("Opened"));
    door.use(user.handle(), EntityHandle());
    EXPECT_EQ(door.getCurrentAction(), WideString("Closing"));
    EXPECT_FALSE(passable(door)) << "blocking from the first frame of the closing";
    door.onSequenceEnd();
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    // The default sound type gets Open or Close added to form the file name. There are two sounds
    // for four uses' worth of checks: the refused uses and the one in mid-sequence added none.
    EXPECT_EQ(sounds.stems(), (std::vector<std::string>{"KYVInterior1Open", "KYVInterior1Close"}));
    for (const RecordingSounds::Played& played : sounds.played)
        EXPECT_EQ(played.owner, door.tableIndex());
}

TEST_F(DoorTest, ALaserDoorUsedDirectlyDoesNothingAndShowsNothing)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor();
    door.laserDoor = true;
    const Reason reply = door.use(user.handle(), EntityHandle());
    // The reply carries no refusal although nothing happens, so a caller cannot tell from it that
    // the door stayed shut.
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(DoorTest, AKeyUnlocksButTheDoorStaysShutUntilTheNextUse)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor("vault");
    door.locked = true;

    Reason reply = door.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "isLocked");
    EXPECT_EQ(sounds.stems(), std::vector<std::string>{"lockRattle"});
    EXPECT_EQ(sounds.played.back().owner, 0) << "lock sounds have no owner";

    giveKey(user, "vault");
    sounds.played.clear();
    // The key is found in the user's inventory without being named in the call. This use is spent
    // on the lock alone, and the door must be used again to open.
    reply = door.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0);
    EXPECT_EQ(keyOf(reply), "nowUnlocked");
    EXPECT_FALSE(door.isLocked());
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    EXPECT_EQ(sounds.stems(), std::vector<std::string>{"lockUnlocked"});
    door.use(user.handle(), EntityHandle());
    EXPECT_EQ(door.getCurrentAction(), WideString("Opening"));
}

TEST_F(DoorTest, ALockedDoorStandingOpenAnswersIsLockedEvenToTheKey)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor("vault");
    door.doorOpen = true;
    // postLoad() turns the bare doorOpen field into the displayed state, so the door is already
    // Opened when the lock is set on it.
    door.postLoad();
    door.setLocked(true);
    giveKey(user, "vault");
    // The matching key is held, but it unlocks only a closed door; here the door neither unlocks
    // nor closes.
    const Reason reply = door.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "isLocked");
    EXPECT_EQ(door.getCurrentAction(), WideString("Opened"));
    EXPECT_TRUE(door.lockable) << "a locked door is lockable";
    door.setActive(false);
    EXPECT_EQ(door.getCurrentAction(), WideString("Closing")) << "setActive does not consult the lock";
}

TEST_F(DoorTest, AKeysItemHandsItsUseToTheDoorWhichAnswersByItsTag)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor("vault");
    door.locked = true;
    Keys& wrong = *static_cast<Keys*>(Keys::ClassTypeKeys.create(true));
    wrong.setTagName(WideString("cellar"));
    EntityHandle stack;
    ASSERT_EQ(user.addItem(wrong.handle(), stack, 1, true).flags, 0);
    // The key is used through the handle that addItem gave back, which is the item as the user now
    // holds it. The key passes the use on to its target, so the reply comes from the door.
    Reason reply = stack.get()->use(user.handle(), door.handle());
    EXPECT_EQ(keyOf(reply), "isLocked") << "the door's own answer";
    EXPECT_TRUE(door.isLocked());

    Keys& right = *static_cast<Keys*>(Keys::ClassTypeKeys.create(true));
    right.setTagName(WideString("vault"));
    ASSERT_EQ(user.addItem(right.handle(), stack, 1, true).flags, 0);
    // The wrong key is still in the inventory, and its presence must not keep the right one from
    // working.
    reply = stack.get()->use(user.handle(), door.handle());
    EXPECT_EQ(keyOf(reply), "nowUnlocked");
    EXPECT_FALSE(door.isLocked());
}

TEST_F(DoorTest, AHeldKeyLocksAClosedDoorButALooseOneWorksNothing)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor("vault");
    ASSERT_FALSE(door.lockable);
    TestKey& loose = looseKey("vault");
    // Naming a key as the second argument asks for that key to be worked on the lock. A matching
    // tag is not enough: the user must hold it, and otherwise the door does not even fall back to
    // a plain opening.
    Reason reply = door.use(user.handle(), loose.handle());
    EXPECT_EQ(reply.flags, Reason::DoesNothing);
    EXPECT_FALSE(door.isLocked());
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed")) << "a key the user does not hold opens nothing";
    EXPECT_TRUE(keyOf(reply).empty());

    TestKey& held = giveKey(user, "vault");
    // The same call with a held key turns the lock of the closed door instead of opening it. The
    // lockable flag, false here, does not stand in the way of a key, though it does stop a
    // lockpick.
    reply = door.use(user.handle(), held.handle());
    EXPECT_EQ(reply.flags, 0);
    EXPECT_EQ(keyOf(reply), "nowLocked");
    EXPECT_TRUE(door.isLocked()) << "even when the door is not lockable";
}

TEST_F(DoorTest, ASwitchUnlocksAndOpensAtOnceFromAfarButACraftedUseNamingItDoesNot)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addFixture<Door>(kFarAt, "gate");
    door.locked = true;
    // The lever is near the user and the door is not, so it is the relay that must overcome the
    // distance.
    Switch& lever = addFixture<Switch>(kDoorAt, "gate");

    Reason crafted = door.use(user.handle(), lever.handle());
    EXPECT_EQ(keyOf(crafted), "badReachRange") << "a switch named by a use that is not its relay is only a handle";
    EXPECT_TRUE(door.isLocked());

    // The relay unlocks and opens in one step and needs no key, unlike a key, which leaves the
    // door closed after unlocking it.
    const Reason reply = lever.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0);
    EXPECT_FALSE(door.isLocked());
    EXPECT_EQ(door.getCurrentAction(), WideString("Opening"));
    EXPECT_TRUE(lever.isActive());
}

TEST_F(DoorTest, AUnitInTheDoorwayBlocksEveryoneButItselfAndTheComputer)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor();
    door.use(user.handle(), EntityHandle());
    door.onSequenceEnd();
    // The unit is added only after the door is open, so that what it blocks is the closing.
    FixtureActor& standing = addUser(kDoorAt);

    Reason reply = door.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "doorBlocked");
    EXPECT_EQ(door.getCurrentAction(), WideString("Opened"));
    door.setActive(false);
    EXPECT_EQ(door.getCurrentAction(), WideString("Opened")) << "nobody acting is blocked too";

    user.aiControlled = true;
    // canClose() only answers the question, so the door is still open for the next step. The flag
    // is then cleared again, to leave the user an ordinary unit.
    EXPECT_TRUE(door.canClose(user.handle()));
    user.aiControlled = false;
    EXPECT_TRUE(door.use(standing.handle(), EntityHandle()).isEmpty());
    EXPECT_EQ(door.getCurrentAction(), WideString("Closing")) << "the unit in the doorway closes it on itself";

    // The answer depends on who else is in the doorway: the asking unit leaves itself out, but the
    // newcomer still counts against it.
    addUser(Vector3(11.6f, 0.0f, 10.0f));
    EXPECT_FALSE(door.canClose(standing.handle())) << "two units in the doorway block even one of them";
}

// One lockpick attempt: the door before, the picker's skill, the roll's percentile, and what follows.
struct PickCase {
    const char* name;
    // Taken off the skill to give the chance of success. Less than 10 cannot be tried: a skill of
    // 20 against 11 leaves 9 and is impossible, while against 10 it leaves 10 and is rolled.
    int32_t chanceToUnlock;
    bool lockable;
    bool locked;
    // Set by the first success on this door. While it is still clear, a success brings no
    // experience.
    bool xpFlag;
    int32_t skill;
    // A low roll is good: it has to come in under the chance that is left after the lock's share
    // is taken off the skill.
    int32_t roll;
    int32_t flags;
    const char* key;
    // Unlocking pays the lock's chanceToUnlock held between 15 and 150, so 5 pays 15, 60 pays 60
    // and 200 pays 150. The relock row with xpFlag set pays 15.
    int32_t experience;
    bool lockedAfter;
    // Unlocking leaves the value alone; relocking replaces it with the margin of the roll, so a
    // better pick leaves a harder lock.
    int32_t chanceAfter;
};

// For the relock rows, the margin is skill less chance less roll: 95 - 30 - 20 = 45 is kept as it
// is, while 40 - 30 - 5 = 5 is raised to 10. In chance10Fails the attempt is allowed, but 50 is
// above the chance of 10. The notLockable row would succeed on its numbers, 80 - 20 = 60 against a
// roll of 1, and is stopped by the flag alone.
const PickCase kPicks[] = {
    {"notLockable", 20, false, true, false, 80, 1, Reason::CannotDoThat, "", 0, true, 20},
    {"chance9Fails", 11, true, true, false, 20, 50, 0x001, "lockpickImpossible", 0, true, 11},
    {"chance10Fails", 10, true, true, false, 20, 50, 0x001, "lockpickFail", 0, true, 10},
    {"firstPickGivesNothing", 40, true, true, false, 90, 10, 0, "lockpickUnlocked", 0, false, 40},
    {"laterPickClampedLow", 5, true, true, true, 90, 10, 0, "lockpickUnlocked", 15, false, 5},
    {"laterPickClampedHigh", 200, true, true, true, 400, 10, 0, "lockpickUnlocked", 150, false, 200},
    {"laterPickMiddle", 60, true, true, true, 90, 10, 0, "lockpickUnlocked", 60, false, 60},
    {"relockTakesTheMargin", 30, true, false, true, 95, 20, 0, "lockpickLocked", 15, true, 45},
    {"relockAtLeast10", 30, true, false, false, 40, 5, 0, "lockpickLocked", 0, true, 10},
};

// Combines the door fixture with the table, so each row runs as a test of its own in a freshly
// built world.
class DoorPickTest : public DoorTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(DoorPickTest, Lockpicking)
{
    const PickCase& c = GetParam();
    FixtureActor& user = addUser(kUserAt);
    user.attributes_.final.skills.values[Skills::Lockpick] = c.skill;
    Door& door = addDoor();
    door.chanceToUnlock = c.chanceToUnlock;
    door.lockable = c.lockable;
    door.locked = c.locked;
    struct XpDoor : Door {
        void set(bool on) { xpFlag_ = on ? 1 : 0; }
        bool get() const { return xpFlag_ != 0; }
    };
    static_cast<XpDoor&>(door).set(c.xpFlag);
    seedDraws({percentileIs(c.roll), percentileIs(100)});
    // Read after seedDraws(), which sets the seed itself; an earlier reading would differ even if
    // no roll were taken.
    const uint32_t before = rng().seed;
    const Reason reply = door.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_NE(rng().seed, before) << "the roll is taken whatever follows";
    EXPECT_EQ(reply.flags, c.flags);
    EXPECT_EQ(keyOf(reply), c.key);
    EXPECT_EQ(reply.experience, c.experience);
    EXPECT_EQ(door.isLocked(), c.lockedAfter);
    EXPECT_EQ(door.chanceToUnlock, c.chanceAfter);
    // Both unlocking and relocking set the flag, so the next success on this door brings
    // experience.
    if (c.flags == 0) {
        EXPECT_TRUE(static_cast<XpDoor&>(door).get());
    }
}

// The case names become parts of the test names, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Door, DoorPickTest, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorTest, ALockWithoutAChanceCannotBePickedAndDrawsNothing)
{
    FixtureActor& user = addUser(kUserAt);
    user.attributes_.final.skills.values[Skills::Lockpick] = 100;
    Door& door = addDoor();
    door.setLocked(true);
    // The unchanged seed shows that the refusal comes before the roll. A skill of 100 rules out a
    // lack of skill as the reason.
    const uint32_t before = rng().seed;
    Reason reply = door.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, Reason::DoesNothing);
    EXPECT_EQ(rng().seed, before);
    EXPECT_EQ(sounds.stems(), std::vector<std::string>{"lockRattle"});
    reply = door.applySkill(WideString("science"), user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, Reason::DoesNothing);
    WideString lockpick("lockpick");
    EXPECT_TRUE(door.getApplicableSkill(lockpick));
    // The same door stops offering the skill once it is a laser door, so the answer depends on the
    // kind of door and not just on the skill's name.
    door.laserDoor = true;
    EXPECT_FALSE(door.getApplicableSkill(lockpick));
}

TEST_F(DoorTest, ATrapDoorDropsWhatStandsOnItInTheFallItChose)
{
    for (const bool back : {true, false}) {
        Door& door = addFixture<Door>(Vector3(40.0f, 0.0f, 40.0f), "", {8, 2, 8});
        door.trapDoor = true;
        EXPECT_FALSE(door.isUsable());
        FixtureActor& victim = addUser(Vector3(40.0f, 0.5f, 40.0f));
        Door& crate = addFixture<Door>(Vector3(40.5f, 0.5f, 40.5f), "", {2, 2, 2});
        // The draw picks the fall: 20000 gives Fallback and 100 gives Fallforward. It has to be
        // prepared before setActive(), which consumes it.
        seedDraws({drawIs(back ? 20000u : 100u)});
        door.setActive(true);
        ASSERT_FALSE(victim.actions.empty());
        EXPECT_EQ(victim.actions.front(), WideString(back ? "Fallback" : "Fallforward"));
        EXPECT_EQ(victim.actions.back(), victim.actions.front()) << "the knock-down plays the same fall";
        int32_t bodies = 0;
        // The handles are collected into a vector first, so destroying a body inside the loop does
        // not disturb the walk over the world's entities.
        for (EntityHandle handle : [&] {
                 std::vector<EntityHandle> all;
                 world().collectEntityHandles(all);
                 return all;
             }()) {
            auto* body = dynamic_cast<Physics*>(handle.get());
            // A falling thing is carried by a separate physics body attached to it, so the bodies
            // are counted by what they are attached to.
            if (body != nullptr && (body->attached() == victim.handle() || body->attached() == crate.handle())) {
                ++bodies;
                body->destroy();
            }
        }
        EXPECT_EQ(bodies, 2) << "the actor and the object both fall";
        // The second pass uses the same spot; anything left standing there would fall through the
        // next trap door as well.
        victim.destroy();
        crate.destroy();
        door.destroy();
    }
}

TEST_F(DoorTest, ALaserDoorClosingOnLivingActorsCutsThemInHalf)
{
    Door& door = addDoor();
    door.laserDoor = true;
    door.doorOpen = true;
    door.postLoad();
    FixtureActor& inside = addUser(kDoorAt);
    // An ordinary door with a unit in the doorway refuses this call and stays Opened. A laser door
    // closes regardless, and the unit pays for it.
    door.setActive(false);
    EXPECT_EQ(door.getCurrentAction(), WideString("Closing"));
    EXPECT_FALSE(inside.isAlive());
}

TEST_F(DoorTest, TheAutoCloseIsScheduledOnTheGameClockAndABlockedDoorStaysOpen)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor();
    door.autoClose = true;
    world().gameTimeMs = 5000;
    // The two clocks are set apart on purpose. The delay is 10000 ms, so the game clock gives 5000
    // + 10000 = 15000, and a time taken from worldTime would not match.
    world().worldTime = 2.0f;
    door.use(user.handle(), EntityHandle());
    door.onSequenceEnd();
    EXPECT_EQ(door.nextGameThink(), 15000) << "the game clock, which the update compares it with";

    FixtureActor& standing = addUser(kDoorAt);
    world().gameTimeMs = 15000;
    // The game time equals the scheduled time exactly, which already counts as due. The attempt is
    // used up even though the door is blocked.
    door.update();
    EXPECT_EQ(door.getCurrentAction(), WideString("Opened"));
    EXPECT_EQ(door.nextGameThink(), 0) << "blocked, it stays open until something else moves it";

    standing.destroy();
    // With the doorway free, this use closes the door by hand and the next one opens it again,
    // which schedules a new closing at 15000 + 10000 = 25000.
    door.use(user.handle(), EntityHandle());
    door.onSequenceEnd();
    door.use(user.handle(), EntityHandle());
    door.onSequenceEnd();
    world().gameTimeMs = 25000;
    door.update();
    EXPECT_EQ(door.getCurrentAction(), WideString("Closing"));
}

TEST_F(DoorTest, TheSensorOpensForANearUnitAndBacksOffFromAFarOne)
{
    Door& door = addDoor();
    door.sensorOpen = true;
    FixtureActor& unit = addUser(kFarAt);
    // The unit is enrolled with player 1 so that the sensor can find it among the players'
    // members.
    world().players[1].members.push_back(unit.handle());
    world().worldTime = 3.0f;
    // A sensor time in the past makes the check due at once. It is set back before each think(),
    // because the new time lies after the unchanged worldTime of 3 and the check would be skipped.
    door.nextSensorTime = 0.0f;
    door.think();
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    EXPECT_GT(door.nextSensorTime, 3.5f) << "a far unit is looked for again later";
    EXPECT_LE(door.nextSensorTime, 8.0f);
    EXPECT_GT(door.nextEngineThink(), 0.0f) << "the sensor keeps think running";

    unit.position = Vector3(12.5f, 0.0f, 10.0f);
    // The position was written directly, so the map has to be told about the move before anything
    // looks the unit up there.
    unit.updateMapPlacement();
    door.nextSensorTime = 0.0f;
    door.think();
    EXPECT_EQ(door.getCurrentAction(), WideString("Opening"));
    // With a unit near, the next look comes after half a second: 3.0 + 0.5 = 3.5. The far unit
    // above earned a longer wait.
    EXPECT_FLOAT_EQ(door.nextSensorTime, 3.5f);

    door.setLocked(true);
    door.nextSensorTime = 0.0f;
    unit.position = kFarAt;
    door.think();
    EXPECT_TRUE(door.isOpen()) << "a locked sensor door neither opens nor closes";
    // A locked door looks again after 3.0 + 2.5 = 5.5, and the departure of the unit does not
    // close it meanwhile.
    EXPECT_FLOAT_EQ(door.nextSensorTime, 5.5f);
}

TEST_F(DoorTest, ASensorThatFindsNoUnitSeesNone)
{
    // The door stands at the origin on purpose: if a search without a result were read as a unit
    // at zero coordinates, that unit would be right at the door and open it.
    Door& door = addFixture<Door>(Vector3(0.0f, 0.0f, 0.0f));
    door.sensorOpen = true;
    world().worldTime = 3.0f;
    door.nextSensorTime = 0.0f;
    door.think();
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed")) << "nobody is near the door";
}

TEST_F(DoorTest, OnlyAnExplosionBreaksABreakableDoorAndItStaysBrokenAfterALoad)
{
    struct Blast : Entity {
        // The door learns the kind of damage from the weapon named in the message, so this weapon
        // lets the test choose it.
        WideString getBaseDamageType() override { return type; }
        WideString type;
    };
    Door& door = addDoor();
    door.canBreak = true;
    Blast& weapon = add<Blast>();
    CombatMessage message;
    message.weapon = weapon.handle();
    weapon.type = WideString("fire");
    door.takeDamage(message);
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));

    weapon.type = WideString("explode");
    // The damage is now of the right kind and only the flag forbids the break, so each of the two
    // conditions is tested alone.
    door.canBreak = false;
    door.takeDamage(message);
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed")) << "an unbreakable door stands";
    door.canBreak = true;
    door.takeDamage(message);
    EXPECT_EQ(door.getCurrentAction(), WideString("Death"));
    EXPECT_TRUE(passable(door)) << "the wreck lets units pass";

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(door.writeStreamRecord(out, false));
    }
    Door& loaded = add<Door>();
    halcyx::BIStream in(file.get(), true);
    in.seek(0);
    ASSERT_TRUE(loaded.readStreamRecord(in));
    // The wreck's state has to survive both steps, the reading of the record and the postLoad()
    // that derives the displayed sequence from it.
    loaded.postLoad();
    EXPECT_EQ(loaded.getCurrentAction(), WideString("Death"));
    EXPECT_TRUE(passable(loaded));
    // Broken is a state apart from open: units can pass, yet the door does not count as opened.
    EXPECT_FALSE(loaded.isOpen());
}

TEST_F(DoorTest, ALoadDoesNotRestartTheSequenceTheRecordBroughtBack)
{
    struct SequenceDoor : Door {
        bool setSequence(const WideString& name) override
        {
            shown.push_back(name.toUtf8());
            // The name has to be stored, because the second postLoad() compares against it to find
            // that Closed is already showing; otherwise it would set the sequence again.
            sequenceName_ = name;
            return true;
        }
        std::vector<std::string> shown;
    };
    SequenceDoor& door = add<SequenceDoor>();
    door.postLoad();
    EXPECT_EQ(door.shown, std::vector<std::string>{"Closed"});
    door.postLoad();
    EXPECT_EQ(door.shown, std::vector<std::string>{"Closed"}) << "the shown sequence keeps its place";
    EXPECT_EQ(door.getCurrentAction(), WideString("Closed"));
    door.doorOpen = true;
    door.openOutwards = true;
    door.postLoad();
    // A changed state does set a new sequence, and a door that opens outwards uses the name with
    // Out added.
    EXPECT_EQ(door.shown.back(), "OpenedOut");
}

TEST_F(DoorTest, SoundTypesThatLeaveTheSoundFolderPlayNothing)
{
    FixtureActor& user = addUser(kUserAt);
    Door& door = addDoor();
    door.openOutwards = true;
    // The sound type becomes part of a file name, so one holding a path separator must be dropped.
    // Each pass runs a whole opening and closing, which covers both sounds and leaves the door
    // closed for the next type.
    for (const char* type : {"../../user/save/x", "a/b", "c:\\d"}) {
        sounds.played.clear();
        door.soundType = WideString(type);
        door.use(user.handle(), EntityHandle());
        door.onSequenceEnd();
        door.use(user.handle(), EntityHandle());
        door.onSequenceEnd();
        EXPECT_TRUE(sounds.played.empty()) << type;
    }
    door.soundType = WideString("powerDoor");
    // The last pass left the list empty, so these two calls account for its whole content: one of
    // the codes gives the electronic rattle and the other is silent for this type.
    door.playSound(0);
    door.playSound(2);
    EXPECT_EQ(sounds.stems(), std::vector<std::string>{"electronicLockRattle"});
}

} // namespace
} // namespace kyv::test
