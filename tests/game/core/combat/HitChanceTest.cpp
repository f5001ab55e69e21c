// The attack check, the chance to hit and the chance of area attacks.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/Tables.h"
#include "game/core/combat/HitChance.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/core/combat/CombatFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// An attacker at (10, 0, 10) aiming down z at a target 5 units away (a gap of 4.25 between their boxes) with a
// long-class rifle of range 100; skill 60, perception 10, so that the chance is the skill alone until a case
// changes something.
class HitChanceTest : public CombatFixture {
protected:
    // The case loops call this again for each case, so it has to build everything from nothing and
    // set all three pointers anew.
    void SetUp() override
    {
        CombatFixture::SetUp();
        attacker = &add<TestFighter>(Vector3(10.0f, 0.0f, 10.0f));
        target = &add<TestFighter>(Vector3(10.0f, 0.0f, 15.0f));
        weapon = &add<TestWeapon>(Vector3(30.0f, 0.0f, 30.0f), {1, 1, 1});
        world().map().removeObject(*weapon); // held, not on the map
        weapon->mode.weaponSkill = WideString("smallGuns");
        weapon->mode.rangeClass = WideString("Long");
        weapon->mode.spread = WideString("None");
        attacker->attributes.skills.values[Skills::SmallGuns] = 60;
        attacker->attributes.stats.values[Stats::Perception] = 10;
    }

    // The full calculation with its terms, aimed at the target's own position; check() below runs
    // only the test of whether the attack is allowed.
    AttackCheck chance() { return hitChance(*attacker, *target, target->position, *weapon, WideString()); }
    // The last argument waives the dead and blocked tests. It is passed as true only when the
    // target is already dead, so a living target is still tested for a wall in between.
    AttackCheck check(bool skipSequenceTest = false)
    {
        return baseHitChance(*attacker, *target, target->position, *weapon, WideString(), skipSequenceTest,
                             !target->isAlive());
    }
    // Players 1 (team 1, human) and 2 (team 0, computer): enemies.
    void addTwoSides()
    {
        // The order of the two calls fixes the indices 1 and 2. The actors belong to neither side
        // until a test sets their player index.
        addPlayer(1, Player::ControlHuman);
        addPlayer(0, Player::ControlComputer);
    }

    TestFighter* attacker = nullptr;
    TestFighter* target = nullptr;
    TestWeapon* weapon = nullptr;
};

// Each case changes one thing on the plain setup and expects 60 plus or minus that term. The first
// number is the clamped chance and the second the raw sum, so a term that the clamp would hide is
// still checked.
TEST_F(HitChanceTest, EachTermMovesTheChanceAsItsRuleSays)
{
    struct Case {
        const char* what;
        // The change is kept as a function because it must run after the fixture is rebuilt. It
        // reaches the actors through the fixture's pointers and so sees the new ones.
        std::function<void()> setUp;
        int32_t chance;
        int32_t rawChance;
        const char* location = "";
    };
    // Taken from the table, so the aimed-shot case follows the data instead of repeating its
    // number.
    const int32_t eyesPenalty = Tables::bodyLocationAimPenalty(WideString("Eyes"));
    const Case cases[] = {
        {"the skill alone", [] {}, 60, 60},
        {"touching with a short weapon: pointBlank 29, closeDefence (1 - 0.0015 / 3) x 60 x 0.33 = 19",
         [&] {
             // At half a unit apart the boxes touch, which brings in the point-blank and
             // close-defence terms together: 60 + 29 - 19 = 70. The next case keeps the distance
             // but has the long range class, so only the 19 remains: 41.
             moveTo(*target, Vector3(10.0f, 0.0f, 10.5f));
             weapon->mode.rangeClass = WideString("Short");
             TestWeapon& knife = add<TestWeapon>(Vector3(40.0f, 0.0f, 40.0f), {1, 1, 1});
             knife.melee = true;
             target->activeItem = knife.handle();
             target->attributes.skills.values[Skills::MeleeWeapons] = 60;
         },
         70, 70},
        {"touching with a long-class weapon: no pointBlank",
         [&] {
             moveTo(*target, Vector3(10.0f, 0.0f, 10.5f));
             TestWeapon& knife = add<TestWeapon>(Vector3(40.0f, 0.0f, 40.0f), {1, 1, 1});
             knife.melee = true;
             target->activeItem = knife.handle();
             target->attributes.skills.values[Skills::MeleeWeapons] = 60;
         },
         41, 41},
        {"touching a crouching target: closeBonus 10",
         [&] {
             moveTo(*target, Vector3(10.0f, 0.0f, 10.5f));
             // Stance 1 is the crouch. The target holds no melee weapon here, so no defence is
             // subtracted from the bonus of 10.
             target->stance = 1;
         },
         70, 70},
        {"3 units above the target's feet: height 12", [&] { moveTo(*attacker, Vector3(10.0f, 3.0f, 10.0f)); }, 72, 72},
        {"8 units above: height 30", [&] { moveTo(*attacker, Vector3(10.0f, 8.0f, 10.0f)); }, 90, 90},
        {"range 20 at distance 18: 80 falls off to 40",
         [&] {
             weapon->range = 20.0f;
             attacker->attributes.skills.values[Skills::SmallGuns] = 80;
             // The gap is 28.75 - 10 - 0.75 = 18, nine tenths of the range. The next case is also
             // at nine tenths, 13.5 of 15, and loses nothing, so the falloff does not follow from
             // that ratio alone.
             moveTo(*target, Vector3(10.0f, 0.0f, 28.75f));
         },
         40, 40},
        {"range 15 at distance 13.5: no falloff",
         [&] {
             weapon->range = 15.0f;
             attacker->attributes.skills.values[Skills::SmallGuns] = 80;
             moveTo(*target, Vector3(10.0f, 0.0f, 24.25f));
         },
         80, 80},
        {"a sum of 130 is clamped to 95", [&] { attacker->attributes.skills.values[Skills::SmallGuns] = 130; }, 95,
         130},
        {"a sum of -20 is clamped to 0", [&] { target->attributes.derived.values[Derived::ArmorClass] = 80; }, 0, -20},
        {"armour class above 80 counts 80", [&] { target->attributes.derived.values[Derived::ArmorClass] = 90; }, 0,
         -20},
        {"perception 1: rangePenalty (int)(4 x (6.375 - 4)) = 9",
         [&] { attacker->attributes.stats.values[Stats::Perception] = 1; }, 51, 51},
        {"an actor across the line of fire: obstruction 5", [&] { add<TestFighter>(Vector3(10.0f, 0.0f, 12.5f)); }, 55,
         55},
        {"a wall in front of the target: full cover 30 (and the line blocked)",
         [&] {
             // The wall stands between z 13 and 13.5 and starts one unit below the ground, so it
             // covers the target from the feet up. The chance is still worked out, to 60 - 30,
             // although the line of fire is blocked.
             tile({30, -4, 52}, {50, 20, 54});
         },
         30, 30},
        {"the accuracy bonus", [&] { weapon->mode.accuracyBonus = 10; }, 70, 70},
        {"an aimed shot at the eyes", [&] {}, 60 - eyesPenalty, 60 - eyesPenalty, "Eyes"},
        {"a large target: size 15",
         [&] {
             // One more quarter unit in width and depth is enough for the size term.
             target->box.maximum.x += 1;
             target->box.maximum.z += 1;
         },
         75, 75},
        {"a target with a leg injury", [&] { target->injuries = InjuredLeftLeg; }, 80, 80},
        {"an incapacitated target with a head injury",
         [&] {
             // Both conditions together add 50, so the raw sum of 110 runs over the upper limit
             // and the chance is held at 95.
             target->incapacitated = true;
             target->injuries = InjuredHead | InjuredRightLeg;
         },
         95, 110},
        {"an attacker with an arm injury", [&] { attacker->injuries = InjuredRightArm; }, 40, 40},
        {"an attacker with arm, eye and torso injuries",
         [&] { attacker->injuries = InjuredLeftArm | InjuredEyes | InjuredTorso; }, 0, -40},
        {"a targeting computer against a neutral target",
         [&] { attacker->attributes.otraits.flags[OTraits::TargetingComputer] = 1; }, 45, 45},
        {"a targeting computer against an enemy",
         [&] {
             // The computer adds 15 only against an enemy. Without the two sides the same device
             // costs 15, as the case before shows.
             addTwoSides();
             attacker->setPlayerIndex(1);
             target->setPlayerIndex(2);
             attacker->attributes.otraits.flags[OTraits::TargetingComputer] = 1;
         },
         75, 75},
        {"firing from a moving vehicle one drives: 20",
         [&] {
             TestVehicle& car = add<TestVehicle>(Vector3(50.0f, 0.0f, 50.0f));
             // Naming the driver is what makes the penalty 20; the passenger case below sets only
             // the attacker's vehicle and loses 10. The gunner perk brings the driver's 20 down to
             // 10.
             car.driver = attacker->handle();
             attacker->setVehicle(car.handle());
         },
         40, 40},
        {"the same with the gunner perk: 10",
         [&] {
             TestVehicle& car = add<TestVehicle>(Vector3(50.0f, 0.0f, 50.0f));
             car.driver = attacker->handle();
             attacker->setVehicle(car.handle());
             attacker->attributes.perks.ranks[PerkIndex::Gunner] = 1;
         },
         50, 50},
        {"a passenger of a moving vehicle: 10",
         [&] { attacker->setVehicle(add<TestVehicle>(Vector3(50.0f, 0.0f, 50.0f)).handle()); }, 50, 50},
        {"difficulty 0, a human's unit attacking a computer's: (int)((1 / 0.7 - 1) x 40) = 17",
         [&] {
             // The difficulty factor less 1 is scaled by 40 and cut to an integer: 1 / 0.7 gives
             // 17.14 and so 17, while the computer's own 0.7 gives -12 in the case after it.
             world().options.difficulty = 0;
             addTwoSides();
             attacker->setPlayerIndex(1);
             target->setPlayerIndex(2);
         },
         77, 77},
        {"difficulty 0, a computer's unit attacking a human's: -12",
         [&] {
             world().options.difficulty = 0;
             addTwoSides();
             attacker->setPlayerIndex(2);
             target->setPlayerIndex(1);
         },
         48, 48},
    };
    for (const Case& c : cases) {
        // Rebuilds the world by hand so that no case inherits another's actors, tiles or injuries.
        // The framework's own SetUp is undone first, and its TearDown later clears up after the
        // last case.
        TearDown();
        SetUp();
        c.setUp();
        const AttackCheck result = hitChance(*attacker, *target, target->position, *weapon, WideString(c.location));
        EXPECT_EQ(static_cast<int32_t>(result.chance), c.chance) << c.what;
        EXPECT_EQ(result.rawChance, c.rawChance) << c.what;
    }
}

// Each case breaks one condition and compares the whole flag word, so an extra flag would fail as
// surely as a missing one.
TEST_F(HitChanceTest, EachFailureOfTheAttackCheckSetsItsOwnFlag)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        uint16_t flags;
    };
    // The case list can point this at something other than the usual target. It is captured by
    // reference, so the loop sees the change.
    Entity* victim = nullptr;
    const Case cases[] = {
        {"nothing wrong", [] {}, 0},
        {"no weapon", [&] { weapon->weapon = false; }, AttackCheck::BadWeapon},
        {"a disabled mode", [&] { weapon->mode.enabled = 0; }, AttackCheck::BadWeapon},
        {"the attacker may not use it", [&] { attacker->weaponRefusal = 0x001; }, AttackCheck::BadWeapon},
        {"3 action points for an attack of 4", [&] { attacker->actionPoints = 3.0f; }, AttackCheck::BadAP},
        {"no ammunition", [&] { weapon->loaded = false; }, AttackCheck::BadAmmo},
        {"range 4 at distance 4.25", [&] { weapon->range = 4.0f; }, AttackCheck::BadRange},
        {"minimum range 5 at distance 4.25", [&] { weapon->minimumRange = 5.0f; }, AttackCheck::TooClose},
        {"climbing", [&] { attacker->climbing = true; }, AttackCheck::BadSequence},
        {"busy", [&] { attacker->idle = false; }, AttackCheck::BadSequence},
        {"both arms injured", [&] { attacker->injuries = InjuredLeftArm | InjuredRightArm; }, AttackCheck::TooInjured},
        {"one arm injured", [&] { attacker->injuries = InjuredLeftArm; }, 0},
        {"unconscious", [&] { attacker->unconscious = true; }, AttackCheck::TooInjured},
        {"a dead target", [&] { target->alive = false; }, AttackCheck::IsDead},
        {"a target off the map", [&] { world().map().removeObject(*target); }, AttackCheck::IsDead},
        {"a wall between",
         [&] {
             // The wall blocks the line, while the actor in the next case does not: someone in the
             // way costs chance in the full calculation but raises no flag.
             tile({30, 0, 48}, {50, 20, 50});
         },
         AttackCheck::IsBlocked},
        {"an actor between", [&] { add<TestFighter>(Vector3(10.0f, 0.0f, 12.5f)); }, 0},
        {"the attacker itself", [&] { victim = attacker; }, AttackCheck::BadTarget},
        {"the weapon (no life, not on the map)", [&] { victim = weapon; },
         AttackCheck::BadTarget | AttackCheck::IsDead},
        {"the vehicle the attacker rides in",
         [&] {
             // The car stands where the target does, so neither range nor arc adds a flag. It
             // counts as a forbidden target because the attacker rides in it, and as dead because
             // it has no life.
             TestVehicle& car = add<TestVehicle>(Vector3(10.0f, 0.0f, 15.0f));
             attacker->setVehicle(car.handle());
             victim = &car;
         },
         AttackCheck::BadTarget | AttackCheck::IsDead},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Must come after SetUp, which has just replaced the target, and before the case's own
        // change, which may choose another victim.
        victim = target;
        c.setUp();
        const AttackCheck result =
            baseHitChance(*attacker, *victim, victim->position, *weapon, WideString(), false, false);
        EXPECT_EQ(result.failureFlags, c.flags) << c.what;
        // The check only collects flags. Even a permitted attack leaves both chances at 0, and
        // they are filled in by hitChance.
        EXPECT_EQ(result.chance, 0) << c.what;
        EXPECT_EQ(result.rawChance, 0) << c.what;
    }
}

TEST_F(HitChanceTest, TheFullChanceSkipsTheBusyTestAndAPlainEntityMayNotAttack)
{
    attacker->idle = false;
    EXPECT_EQ(check().failureFlags, AttackCheck::BadSequence);
    // Passing true waives the test for a busy attacker. The full calculation does the same, as the
    // next line shows.
    EXPECT_EQ(check(true).failureFlags, 0);
    EXPECT_EQ(chance().failureFlags, 0);

    // A plain entity refuses every weapon, has no points and is never idle.
    Entity& crate = add<Entity>(Vector3(10.0f, 0.0f, 10.0f));
    // The three flags come together, so the check does not stop at its first failure.
    EXPECT_EQ(baseHitChance(crate, *target, target->position, *weapon, WideString(), false, false).failureFlags,
              AttackCheck::BadWeapon | AttackCheck::BadAP | AttackCheck::BadSequence);
}

TEST_F(HitChanceTest, AnAttackOnAGroundPointIsNeverBlockedOrDead)
{
    tile({30, 0, 48}, {50, 20, 50}); // a wall between the attacker and the point
    // The null entity stands for a bare point on the ground; the position passed alongside it is
    // the real aim.
    Entity& ground = world().entities().nullEntity();
    const Vector3 point(10.0f, 0.0f, 15.0f);
    EXPECT_EQ(baseHitChance(*attacker, ground, point, *weapon, WideString(), false, true).failureFlags, 0);
    // Only these two bits are looked at, because the claim is about blocking and death and not
    // about the rest of the calculation.
    EXPECT_EQ(hitChance(*attacker, ground, point, *weapon, WideString()).failureFlags &
                  (AttackCheck::IsBlocked | AttackCheck::IsDead),
              0);
    // The same attack without the waiver raises both flags, which shows that the wall really
    // stands in the line and that the last argument made the difference.
    EXPECT_EQ(baseHitChance(*attacker, ground, point, *weapon, WideString(), false, false).failureFlags,
              AttackCheck::IsBlocked | AttackCheck::IsDead);
    // A living target behind the same wall is blocked.
    EXPECT_EQ(chance().failureFlags, AttackCheck::IsBlocked);
}

TEST_F(HitChanceTest, AnAimFarOffTheMapTracesWithoutOverflow)
{
    // A point beyond the integer range of quarter units (a command from a peer may name one).
    Entity& ground = world().entities().nullEntity();
    // Four times this value is far beyond a 32-bit integer, and converting such a float is
    // undefined in C++, so the trace has to deal with it before it turns the point into map units.
    const Vector3 far(3.0e30f, 3.0e30f, 3.0e30f);
    EXPECT_EQ(lineOfFireCrossings(*attacker, ground, far), 0);
}

TEST_F(HitChanceTest, TheAttackDistanceAllowsForTheBoxes)
{
    // The boxes are 3 quarter units wide and deep. The sum of the four sides over 16 is 0.75,
    // which leaves 5 - 0.75 = 4.25.
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3()), 4.25f) << "5 less (3 + 3 + 3 + 3) / 16";
    // Half a unit less 0.75 would be negative, so the result is held at 0.001. Only two actors on
    // the very same spot give a true 0.
    moveTo(*target, Vector3(10.0f, 0.0f, 10.5f));
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3()), 0.001f) << "touching: the smallest gap";
    moveTo(*target, Vector3(10.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3()), 0.0f) << "one point";

    // A dead target no longer supplies the position. The point passed in is used instead, and a
    // zero vector counts as none.
    target->alive = false;
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3()), 0.0f) << "no point";
    // A point has no box, so only the attacker's own sides are taken off: 5 - 6 / 16 = 4.625.
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3(10.0f, 0.0f, 15.0f)), 4.625f)
        << "from the attacker's edge (6 / 16) to the point";
    moveTo(*attacker, Vector3(10.0f, 4.0f, 10.0f));
    // With 10 along the ground and 4 in height the straight line would be about 10.8. The result
    // is 10 exactly, so neither the height nor the attacker's box enters here.
    EXPECT_FLOAT_EQ(rangeFactor(*attacker, *target, Vector3(10.0f, 0.0f, 20.0f)), 10.0f)
        << "more than 6 away and 2 above: the horizontal distance";
}

TEST_F(HitChanceTest, TheArcOfEachSpread)
{
    struct Case {
        const char* spread;
        float angle;
        bool outside;
    };
    // Angles are in half turns, so 1 is straight behind. The pairs enclose the limits: a spray
    // ends between 0.17 and 0.18, a single shot between 0.12 and 0.13.
    const Case cases[] = {
        {"Radial", 0.9f, false}, {"Spray", 0.17f, false}, {"Spray", 0.18f, true}, {"Cone", 0.15f, false},
        {"None", 0.12f, false},  {"None", 0.13f, true},   {"Burst", 0.13f, true}, {"Straight", 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOutsideArc(WideString(c.spread), c.angle), c.outside) << c.spread << " " << c.angle;

    // The second vector has length 2, so the angle must not depend on the lengths. A zero vector,
    // as in the last of these checks, has no direction and gives 0.
    EXPECT_FLOAT_EQ(halfTurnAngle(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, -2.0f)), 1.0f);
    EXPECT_FLOAT_EQ(halfTurnAngle(Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f)), 0.5f);
    EXPECT_FLOAT_EQ(halfTurnAngle(Vector3(), Vector3(1.0f, 0.0f, 0.0f)), 0.0f);

    // A single shot at the target's own point is never outside; one aimed 0.15 half turns aside is, unless it
    // sprays.
    EXPECT_EQ(chance().failureFlags, 0);
    // 27 degrees are 0.15 half turns. The factors are the sine and cosine of that angle, which
    // keeps the point 5 units away so that only the direction changes.
    const Vector3 aside(10.0f + 5.0f * 0.4539905f, 0.0f, 10.0f + 5.0f * 0.8910065f); // 27 degrees off
    EXPECT_EQ(hitChance(*attacker, *target, aside, *weapon, WideString()).failureFlags, AttackCheck::BadRange);
    // 0.15 is outside the single shot's arc and inside the spray's, so the same aim passes once
    // the spread changes.
    weapon->mode.spread = WideString("Spray");
    EXPECT_EQ(hitChance(*attacker, *target, aside, *weapon, WideString()).failureFlags, 0);
}

TEST_F(HitChanceTest, AnAreaAttackSparesAFriendLyingCloseButNotAnEnemy)
{
    addTwoSides();
    attacker->setPlayerIndex(1);
    weapon->mode.spread = WideString("Spray");
    attacker->attributes.skills.values[Skills::SmallGuns] = 90;
    // The gap is 2.75 less the 0.75 for the boxes. The next line lays the target down with stance
    // 2.
    moveTo(*target, Vector3(10.0f, 0.0f, 12.75f)); // a gap of 2: |g|^2 = 4
    target->stance = 2;

    target->setPlayerIndex(1);
    const AttackCheck friendly = shapeHitChance(*attacker, target->position, *target, *weapon);
    // A friend who is spared is reported as out of range, with a chance of 0. Standing up, or
    // belonging to the other side, lifts the exception, as the next two checks show.
    EXPECT_EQ(friendly.failureFlags, AttackCheck::BadRange);
    EXPECT_EQ(friendly.chance, 0);

    target->stance = 0;
    EXPECT_EQ(shapeHitChance(*attacker, target->position, *target, *weapon).failureFlags, 0) << "standing";

    target->stance = 2;
    target->setPlayerIndex(2);
    const AttackCheck enemy = shapeHitChance(*attacker, target->position, *target, *weapon);
    EXPECT_EQ(enemy.failureFlags, 0);
    EXPECT_EQ(enemy.chance, 70) << "an area attack's chance is capped at 70";
    // The raw value keeps the full skill of 90; only the chance itself is held at 70.
    EXPECT_EQ(enemy.rawChance, 90);

    // A candidate outside the arc of the spray.
    const AttackCheck aside = shapeHitChance(*attacker, Vector3(14.0f, 0.0f, 10.0f), *target, *weapon);
    EXPECT_EQ(aside.failureFlags, AttackCheck::BadRange);
}

TEST_F(HitChanceTest, TheQueriesDrawNothingAndSearchTheMapAtMostSixTimes)
{
    TestWeapon& rifle = *weapon;
    // attackHitChance is given no weapon, so the attacker must hold one for the comparison below.
    attacker->activeItem = rifle.handle();
    // The actor and the wall give the trace something to meet, so the search count is taken on a
    // line that is not empty.
    add<TestFighter>(Vector3(10.0f, 0.0f, 12.5f));
    tile({30, -4, 52}, {50, 20, 54});
    const uint32_t seed = world().rng().seed;

    const int32_t before = halcyx::MapManager::nextSearchId();
    const AttackCheck full = chance();
    // Asking for an id uses one up, so the second call itself is taken off: with 7 before, five
    // searches take 8 to 12, the next call gives 13, and 13 - 7 - 1 = 5.
    const int32_t searches = halcyx::MapManager::nextSearchId() - before - 1;
    EXPECT_LE(searches, 6);
    EXPECT_GE(searches, 5) << "the line of fire and the four cover lines";
    EXPECT_EQ(full.chance, attackHitChance(*attacker, *target).chance);

    shapeHitChance(*attacker, target->position, *target, *weapon);
    check();
    rangeFactor(*attacker, *target, target->position);
    // An unchanged seed means that none of these queries drew a number, so asking for a chance
    // cannot alter the rolls that follow.
    EXPECT_EQ(world().rng().seed, seed);
}

} // namespace
} // namespace kyv::test
