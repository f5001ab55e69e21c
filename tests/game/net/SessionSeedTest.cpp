// Seeds come from the calendar clock, which tests replace.
#include <gtest/gtest.h>

#include "game/net/SessionSeed.h"
#include "halcyx/math/Random.h"

using namespace kyv;

namespace {

int64_t fixedSeconds()
{
    return 1700000000;
}

int64_t otherSeconds()
{
    return 1700000001;
}

TEST(SessionSeed, IsTheSecondDrawOfTheGeneratorSeededWithTheCalendarSeconds)
{
    SessionSeed::setClock(&fixedSeconds);
    halcyx::Random generator;
    generator.seed = static_cast<uint32_t>(fixedSeconds());
    generator.next();
    const int32_t expected = static_cast<int32_t>(generator.next());
    EXPECT_EQ(SessionSeed::calendarSeconds(), 1700000000);
    EXPECT_EQ(SessionSeed::draw(), expected);
    EXPECT_EQ(SessionSeed::draw(), expected); // the same second gives the same seed
    SessionSeed::setClock(&otherSeconds);
    EXPECT_NE(SessionSeed::draw(), expected);
    SessionSeed::setClock(nullptr);
    const int32_t seed = SessionSeed::draw();
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 32767);
}

} // namespace
