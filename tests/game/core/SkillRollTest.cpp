// Skill rolls: two draws every time, the 95 cap, and the critical thresholds
// of successes and failures.
#include <gtest/gtest.h>

#include "game/core/Attributes.h"
#include "game/core/Dice.h"
#include "game/core/SkillRoll.h"
#include "tests/support/DrawCounter.h"

namespace kyv {
namespace {

using test::percentileIs;
using test::seedForDraws;

// A generator whose next two skill-roll percentiles are first and second.
halcyx::Random rollsOf(int32_t first, int32_t second)
{
    // The percentiles are checked on a copy, so the returned generator still has both draws ahead
    // of it.
    halcyx::Random rng;
    rng.seed = seedForDraws({percentileIs(first), percentileIs(second)});
    halcyx::Random check = rng;
    EXPECT_EQ(percentileRoll(check), first);
    EXPECT_EQ(percentileRoll(check), second);
    return rng;
}

// Sets the listed traits to 1 and leaves the rest of the block at its defaults.
Attributes withFlags(std::initializer_list<int32_t> flags)
{
    Attributes block;
    for (int32_t flag : flags)
        block.otraits.flags[flag] = 1;
    return block;
}

// One roll with its expected outcome: first is held against the chance, second against the
// critical threshold.
struct RollCase {
    const char* what;
    int32_t chance;
    int32_t criticalBonus;
    int32_t first;
    int32_t second;
    std::initializer_list<int32_t> flags;
    // Chance minus first roll, as in 45 - 50 = -5. A roll of 96 against a chance of 100 or 150
    // gives -1 instead of the positive difference.
    int32_t margin;
    // Success and critical are separate bits: critical without success is a critical failure, and
    // 0 a plain failure.
    uint8_t result;
};

// These have to be compile-time constants: kSuccess | kCritical is an int, and the braces of a
// RollCase take it into a uint8_t only as a constant that fits.
constexpr uint8_t kSuccess = RollResult::Success;
constexpr uint8_t kCritical = RollResult::Critical;

TEST(SkillRoll, MarginsAndCriticalThresholds)
{
    // A success is critical when second is at most margin / 10 + bonus: 55 / 10 + 3 = 8, so 8 is
    // and 9 is not. A failure starts from 1 + 100 / 10 = 11 for a margin of -100. Jinxed or
    // FearTheReaper doubles that to 22, kept within 5 to 25: for a margin of -400, 41 doubled is
    // cut to 25.
    const RollCase cases[] = {
        {"a roll of 96 fails whatever the chance", 150, 0, 96, 100, {}, -1, 0},
        {"95 succeeds by 55", 150, 0, 95, 6, {}, 55, kSuccess},
        {"critical at margin / 10 + bonus", 150, 0, 95, 5, {}, 55, kSuccess | kCritical},
        {"the bonus raises the threshold", 150, 3, 95, 8, {}, 55, kSuccess | kCritical},
        {"just past it", 150, 3, 95, 9, {}, 55, kSuccess},
        {"a margin of 0 succeeds, never critically without a bonus", 40, 0, 40, 1, {}, 0, kSuccess},
        {"a chance of 100 still fails at 96", 100, 0, 96, 50, {}, -1, 0},
        {"chance 0, roll 100: threshold 1 + 10", 0, 0, 100, 11, {}, -100, kCritical},
        {"chance 0, roll 100: 12 is no critical failure", 0, 0, 100, 12, {}, -100, 0},
        {"the bonus lowers the failure threshold", 45, 10, 50, 1, {}, -5, 0},
        {"failing by 5: threshold 1", 45, 0, 50, 1, {}, -5, kCritical},
        {"jinxed: -1 doubled is clamped to 5", 45, 10, 50, 5, {OTraits::Jinxed}, -5, kCritical},
        {"jinxed: 6 is above it", 45, 10, 50, 6, {OTraits::Jinxed}, -5, 0},
        {"fearTheReaper doubles too", 0, 0, 100, 22, {OTraits::FearTheReaper}, -100, kCritical},
        {"doubled to at most 25", -300, 0, 100, 25, {OTraits::Jinxed}, -400, kCritical},
        {"doubled to at most 25 (26)", -300, 0, 100, 26, {OTraits::Jinxed}, -400, 0},
        {"robots never fail critically", 0, 0, 100, 1, {OTraits::RobotHumanoid}, -100, 0},
        {"robots still succeed critically", 150, 0, 95, 1, {OTraits::RobotHumanoid}, 55, kSuccess | kCritical},
        {"beta software fails like anyone",
         0,
         0,
         100,
         11,
         {OTraits::RobotHumanoid, OTraits::BetaSoftware},
         -100,
         kCritical},
    };
    for (const RollCase& c : cases) {
        halcyx::Random rng = rollsOf(c.first, c.second);
        const RollResult result = rollSkill(rng, withFlags(c.flags), c.chance, c.criticalBonus);
        EXPECT_EQ(result.value, c.margin) << c.what;
        EXPECT_EQ(result.flags, c.result) << c.what;
    }
}

// The second draw is taken even where it cannot matter, as for a robot that never fails
// critically. Skipping it would shift the numbers of every later roll that shares the generator.
TEST(SkillRoll, TakesExactlyTwoDrawsFirstThenSecond)
{
    const Attributes robot = withFlags({OTraits::RobotHumanoid});
    for (int32_t chance : {-50, 0, 50, 95, 150}) {
        halcyx::Random rng;
        // A negative chance wraps in unsigned arithmetic, which is well defined: for -50 the seed
        // is 12295.
        rng.seed = 12345u + static_cast<uint32_t>(chance);
        EXPECT_EQ(test::drawsTakenBy(rng, [&] { rollSkill(rng, Attributes(), chance, 5); }), 2) << chance;
        EXPECT_EQ(test::drawsTakenBy(rng, [&] { rollSkill(rng, robot, chance, 5); }), 2) << chance;
    }

    // Two rolls take four draws in the order first, second, first, second:
    // the second roll's margin comes from the third draw.
    halcyx::Random rng;
    // Had the first roll used up only one draw, the second would read 99 and give 50 - 99 = -49
    // instead of 50 - 70 = -20.
    rng.seed = seedForDraws({percentileIs(30), percentileIs(99), percentileIs(70), percentileIs(99)});
    const halcyx::Random before = rng;
    EXPECT_EQ(rollSkill(rng, Attributes(), 50, 0).value, 20);
    EXPECT_EQ(rollSkill(rng, Attributes(), 50, 0).value, -20);
    EXPECT_EQ(test::drawsBetween(before, rng), 4);
}

// INT32_MIN minus a roll of 50 would leave the 32-bit range, so the margin stops at INT32_MIN. At
// the other end, a tenth of the margin plus a bonus of INT32_MAX would overflow; the threshold
// must still come out high enough for a second roll of 100.
TEST(SkillRoll, ExtremeChancesAndBonusesDoNotOverflow)
{
    halcyx::Random rng = rollsOf(50, 1);
    const RollResult low = rollSkill(rng, withFlags({OTraits::Jinxed}), INT32_MIN, INT32_MIN);
    EXPECT_EQ(low.value, INT32_MIN);
    EXPECT_EQ(low.flags, kCritical);
    rng = rollsOf(50, 100);
    const RollResult high = rollSkill(rng, Attributes(), INT32_MAX, INT32_MAX);
    EXPECT_EQ(high.flags, kSuccess | kCritical);
}

TEST(DrawCounter, CountsStepsBetweenStatesAndFindsChosenDraws)
{
    halcyx::Random rng;
    rng.seed = 99u;
    EXPECT_EQ(test::drawsTakenBy(rng, [&] { rng.normal(); }), 2) << "a normal deviate takes two steps at once";
    EXPECT_EQ(test::drawsTakenBy(rng, [] {}), 0);
    halcyx::Random other;
    other.seed = 7u;
    // The third argument limits the search; -1 means that the second state was not reached within
    // it.
    EXPECT_EQ(test::drawsBetween(rng, other, 1000), -1) << "states that do not meet";
    // stateBefore undoes one step of the generator, which multiplies by 214013 and adds 2531011
    // modulo 2^32. The odd multiplier makes every step reversible.
    EXPECT_EQ(test::stateBefore(rng.seed * 214013u + 2531011u), rng.seed);
}

TEST(PercentileDraws, TheTwoFormsCountDifferently)
{
    // The skill rolls' form is the 15-bit result mod 100 plus 1; the combat
    // rules' form is one uniform draw in [0, 100) truncated.
    struct Case {
        uint32_t result;
        int32_t percentile;
        int32_t d100;
    };
    // Worked for 328: 328 mod 100 + 1 = 29, while 328 * 0.000030518 * 100 is just over 1 and
    // truncates to 1. The first form runs from 1 to 100, the second from 0 to 99.
    const Case cases[] = {{0, 1, 0}, {99, 100, 0}, {100, 1, 0}, {328, 29, 1}, {16384, 85, 50}, {32767, 68, 99}};
    for (const Case& c : cases) {
        halcyx::Random a;
        // Asks for the raw 15-bit result itself, so both forms are fed the same draw.
        a.seed = seedForDraws({[&c](uint32_t r) { return r == c.result; }});
        halcyx::Random b = a;
        EXPECT_EQ(percentileRoll(a), c.percentile) << c.result;
        EXPECT_EQ(d100(b), c.d100) << c.result;
        EXPECT_EQ(a.seed, b.seed) << "one draw each";
    }
}

} // namespace
} // namespace kyv
