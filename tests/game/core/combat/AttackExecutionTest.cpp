// Attack execution: the area search of the attack shapes, the critical
// failure, the clamp of the rounds, the shares of a burst, the ricochets,
// projectiles, and per shape the trace of draws and deliveries against the
// golden files beside this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/core/combat/AttackArea.h"
#include "game/core/combat/AttackExecution.h"
#include "game/core/combat/HitChance.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// What happened during one attack, each with the generator's state at that moment.
struct TraceEvent {
    // The generator's seed when the event happened. traceOf compares it with the replayed states
    // to find between which two draws the event belongs.
    uint32_t state;
    std::string text;
};
// Null while nothing is recorded. It points at a vector local to whoever records, so it must be
// set back to null before that vector goes.
std::vector<TraceEvent>* traceLog = nullptr;

void note(const std::string& text)
{
    // Without a current world there is no generator state to note, so the event is dropped.
    if (traceLog != nullptr && World::current)
        traceLog->push_back({World::current->rng().seed, text});
}

// An actor that tells the trace what it is handed.
class TracedActor : public CombatActor {
public:
    void takeDamage(CombatMessage& message) override
    {
        // The base runs first: the line then shows the message as the base left it, and carries
        // the generator's state after any draws made there.
        CombatActor::takeDamage(message);
        char line[160];
        std::snprintf(line, sizeof line, "takeDamage %s hits=%d damage=%d critical=0x%x location=%d", label.c_str(),
                      message.hits, message.damage, message.effects.criticalHit, message.location);
        note(line);
    }
    // Only counts and records; the base class is not called. An actor that was shot at and missed
    // shows up here and not in received.
    void noticeAttack(const CombatMessage&) override
    {
        ++noticed;
        note("noticeAttack " + label);
    }
    void queueRicochetSounds(int32_t count) override
    {
        // Keeps the last count without passing it on. A stored 0 means that the sounds were queued
        // with none to play, unlike the initial -1.
        ricochets = count;
        note("ricochets " + std::to_string(count));
    }
    std::string label;
    int32_t noticed = 0;
    int32_t ricochets = -1; // -1: never queued
};

// Filled by recordLaunch, a plain function that has no fixture to write to. SetUp empties it, and
// tests that fire repeatedly clear it themselves.
std::vector<CombatMessage> launched;
void recordLaunch(const CombatMessage& copy, bool blocked)
{
    // Stores a copy, so the rounds and impact stay as they were at launch whatever the attack does
    // to its message later.
    launched.push_back(copy);
    char line[160];
    std::snprintf(line, sizeof line, "launch hits=%d impact=(%.3f, %.3f, %.3f) blocked=%d", copy.hits, copy.impact.x,
                  copy.impact.y, copy.impact.z, blocked ? 1 : 0);
    note(line);
}

// Sets up an attacker facing a target 10 units ahead, with a straight bullet weapon. The tests
// choose the next draws and then look at what was launched, delivered, noticed or queued as
// ricochets.
class AttackExecutionTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        launched.clear();
        setProjectileLaunch(&recordLaunch);
        attacker = &traced("attacker", Vector3(20.0f, 0.0f, 20.0f));
        attacker->attributes_.final.stats.values[Stats::Luck] = 5; // critical failure below 3
        attacker->attributes_.final.skills.values[Skills::SmallGuns] = 60;
        attacker->attributes_.final.derived.values[Derived::CriticalChance] = -300; // never critical
        attacker->attributes_.final.derived.values[Derived::MaxActionPoints] = 10;
        attacker->status_.actionPoints = 10.0f; // enough for an attack: the burst asks the full attack check
        target = &traced("target", Vector3(20.0f, 0.0f, 30.0f));
        weapon = &add<TestWeapon>();
        weapon->range = 20.0f;
        weapon->minDamage = 5;
        weapon->maxDamage = 15;
        weapon->mode.weaponSkill = WideString("smallGuns");
        weapon->mode.spread = WideString("Straight");
        weapon->mode.impactSound = WideString("bullet");
        attacker->activeItem = weapon->handle();
    }
    void TearDown() override
    {
        // The hook and the log are global, so both are taken out before the world goes; otherwise
        // they would reach into the next test.
        setProjectileLaunch(nullptr);
        traceLog = nullptr;
        CombatTest::TearDown();
    }
    // Adds a standing actor that faces +z, the direction of the target. The order of calls
    // matters: it settles the table index by which equally distant candidates are sorted.
    TracedActor& traced(const char* label, const Vector3& at)
    {
        TracedActor& actor = add<TracedActor>();
        actor.label = label;
        actor.itemType_ = WideString("KYV");
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor.status_.hitPoints = 30;
        actor.posture_ = WideString("Stand");
        actor.orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
        place(actor, at);
        return actor;
    }
    CombatMessage message(int32_t hits)
    {
        CombatMessage m;
        m.attacker = attacker->handle();
        m.target = target->handle();
        m.weapon = weapon->handle();
        m.impact = target->position;
        m.hits = hits;
        return m;
    }
    // Sets the mode's accuracy so that the chance to hit the target is the given one.
    void tuneChanceTo(int32_t chance)
    {
        // Measures and corrects in rounds, because a point of accuracy need not move the chance by
        // exactly one point. The loop ends only on a measured match, so a correction made in the
        // last round is not accepted unseen.
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t now = hitChance(*attacker, *target, target->position, *weapon, WideString()).chance;
            if (now == chance)
                return;
            weapon->mode.accuracyBonus += chance - now;
        }
        // FAIL leaves only this helper; the calling test runs on, already marked as failed.
        FAIL() << "the chance cannot be tuned to " << chance;
    }

    TracedActor* attacker = nullptr;
    TracedActor* target = nullptr;
    TestWeapon* weapon = nullptr;
};

std::vector<std::string> labels(const std::vector<EntityHandle>& handles)
{
    std::vector<std::string> out;
    for (EntityHandle h : handles)
        out.push_back(static_cast<TracedActor*>(h.get())->label);
    return out;
}

TEST_F(AttackExecutionTest, TheAreaOfEachShapeAndItsOrder)
{
    weapon->range = 5.0f; // spheres of 8
    weapon->blastRadius = 2.0f;
    traced("ahead", Vector3(20.0f, 0.0f, 25.0f));  // 5 ahead
    traced("far", Vector3(20.0f, 0.0f, 37.0f));    // 9 past the centre of the cone's sphere
    traced("behind", Vector3(20.0f, 0.0f, 14.0f)); // 6 behind the attacker
    traced("by the aim", Vector3(21.0f, 0.0f, 30.0f));
    const Vector3 aim = target->position;
    // Candidates come out by their distance from the attacker, not from the centre of the sphere.
    // For the cone that is 0, 5, 10 and about 10.05, although the attacker lies furthest from the
    // centre, 8 away on the rim.
    struct Case {
        const char* shape;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"Radius", {"target", "by the aim"}},        // 2 around the aim
        {"Radial", {"attacker", "ahead", "behind"}}, // 8 around the attacker, who is not left out
        // 8 around the point 8 toward the aim: the attacker on its rim, "far" 9 past it.
        {"Cone", {"attacker", "ahead", "target", "by the aim"}},
        {"Spray", {"attacker", "ahead", "target", "by the aim"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(attackCandidates(*attacker, *weapon, aim, WideString(c.shape))), c.candidates) << c.shape;
}

TEST_F(AttackExecutionTest, EqualDistancesGoByTableIndexWhereverTheyStand)
{
    // Two pairs at equal distances from the attacker, the lower index once on each side.
    TracedActor& first = traced("first", Vector3(24.0f, 0.0f, 20.0f));
    TracedActor& second = traced("second", Vector3(16.0f, 0.0f, 20.0f));
    TracedActor& third = traced("third", Vector3(20.0f, 0.0f, 12.0f));
    TracedActor& fourth = traced("fourth", Vector3(20.0f, 0.0f, 28.0f));
    (void)first, (void)second, (void)third, (void)fourth;
    // The distances are 0, 4, 4, 8, 8 and 10. The target was added before the four but comes last,
    // so the index decides only between equals.
    const std::vector<std::string> expected = {"attacker", "first", "second", "third", "fourth", "target"};
    EXPECT_EQ(labels(attackCandidates(*attacker, *weapon, target->position, WideString("Radial"))), expected);
    // The raw search keeps the map's walk order and holds the same entities.
    EXPECT_EQ(collectAttackArea(*attacker, *weapon, target->position, WideString("Radial")).size(), 6u);
}

TEST_F(AttackExecutionTest, TheRoundsAreClampedToOneThroughFiveHundred)
{
    weapon->mode.hasProjectile = 1;
    const struct {
        int32_t hits;
        size_t launched;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {500, 500}, {600, 500}};
    for (const auto& c : cases) {
        launched.clear();
        // The first draw is the failure roll and the second the hit roll. A miss would draw for
        // its scatter too and land away from the aim.
        seedDraws({d100Is(50), d100Is(0)}); // no failure; a hit: no scatter draws
        CombatMessage m = message(c.hits);
        fireWeapon(m, WideString("Straight"));
        EXPECT_EQ(launched.size(), c.launched) << c.hits;
        EXPECT_EQ(m.hits, static_cast<int32_t>(c.launched)) << "projectiles keep their rounds";
    }
}

// The expected chance falls with luck and is held to at most 4, so luck 0 gives 4 rather than 6. A
// jinx on either side or FearTheReaper doubles it, with 5 as the least: luck 10 goes from 1 to 5,
// luck 0 from 4 to 8. RobotHumanoid makes it 0 unless BetaSoftware is set as well.
TEST_F(AttackExecutionTest, TheCriticalFailureChanceFollowsLuckJinxAndRobots)
{
    weapon->mode.hasProjectile = 1;
    Attributes& own = attacker->attributes_.final;
    Attributes& other = target->attributes_.final;
    struct Case {
        const char* what;
        int32_t luck;
        int32_t ownTrait;   // -1 none
        int32_t otherTrait; // -1 none
        bool beta;
        int32_t c;
    };
    const Case cases[] = {
        {"luck 10", 10, -1, -1, false, 1},
        {"luck 0: 6 clamped to 4", 0, -1, -1, false, 4},
        {"jinxed, luck 0", 0, OTraits::Jinxed, -1, false, 8},
        {"jinxed, luck 10: raised to 5", 10, OTraits::Jinxed, -1, false, 5},
        {"a jinxed target", 0, -1, OTraits::Jinxed, false, 8},
        {"fearTheReaper", 0, OTraits::FearTheReaper, -1, false, 8},
        {"a humanoid robot never fails", 0, OTraits::RobotHumanoid, -1, false, 0},
        {"unless in beta", 0, OTraits::RobotHumanoid, -1, true, 4},
    };
    for (const Case& c : cases) {
        // own and other refer to the actors' live attributes, so the traits of the row before must
        // be wiped first.
        own.otraits = OTraits();
        other.otraits = OTraits();
        own.stats.values[Stats::Luck] = c.luck;
        if (c.ownTrait >= 0)
            own.otraits.flags[c.ownTrait] = 1;
        if (c.otherTrait >= 0)
            other.otraits.flags[c.otherTrait] = 1;
        own.otraits.flags[OTraits::BetaSoftware] = c.beta ? 1 : 0;
        if (c.c > 0) {
            // A roll just below the chance fails: five draws in all, nothing fired, no ricochets.
            seedDraws({d100Is(c.c - 1)});
            launched.clear();
            attacker->ricochets = -1;
            CombatMessage m = message(3);
            EXPECT_EQ(drawsTakenBy(rng(), [&] { fireWeapon(m, WideString("Straight")); }), 5) << c.what;
            EXPECT_EQ(m.hits, 0) << c.what;
            EXPECT_TRUE(launched.empty()) << c.what;
            EXPECT_EQ(attacker->ricochets, -1) << c.what;
            EXPECT_EQ(m.effects.criticalMiss, 0) << c.what;
        }
        // A roll at the chance fires.
        seedDraws({d100Is(c.c), d100Is(0)});
        launched.clear();
        CombatMessage m = message(3);
        fireWeapon(m, WideString("Straight"));
        EXPECT_EQ(launched.size(), 3u) << c.what;
    }
    // Vehicles never fail, but the roll is drawn.
    own.otraits = OTraits();
    // With luck 0 and no traits a roll of 0 would fail any other shape, so getting past it shows
    // that a vehicle ignores the result.
    own.stats.values[Stats::Luck] = 0;
    seedDraws({d100Is(0)});
    CombatMessage m = message(5);
    const halcyx::Random before = rng();
    fireWeapon(m, WideString("vehicle"));
    // The five rounds asked for become a single hit that also knocks over.
    EXPECT_EQ(m.hits, 1);
    EXPECT_NE((m.effects.criticalHit & CombatMessage::HitKnockOver), 0);
    EXPECT_GE(drawsBetween(before, rng()), 2) << "the failure roll and the damage";
    EXPECT_TRUE(target->received.empty()) << "the vehicle delivers its hit itself";
}

TEST_F(AttackExecutionTest, ABurstSharesItsRoundsAndQueuesRicochetsByWhatItStruck)
{
    attacker->attributes_.final.skills.values[Skills::SmallGuns] = 80;
    weapon->mode.spread = WideString("Burst");
    // Has to come after the skill and the spread are set, since the tuning fits the accuracy to
    // the chance as it stands at that moment.
    tuneChanceTo(60);
    // Ten rounds at a lone target with chance 60 and skill 80: total 20 + 60 raised to 100, 6 rounds rolled.
    struct Case {
        const char* what;
        int32_t rounds;
        int32_t roll; // every hit roll
        int32_t rolled;
        int32_t struck;
        // The message keeps the rounds fired if the target was struck, or 0 if nothing was; the
        // rounds that struck are in the copy which the target receives.
        int32_t hitsAfter;
        int32_t ricochets;
    };
    // With a lone target the rounds rolled are the chance's share: 10 * 60 / 100 = 6, and for four
    // rounds 2.4 cut to 2. The expected ricochets differ with the rounds even when all of them
    // miss.
    const Case cases[] = {
        {"ten rounds, all six struck", 10, 0, 6, 6, 10, 1},
        {"ten rounds, none struck", 10, 99, 6, 0, 0, 4},
        {"four rounds, none struck", 4, 99, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        target->received.clear();
        target->noticed = 0;
        // Every hit roll below 60 hits, every one at 60 or above misses.
        const DrawTest roll = [hit = c.roll < 60](uint32_t r) {
            return (static_cast<int32_t>(static_cast<float>(r) * 0.000030518f * 100.0f) < 60) == hit;
        };
        // The 50 passes the failure roll and the six others serve the hit rolls; the row with four
        // rounds uses only two of them.
        seedDraws({d100Is(50), roll, roll, roll, roll, roll, roll});
        CombatMessage m = message(c.rounds);
        const halcyx::Random before = rng();
        fireWeapon(m, WideString("Burst"));
        EXPECT_EQ(m.hits, c.hitsAfter) << c.what;
        EXPECT_EQ(attacker->ricochets, c.ricochets) << c.what;
        if (c.struck > 0) {
            ASSERT_EQ(target->received.size(), 1u) << c.what;
            EXPECT_EQ(target->received[0].hits, c.struck) << c.what;
            EXPECT_EQ(target->received[0].target, target->handle()) << c.what;
        } else {
            EXPECT_TRUE(target->received.empty()) << c.what;
            EXPECT_EQ(target->noticed, 1) << c.what;
            // One failure roll and one draw for each round rolled: a miss draws no damage. The
            // count is not checked for hits, where damage adds draws of its own.
            EXPECT_EQ(drawsBetween(before, rng()), 1 + c.rolled) << c.what;
        }
    }
}

TEST_F(AttackExecutionTest, ASingleShotQueuesOneRicochetWhenItMissesAndOnlyForBullets)
{
    const struct {
        const char* what;
        const char* sound;
        int32_t roll;
        int32_t ricochets;
    } cases[] = {{"a hit", "bullet", 0, 0}, {"a miss", "bullet", 99, 1}, {"no bullet", "laser", 99, -1}};
    for (const auto& c : cases) {
        weapon->mode.impactSound = WideString(c.sound);
        // Back to "never queued", so that a hit, which queues 0, can be told from the laser, which
        // queues nothing at all.
        attacker->ricochets = -1;
        seedDraws({d100Is(50), d100Is(c.roll)});
        CombatMessage m = message(1);
        fireWeapon(m, WideString("Straight"));
        EXPECT_EQ(attacker->ricochets, c.ricochets) << c.what;
        EXPECT_EQ(m.hits, c.roll == 0 ? 1 : 0) << c.what;
    }
}

TEST_F(AttackExecutionTest, AProjectileMissScattersIntoTwoQuadrantsAndLandsHarmlessWithoutABlast)
{
    weapon->mode.hasProjectile = 1;
    const Vector3 aim = target->position;
    for (float blast : {0.0f, 2.0f}) {
        weapon->blastRadius = blast;
        // Twenty fixed seeds for each blast radius give a spread of hits and misses while every
        // run stays repeatable.
        for (int32_t round = 0; round < 20; ++round) {
            launched.clear();
            rng().seed = static_cast<uint32_t>(1000 + round * 7919);
            CombatMessage m = message(2);
            m.effects.criticalHit = 0;
            fireWeapon(m, WideString("Straight"));
            for (const CombatMessage& copy : launched) {
                const Vector3 d = copy.impact - aim;
                if (d.x == 0.0f && d.z == 0.0f)
                    continue; // a hit
                // The offsets in x and z share a sign or are 0, so a stray shot falls in only two
                // of the four quadrants around the aim.
                EXPECT_TRUE((d.x >= 0.0f && d.z >= 0.0f) || (d.x <= 0.0f && d.z <= 0.0f));
                // Each projectile carries its own round: a miss without a blast lands with 0, one
                // with a blast keeps its 1 and can still harm whoever is near.
                EXPECT_EQ(copy.hits, blast == 0.0f ? 0 : 1);
                EXPECT_EQ(copy.origin, eyePoint(*attacker));
            }
        }
    }
}

TEST_F(AttackExecutionTest, AConeSparesAFriendLyingCloseUnlessItIsTheTarget)
{
    // Player index 1 needs a second entry in the world's list; attacker and friend share it, which
    // is what makes them friends.
    world().players.resize(2);
    world().players[1].playerIndex = 1;
    attacker->setPlayerIndex(1);
    TracedActor& friendly = traced("friend", Vector3(20.0f, 0.0f, 21.5f));
    friendly.setPlayerIndex(1);
    weapon->mode.spread = WideString("Cone");
    const struct {
        const char* what;
        const char* posture;
        bool aimedAt;
        // Counts being struck and being shot at in vain alike, so the result tells whether the
        // cone took the friend in, not how the hit roll went.
        int32_t reached;
    } cases[] = {
        {"standing", "Stand", false, 1},
        {"lying close", "Prone", false, 0},
        {"lying close but aimed at", "Prone", true, 1},
    };
    for (const auto& c : cases) {
        friendly.posture_ = WideString(c.posture);
        friendly.received.clear();
        friendly.noticed = 0;
        rng().seed = 321;
        CombatMessage m = message(3);
        if (c.aimedAt)
            m.target = friendly.handle();
        fireWeapon(m, WideString("Cone"));
        EXPECT_EQ(static_cast<int32_t>(friendly.received.size()) + friendly.noticed, c.reached) << c.what;
    }
}

// The trace of one attack: every draw of the world's generator and, where they fall among the draws, what
// the entities were handed.
std::string traceOf(halcyx::Random& rng, const std::function<void()>& attack)
{
    std::vector<TraceEvent> events;
    traceLog = &events;
    // The starting state is kept because the attack itself is not watched draw by draw: the number
    // of draws is counted afterwards and the same draws are replayed from here.
    const halcyx::Random before = rng;
    attack();
    traceLog = nullptr;
    const int32_t draws = drawsBetween(before, rng);
    std::string out;
    halcyx::Random walker = before;
    size_t next = 0;
    // Runs one pass more than there are draws, so that events after the last draw are written too.
    // If the end state cannot be reached, the count is -1 and the trace stays empty.
    for (int32_t i = 0; i <= draws; ++i) {
        // Events logged without a draw between them share a state and come out in the order they
        // were logged.
        while (next < events.size() && events[next].state == walker.seed)
            out += events[next++].text + "\n";
        if (i == draws)
            break;
        const uint32_t value = walker.next();
        out += "draw " + std::to_string(value) + " d100 " +
            std::to_string(static_cast<int32_t>(static_cast<float>(value) * 0.000030518f * 100.0f)) + "\n";
    }
    return out;
}

TEST_F(AttackExecutionTest, EachShapeDrawsAndDeliversAsItsGoldenTrace)
{
    // The bystanders stand near the aim, beyond it, aside and behind, so the shapes differ in whom
    // they reach. Moving one can change the golden files.
    traced("bystander near", Vector3(21.0f, 0.0f, 28.0f));
    traced("bystander beyond", Vector3(19.0f, 0.0f, 33.0f));
    traced("bystander aside", Vector3(24.0f, 0.0f, 25.0f));
    traced("bystander behind", Vector3(20.0f, 0.0f, 13.0f));
    struct Case {
        const char* name;
        const char* shape;
        int32_t rounds;
        bool projectile;
        bool atPoint;
    };
    const Case cases[] = {
        {"single", "Straight", 1, false, false},    {"single-at-point", "Straight", 3, false, true},
        {"projectile", "Straight", 3, true, false}, {"spray", "Spray", 10, false, false},
        {"burst", "Burst", 10, false, false},       {"cone", "Cone", 3, false, false},
        {"radial", "Radial", 2, false, false},      {"vehicle", "vehicle", 1, false, false},
    };
    const bool update = std::getenv("KYV_UPDATE_GOLDEN") != nullptr;
    // All shapes fire in the same world, so whatever one attack changes on the actors is there for
    // the next, and reordering the rows can change the traces.
    for (const Case& c : cases) {
        weapon->mode.spread = WideString(c.shape);
        weapon->mode.hasProjectile = c.projectile ? 1 : 0;
        std::string trace;
        for (uint32_t seed : {12345u, 777u}) {
            rng().seed = seed;
            CombatMessage m = message(c.rounds);
            if (c.atPoint) {
                // An empty handle leaves the attack only the impact point to go by, here a little
                // beside and in front of the target.
                m.target = EntityHandle();
                m.impact = Vector3(20.5f, 0.0f, 29.0f);
            }
            trace += "seed " + std::to_string(seed) + "\n";
            trace += traceOf(rng(), [&] { fireWeapon(m, WideString(c.shape)); });
            trace += "result hits=" + std::to_string(m.hits) + "\n";
        }
        const std::string name = std::string("fire-") + c.name + ".txt";
        const std::string golden = std::string(KYV_SOURCE_DIR) + "/tests/game/core/combat/golden/" + name;
        // Written before the comparison, so a differing trace can be held against its golden file
        // afterwards.
        halcyx::test::writeBytes(std::string(KYV_TEST_OUTPUT_DIR) + "/" + name, trace);
        // With KYV_UPDATE_GOLDEN set the golden file is replaced first, and the check below then
        // reads back the new trace. Such a run records behaviour instead of testing it.
        if (update)
            halcyx::test::writeBytes(golden, trace);
        EXPECT_EQ(trace, halcyx::test::readBytes(golden)) << name;
    }
}

// Every shape fired in turn at a crowd of 24 placed by a fixed sequence; who was struck, for how much, and what
// each was handed. The same world built twice gives the same text.
std::string crowdScenario(AttackExecutionTest& test, std::vector<TracedActor*>& crowd,
                          const std::function<TracedActor&(const char*, const Vector3&)>& place,
                          const std::function<void(CombatMessage&, const char*)>& fire)
{
    // Positions come from a private sequence with its own seed, so building the crowd takes no
    // draws from the world's generator and both runs get the same layout.
    uint32_t seed = 99;
    auto next = [&seed](uint32_t range) {
        seed = seed * 214013u + 2531011u;
        return ((seed >> 16) & 0x7FFF) % range;
    };
    static const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
                                        "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x"};
    for (const char* name : names)
        crowd.push_back(&place(
            name,
            Vector3(12.0f + static_cast<float>(next(160)) * 0.1f, 0.0f, 22.0f + static_cast<float>(next(160)) * 0.1f)));
    (void)test;
    std::string out;
    for (const char* shape : {"Straight", "Spray", "Burst", "Cone", "Radial", "vehicle"}) {
        for (TracedActor* a : crowd)
            a->received.clear();
        std::vector<TraceEvent> events;
        traceLog = &events;
        CombatMessage m;
        fire(m, shape);
        traceLog = nullptr;
        out += std::string("shape ") + shape + " hits=" + std::to_string(m.hits) + "\n";
        for (TracedActor* a : crowd)
            for (const CombatMessage& r : a->received)
                out += "  struck " + a->label + " rounds=" + std::to_string(r.hits) +
                    " damage=" + std::to_string(r.damage) + "\n";
        for (const TraceEvent& e : events)
            out += "  log " + e.text + "\n";
    }
    return out;
}

TEST_F(AttackExecutionTest, EveryShapeAtAGeneratedCrowdComesOutTheSameTwice)
{
    std::string runs[2];
    for (std::string& run : runs) {
        std::vector<TracedActor*> crowd;
        run = crowdScenario(
            *this, crowd, [this](const char* name, const Vector3& at) -> TracedActor& { return traced(name, at); },
            [this, &crowd](CombatMessage& m, const char* shape) {
                weapon->mode.spread = WideString(shape);
                // Seeded again for every shape, so the draws of one attack do not depend on how
                // many the one before it took.
                rng().seed = 4321;
                m = message(8);
                // The whole crowd is placed before the first shot, so the fourth actor, "d",
                // exists by the time this runs.
                m.target = crowd[3]->handle();
                fireWeapon(m, WideString(shape));
            });
        // Rebuilds the world from nothing for the second run. The last SetUp leaves a complete
        // fixture for the TearDown that gtest calls itself. The crowd's pointers end with this
        // pass of the loop.
        TearDown();
        SetUp();
    }
    halcyx::test::writeBytes(std::string(KYV_TEST_OUTPUT_DIR) + "/fire-crowd.txt", runs[0]);
    // Two runs in which nobody was hit would also be equal, so at least one strike has to appear.
    EXPECT_NE(runs[0].find("struck"), std::string::npos);
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
} // namespace kyv::test
