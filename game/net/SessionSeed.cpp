#include "game/net/SessionSeed.h"

#include <ctime>

#include "halcyx/math/Random.h"

namespace kyv {

namespace {

int64_t systemSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

SessionSeed::Clock currentClock = &systemSeconds;

} // namespace

int32_t SessionSeed::draw()
{
    halcyx::Random generator;
    generator.seed = static_cast<uint32_t>(calendarSeconds());
    generator.next();
    return static_cast<int32_t>(generator.next());
}

int64_t SessionSeed::calendarSeconds()
{
    return currentClock();
}

void SessionSeed::setClock(Clock clock)
{
    currentClock = clock ? clock : &systemSeconds;
}

} // namespace kyv
