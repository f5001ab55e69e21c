// Critical hits and misses: the effect tables and their overflow draws, the
// critical chance, the filtering of effects a target cannot suffer with its
// fallback, the damage multiplier and the critical-miss effects.
#include <gtest/gtest.h>

#include "game/core/combat/Criticals.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// These short names stand for single bits of the message's critical-hit field, so tests can join
// them with | and compare or mask whole sets.
constexpr uint16_t Bypass = CombatMessage::HitBypassArmour;
constexpr uint16_t Double = CombatMessage::HitDoubleDamage;
constexpr uint16_t KnockOver = CombatMessage::HitKnockOver;
constexpr uint16_t Injure = CombatMessage::HitInjury;
// The hands run against the arms: the case list expects a hit on location 4, the right arm, to set
// this bit and one on location 5, the left arm, to set the bit below.
constexpr uint16_t DropHand2 = CombatMessage::HitDropWeapon;
constexpr uint16_t DropHand1 = CombatMessage::HitDropWeaponToo;
constexpr uint16_t Knockout = CombatMessage::HitKnockout;
constexpr uint16_t WeaponDamage = CombatMessage::HitWeaponDamage;
constexpr uint16_t Mega = CombatMessage::HitMegaDamage;

using CriticalsTest = CombatTest;

// The roll is handed in, so each row's column borders can be probed exactly. On the Torso, 24
// still gives Bypass and 25 gives Double: the first column is 25 wide, and a roll equal to a
// running sum belongs to the next column.
TEST_F(CriticalsTest, ARollWithinTheRowPicksTheFirstColumnWhoseRunningSumExceedsIt)
{
    // Armed and Unarmed both go through rollMeleeCriticalEffects and differ only in its last
    // argument; Ranged has a function of its own.
    enum Table { Ranged, Armed, Unarmed };
    struct Case {
        const char* what;
        Table table;
        int32_t location;
        int32_t roll;
        uint16_t flag;
    };
    // Rolls sit on both sides of a border where one matters. A negative roll lies below the first
    // running sum and so lands in the first column. The armed row without a location reaches past
    // 100: a roll of 100 still finds a column there and draws nothing, while the Groin row ends at
    // 91.
    const Case cases[] = {
        {"Torso 0", Ranged, 1, 0, Bypass},
        {"Torso 24", Ranged, 1, 24, Bypass},
        {"Torso 25", Ranged, 1, 25, Double},
        {"Torso 50", Ranged, 1, 50, KnockOver},
        {"a negative roll", Ranged, 1, -7, Bypass},
        {"Right Arm drops the second hand's weapon", Ranged, 4, 83, DropHand2},
        {"Left Arm drops the first hand's weapon", Ranged, 5, 94, DropHand1},
        {"Head at its last point is MegaDamage", Ranged, 2, 96, Mega},
        {"Left Leg at the top of its row injures", Ranged, 7, 96, Injure},
        {"no location", Ranged, 0, 96, Knockout},
        {"unarmed Head 60", Unarmed, 2, 60, Knockout},
        {"unarmed Head 89", Unarmed, 2, 89, Knockout},
        {"armed Torso 25 skips DoubleDamage", Armed, 1, 25, KnockOver},
        {"armed no location 99 knocks out", Armed, 0, 99, Knockout},
        {"armed no location 100 damages the weapon", Armed, 0, 100, WeaponDamage},
    };
    for (const Case& c : cases) {
        // Starting from 0 and comparing for equality shows that a roll inside the row adds exactly
        // one effect, not just that the expected bit is among several.
        uint16_t flags = 0;
        // Counting the draws separates the two paths: a roll inside the row must leave the
        // generator alone, and one past the row takes two draws.
        const int32_t draws = drawsTakenBy(rng(), [&] {
            if (c.table == Ranged)
                rollCriticalHitEffects(flags, c.location, c.roll);
            else
                rollMeleeCriticalEffects(flags, c.location, c.roll, c.table == Unarmed);
        });
        EXPECT_EQ(flags, c.flag) << c.what;
        EXPECT_EQ(draws, 0) << c.what;
    }
}

// Checks the overflow path by replaying it: the two draws are predicted from a copy of the
// generator, each is looked up as an ordinary roll, and the union of both effects must equal what
// the single overflowing call gives.
TEST_F(CriticalsTest, ARollPastTheRowAddsTwoEffectsFromTwoDrawsInOrder)
{
    // "Groin" totals 91: a roll of 95 draws range(50, 86) and then range(1, 49).
    for (uint32_t seed : {1u, 77u, 4242u, 99999u}) {
        rng().seed = seed;
        // The copy starts from the same seed but advances on its own, so reading the two coming
        // values from it leaves the fixture's generator where the measured call has to start.
        halcyx::Random copy = rng();
        // The order counts, since the first value drawn is scaled to the upper span and the second
        // to the lower one. Swapping the two lines would predict other rolls from the same seed.
        const int32_t first = static_cast<int32_t>(copy.range(50.0f, 86.0f));
        const int32_t second = static_cast<int32_t>(copy.range(1.0f, 49.0f));
        uint16_t expected = 0;
        // Both predicted rolls are below the row's total of 91, so these lookups draw nothing
        // themselves and the fixture's generator is still at its seed for the call under test.
        rollCriticalHitEffects(expected, 6, first);
        rollCriticalHitEffects(expected, 6, second);
        uint16_t flags = 0;
        // The two effects may be the same one. The flags then hold a single bit, and the expected
        // value, built up by the same two lookups, agrees.
        EXPECT_EQ(drawsTakenBy(rng(), [&] { rollCriticalHitEffects(flags, 6, 95); }), 2);
        EXPECT_EQ(flags, expected) << seed;
    }
    // A melee table overflows the same way with its own effects: never DoubleDamage or MegaDamage.
    for (uint32_t seed = 1; seed < 400; seed += 13) {
        // The 31 seeds from 1 to 391 vary both extra draws, so the checks below cover many pairs
        // of columns and not one lucky pair.
        rng().seed = seed;
        uint16_t flags = 0;
        EXPECT_EQ(drawsTakenBy(rng(), [&] { rollMeleeCriticalEffects(flags, 1, 100, true); }), 2);
        // The mask must come out empty, as a melee table may not hand out either damage multiplier
        // even when it overflows.
        EXPECT_EQ(flags & (Double | Mega), 0);
        EXPECT_NE(flags, 0);
    }
}

TEST_F(CriticalsTest, AnInvalidLocationAddsNothingAndDrawsNothing)
{
    // These are the nearest values outside the valid locations 0 to 8. The roll of 200 would
    // overflow a row such as the Groin's 91, so the zero draws show that the location is tested
    // before the roll is used.
    for (int32_t location : {-1, 9}) {
        uint16_t flags = 0;
        EXPECT_EQ(drawsTakenBy(rng(), [&] { rollCriticalHitEffects(flags, location, 200); }), 0);
        EXPECT_EQ(drawsTakenBy(rng(), [&] { rollMeleeCriticalEffects(flags, location, 200, false); }), 0);
        EXPECT_EQ(flags, 0) << location;
    }
}

// Builds the chance up term by term from a base of 5. State carries over from one expectation to
// the next, so a changed line also shifts the ones below it until the field is set back.
TEST_F(CriticalsTest, TheCriticalChanceAddsItsTerms)
{
    CombatActor& attacker = addActor(Vector3(10.0f, 0.0f, 10.0f));
    CombatActor& target = addActor(Vector3(10.0f, 0.0f, 15.0f));
    TestWeapon& weapon = arm(attacker);
    attacker.attributes_.final.derived.values[Derived::CriticalChance] = 5;
    // The target faces the attacker (away from +z): not from behind.
    target.orientation.setDirection(Vector3(0.0f, 0.0f, -1.0f));
    // The lambda passes handles and reads the actors and the weapon at the time of the call, so
    // changes made between the expectations take effect.
    auto chance = [&](const char* location, int32_t bonus, int32_t skill) {
        return criticalChance(attacker.handle(), weapon.handle(), target.handle(), bonus, skill, WideString(location));
    };
    EXPECT_EQ(chance("", 0, 50), 5);
    EXPECT_EQ(chance("Eyes", 4, 50), 5 + 30 + 4);
    EXPECT_EQ(chance("Nose", 0, 50), 5) << "an unknown name counts as no location";
    // Only the skill above 100 counts, in whole tens: 125 leaves 25, and the integer division
    // gives 2. A skill of 50 adds nothing.
    EXPECT_EQ(chance("", 0, 125), 5 + 2) << "(125 - 100) / 10";
    // With both sides jinxed the sum is 5 + 20 and not 5 + 40. The next steps clear the attacker
    // first and then the target, to show that either one alone is enough.
    attacker.attributes_.final.otraits.flags[OTraits::Jinxed] = 1;
    target.attributes_.final.otraits.flags[OTraits::Jinxed] = 1;
    EXPECT_EQ(chance("", 0, 50), 25) << "jinxed counts once";
    attacker.attributes_.final.otraits.flags[OTraits::Jinxed] = 0;
    EXPECT_EQ(chance("", 0, 50), 25) << "the target's jinx";
    target.attributes_.final.otraits.flags[OTraits::Jinxed] = 0;
    // Both skills are raised together, and both are zeroed again after the check, because the
    // later sums start from the plain 5.
    attacker.attributes_.final.skills.values[Skills::Doctor] = 60;
    attacker.attributes_.final.skills.values[Skills::Science] = 90;
    EXPECT_EQ(chance("", 0, 50), 5 + 2) << "doctor against a living target";
    attacker.attributes_.final.skills.values[Skills::Doctor] = 0;
    attacker.attributes_.final.skills.values[Skills::Science] = 0;
    // The attacker stands at the smaller z, so a target looking along +z has its back to it. The
    // target stays turned, which is why the expectations below all carry this 2.
    target.orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(chance("", 0, 50), 5 + 2) << "from behind";
    attacker.sneaking = true;
    EXPECT_EQ(chance("", 0, 50), 5 + 2 + 5) << "sneaking";
    attacker.sneaking = false;
    target.posture_ = WideString("Prone");
    // Close range is read from the weapon's range and not from the distance, which stays at 5
    // units: 2.5 earns the 5 points for a prone target and 3.0 does not.
    weapon.range = 2.5f;
    EXPECT_EQ(chance("", 0, 50), 5 + 2 + 5) << "prone at close range";
    weapon.range = 3.0f;
    EXPECT_EQ(chance("", 0, 50), 5 + 2) << "prone beyond close range";

    Entity& breakable = add<Entity>();
    // A bonus of 50, a skill of 200 and an aimed shot at the eyes would add up to a large chance,
    // so the 0 shows that a plain entity ends the calculation instead of merely missing a term.
    EXPECT_EQ(criticalChance(attacker.handle(), weapon.handle(), breakable.handle(), 50, 200, WideString("Eyes")), 0);
    TestVehicle& vehicle = add<TestVehicle>();
    EXPECT_EQ(criticalChance(attacker.handle(), weapon.handle(), vehicle.handle(), 0, 50, WideString()), 5)
        << "a vehicle";
}

// The filter edits the effects in place. Double rides along in each case to show that only the
// effect the target cannot suffer is taken away.
TEST_F(CriticalsTest, KnockOverIsLostOnVehiclesAndFallenTargets)
{
    CombatActor& standing = addActor();
    CombatActor& fallen = addActor();
    // The current action's name is what marks this actor as already down; its posture is left
    // untouched.
    fallen.currentAction_ = WideString("Fallenback");
    TestVehicle& vehicle = add<TestVehicle>();
    struct Case {
        const char* what;
        EntityHandle target;
        uint16_t left;
    };
    const Case cases[] = {{"standing", standing.handle(), KnockOver | Double},
                          {"fallen", fallen.handle(), Double},
                          {"vehicle", vehicle.handle(), Double}};
    for (const Case& c : cases) {
        CombatEffects effects;
        effects.criticalHit = KnockOver | Double;
        // The return value is extra damage, which neither a kept nor a dropped knock-over brings.
        EXPECT_EQ(filterCriticalEffects(effects, c.target, 1), 0) << c.what;
        EXPECT_EQ(effects.criticalHit, c.left) << c.what;
    }
}

// Three draws are scripted in the order the filter takes them: resistance, extra damage, fallback.
// A draw added, removed or moved in the filter would shift the values and show up here.
TEST_F(CriticalsTest, AResistedKnockoutFallsBackToBypassOrDoubleAfterTheExtraDamageDraw)
{
    // A boneHead resists with a draw above 0.5; then the extra-damage draw and the fallback draw follow.
    CombatActor& target = addActor();
    target.attributes_.final.perks.ranks[Perks::indexOf(WideString("boneHead"))] = 1;
    struct Case {
        uint32_t fallbackDraw;
        uint16_t flag;
    };
    // The two values are neighbours on either side of the fallback's cut: 16384 gives Bypass and
    // 16383 gives Double.
    for (const Case& c : {Case{16384, Bypass}, Case{16383, Double}}) {
        seedDraws({drawIs(20000), anyDraw(), drawIs(c.fallbackDraw)});
        CombatEffects effects;
        effects.criticalHit = Knockout;
        // Starting at -1 proves that the 0 checked below was returned by the call and is not just
        // the initial value.
        int32_t extra = -1;
        EXPECT_EQ(drawsTakenBy(rng(), [&] { extra = filterCriticalEffects(effects, target.handle(), 2); }), 3);
        EXPECT_EQ(effects.criticalHit, c.flag);
        EXPECT_EQ(extra, 0);
        EXPECT_EQ(target.unconscious_, 0);
    }
    // A knock-out that takes place keeps its flag and draws no fallback.
    target.attributes_.final.perks.ranks[Perks::indexOf(WideString("boneHead"))] = 0;
    CombatEffects effects;
    effects.criticalHit = Knockout;
    // One draw is taken instead of three: the extra-damage draw and the fallback draw belong to
    // the resisted case only.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { filterCriticalEffects(effects, target.handle(), 2); }), 1);
    EXPECT_EQ(effects.criticalHit, Knockout);
    EXPECT_EQ(target.unconscious_, 1);
    EXPECT_EQ(target.unconsciousTime_, 25.0f);
}

// An injury without a location picks one by a draw. The test repeats that formula on a copy of the
// generator for 64 seeds and compares the marked body part and the low byte of extra.
TEST_F(CriticalsTest, NoLocationInjuresOneOfTheFirstSevenAndMarksIt)
{
    // Nine counters, indexed by location 0 to 8, so the one that must stay empty has a place too.
    std::vector<int32_t> seen(9, 0);
    for (uint32_t seed = 1; seed <= 64; ++seed) {
        // Each seed needs an actor without injuries, because a part that is already injured would
        // make the effect fail.
        CombatActor& target = addActor();
        rng().seed = seed;
        halcyx::Random copy = rng();
        // The remainder runs from 0 to 7 and the 0 is raised to 1: a raw 16 gives location 1 and a
        // raw 23 gives location 7. Location 8 cannot come up.
        const int32_t drawn = std::max(static_cast<int32_t>(copy.next() % 8), 1);
        CombatEffects effects;
        effects.criticalHit = Injure;
        // The low byte starts with a location bit that has to be replaced, not added to. For
        // location 3 the result is 0x01000000 | 0x04, with the 0x80 gone and the high bit
        // untouched.
        effects.extra = 0x01000000u | 0x80u;
        filterCriticalEffects(effects, target.handle(), 0);
        ASSERT_EQ(effects.criticalHit, Injure);
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 7);
        EXPECT_EQ(target.injured_[static_cast<size_t>(drawn)], 1);
        EXPECT_EQ(effects.extra, 0x01000000u | (1u << (drawn - 1))) << "death bit kept, one-hot location";
        ++seen[static_cast<size_t>(drawn)];
        target.destroy();
    }
    EXPECT_EQ(seen[8], 0) << "the right leg is never drawn";
    EXPECT_GT(seen[1], 0);
    // An injury that fails (already there) loses its flag and keeps the low byte.
    CombatActor& target = addActor();
    // The location is given this time, and its part is injured beforehand, so the effect cannot
    // take place and its flag is removed while Double stays.
    target.injured_[3] = 1;
    CombatEffects effects;
    effects.criticalHit = Injure | Double;
    effects.extra = 0x04u;
    filterCriticalEffects(effects, target.handle(), 3);
    EXPECT_EQ(effects.criticalHit, Double);
    EXPECT_EQ(effects.extra, 0x04u);
}

// The multiplier depends on the flags, one scripted draw for the mega damage and, for an actor, a
// luck roll that a vehicle does not take.
TEST_F(CriticalsTest, MegaDamageIsTwentyAgainstAVehicleAndFourAgainstALuckyActor)
{
    TestVehicle& vehicle = add<TestVehicle>();
    seedDraws({drawIs(16384)});
    int32_t multiplier = 0;
    EXPECT_EQ(drawsTakenBy(rng(), [&] { multiplier = criticalDamageMultiplier(Mega | Double, vehicle.handle()); }), 1);
    EXPECT_EQ(multiplier, 20);
    seedDraws({drawIs(16384)});
    // The same draw without Double gives 10, so the 20 above is this value doubled.
    EXPECT_EQ(criticalDamageMultiplier(Mega, vehicle.handle()), 10);

    CombatActor& lucky = addActor();
    lucky.attributes_.final.stats.values[Stats::Luck] = 9;
    // The first draw is the one that gave the vehicle 20. The second is left open, so with a Luck
    // of 9 the result of 4 must not hang on a particular luck roll.
    seedDraws({drawIs(16384), anyDraw()});
    EXPECT_EQ(drawsTakenBy(rng(), [&] { multiplier = criticalDamageMultiplier(Mega | Double, lucky.handle()); }), 2)
        << "the value and the luck roll";
    EXPECT_EQ(multiplier, 4);

    // Without the mega bit there is nothing to draw. Bypass does not change the multiplier, and
    // with no flags it is 1, so the result can be multiplied in without a special case.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { multiplier = criticalDamageMultiplier(Double | Bypass, lucky.handle()); }), 0);
    EXPECT_EQ(multiplier, 2);
    EXPECT_EQ(criticalDamageMultiplier(0, lucky.handle()), 1);
}

// Five effects are asked for and three remain: with no rounds in the weapon the two ammunition
// effects cannot happen, so their flags are taken out while the others stand.
TEST_F(CriticalsTest, CriticalMissEffectsKeepOnlyWhatHappened)
{
    CombatActor& attacker = addActor();
    TestWeapon& weapon = arm(attacker);
    weapon.rounds = 0;
    weapon.minDamage = 0; // cannot shoot itself
    attacker.status_.actionPoints = 8.0f;
    CombatEffects effects;
    effects.criticalMiss = CombatMessage::MissFumble | CombatMessage::MissLoseAmmo | CombatMessage::MissDropAmmo |
        CombatMessage::MissLoseAP | CombatMessage::MissHitSelf;
    // The death bit and the location byte are filled beforehand to show that the self-inflicted
    // damage is packed into the second byte without disturbing them: an amount of 5 gives
    // 0x01000503.
    effects.extra = 0x01000003u;
    int32_t amount = 0;
    // hitSelf draws its rounds and then its fallback 3..9.
    EXPECT_EQ(drawsTakenBy(rng(), [&] { amount = applyCriticalMissEffects(effects, attacker.handle()); }), 2);
    EXPECT_GE(amount, 3);
    EXPECT_LE(amount, 9);
    EXPECT_EQ(effects.criticalMiss, CombatMessage::MissFumble | CombatMessage::MissLoseAP | CombatMessage::MissHitSelf);
    EXPECT_EQ(effects.extra, 0x01000003u | (static_cast<uint32_t>(amount) << 8));
    EXPECT_EQ(attacker.getActionPoints(), 0.0f);
    // The attacker gets no damage message from this call; the amount is only returned and packed
    // into extra.
    EXPECT_TRUE(attacker.received.empty());

    CombatEffects none;
    EXPECT_EQ(drawsTakenBy(rng(), [&] { EXPECT_EQ(applyCriticalMissEffects(none, attacker.handle()), 0); }), 0);
}

} // namespace
} // namespace kyv::test
