// Damage resolution: rounds against threshold and resistance, cover,
// point-blank bypass, electrical damage, the difficulty, the critical grace,
// blasts with their falloff, misses and blocked entities, and damage kinds.
#include <gtest/gtest.h>

#include <deque>

#include "game/core/combat/DamageResolution.h"
#include "game/core/combat/HitChance.h"
#include "game/world/Player.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// A brain that makes the actor it is attached to computer-controlled.
class ComputerBrain : public Entity {
public:
    bool isAI() override { return true; }
};

// Gives each test an attacker at z 10, a target at z 20 and a weapon that deals exactly 10, so the
// expected damage can be worked out by hand. The weapon is not put in the attacker's hand; the
// messages name it by handle.
class DamageResolutionTest : public CombatTest {
protected:
    void SetUp() override
    {
        // The base has to run first, as the actors, the weapon and the options below all live in
        // the world it sets up.
        CombatTest::SetUp();
        attacker = &addActor(Vector3(10.0f, 0.0f, 10.0f));
        // The value is far enough below zero to outweigh the bonuses that may be added to it, such
        // as the 30 for an aimed shot at the eyes.
        attacker->attributes_.final.derived.values[Derived::CriticalChance] = -300; // never critical
        target = &addActor(Vector3(10.0f, 0.0f, 20.0f));
        weapon = &add<TestWeapon>();
        weapon->minDamage = 10;
        weapon->maxDamage = 10;
        // Difficulty 1 has a factor of 1, so sides do not change the damage unless a test picks
        // another level.
        world().options.difficulty = 1;
    }
    void TearDown() override
    {
        // The tiles belong to this fixture but are linked into the world's map, so they must be
        // taken out while both still exist, before the base tears the world down.
        for (halcyx::MapObjectCore& t : tiles)
            world().map().unlinkFromCells(t);
        CombatTest::TearDown();
    }
    void tile(const Integer3& minimum, const Integer3& maximum)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        // Tile corners are whole quarter units: a z of 72 stands for 18 world units.
        t.box = IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
    }
    void armour(CombatActor& actor, int32_t thresh, int32_t resist)
    {
        actor.attributes_.final.derived.values[Derived::NormalThresh] = thresh;
        actor.attributes_.final.derived.values[Derived::NormalResist] = resist;
    }
    // Only builds the message and rolls nothing. Tests can therefore change its target or effects
    // before they hand it to the function under test.
    CombatMessage message(int32_t hits, const Vector3& impact)
    {
        CombatMessage m;
        m.attacker = attacker->handle();
        m.target = target->handle();
        m.weapon = weapon->handle();
        m.impact = impact;
        m.hits = hits;
        return m;
    }
    // The damage of the rounds at the target's position (factor 1).
    int32_t damage(int32_t hits = 1, uint16_t critical = 0)
    {
        // With the impact at the target's own position the distance is 0, which keeps cover out of
        // the sum. The critical flags are planted directly, so no critical roll is involved.
        CombatMessage m = message(hits, target->position);
        m.effects.criticalHit = critical;
        applyAttackDamage(m, 1.0f);
        return m.damage;
    }
    // Makes players 1 (human) and 2 (computer); index 0 is nobody's.
    void addPlayers()
    {
        // Leaves a single entry at index 0, so the two players pushed below get the indices 1 and
        // 2 that the tests use.
        world().players.resize(1);
        for (int32_t control : {Player::ControlHuman, Player::ControlComputer}) {
            Player player;
            // The index is read before the push, when the list's size equals the slot the player
            // is about to take.
            player.playerIndex = static_cast<int32_t>(world().players.size());
            player.setControlType(control);
            world().players.push_back(player);
        }
    }

    CombatActor* attacker = nullptr;
    CombatActor* target = nullptr;
    TestWeapon* weapon = nullptr;
    // A deque keeps its elements in place when it grows at the end, so the tiles already linked
    // into the map stay valid. A vector could move them.
    std::deque<halcyx::MapObjectCore> tiles;
};

// Each round is worked out on its own: first the threshold is subtracted, then the resistance
// takes its percentage, and only then are the rounds added up.
TEST_F(DamageResolutionTest, EachRoundMeetsTheThresholdAndThenTheResistance)
{
    struct Case {
        const char* what;
        int32_t low;
        int32_t high;
        int32_t thresh;
        int32_t resist;
        int32_t hits;
        uint16_t critical;
        int32_t damage;
    };
    // 10 less 4 is 6, and half of it is 3. Three rounds give 3 x 3 = 9, where one sum of 30 would
    // give 13. Doubling comes first: (20 - 4) / 2 = 8, while doubling at the end would give 6. A
    // round of 3 against a threshold of 4 stops at 0 and does not go negative.
    const Case cases[] = {
        {"10 against threshold 4 and resistance 50", 10, 10, 4, 50, 1, 0, 3},
        {"three rounds add up", 10, 10, 4, 50, 3, 0, 9},
        {"a round below the threshold does nothing", 3, 3, 4, 0, 2, 0, 0},
        {"resistance 100 takes all", 10, 10, 0, 100, 1, 0, 0},
        {"the bypass bit ignores both", 10, 10, 4, 50, 1, CombatMessage::HitBypassArmour, 10},
        {"double damage before the armour", 10, 10, 4, 50, 1, CombatMessage::HitDoubleDamage, 8},
        {"no rounds", 10, 10, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        weapon->minDamage = c.low;
        weapon->maxDamage = c.high;
        armour(*target, c.thresh, c.resist);
        EXPECT_EQ(damage(c.hits, c.critical), c.damage) << c.what;
    }
}

TEST_F(DamageResolutionTest, TheMaximumDamageIsNeverRolled)
{
    weapon->minDamage = 10;
    weapon->maxDamage = 20;
    // Both extremes start outside the weapon's span, so they can end at 10 and 19 only through
    // damage that was really rolled.
    int32_t lowest = 100;
    int32_t highest = 0;
    // Ten values are possible, so 3000 seeds leave ample room for both ends to turn up and for a
    // 20 to show itself if it could be rolled.
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        rng().seed = seed * 7919u;
        const int32_t d = damage();
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 19);
    // With equal bounds the span is empty, and the result must be the bound itself, not one less.
    weapon->minDamage = 12;
    weapon->maxDamage = 12;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        rng().seed = seed;
        EXPECT_EQ(damage(), 12);
    }
}

// The tile is a thin wall from z 18 to 18.25. Full cover takes 30 percent here, turning 10 into 7.
TEST_F(DamageResolutionTest, CoverCountsOnlyForAnImpactThreeUnitsOrMoreFromTheTarget)
{
    place(*target, Vector3(10.0f, 0.0f, 20.0f));
    tile({20, 0, 72}, {60, 40, 73}); // a wall at z 18, between the target and the point 3 units toward the impact
    struct Case {
        const char* what;
        Vector3 impact;
        float blast;
        int32_t damage;
    };
    // The impact at 17.1 already lies beyond the wall and still deals 10, so it is the distance
    // that switches cover on. The last two rows share one impact point and differ only in the
    // blast radius, which switches it off.
    const Case cases[] = {
        {"an impact at the target", {10.0f, 0.0f, 20.0f}, 0.0f, 10},
        {"2.9 units off", {10.0f, 0.0f, 17.1f}, 0.0f, 10},
        {"4 units off behind the wall: full cover", {10.0f, 0.0f, 16.0f}, 0.0f, 7},
        {"a blast weapon takes no cover", {10.0f, 0.0f, 16.0f}, 2.0f, 10},
    };
    for (const Case& c : cases) {
        // The radius is written in each case, zero included, because the weapon is shared by them
        // all.
        weapon->blastRadius = c.blast;
        CombatMessage m = message(1, c.impact);
        applyAttackDamage(m, 1.0f);
        EXPECT_EQ(m.damage, c.damage) << c.what;
    }
}

// The bypass needs both a low posture and a small gap. Distances run along z: 12.25 - 10 - 0.75 is
// a gap of 1.5, which counts, and 13.25 gives 2.5, which does not.
TEST_F(DamageResolutionTest, ALowTargetAtPointBlankIsHitPastItsArmour)
{
    place(*attacker, Vector3(10.0f, 0.0f, 10.0f));
    // Without resistance the two outcomes are easy to tell apart: 10 with the bypass and 10 - 4 =
    // 6 without it.
    armour(*target, 4, 0);
    struct Case {
        const char* what;
        const char* posture;
        float z; // boxes of 3 x 3: the gap is the distance less 0.75
        bool bypass;
    };
    const Case cases[] = {
        {"prone at 1.5", "Prone", 12.25f, true},
        {"crouching at 1.5", "Crouch", 12.25f, true},
        {"prone at 2.5", "Prone", 13.25f, false},
        {"standing at 1.5", "Stand", 12.25f, false},
    };
    for (const Case& c : cases) {
        target->posture_ = WideString(c.posture);
        place(*target, Vector3(10.0f, 0.0f, c.z));
        CombatMessage m = message(1, target->position);
        applyAttackDamage(m, 1.0f);
        // The bypass is also written into the message's effects, so whoever receives the message
        // can see it and not just the higher damage.
        EXPECT_EQ((m.effects.criticalHit & CombatMessage::HitBypassArmour) != 0, c.bypass) << c.what;
        EXPECT_EQ(m.damage, c.bypass ? 10 : 6) << c.what;
    }
}

// A base of 20 keeps both results whole: a living target takes half, 10, and a machine half as
// much again, 30.
TEST_F(DamageResolutionTest, ElectricalDamageHurtsMachinesMoreAndLivingTargetsLess)
{
    weapon->minDamage = 20;
    weapon->maxDamage = 20;
    weapon->damageType = WideString("electrical");
    EXPECT_EQ(damage(), 10);
    // The item type alone turns the same actor into a machine for this rule; nothing else about it
    // changes.
    target->itemType_ = WideString("RobotHumanoid");
    EXPECT_EQ(damage(), 30);
}

TEST_F(DamageResolutionTest, TheDifficultyWeighsComputerAgainstHumanDamage)
{
    addPlayers();
    struct Case {
        const char* what;
        int32_t difficulty;
        int32_t attackerPlayer;
        int32_t targetPlayer;
        int32_t damage;
    };
    // On difficulty 4 the factor is 5, so 10 becomes 50. On difficulty 0 a player's unit gets the
    // inverse of 0.7, and 10 / 0.7 = 14.28 is cut to 14. Two units of one side, or one that
    // belongs to index 0, leave the damage as it is.
    const Case cases[] = {
        {"a computer's unit hits a player's on difficulty 4", 4, 2, 1, 50},
        {"a player's unit hits a computer's on difficulty 0", 0, 1, 2, 14}, // 10 / 0.7
        {"the same side", 4, 2, 2, 10},
        {"no player", 4, 0, 1, 10},
    };
    for (const Case& c : cases) {
        world().options.difficulty = c.difficulty;
        attacker->setPlayerIndex(c.attackerPlayer);
        target->setPlayerIndex(c.targetPlayer);
        EXPECT_EQ(damage(), c.damage) << c.what;
    }
    // Difficulty and players are those of the first case, which gave 50, so the 10 comes from the
    // multiplayer setting alone.
    world().multiplayer = 1;
    world().options.difficulty = 4;
    attacker->setPlayerIndex(2);
    target->setPlayerIndex(1);
    EXPECT_EQ(damage(), 10) << "never in a multiplayer game";
}

TEST_F(DamageResolutionTest, TheCriticalGraceSparesPlayersFromRangedAndComputersFromMeleeEffects)
{
    // The chance is far above 100, so a message without effects means that the grace withheld
    // them, not that the roll failed.
    attacker->attributes_.final.derived.values[Derived::CriticalChance] = 300; // always critical
    ComputerBrain& brain = add<ComputerBrain>();
    struct Case {
        const char* what;
        bool grace;
        bool melee;
        bool attackerAI;
        bool targetAI;
        bool effects;
    };
    // The two ranged rows under grace differ only in who the target is, and the two melee rows
    // only in who the attacker is: a ranged critical is judged by its target and a melee one by
    // its attacker.
    const Case cases[] = {
        {"no grace", false, false, false, false, true},
        {"grace: a ranged critical on a player's unit", true, false, true, false, false},
        {"grace: a ranged critical on a computer's unit", true, false, true, true, true},
        {"grace: a computer's melee critical on a player's unit", true, true, true, false, false},
        {"grace: a player's melee critical on a player's unit", true, true, false, false, true},
        {"no grace: a computer's melee critical", false, true, true, true, true},
    };
    for (const Case& c : cases) {
        world().earlyDays = c.grace ? 1 : 0;
        weapon->melee = c.melee;
        // A melee critical also needs a short reach, so a melee case gets range 1; with 20 it
        // would be refused for a different reason.
        weapon->range = c.melee ? 1.0f : 20.0f;
        // One brain serves both sides, as it only has to answer that it is computer-controlled. An
        // empty handle leaves the actor to a human.
        attacker->attached_ = c.attackerAI ? brain.handle() : EntityHandle();
        target->attached_ = c.targetAI ? brain.handle() : EntityHandle();
        for (uint32_t seed : {5u, 50u, 500u}) {
            rng().seed = seed;
            CombatMessage m = message(1, target->position);
            // Both rolls run on the same message in each case. The rows without effects show that
            // neither of them adds what the other held back.
            rollCriticalHit(m);
            rollMeleeCritical(m);
            EXPECT_EQ(m.effects.criticalHit != 0, c.effects) << c.what << " " << seed;
        }
    }
}

TEST_F(DamageResolutionTest, AMeleeCriticalNeedsACloseMeleeWeaponAndALivingActorTarget)
{
    attacker->attributes_.final.derived.values[Derived::CriticalChance] = 300;
    weapon->melee = true;
    weapon->range = 6.0f;
    CombatMessage m = message(1, target->position);
    // No draw at all means that the weapon is turned away before any chance is rolled. A range of
    // 5 is still accepted, so the limit lies between 5 and 6.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { rollMeleeCritical(m); }), 0) << "range 6";
    weapon->range = 5.0f;
    EXPECT_GT(drawsTakenBy(rng(), [&] { rollMeleeCritical(m); }), 0);
    // Clearing the two damage bits must leave something over: a melee critical has to bring one of
    // the other effects.
    EXPECT_NE(m.effects.criticalHit & ~(CombatMessage::HitDoubleDamage | CombatMessage::HitMegaDamage), 0);
    EXPECT_EQ(m.effects.criticalHit & (CombatMessage::HitDoubleDamage | CombatMessage::HitMegaDamage), 0);
    Entity& crate = add<Entity>();
    CombatMessage atCrate = message(1, target->position);
    // The weapon still has range 5 and the attacker its certain critical, so the target's type is
    // the only thing left to stop the roll.
    atCrate.target = crate.handle();
    EXPECT_EQ(drawsTakenBy(rng(), [&] { rollMeleeCritical(atCrate); }), 0) << "not an actor";
}

// The factor is 1.2 less the distance over the radius, held at 0.75 or above: 4 units off with a
// radius of 4 would give 0.2 and is raised. The margin of the hit roll can cut the damage further.
TEST_F(DamageResolutionTest, ABlastFallsOffWithDistanceAndStillDeliversItsMisses)
{
    weapon->minDamage = 100;
    weapon->maxDamage = 100;
    weapon->blastRadius = 4.0f;
    place(*attacker, Vector3(10.0f, 0.0f, 40.0f)); // far off: the chance to hit is 0
    const Vector3 centre(20.0f, 0.0f, 20.0f);
    struct Case {
        const char* what;
        float offset;
        int32_t roll;
        bool hitTheDeck;
        int32_t damage;
        int32_t hits;
    };
    // Kept as float arithmetic because 100 x 1.15 falls on a whole number, where rounding decides
    // between two results once it is cut to an integer.
    const float near = 1.2f - 0.2f / 4.0f; // 0.1 away counts as 0.2
    // A margin of -30 leaves 45 percent: 100 x 0.45 x 1.15 = 51.75, cut to 51 per round. The last
    // row halves the sum, 225 / 2 = 112; halving each round's 75 first would give 111.
    const Case cases[] = {
        {"0.1 from the centre: 1.15", 0.1f, 0, false, 3 * static_cast<int32_t>(100.0f * near), 3},
        {"4 away: raised to 0.75", 4.0f, 0, false, 3 * 75, 3},
        {"a margin of -30", 0.1f, 30, false, 3 * static_cast<int32_t>(100.0f * (45.0f * 0.01f * near)), 3},
        {"a margin of -60: delivered with 0", 0.1f, 60, false, 0, 1},
        {"hitTheDeck halves it", 4.0f, 0, true, 3 * 75 / 2, 3},
    };
    for (const Case& c : cases) {
        CombatActor& struck = addActor();
        place(struck, Vector3(centre.x, 0.0f, centre.z + c.offset));
        struck.attributes_.final.perks.ranks[Perks::indexOf(WideString("hitTheDeck"))] = c.hitTheDeck ? 1 : 0;
        // The margins in the case list are the chance less the roll. They equal the negative roll
        // only while this chance is 0, so a wrong premise stops the test here.
        ASSERT_EQ(hitChance(*attacker, struck, centre, *weapon, WideString()).chance, 0) << c.what;
        seedDraws({d100Is(c.roll)});
        CombatMessage m = message(3, centre); // three rounds each
        // No target is named, so whoever is struck must have been found by the blast itself. The
        // fixture's own target stands 10 units from the centre, outside the radius.
        m.target = EntityHandle();
        // The return value counts hits that did harm. A victim missed by a margin of -60 still
        // gets its message, with damage 0 and one hit, but adds nothing to the count.
        EXPECT_EQ(resolveImpact(m, 1.0f), c.roll > 50 ? 0 : 3) << c.what;
        ASSERT_EQ(struck.received.size(), 1u) << c.what;
        EXPECT_EQ(struck.received[0].target, struck.handle()) << c.what;
        EXPECT_EQ(struck.received[0].damage, c.damage) << c.what;
        EXPECT_EQ(struck.received[0].hits, c.hits) << c.what;
        EXPECT_EQ(m.damage, 0) << "the shared message keeps no damage";
        // The victim has to leave the map before the next case, or the next blast would find two
        // actors and use up the scripted roll on the wrong one.
        world().map().unlinkFromCells(struck);
        struck.destroy();
    }
}

// The two exposed actors are placed so that the two possible orders disagree: the one first in
// line from the attacker is 18 units from it and 2 from the centre, the other about 21 from the
// attacker but only 1.4 from the centre.
TEST_F(DamageResolutionTest, ABlastSkipsWhatAWallShieldsAndStrikesInOrderOfDistanceFromTheAttacker)
{
    weapon->blastRadius = 4.0f;
    place(*attacker, Vector3(20.0f, 0.0f, 40.0f));
    const Vector3 centre(20.0f, 0.0f, 20.0f);
    CombatActor& nearer = addActor();
    place(nearer, Vector3(20.0f, 0.0f, 22.0f));
    CombatActor& farther = addActor();
    place(farther, Vector3(21.0f, 0.0f, 19.0f));
    CombatActor& shielded = addActor();
    place(shielded, Vector3(17.0f, 0.0f, 20.0f));
    tile({72, 0, 70}, {74, 40, 90}); // a wall at x 18..18.5 between the centre and the shielded one
    // Empties the records after everyone is in place, so the counts below come from this blast
    // alone.
    for (CombatActor* a : {&nearer, &farther, &shielded})
        a->received.clear();
    CombatMessage m = message(1, centre);
    resolveImpact(m, 1.0f);
    EXPECT_TRUE(shielded.received.empty());
    ASSERT_EQ(nearer.received.size(), 1u);
    ASSERT_EQ(farther.received.size(), 1u);
    EXPECT_LT(nearer.takenAt, farther.takenAt) << "nearer to the attacker first";
    // The message still names the fixture's target, which stands 10 units from the centre: a blast
    // strikes what lies within its radius and not what the message names.
    EXPECT_TRUE(target->received.empty()) << "the message's own target is not in the blast";
    for (CombatActor* a : {&nearer, &farther, &shielded})
        world().map().unlinkFromCells(*a);
    world().map().unlinkFromCells(*attacker);
}

TEST_F(DamageResolutionTest, ASingleTargetTakesItsMessageOnlyWhenItHasHits)
{
    CombatMessage none = message(0, target->position);
    // Without hits not even the critical roll is made, so a miss does not move the generator.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { EXPECT_EQ(resolveImpact(none, 1.0f), 0); }), 0);
    EXPECT_TRUE(target->received.empty());
    CombatMessage two = message(2, target->position);
    // The critical roll, then one draw per round.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { EXPECT_EQ(resolveImpact(two, 1.0f), 2); }), 3);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].damage, 20);
}

TEST_F(DamageResolutionTest, DamageKinds)
{
    // Knock-over: the target's chance (multiplier x its own 0.1) against a d100.
    weapon->damageKind = WideString("knockover");
    // The chance is 5 x 0.1 = 50 percent, and the roll must be below it: 49 knocks the target over
    // and 50 does not.
    weapon->mode.knockOverMultiplier = 5.0f; // 50
    for (const auto& [roll, knocked] : std::vector<std::pair<int32_t, bool>>{{49, true}, {50, false}}) {
        seedDraws({d100Is(roll)});
        CombatMessage m = message(1, target->position);
        applyDamageKinds(m);
        EXPECT_EQ((m.effects.criticalHit & CombatMessage::HitKnockOver) != 0, knocked) << roll;
    }
    // Stun: for the damage in seconds, with its flag.
    weapon->damageKind = WideString("stun");
    world().gameTimeMs = 1000;
    CombatMessage m = message(1, target->position);
    // The damage has to be set before the call because the stun's length comes from it: the game
    // time of 1000 ms plus 4 seconds ends at 5000.
    m.damage = 4;
    EXPECT_EQ(drawsTakenBy(rng(), [&] { applyDamageKinds(m); }), 0);
    EXPECT_NE(m.effects.criticalHit & CombatMessage::HitStunned, 0);
    EXPECT_EQ(target->finishStun_, 5000);
    // Nothing for a dead target or a plain kind.
    target->stunned_ = 0;
    target->finishStun_ = 0;
    // The weapon's kind is still stun, so the lack of hit points is what stops the effect.
    target->status_.hitPoints = 0;
    CombatMessage dead = message(1, target->position);
    applyDamageKinds(dead);
    EXPECT_EQ(dead.effects.criticalHit, 0);
    EXPECT_EQ(target->stunned_, 0);
}

} // namespace
} // namespace kyv::test
