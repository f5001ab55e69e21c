// Where the body stands to attack, its approach around obstacles, cover
// points and the cover test, the evasive run, the flee test and the
// reaction to fire.
#include <gtest/gtest.h>

#include <cmath>

#include "halcyx/map/MapSearch.h"
#include "tests/game/entity/ai/TacticsFixture.h"

namespace kyv::tacticstest {
namespace {

class FleeCoverTest : public TacticsTest {
protected:
    void SetUp() override
    {
        TacticsTest::SetUp();
        enemy = &fighter(2, Vector3(0.0f, 0.0f, 20.0f));
        gun = &arm(30.0f);
        body->hands[0] = gun->handle();
        brain->currentTarget = enemy->handle();
        brain->targetRating = 0.75f;
        brain->sideStepAllowed = 0;
    }
    void placeEnemy(const Vector3& at)
    {
        enemy->position = at;
        enemy->updateMapPlacement();
    }
    // A wall (map units) across the x axis at the depth z, high enough for cover.
    void wallAcross(int32_t z0, int32_t z1, uint16_t flags = 0) { tile({-16, 0, z0}, {16, 16, z1}, flags); }
    TestFighter* enemy = nullptr;
    TestArm* gun = nullptr;
};

TEST_F(FleeCoverTest, PositioningByMode)
{
    struct Row {
        const char* what;
        int32_t mode;
        float enemyZ;
        float range;
        bool moves;
    };
    // No cover anywhere: modes 0-2 stay; the others step; a gap below 5 orders nothing (but for 2 and 4).
    for (const Row& row :
         {Row{"mode 0 in range, no cover", 0, 20.0f, 30.0f, false},
          Row{"mode 1 in range, no cover", 1, 20.0f, 30.0f, false},
          Row{"mode 2 in range, no cover", 2, 20.0f, 30.0f, false}, Row{"mode 3 steps around", 3, 20.0f, 30.0f, true},
          Row{"mode 5 advances", 5, 20.0f, 30.0f, true}, Row{"mode 5 gap below 5", 5, 4.0f, 30.0f, false},
          Row{"mode 4 backs off even when close", 4, 4.0f, 30.0f, true}}) {
        SCOPED_TRACE(row.what);
        placeEnemy(Vector3(0.0f, 0.0f, row.enemyZ));
        gun->range = row.range;
        brain->moves.clear();
        EXPECT_FLOAT_EQ(brain->positionForAttack(row.mode), 0.75f);
        EXPECT_EQ(!brain->moves.empty(), row.moves);
    }
    // Mode 5 goes straight at the target by min(gap - 5, 10); mode 4 backs off 10.
    placeEnemy(Vector3(0.0f, 0.0f, 20.0f));
    brain->moves.clear();
    brain->positionForAttack(5);
    ASSERT_EQ(brain->moves.size(), 1u);
    EXPECT_NEAR(brain->moves[0].destination.z, 10.0f, 1e-4f);
    EXPECT_EQ(brain->moves[0].stopDistance, 0.0f);
    EXPECT_TRUE(body->called("stopMoving"));
    brain->moves.clear();
    brain->positionForAttack(4);
    ASSERT_EQ(brain->moves.size(), 1u);
    EXPECT_NEAR(brain->moves[0].destination.z, -10.0f, 1e-4f);
}

TEST_F(FleeCoverTest, RefusedMovesAndADeadTarget)
{
    // A friend at the destination: no move.
    brain->friendNear = body->handle();
    EXPECT_FLOAT_EQ(brain->positionForAttack(5), 0.75f);
    EXPECT_TRUE(brain->moves.empty());
    brain->friendNear = EntityHandle();
    // A destination less than one unit from the body is no move, however far the brain entity stands.
    body->position = Vector3(40.0f, 0.0f, 0.0f);
    body->updateMapPlacement();
    placeEnemy(Vector3(40.0f, 0.0f, 6.5f)); // gap 5.75: a step of 0.75
    EXPECT_FLOAT_EQ(brain->positionForAttack(5), 0.75f);
    EXPECT_TRUE(brain->moves.empty());
    enemy->alive = false;
    EXPECT_EQ(brain->positionForAttack(5), 0.0f);
    EXPECT_TRUE(brain->moves.empty());
}

TEST_F(FleeCoverTest, AShortWeaponClosesInToItsRange)
{
    gun->range = 1.0f;
    EXPECT_FLOAT_EQ(brain->positionForAttack(1), 0.75f);
    ASSERT_EQ(brain->moves.size(), 1u);
    EXPECT_EQ(brain->moves[0].destination, enemy->position);
    EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 1.0f);
    EXPECT_FLOAT_EQ(brain->moves[0].tolerance, 1.5f);
}

TEST_F(FleeCoverTest, ObstaclesTurnTheApproach)
{
    // Each cover object on the line of fire turns the approach: one 30 degrees, two -60, three 90.
    struct Row {
        int32_t obstacles;
        float degrees;
    };
    for (const Row& row : {Row{0, 0.0f}, Row{1, 30.0f}, Row{2, -60.0f}, Row{3, 90.0f}}) {
        SCOPED_TRACE(row.obstacles);
        if (row.obstacles > 0)
            wallAcross(8 + 16 * row.obstacles, 10 + 16 * row.obstacles, halcyx::MapSearch::FlagCover);
        Vector3 v = (enemy->position - body->position).normalized() * 19.25f;
        brain->chooseApproachDirection(0, v);
        const float t = row.degrees * 3.14159265f / 180.0f;
        // Turning (0, 0, 1) by t about the vertical axis gives (sin t, 0, cos t).
        EXPECT_NEAR(v.x, std::sin(t), 1e-4f);
        EXPECT_NEAR(v.z, std::cos(t), 1e-4f);
    }
    // Retreating modes go straight back.
    Vector3 back(0.0f, 0.0f, 19.25f);
    brain->chooseApproachDirection(2, back);
    EXPECT_NEAR(back.z, -1.0f, 1e-6f);
}

TEST_F(FleeCoverTest, FlankingStepsBesideOrBehind)
{
    // Open ground: the first candidate, from the target back toward the body, wins: the point at the gap on
    // that line lies just ahead of the body.
    Vector3 v = Vector3(0.0f, 0.0f, 19.25f);
    brain->chooseApproachDirection(3, v);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 1.0f, 1e-4f);
    // A post right behind the target on the body's side: the candidate turned by 30 degrees wins.
    tile({-1, 0, 70}, {1, 16, 73});
    v = Vector3(0.0f, 0.0f, 19.25f);
    brain->chooseApproachDirection(3, v);
    const Vector3 beside = enemy->position + Vector3(-0.5f, 0.0f, -0.8660254f) * 19.25f;
    const Vector3 expected = beside.normalized();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

TEST_F(FleeCoverTest, CoverPointCornerOrMiddleOfTheFace)
{
    // A block 4 x 4 map units (one world unit), 2 high, placed beyond the body, away from the target.
    struct Row {
        const char* what;
        Vector3 enemy;
        Integer3 low;
        Vector3 expected;
    };
    const float r = 6.0f * 0.0625f;
    const float d = r * 0.70710677f;
    for (const Row& row :
         {Row{"line along x: middle of the z extent", {30.0f, 0.0f, 0.0f}, {-16, 0, -2}, {-4.0f - r, 0.0f, 0.0f}},
          Row{"line along z: middle of the x extent", {0.0f, 0.0f, 30.0f}, {-2, 0, -16}, {0.0f, 0.0f, -4.0f - r}},
          Row{"diagonal: the corner", {30.0f, 0.0f, 30.0f}, {-12, 0, -12}, {-3.0f - d, 0.0f, -3.0f - d}}}) {
        SCOPED_TRACE(row.what);
        placeEnemy(row.enemy);
        clearTiles();
        tile(row.low, {row.low.x + 4, 8, row.low.z + 4});
        const Vector3 point = brain->findCoverPoint(Vector3(-8.0f, 0.0f, -8.0f), Vector3(8.0f, 2.0f, 8.0f), 0);
        EXPECT_NEAR(point.x, row.expected.x, 1e-4f);
        EXPECT_NEAR(point.y, row.expected.y, 1e-4f);
        EXPECT_NEAR(point.z, row.expected.z, 1e-4f);
    }
}

TEST_F(FleeCoverTest, CoverPointRules)
{
    placeEnemy(Vector3(30.0f, 0.0f, 0.0f));
    const Vector3 low(-8.0f, 0.0f, -8.0f);
    const Vector3 high(8.0f, 2.0f, 8.0f);
    // Too low to hide behind (top below the body's y + 0.3): none.
    tile({-16, 0, -2}, {-12, 1, 2});
    EXPECT_EQ(brain->findCoverPoint(low, high, 0), Vector3());
    // Tall enough; the suppression kind wants 20 units of height.
    tile({-16, 0, 6}, {-12, 8, 10});
    EXPECT_NE(brain->findCoverPoint(low, high, 0), Vector3());
    EXPECT_EQ(brain->findCoverPoint(low, high, 7), Vector3());
    // Kinds 1 and 5 take objects no farther from the body than the gap; 2 and 4 only those at least as far.
    EXPECT_NE(brain->findCoverPoint(low, high, 1), Vector3());
    EXPECT_EQ(brain->findCoverPoint(low, high, 2), Vector3());
    EXPECT_EQ(brain->findCoverPoint(low, high, 4), Vector3());
    // An object about as far from the target as the body is (within 3) is passed over.
    placeEnemy(Vector3(-20.0f, 0.0f, 0.0f)); // the block 16.6 from the target, the gap 19.25
    EXPECT_EQ(brain->findCoverPoint(low, high, 0), Vector3());
}

TEST_F(FleeCoverTest, InCoverOnlyBehindSomethingAndNotAtCloseQuarters)
{
    // A wall 2 units in front of the body, toward the target.
    wallAcross(6, 8);
    EXPECT_TRUE(brain->isInCover(body->handle()));
    // No wall between the target and the body on the target's side: the target is in the open.
    EXPECT_FALSE(brain->isInCover(enemy->handle()));
    // Under 3 units apart nothing counts, whatever stands between.
    placeEnemy(Vector3(0.0f, 0.0f, 2.5f));
    EXPECT_FALSE(brain->isInCover(body->handle()));
    // A dead unit is never in cover.
    placeEnemy(Vector3(0.0f, 0.0f, 20.0f));
    body->alive = false;
    EXPECT_FALSE(brain->isInCover(body->handle()));
}

TEST_F(FleeCoverTest, EvasiveRunSidewaysOrBack)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        world().rng().seed = seed;
        halcyx::Random peek = world().rng();
        const uint32_t k = peek.next() % 3;
        brain->moves.clear();
        brain->evasiveMove();
        ASSERT_EQ(brain->moves.size(), 2u) << "the body does not move, so the shorter run follows";
        const Vector3 expected = (k == 1 ? -body->orientation.row(2) : body->orientation.row(0)) * 20.0f;
        EXPECT_NEAR(brain->moves[0].destination.x, expected.x, 1e-4f);
        EXPECT_NEAR(brain->moves[0].destination.z, expected.z, 1e-4f);
        EXPECT_FLOAT_EQ(brain->moves[0].stopDistance, 15.0f);
        EXPECT_FLOAT_EQ(brain->moves[1].stopDistance, 8.0f);
        EXPECT_EQ(brain->moveFinished, 0);
    }
}

TEST_F(FleeCoverTest, FleeTest)
{
    controller->setAggression(5); // nerve 0.5
    struct Row {
        const char* what;
        const char* nature;
        float injury;
        bool flees;
    };
    for (const Row& row :
         {Row{"unhurt coward", "Coward", 0.4f, false}, Row{"hurt coward", "Coward", 0.5f, true},
          Row{"hurt soldier", "Default", 0.5f, false}, Row{"badly hurt soldier", "Default", 0.75f, true}}) {
        SCOPED_TRACE(row.what);
        brain->nature = WideString(row.nature);
        body->injury = row.injury;
        brain->visibleEntities = {enemy->handle()};
        EXPECT_EQ(brain->shouldFlee(), row.flees);
    }
    // A squad told to flee takes an unhurt soldier along.
    controller->setMoveType(WideString("Flee"));
    body->injury = 0.0f;
    EXPECT_TRUE(brain->shouldFlee());
    controller->setMoveType(WideString("Stationary"));
    // Without a target nobody flees.
    body->injury = 0.9f;
    enemy->alive = false;
    EXPECT_FALSE(brain->shouldFlee());
}

TEST_F(FleeCoverTest, ReactionToFire)
{
    // A clean attack clears both marks.
    brain->suppressed = 1;
    brain->attemptSuppressed = 1;
    EXPECT_EQ(brain->reactToFire(AttackCheck(50, 50, 0)), 1.0f);
    EXPECT_EQ(brain->suppressed, 0);
    EXPECT_EQ(brain->attemptSuppressed, 0);

    const AttackCheck outOfRange(0, 0, AttackCheck::BadRange);
    // Not pinned down (no repeated orders): go on, not suppressed.
    EXPECT_EQ(brain->reactToFire(outOfRange), 1.0f);
    EXPECT_EQ(brain->suppressed, 0);

    // Pinned down, hurt lately, no cover anywhere: flee.
    brain->repeatCount = 3;
    body->injury = 0.2f;
    controller->addTarget(enemy->handle(), 5, false);
    controller->onGameEvent(
        GameEvent(WideString("tookDamage"), body->handle(), enemy->handle(), enemy->position, 1.0f));
    ASSERT_EQ(controller->timeSinceDamaged(body->handle()), 0);
    brain->visibleEntities = {enemy->handle()};
    EXPECT_EQ(brain->reactToFire(outOfRange), 0.0f);
    EXPECT_EQ(brain->suppressed, 1);

    // With cover (a tall wall nearby, away from the target) the unit runs for it once.
    brain->suppressed = 0;
    brain->attemptSuppressed = 0;
    tile({-16, 0, -40}, {16, 100, -36});
    hide(*enemy);
    EXPECT_EQ(brain->reactToFire(outOfRange), 1.0f);
    ASSERT_EQ(brain->moves.size(), 1u);
    EXPECT_EQ(brain->attemptSuppressed, 1);
    // A second call while the cover move was tried gives up.
    EXPECT_EQ(brain->reactToFire(AttackCheck(0, 0, 0x0001)), 0.0f);
}

TEST_F(FleeCoverTest, ASuppressedUnitFacingATargetInCoverLiesDown)
{
    brain->suppressed = 1;
    controller->onGameEvent(
        GameEvent(WideString("tookDamage"), body->handle(), enemy->handle(), enemy->position, 1.0f));
    brain->visibleEntities = {enemy->handle()};
    wallAcross(72, 74); // in front of the target, on the body's side
    ASSERT_TRUE(brain->isInCover(enemy->handle()));
    struct Row {
        const char* spriteSet;
        const char* posture;
        bool liesDown;
    };
    for (const Row& row : {Row{"KYV", "Stand", true}, Row{"KYV", "Prone", false}, Row{"Dog", "Stand", false}}) {
        SCOPED_TRACE(row.spriteSet + std::string(" ") + row.posture);
        body->itemType_ = WideString(row.spriteSet);
        body->posture = WideString(row.posture);
        body->calls.clear();
        brain->moves.clear();
        brain->attemptSuppressed = 0;
        brain->reactToFire(AttackCheck(0, 0, AttackCheck::IsBlocked));
        EXPECT_EQ(body->called("lowerPosture"), row.liesDown);
        EXPECT_EQ(brain->suppressed, 1);
    }
}

} // namespace
} // namespace kyv::tacticstest
