// The brain's look around, its target choice, its weapon, hand and fire mode
// and the location it aims at.
#include <gtest/gtest.h>

#include "game/core/Skills.h"
#include "game/core/Tables.h"
#include "tests/game/entity/ai/TacticsFixture.h"

namespace kyv::tacticstest {
namespace {

// Puts a brain through looking around, rating and choosing a target, choosing a weapon and aiming,
// and checks the state it leaves. Scan tests place fighters on the map, call scanForTargets and
// read visibleEntities, currentTarget and the stored events. Weapon and aim tests start from a
// preset currentTarget, so they need no scan; the weapon tests read the calls recorded by the body
// and the modes recorded by the gun. Those two records pile up, so they are cleared before a step
// that is judged by them.
class TargetScanTest : public TacticsTest {};

TEST_F(TargetScanTest, EverySightOfAnEnemyIsReportedAndChosen)
{
    TestFighter& enemy = fighter(2, Vector3(0.0f, 0.0f, 8.0f));
    // The second pass meets an enemy that is already known and must store the event again, so the
    // count equals the scan number while visibleEntities still holds one entry.
    for (int32_t scan = 1; scan <= 2; ++scan) {
        brain->scanForTargets();
        EXPECT_EQ(storedEvents("seeTarget"), scan) << "scan " << scan;
    }
    ASSERT_EQ(brain->visibleEntities.size(), 1u);
    EXPECT_EQ(brain->visibleEntities[0], enemy.handle());
    EXPECT_EQ(brain->currentTarget, enemy.handle());
    EXPECT_GT(brain->targetRating, 0.0f);
}

TEST_F(TargetScanTest, SightRadiusAwakeAndAsleep)
{
    // Awake, the sight circle (radius 17) lies 6.8 ahead; asleep it is radius 3 around the body.
    TestFighter& behind = fighter(2, Vector3(0.0f, 0.0f, -2.5f));
    TestFighter& ahead = fighter(2, Vector3(0.0f, 0.0f, 5.0f));
    struct Row {
        bool sleeping;
        bool seesBehind;
        bool seesAhead;
    };
    // Awake, 9 behind is 15.8 from the circle's centre (6.8 + 9), inside 17. Asleep, 2.5 behind is
    // inside 3 and 5 ahead is not, so only the fighter behind is seen.
    for (const Row& row : {Row{false, true, true}, Row{true, true, false}}) {
        SCOPED_TRACE(row.sleeping ? "asleep" : "awake");
        behind.position = Vector3(0.0f, 0.0f, row.sleeping ? -2.5f : -9.0f);
        // The position is written directly, so the map placement is refreshed before the scan
        // looks for the fighter.
        behind.updateMapPlacement();
        brain->sleeping = row.sleeping ? 1 : 0;
        brain->scanForTargets();
        bool seenBehind = false;
        bool seenAhead = false;
        for (EntityHandle seen : brain->visibleEntities) {
            seenBehind = seenBehind || seen == behind.handle();
            seenAhead = seenAhead || seen == ahead.handle();
        }
        EXPECT_EQ(seenBehind, row.seesBehind);
        EXPECT_EQ(seenAhead, row.seesAhead);
    }
}

TEST_F(TargetScanTest, FarEnemiesDelayTheNextScan)
{
    // Edge distance = distance - 0.75 (two boxes of footprint 6).
    struct Row {
        const char* what;
        float edge;
        float expected; // the next scan after the scan at time t
    };
    const float t = World::current->entityWorldTime();
    TestFighter& enemy = fighter(2, Vector3());
    for (const Row& row : {Row{"30: the caller's time stands", 30.0f, 99.0f}, Row{"50: +4", 50.0f, t + 4.0f},
                           Row{"80: +6", 80.0f, t + 6.0f}, Row{"120: +10", 120.0f, t + 10.0f}}) {
        SCOPED_TRACE(row.what);
        enemy.position = Vector3(0.0f, 0.0f, row.edge + 0.75f);
        enemy.updateMapPlacement();
        // 99 is a marker, set again for each row because the scan before may have replaced it.
        // Reading it back proves that the scan left the time alone.
        brain->nextTargetScan = 99.0f;
        brain->scanForTargets();
        EXPECT_FLOAT_EQ(brain->nextTargetScan, row.expected);
    }
    // No hostile unit at all: the longest pause.
    enemy.alive = false;
    brain->nextTargetScan = 99.0f;
    brain->scanForTargets();
    EXPECT_FLOAT_EQ(brain->nextTargetScan, t + 10.0f);
}

TEST_F(TargetScanTest, HiddenEnemiesRateNothing)
{
    TestFighter& enemy = fighter(2, Vector3(0.0f, 0.0f, 1.5f));
    enemy.hidden = true;
    EXPECT_EQ(brain->rateTarget(enemy.handle()), 0.0f);
    brain->scanForTargets();
    EXPECT_TRUE(brain->visibleEntities.empty());
    EXPECT_FALSE(brain->currentTarget.isValid());
    EXPECT_EQ(storedEvents("seeTarget"), 0);
    // A friend rates nothing either.
    TestFighter& mate = fighter(1, Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(brain->rateTarget(mate.handle()), 0.0f);
}

TEST_F(TargetScanTest, RatingAndTheQuarterOfAnUnseenEnemy)
{
    TestFighter& enemy = fighter(2, Vector3(0.0f, 0.0f, 30.0f));
    const float feeling = static_cast<float>(body->getFeelingTowards(enemy.handle()));
    // The formula below subtracts the feeling, so a negative one raises the rating: -10 would give
    // 0.5 + 0.5 + 0.033 = 1.033.
    ASSERT_LT(feeling, 0.0f);
    const float expected = 0.5f - 0.05f * feeling + 0.1f / 3.0f; // proximity 0 at 30 units, no advice: 0.1
    EXPECT_NEAR(brain->rateTarget(enemy.handle()), expected, 1e-5f);

    // Unseen, it is still chosen when nothing better exists, at a quarter of its rating.
    brain->visibleEntities = {enemy.handle()};
    // The enemy stays in visibleEntities while out of sight, and that is the case that cuts the
    // rating: 1.033 would become 0.258.
    hide(enemy);
    EXPECT_TRUE(brain->chooseTarget());
    EXPECT_EQ(brain->currentTarget, enemy.handle());
    EXPECT_NEAR(brain->targetRating, expected * 0.25f, 1e-5f);

    // A seen enemy nearer beats it; the kill-unit tag outweighs both.
    TestFighter& near = fighter(2, Vector3(0.0f, 0.0f, 10.0f));
    brain->visibleEntities = {enemy.handle(), near.handle()};
    EXPECT_TRUE(brain->chooseTarget());
    EXPECT_EQ(brain->currentTarget, near.handle());
    enemy.setTagName(WideString("Boss"));
    // The tagged enemy is still the farther, unseen one, so the tag has to overcome both the
    // quarter and the nearer rival.
    controller->setKillUnitTag(WideString("Boss"), 0);
    EXPECT_TRUE(brain->chooseTarget());
    EXPECT_EQ(brain->currentTarget, enemy.handle());
}

TEST_F(TargetScanTest, ARiderMakesItsVehicleTheTarget)
{
    TestFighter& rider = fighter(2, Vector3(0.0f, 0.0f, 6.0f));
    TestFighter& vehicle = fighter(0, Vector3(0.0f, 0.0f, 6.0f));
    rider.setVehicle(vehicle.handle());
    // Only the rider is listed, so the vehicle can become the target only through it, and the
    // rating kept is the rider's.
    brain->visibleEntities = {rider.handle()};
    EXPECT_TRUE(brain->chooseTarget());
    EXPECT_EQ(brain->currentTarget, vehicle.handle());
    EXPECT_NEAR(brain->targetRating, brain->rateTarget(rider.handle()), 1e-5f);
}

TEST_F(TargetScanTest, CorpsesOfTeamMatesWhileCalm)
{
    TestFighter& mate = fighter(1, Vector3(0.0f, 0.0f, 4.0f));
    mate.alive = false;
    brain->scanForTargets();
    EXPECT_EQ(storedEvents("seeCorpse"), 1);
    brain->highestDesire = 0.9f; // alert: no corpse scan
    brain->scanForTargets();
    EXPECT_EQ(storedEvents("seeCorpse"), 1);
}

// Gives each test an enemy 8 ahead as the current target, assigned directly so that the weapon
// choice is judged without a scan.
class WeaponChoiceTest : public TacticsTest {
protected:
    void SetUp() override
    {
        TacticsTest::SetUp();
        enemy = &fighter(2, Vector3(0.0f, 0.0f, 8.0f));
        brain->currentTarget = enemy->handle();
    }
    // Puts the weapons into the hands (the first active) and runs a weapon check.
    void check(TestArm* active, TestArm* other)
    {
        // A null arm becomes an empty handle. Both hands are rewritten, so a switch made by an
        // earlier check does not carry over.
        body->hands[0] = active != nullptr ? active->handle() : EntityHandle();
        body->hands[1] = other != nullptr ? other->handle() : EntityHandle();
        body->activeHand = 0;
        body->calls.clear();
        // The last check is moved back in time, or the two-second pause would suppress this one.
        // The gun's modes are not cleared here; a test that compares several checks clears them
        // itself.
        brain->weaponCheckTime = -10.0f;
        brain->chooseWeapon();
    }
    TestFighter* enemy = nullptr;
};

TEST_F(WeaponChoiceTest, MeleeInHandGunInTheOther)
{
    TestArm& knife = arm(1.0f);
    TestArm& gun = arm(20.0f);
    check(&knife, &gun);
    EXPECT_TRUE(body->called("switchHand"));
    EXPECT_EQ(body->getActiveItem(), gun.handle());
    // The gun in hand stays.
    check(&gun, &knife);
    EXPECT_FALSE(body->called("switchHand"));
    // An unusable weapon (no ammunition anywhere) is put away and the other hand taken.
    gun.loaded = false;
    check(&gun, &knife);
    EXPECT_TRUE(body->called("unequip0"));
    EXPECT_TRUE(body->called("switchHand"));
    // Within two seconds of the last check nothing changes.
    body->calls.clear();
    brain->chooseWeapon();
    EXPECT_TRUE(body->calls.empty());
}

TEST_F(WeaponChoiceTest, TwoMeleeWeaponsSwitchOnThirtyPercent)
{
    TestArm& knife = arm(1.0f);
    TestArm& club = arm(2.0f);
    int32_t switched = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        world().rng().seed = seed * 7919u;
        // A copy of the generator shows the next roll without using it up. This works only while
        // the weapon check's first draw decides the switch; an extra draw before it would make the
        // two disagree.
        halcyx::Random peek = world().rng();
        const bool expected = peek.unit() < 0.3f;
        check(&knife, &club);
        EXPECT_EQ(body->called("switchHand"), expected) << "seed " << seed;
        switched += expected ? 1 : 0;
    }
    // Both outcomes must turn up among the 40 seeds, or the comparison above would have tested one
    // branch only.
    EXPECT_GT(switched, 0);
    EXPECT_LT(switched, 40);
}

TEST_F(WeaponChoiceTest, FewRoundsFireTheLightestMode)
{
    TestArm& gun = arm(20.0f);
    TestArm& rounds = arm(0.0f);
    rounds.weapon = false;
    gun.ammo = rounds.handle();
    gun.areaMode = true;
    gun.mode.spread = WideString("Straight");
    // The two counts sit on either side of the limit: 9 rounds give up the strongest mode, 10 keep
    // it.
    for (const auto& [count, expected] : {std::pair{9, "lightest"}, std::pair{10, "strongest"}}) {
        rounds.quantity = count;
        gun.modes.clear();
        check(&gun, nullptr);
        EXPECT_EQ(gun.lastMode(), expected) << count << " rounds";
    }
    // A single-round strongest mode is kept whatever the ammunition.
    gun.areaMode = false;
    rounds.quantity = 0;
    gun.modes.clear();
    check(&gun, nullptr);
    EXPECT_EQ(gun.lastMode(), "strongest");
}

TEST_F(WeaponChoiceTest, AnAreaModeThatEndangersFriendsIsRefused)
{
    TestArm& gun = arm(20.0f);
    TestArm& rounds = arm(0.0f);
    rounds.weapon = false;
    // Fifty rounds are well over the limit of 10, so the lightest mode can only come from the
    // danger to friends.
    rounds.quantity = 50;
    gun.ammo = rounds.handle();
    gun.areaMode = true;
    gun.mode.weaponSkill = WideString("smallGuns");
    body->attributes.skills.values[Skills::SmallGuns] = 150; // sure hits: the chances count
    struct Row {
        const char* shape;
        float blast;
    };
    for (const Row& row : {Row{"Burst", 0.0f}, Row{"Spray", 0.0f}, Row{"Radial", 0.0f}, Row{"Cone", 0.0f},
                           Row{"Radius", 3.0f}, Row{"Straight", 3.0f}}) {
        SCOPED_TRACE(row.shape);
        gun.mode.spread = WideString(row.shape);
        gun.blast = row.blast;
        // Only the enemy in the area: the strongest mode stays.
        gun.modes.clear();
        check(&gun, nullptr);
        EXPECT_EQ(gun.lastMode(), "strongest");
        // Three friends around the enemy outweigh it: the lightest mode.
        std::vector<TestFighter*> mates = {&fighter(1, Vector3(0.6f, 0.0f, 7.0f)),
                                           &fighter(1, Vector3(-0.6f, 0.0f, 7.0f)),
                                           &fighter(1, Vector3(0.0f, 0.0f, 9.0f))};
        // Two friends stand about 1.17 from the enemy and the third 1.0, so all three lie within a
        // blast of 3.
        gun.modes.clear();
        check(&gun, nullptr);
        EXPECT_EQ(gun.lastMode(), "lightest");
        for (TestFighter* mate : mates)
            mate->alive = false; // out of the next rows
    }
}

TEST_F(WeaponChoiceTest, ABetterGunLyingWithinReachIsTakenUp)
{
    TestArm& knife = arm(1.0f);
    TestArm& lying = arm(20.0f);
    lying.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
    lying.position = Vector3(1.5f, 0.0f, 0.0f); // within 2.375 of the body
    lying.updateMapPlacement();
    check(&knife, nullptr);
    EXPECT_TRUE(body->called("pickUp1"));
    EXPECT_TRUE(body->called("equip0"));
    EXPECT_EQ(body->getActiveItem(), lying.handle());
    // Out of reach it stays where it lies.
    lying.position = Vector3(4.0f, 0.0f, 0.0f);
    lying.updateMapPlacement();
    check(&knife, nullptr);
    EXPECT_FALSE(body->called("pickUp1"));
    EXPECT_EQ(body->getActiveItem(), knife.handle());
}

TEST_F(WeaponChoiceTest, CyborgsCycleTheirModesAsRoundsRunOut)
{
    body->cyborg = true;
    TestArm& gun = arm(20.0f);
    gun.rounds = 30;
    check(&gun, nullptr);
    ASSERT_FALSE(gun.modes.empty());
    EXPECT_EQ(gun.modes.front(), "set0");
    // The check stores the round count as the baseline for the next one: 30 now against 0 later
    // makes 30 rounds used.
    EXPECT_EQ(brain->lastAmmo, 30);
    // 30 rounds fired: far more than the largest threshold (3), the mode cycles.
    gun.rounds = 0;
    gun.modes.clear();
    check(&gun, nullptr);
    EXPECT_EQ(gun.lastMode(), "cycle");
    EXPECT_EQ(brain->lastAmmo, 0);
}

// Keeps the preset enemy but runs no weapon check: the gun goes straight into hand 0 and the hit
// chance is passed in as an argument.
class AimedLocationTest : public WeaponChoiceTest {};

TEST_F(AimedLocationTest, OnlyABrightUnitWithAGoodChanceAims)
{
    TestArm& gun = arm(20.0f);
    body->hands[0] = gun.handle();
    struct Row {
        const char* what;
        int32_t intelligence;
        int32_t chance;
        bool passes;
        bool aimable;
        bool aims;
    };
    // Each row but the last breaks exactly one condition, so a refusal points to its cause. The
    // last meets them all with a chance of exactly 50, which shows that the limit is inclusive: 49
    // is refused.
    for (const Row& row :
         {Row{"intelligence 4", 4, 90, false, true, false}, Row{"chance 49", 6, 49, false, true, false},
          Row{"passes its test", 6, 90, true, true, false}, Row{"mode allows no aim", 6, 90, false, false, false},
          Row{"aims", 6, 50, false, true, true}}) {
        SCOPED_TRACE(row.what);
        body->attributes.stats.values[Stats::Intelligence] = row.intelligence;
        body->passesTest = row.passes;
        gun.aimable = row.aimable;
        const WideString location = brain->chooseAimedLocation(row.chance);
        EXPECT_EQ(!location.isEmpty(), row.aims);
        if (row.aims) {
            EXPECT_GT(Tables::bodyLocationIndex(location), 0);
        }
    }
    // Too few action points for the aimed attack: no aim.
    body->actionPoints = 1.0f;
    // The last row left intelligence 6, a failed test and an aimable gun in place, so with a
    // chance of 90 only the single action point can refuse the aim.
    EXPECT_TRUE(brain->chooseAimedLocation(90).isEmpty());
}

TEST_F(AimedLocationTest, ASharpEyeGoesForTheHead)
{
    TestArm& gun = arm(20.0f);
    body->hands[0] = gun.handle();
    body->attributes.stats.values[Stats::Intelligence] = 9;
    // Two answers are allowed, so the call is repeated to catch a choice that strays from them
    // only now and then.
    for (int32_t i = 0; i < 10; ++i) {
        const WideString location = brain->chooseAimedLocation(90);
        EXPECT_TRUE(location == WideString("Head") || location == WideString("Eyes")) << location.toUtf8();
    }
}

} // namespace
} // namespace kyv::tacticstest
