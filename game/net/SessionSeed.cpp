#include "game/net/SessionSeed.h"

#include <ctime>

#include "halcyx/math/Random.h"

namespace kyv {

namespace {

int64_t systemSeconds(int64_t /*playedSeconds*/)
{
    return static_cast<int64_t>(std::time(nullptr));
}

SessionSeed::Clock currentClock = &systemSeconds;

} // namespace

int32_t SessionSeed::draw(int64_t playedSeconds)
{
    halcyx::Random generator;
    generator.seed = static_cast<uint32_t>(calendarSeconds(playedSeconds));
    generator.next();
    return static_cast<int32_t>(generator.next());
}

int64_t SessionSeed::playedSeconds(int32_t tick, float tickLength)
{
    if (tick <= 0 || !(tickLength > 0.0f))
        return 0;
    // In double, exactly rounded on every machine: the same tick gives the same second in every host. A tick
    // length no world runs at stops at a day per tick.
    const double seconds =
        static_cast<double>(tick) * static_cast<double>(tickLength < 86400.0f ? tickLength : 86400.0f);
    return static_cast<int64_t>(seconds);
}

int64_t SessionSeed::calendarSeconds(int64_t playedSeconds)
{
    return currentClock(playedSeconds);
}

void SessionSeed::setClock(Clock clock)
{
    currentClock = clock ? clock : &systemSeconds;
}

} // namespace kyv
