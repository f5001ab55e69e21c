// Comparisons against a drawn number: the three modes, ranges in either
// order, one generator step per call and the unknown mode.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/math/Random.h"

namespace kyv {
namespace {

// The report callback is a plain function and cannot carry state, so the count and the last
// message are kept here. A test that uses them has to reset the count first.
int g_reportCount = 0;
std::string g_lastReport;
void countReport(const char* message)
{
    ++g_reportCount;
    g_lastReport = message;
}

// Two generators made from the same seed draw the same sequence, which lets a test compare them
// step by step.
halcyx::Random seeded(uint32_t seed)
{
    halcyx::Random rng;
    rng.seed = seed;
    return rng;
}

TEST(QualifiedNumber, ExactlyMatchesOnlyTheOneNumber)
{
    halcyx::Random rng = seeded(11);
    // With both ends at 3 the draw can only be 3, so mode 2 becomes a test for that one number.
    const QualifiedNumber exactly(2, 3, 3);
    EXPECT_TRUE(exactly.test(3, rng));
    EXPECT_FALSE(exactly.test(2, rng));
    EXPECT_FALSE(exactly.test(4, rng));
}

TEST(QualifiedNumber, DrawsTruncateInsideTheRangeGivenEitherWay)
{
    halcyx::Random forward = seeded(5);
    halcyx::Random backward = seeded(5);
    std::set<int32_t> seen;
    for (int i = 0; i < 400; ++i) {
        const int32_t a = QualifiedNumber(0, 2, 5).random(forward);
        // Both generators advance once per round, so the swapped range must give the same number
        // every time.
        EXPECT_EQ(QualifiedNumber(0, 5, 2).random(backward), a);
        seen.insert(a);
    }
    // The draw is a fraction between 2 and 5 that is cut down, so 4.7 gives 4 and the upper end 5
    // does not appear.
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
}

TEST(QualifiedNumber, ModesCompareWithOneDrawEach)
{
    struct Case {
        uint8_t mode;
        int32_t value;
        bool expected;
    };
    // Range 2..5 draws 2, 3 or 4.
    const Case cases[] = {{0, 1, true}, {0, 5, false}, {1, 5, true}, {1, 1, false}};
    for (const Case& c : cases) {
        halcyx::Random rng = seeded(9);
        halcyx::Random reference = seeded(9);
        EXPECT_EQ(QualifiedNumber(c.mode, 2, 5).test(c.value, rng), c.expected) << int(c.mode) << " " << c.value;
        // One draw on the reference generator must leave both seeds equal. A second draw inside
        // the test, or none, would set them apart.
        reference.range(2.0f, 5.0f);
        EXPECT_EQ(rng.seed, reference.seed);
    }
}

TEST(QualifiedNumber, UnknownModeIsFalseAndReportedEachTime)
{
    halcyx::Random rng = seeded(1);
    g_reportCount = 0;
    // The range 1 to 1 would match the value 1 if an unknown mode were treated as equality.
    const QualifiedNumber broken(3, 1, 1);
    EXPECT_FALSE(broken.test(1, rng, countReport));
    EXPECT_FALSE(broken.test(0, rng, countReport));
    EXPECT_EQ(g_reportCount, 2);
    EXPECT_EQ(g_lastReport, "invalid qualified number mode");
}

TEST(QualifiedNumber, ClearAndDefault)
{
    QualifiedNumber q;
    // A new number has the range 1 to 1, while clear sets 0 to 0, so the two states are not
    // interchangeable.
    EXPECT_EQ(q, QualifiedNumber(0, 1, 1));
    q.clear();
    EXPECT_EQ(q, QualifiedNumber(0, 0, 0));
    WideStringPair pair;
    pair.initAlive();
    EXPECT_TRUE(pair.first == halcyx::WideString("Alive"));
    EXPECT_TRUE(pair.second.isEmpty());
}

} // namespace
} // namespace kyv
