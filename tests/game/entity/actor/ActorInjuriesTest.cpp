// The actor's injuries, knock-downs and critical effects: crippled body
// locations and the rabid trait, falls to the front and back, knock-outs,
// stuns, dropped and broken weapons, shots at itself, getting up.
#include <gtest/gtest.h>

#include <deque>

#include "game/core/combat/Criticals.h"
#include "game/core/Tables.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// A controller that notes the racial taunts it is asked to say.
class TauntController : public Entity {
public:
    // Each call is kept as a pair of unit and kind in call order, so a test can check how many
    // taunts came, who was meant and which came first.
    void sayRacialTaunt(EntityHandle unit, int32_t kind) override { taunts.emplace_back(unit, kind); }
    std::vector<std::pair<EntityHandle, int32_t>> taunts;
};

// An AI brain attached to an actor: it names its controller and may sleep.
class TestBrain : public Entity {
public:
    // The actor reaches its controller through this answer: attached_ names the brain and the
    // brain names the controller. Break either link and no taunt can be recorded.
    EntityHandle getController() override { return controller; }
    bool isSleeping() override { return sleeping; }
    EntityHandle controller;
    bool sleeping = false;
};

// Adds placed tiles to the combat fixture. The map lists them but the fixture owns them, so they
// must leave the map's cells before either one goes away.
class ActorInjuriesTest : public CombatTest {
protected:
    // The tiles are unlinked first because that needs a live map. After the base teardown world()
    // may no longer be used.
    void TearDown() override
    {
        for (halcyx::MapObjectCore& t : tiles)
            world().map().unlinkFromCells(t);
        CombatTest::TearDown();
    }
    // A placed tile with the box, listed in the cells it covers.
    void tile(const Integer3& minimum, const Integer3& maximum)
    {
        // The reference is used until the end of the method, and the same object is handed to the
        // map. The box must be set before linkToCells, since it decides which cells list the tile.
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
    }
    // A statistic of the actor's modifiers block.
    int32_t modifier(CombatActor& actor, int32_t index)
    {
        return actor.attributeBlocks().modifiers.stats.values[index];
    }

    // A deque, because emplace_back leaves the addresses of earlier elements unchanged. A vector
    // could move tiles that the map already lists.
    std::deque<halcyx::MapObjectCore> tiles;
};

// The test builds the chain from actor to brain to controller before the first injury, so that
// taunts can be counted as well as reasons and modifiers.
TEST_F(ActorInjuriesTest, InjuriesAreRefusedOutsideTheBodyAndTwiceAndOnMachinesTorsos)
{
    CombatActor& soldier = addActor();
    TestBrain& brain = add<TestBrain>();
    TauntController& controller = add<TauntController>();
    brain.controller = controller.handle();
    soldier.attached_ = brain.handle();
    int32_t extra = 0;
    // Valid locations run from 1 to 8, so 0 and 9 are the nearest values outside on both sides and
    // -1 covers negative input.
    for (int32_t location : {0, 9, -1}) {
        const Reason r = soldier.injure(location, extra);
        EXPECT_EQ(r.flags, 0x001) << location;
        EXPECT_EQ(r.key.toUtf8(), "badLocation") << location;
    }
    EXPECT_TRUE(soldier.injure(2, extra).isEmpty());
    EXPECT_EQ(soldier.injured_[2], 1);
    EXPECT_EQ(modifier(soldier, Stats::Perception), -2) << "the head injury's modifiers";
    EXPECT_EQ(modifier(soldier, Stats::Intelligence), -4);
    // The repeat must stop before the modifiers are applied. Perception would otherwise go from -2
    // to -4.
    const Reason again = soldier.injure(2, extra);
    EXPECT_EQ(again.key.toUtf8(), "alreadyDone");
    EXPECT_EQ(modifier(soldier, Stats::Perception), -2) << "not twice";
    EXPECT_TRUE(soldier.injure(7, extra).isEmpty());
    ASSERT_EQ(controller.taunts.size(), 2u) << "one taunt per injury";
    // Location 2 gives taunt kind 6 and location 7 gives kind 10. The three bad locations and the
    // repeated head injury left no entry, or the size would not be 2.
    EXPECT_EQ(controller.taunts[0], std::make_pair(soldier.handle(), 6));
    EXPECT_EQ(controller.taunts[1], std::make_pair(soldier.handle(), 10));
    EXPECT_EQ(extra, 0);

    CombatActor& robot = addActor();
    // The item type alone turns this actor into a machine here. Locations 1 and 6, the torso and
    // the groin, are then refused with nothing written to injured_.
    robot.itemType_ = WideString("RobotHumanoid");
    EXPECT_EQ(robot.injure(1, extra).flags, Reason::CannotDoThat);
    EXPECT_EQ(robot.injure(6, extra).flags, Reason::CannotDoThat);
    EXPECT_EQ(robot.injured_[1], 0);
    EXPECT_TRUE(robot.injure(4, extra).isEmpty()) << "a machine's arm can be crippled";
    CombatActor& turret = addActor();
    turret.itemType_ = WideString("GunTurret01");
    // A turret answers "alreadyDone" for an arm that was never injured, unlike the robot above,
    // whose arm at the same location accepts the injury.
    EXPECT_EQ(turret.injure(4, extra).key.toUtf8(), "alreadyDone");
}

TEST_F(ActorInjuriesTest, ARabidActorActsUninjuredWhileTheRawTestsStillSeeIt)
{
    CombatActor& actor = addActor();
    int32_t extra = 0;
    // Eight locations feed only seven of the tests, because torso and groin share one. The stun
    // below makes the eighth answer true.
    for (int32_t location = 1; location <= 8; ++location)
        actor.injure(location, extra);
    actor.stunFor(5);
    // The lambda holds the actor by reference and asks again on each call, so the same injuries
    // can be read before and after the rabid flag is set.
    auto tests = [&](bool raw) {
        return std::vector<bool>{actor.isTorsoOrGroinInjured(raw), actor.isHeadInjured(raw),
                                 actor.isEyesInjured(raw),         actor.isRightArmInjured(raw),
                                 actor.isLeftArmInjured(raw),      actor.isLeftLegInjured(raw),
                                 actor.isRightLegInjured(raw),     actor.isStunned(raw)};
    };
    const std::vector<bool> all(8, true);
    EXPECT_EQ(tests(false), all);
    // The flag masks the answers but heals nothing: with raw true the same eight tests still
    // report the injuries.
    actor.attributes_.final.otraits.flags[OTraits::Rabid] = 1;
    EXPECT_EQ(tests(false), std::vector<bool>(8, false));
    EXPECT_EQ(tests(true), all);
    // Each test reads its own location.
    CombatActor& other = addActor();
    // Writing injured_ directly sets one location without modifiers or taunts, so a test that read
    // a neighbouring index would show up at once.
    other.injured_[8] = 1;
    EXPECT_TRUE(other.isRightLegInjured(false));
    EXPECT_FALSE(other.isLeftLegInjured(false));
    other.injured_[8] = 0;
    other.injured_[6] = 1;
    EXPECT_TRUE(other.isTorsoOrGroinInjured(false)) << "the groin";
}

TEST_F(ActorInjuriesTest, AKnockDownFallsAwayFromThePush)
{
    struct Case {
        const char* what;
        Vector3 facing;
        Vector3 push;
        const char* action;
        Vector3 facingAfter;
    };
    // The dot products of facing and push are 1, 0, -1 and -0.8. The first two rows fall forward
    // and end facing along the push. The negative ones fall back and end facing against it, so
    // (0.6, 0, -0.8) becomes (-0.6, 0, 0.8).
    const Case cases[] = {
        {"from behind: on its face, no turn", {0, 0, 1}, {0, 0, 1}, "Fallforward", {0, 0, 1}},
        {"from the side: on its face along the push", {1, 0, 0}, {0, 0, -1}, "Fallforward", {0, 0, -1}},
        {"from the front: turned toward the source, on its back", {1, 0, 0}, {-1, 0, 0}, "Fallback", {1, 0, 0}},
        {"from the front at an angle", {0, 0, 1}, {0.6f, 0, -0.8f}, "Fallback", {-0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        // Every row gets a new actor, since one that has already fallen would carry its action
        // list, facing and lowered box into the next case.
        CombatActor& actor = addActor();
        actor.orientation.setDirection(c.facing);
        EXPECT_TRUE(actor.knockDown(c.push, 0, false, false).isEmpty()) << c.what;
        // Without a sprite the fall plays out at once; the first action set is the fall.
        ASSERT_FALSE(actor.actions.empty()) << c.what;
        EXPECT_EQ(actor.actions.front().toUtf8(), c.action) << c.what;
        // Row 2 of the orientation is the facing direction. It is compared with a tolerance
        // because 0.6 and 0.8 have no exact float value.
        const Vector3 f = actor.orientation.row(2);
        EXPECT_NEAR(f.x, c.facingAfter.x, 1e-5f) << c.what;
        EXPECT_NEAR(f.z, c.facingAfter.z, 1e-5f) << c.what;
        EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, actor.proneBox().y) << c.what;
    }
}

TEST_F(ActorInjuriesTest, KnockOutsLastTwentyFiveSecondsAndQuickRecoveryHalvesTheTimeDown)
{
    CombatActor& actor = addActor();
    // Action points start above zero, so reading 0 after the knock-out proves that it took them
    // away.
    actor.status_.actionPoints = 6.0f;
    int32_t extra = 0;
    EXPECT_TRUE(actor.knockOut(extra, false, false).isEmpty());
    EXPECT_EQ(actor.unconscious_, 1);
    EXPECT_EQ(actor.unconsciousTime_, 25.0f);
    EXPECT_EQ(actor.getActionPoints(), 0.0f);
    // The last argument asks for a knock-out without an end, stored as -1 in place of a number of
    // seconds. It is accepted although the actor is already unconscious.
    EXPECT_TRUE(actor.knockOut(extra, false, true).isEmpty());
    EXPECT_EQ(actor.unconsciousTime_, -1.0f) << "until woken";

    struct Case {
        const char* what;
        bool quickRecovery;
        bool forced;
        float before;
        bool knockedOut;
        int32_t damage;
        uint8_t unconscious;
        float after;
    };
    // Damage counts as extra seconds: 25 + 6 = 31, and quick recovery halves the whole sum to 15.5
    // unless the fall is forced. In the last row nobody is knocked out, so the old 3 seconds
    // become 0 and the damage of 6 is not added.
    const Case cases[] = {
        {"knocked out adds the damage", false, false, 25.0f, true, 6, 1, 31.0f},
        {"quick recovery halves it", true, false, 25.0f, true, 6, 1, 15.5f},
        {"not when forced", true, true, 25.0f, true, 6, 1, 31.0f},
        {"a plain fall of a conscious actor", false, false, 3.0f, false, 6, 0, 0.0f},
    };
    for (const Case& c : cases) {
        CombatActor& a = addActor();
        a.attributes_.final.perks.ranks[Perks::indexOf(WideString("quickRecovery"))] = c.quickRecovery ? 1 : 0;
        // The time is set by hand and not through knockOut, so each row controls exactly what
        // knockDown starts from.
        a.unconsciousTime_ = c.before;
        a.knockDown(Vector3(0, 0, 1), c.damage, c.knockedOut, c.forced);
        EXPECT_EQ(a.unconscious_, c.unconscious) << c.what;
        EXPECT_EQ(a.unconsciousTime_, c.after) << c.what;
    }

    // A stonewall stands with a draw above one half; a turret never falls.
    CombatActor& wall = addActor();
    wall.attributes_.final.perks.ranks[Perks::indexOf(WideString("stonewall"))] = 1;
    // 16384 and 16383 are neighbouring draws on the two sides of the limit. The first keeps the
    // actor up with DoesNothing, the second lets it fall.
    seedDraws({drawIs(16384)});
    EXPECT_EQ(wall.knockDown(Vector3(0, 0, 1), 0, false, false).flags, Reason::DoesNothing);
    EXPECT_FALSE(wall.isFallen());
    seedDraws({drawIs(16383)});
    EXPECT_TRUE(wall.knockDown(Vector3(0, 0, 1), 0, false, false).isEmpty());
    CombatActor& turret = addActor();
    turret.itemType_ = WideString("GunTurret02");
    // Even a forced knock-out leaves the turret standing. Zero draws shows that it is turned away
    // before any chance is rolled.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { turret.knockDown(Vector3(0, 0, 1), 0, true, true); }), 0);
    EXPECT_FALSE(turret.isFallen());
}

TEST_F(ActorInjuriesTest, AStunIsExtendedFromTheLaterEndWithItsModifiersOnce)
{
    CombatActor& actor = addActor();
    world().gameTimeMs = 10000;
    actor.stunFor(5);
    EXPECT_EQ(actor.finishStun_, 15000);
    EXPECT_EQ(modifier(actor, Stats::Perception), -4);
    // The first stun ends at 10000 + 5 * 1000 = 15000, still ahead at 12000. The second therefore
    // ends at 15000 + 5000 = 20000, not at 17000.
    world().gameTimeMs = 12000;
    actor.stunFor(5);
    EXPECT_EQ(actor.finishStun_, 20000) << "5000 ms past the old end, which is later than now";
    EXPECT_EQ(modifier(actor, Stats::Perception), -4) << "the modifiers once";
    world().gameTimeMs = 30000;
    actor.stunFor(2);
    EXPECT_EQ(actor.finishStun_, 32000) << "from now once the old end has passed";
    CombatActor& dead = addActor();
    // With 0 hit points the actor counts as dead, and stunFor leaves stunned_ at 0.
    dead.status_.hitPoints = 0;
    dead.stunFor(5);
    EXPECT_EQ(dead.stunned_, 0);
}

TEST_F(ActorInjuriesTest, WeaponsAreDroppedAndBrokenOnlyWhenThereIsOneToLose)
{
    CombatActor& actor = addActor(Vector3(12.0f, 0.0f, 14.0f));
    // The weapon goes into place 1, which leaves place 0 free for the empty case below.
    TestWeapon& weapon = arm(actor, 1);
    int32_t extra = 0;
    EXPECT_EQ(actor.dropWeaponInSlot(0, extra).flags, Reason::BadItem) << "an empty place";
    EXPECT_EQ(actor.dropWeaponInSlot(3, extra).flags, Reason::BadItem) << "no such place";
    // Each obstacle is switched on alone and off again before the next, so that every BadItem has
    // just one possible cause.
    weapon.unarmed = true;
    EXPECT_EQ(actor.dropWeaponInSlot(1, extra).flags, Reason::BadItem) << "fists stay";
    weapon.unarmed = false;
    weapon.removable = false;
    EXPECT_EQ(actor.dropWeaponInSlot(1, extra).flags, Reason::BadItem) << "a fixed weapon";
    weapon.removable = true;

    EXPECT_TRUE(actor.damageWeaponInSlot(1, extra).isEmpty());
    EXPECT_TRUE(weapon.isBroken());
    // Breaking tells the weapon that it was unequipped from place 1, yet the place keeps holding
    // it, as the lines below check.
    EXPECT_EQ(weapon.unequippedFrom, 1);
    EXPECT_EQ(actor.damageWeaponInSlot(1, extra).key.toUtf8(), "alreadyDone");
    EXPECT_EQ(actor.getItemInSlot(1), weapon.handle()) << "a broken weapon stays in its place";

    // A broken weapon can still be dropped. It takes the actor's position, x 12 and z 14, and its
    // place becomes empty.
    EXPECT_TRUE(actor.dropWeaponInSlot(1, extra).isEmpty());
    EXPECT_FALSE(actor.getItemInSlot(1).isValid());
    EXPECT_EQ(weapon.position.x, 12.0f);
    EXPECT_EQ(weapon.position.z, 14.0f);
    // With the place empty the reason is BadItem and no longer "alreadyDone".
    EXPECT_EQ(actor.damageWeaponInSlot(1, extra).flags, Reason::BadItem);
    EXPECT_EQ(extra, 0);
}

TEST_F(ActorInjuriesTest, HittingItselfShootsWithTheLoadedWeaponOrAddsThreeToNine)
{
    CombatActor& actor = addActor(Vector3(10.0f, 0.0f, 10.0f));
    TestWeapon& weapon = arm(actor);
    weapon.rounds = 5;
    // The copy foretells the draws without moving the real generator. It must draw in the order
    // hitSelf does, first the rounds and then the damage.
    halcyx::Random copy = rng();
    const int32_t rounds = static_cast<int32_t>(copy.range(1.0f, 5.0f));
    // The product is cut to an integer only once, at the end: 12.5 times 3 rounds gives 37, while
    // cutting 12.5 first would give 36.
    const int32_t damage = static_cast<int32_t>(copy.range(10.0f, 20.0f) * static_cast<float>(rounds));
    int32_t extra = 0;
    EXPECT_EQ(drawsTakenBy(rng(), [&] { EXPECT_TRUE(actor.hitSelf(extra).isEmpty()); }), 2);
    ASSERT_EQ(actor.received.size(), 1u);
    const CombatMessage& shot = actor.received[0];
    EXPECT_EQ(shot.attacker, actor.handle());
    EXPECT_EQ(shot.target, actor.handle());
    EXPECT_EQ(shot.weapon, weapon.handle());
    EXPECT_EQ(shot.hits, rounds);
    EXPECT_EQ(shot.damage, damage);
    EXPECT_EQ(shot.location, 0);
    // The actor stands at z 10, so the shot starts 2 units away along z and strikes 1 unit away.
    // Origin and impact thus differ although attacker and target are the same.
    EXPECT_EQ(shot.origin.z, 12.0f);
    EXPECT_EQ(shot.impact.z, 11.0f);
    EXPECT_EQ(weapon.rounds, 4) << "one attack's ammunition spent";
    EXPECT_EQ(extra, 0);

    // Empty: no shot; the draws are the rounds and the 3..9.
    for (uint32_t seed = 1; seed < 300; seed += 11) {
        weapon.rounds = 0;
        rng().seed = seed;
        // Starting from 10 shows that the 3 to 9 are added to the caller's value. Overwriting it
        // would give less than 13.
        extra = 10;
        EXPECT_EQ(drawsTakenBy(rng(), [&] { actor.hitSelf(extra); }), 2);
        EXPECT_GE(extra, 13);
        EXPECT_LE(extra, 19);
    }
    EXPECT_EQ(actor.received.size(), 1u);
}

TEST_F(ActorInjuriesTest, ACriticalOnItselfRollsItsEffectsAndMultiplier)
{
    CombatActor& actor = addActor();
    TestWeapon& weapon = arm(actor);
    // Equal limits fix the damage at 12 whatever is drawn, leaving the multiplier as the only
    // thing that can vary it.
    weapon.minDamage = 12;
    weapon.maxDamage = 12;
    weapon.rounds = 1;
    const halcyx::Random start = rng();
    halcyx::Random copy = start;
    copy.next(); // the rounds (always 1 from [1, 1))
    const float damage = copy.range(12.0f, 12.0f);
    // The first draw becomes a limit a of at least 2, and b is then drawn between 1 and a. These
    // draws depend on each other, so their order cannot change.
    const int32_t a = static_cast<int32_t>(copy.range(1.0f, 100.0f)) + 1;
    const float b = copy.range(1.0f, static_cast<float>(a));
    // The sum is cut after the addition and then held within 1 to 100: 72.5 + 40.2 = 112.7 becomes
    // 112 and then 100.
    int32_t roll = static_cast<int32_t>(copy.range(0.0f, 100.0f) + b);
    roll = roll > 99 ? 100 : roll <= 0 ? 1 : roll;
    uint16_t flags = 0;
    // The two rule functions take no generator as argument, so the fixture's own one must first be
    // moved to where the copy stands. The effects come first, because the multiplier needs their
    // flags.
    rng() = copy;
    rollCriticalHitEffects(flags, 0, roll);
    const int32_t multiplier = criticalDamageMultiplier(flags, actor.handle());
    // Back to the start: the actor's own roll must meet the same numbers.
    rng() = start;
    int32_t extra = 0;
    EXPECT_TRUE(actor.criticalSelf(extra).isEmpty());
    ASSERT_EQ(actor.received.size(), 1u);
    EXPECT_EQ(actor.received[0].effects.criticalHit, flags);
    // Damage is cut to an integer before it is multiplied, here 12 times the multiplier.
    EXPECT_EQ(actor.received[0].damage, static_cast<int32_t>(damage) * multiplier);
    EXPECT_EQ(extra, 0);

    // Without a usable weapon: 6 to 14 extra, no message.
    weapon.rounds = 0;
    for (uint32_t seed = 3; seed < 300; seed += 17) {
        rng().seed = seed;
        extra = 0;
        actor.criticalSelf(extra);
        EXPECT_GE(extra, 6);
        EXPECT_LE(extra, 14);
    }
    EXPECT_EQ(actor.received.size(), 1u);
}

TEST_F(ActorInjuriesTest, AFallenActorStaysDownUnconsciousAsleepOrUnderAVehicle)
{
    CombatActor& actor = addActor(Vector3(10.0f, 0.0f, 10.0f));
    // The map is told of the low box first, and the box is then raised to 14 without a second
    // update. The actor is thus listed as lying while its box gives the room it needs to stand.
    actor.box = IntegerBox{{37, 0, 37}, {43, 3, 43}}; // lying
    actor.updateMapPlacement();
    actor.box = IntegerBox{{37, 0, 37}, {43, 14, 43}}; // the extents it stands up in
    // The top of the floor at height 0 meets the bottom of the actor's box, and 20..60 reaches
    // past its 37..43 on all sides.
    tile({20, -4, 20}, {60, 0, 60});                   // the floor
    EXPECT_FALSE(actor.mustStayDown()) << "room to stand and ground below";
    actor.unconscious_ = 1;
    EXPECT_TRUE(actor.mustStayDown());
    actor.unconscious_ = 0;
    TestBrain& brain = add<TestBrain>();
    brain.sleeping = true;
    actor.attached_ = brain.handle();
    EXPECT_TRUE(actor.mustStayDown()) << "asleep";
    brain.sleeping = false;

    TestVehicle& vehicle = add<TestVehicle>();
    vehicle.position = Vector3(10.0f, 1.0f, 10.0f);
    // The vehicle spans 30..50 around the actor's 37..43. Its heights 4 to 12 lie above the lying
    // box, which ends at 3, but inside the standing one, which ends at 14.
    vehicle.box = IntegerBox{{30, 4, 30}, {50, 12, 50}};
    world().map().moveObject(vehicle, vehicle.box);
    EXPECT_TRUE(actor.mustStayDown()) << "under a vehicle whose footprint covers it";
    // The box still overlaps, so only the vehicle's own answer about its footprint changes the
    // result.
    vehicle.covers = false;
    EXPECT_FALSE(actor.mustStayDown()) << "a vehicle over it that does not cover it";
    // TearDown unlinks the tiles only, so the test takes the vehicle out of the cells itself.
    world().map().unlinkFromCells(vehicle);
}

TEST_F(ActorInjuriesTest, ConditionQueries)
{
    CombatActor& actor = addActor();
    EXPECT_FALSE(actor.isIncapacitated());
    // An actor that is still getting up counts as fallen. The action is cleared afterwards so that
    // the next check rests on the hit points alone.
    actor.currentAction_ = WideString("Getupback");
    EXPECT_TRUE(actor.isIncapacitated()) << "fallen";
    actor.currentAction_ = WideString();
    actor.status_.hitPoints = 0;
    EXPECT_TRUE(actor.isIncapacitated()) << "dead";
    actor.status_.hitPoints = 30;

    EXPECT_EQ(actor.scaleKnockDownChance(2.0f), 0.2f);
    EXPECT_EQ(actor.getHealthStatusKey().toUtf8(), "healthStatus0");
    actor.status_.hitPoints = 10;
    EXPECT_EQ(actor.getHealthStatusKey().toUtf8(), "healthStatus2");
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 0;
    EXPECT_EQ(actor.getHealthStatusKey().toUtf8(), Tables::healthStatusKey(0.0f).toUtf8())
        << "no maximum reads as fraction 0, not as a division by zero";
    // Machines use the same status number with another prefix. The maximum is set back to 30, so
    // 30 of 30 hit points is full health again.
    actor.itemType_ = WideString("RobotHumanoid");
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
    actor.status_.hitPoints = 30;
    EXPECT_EQ(actor.getHealthStatusKey().toUtf8(), "robothealthStatus0");

    actor.unconscious_ = 1;
    // Waking replaces the endless time of -1 with one drawn from 0 up to 4. A second call finds
    // the actor conscious and must not draw, or later random results would shift.
    actor.unconsciousTime_ = -1.0f;
    EXPECT_EQ(drawsTakenBy(rng(), [&] { actor.wakeUp(); }), 1);
    EXPECT_EQ(actor.unconscious_, 0);
    EXPECT_GE(actor.unconsciousTime_, 0.0f);
    EXPECT_LT(actor.unconsciousTime_, 4.0f);
    EXPECT_EQ(drawsTakenBy(rng(), [&] { actor.wakeUp(); }), 0) << "awake already";
}

} // namespace
} // namespace kyv::test
