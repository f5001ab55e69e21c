#include "halcyx/time/Clock.h"

#include "platform/Clock.h"

namespace halcyx {

namespace {

struct ClockState {
    TickSource source = &platform::tickCount;
    uint32_t lastSample = 0;
    uint64_t base = 0; // a signed base kept modulo 2^64: the sums wrap into place
};

ClockState startClock(TickSource source)
{
    ClockState s;
    s.source = source;
    s.lastSample = source();
    s.base = 0 - static_cast<uint64_t>(s.lastSample);
    return s;
}

ClockState g_clock = startClock(&platform::tickCount);

} // namespace

uint64_t currentTimeMs()
{
    const uint32_t now = g_clock.source();
    if (now < g_clock.lastSample)
        g_clock.base += uint64_t{1} << 32;
    g_clock.lastSample = now;
    return g_clock.base + now;
}

uint64_t extendTickCount(uint32_t tick)
{
    // Sample first: a stamp taken after the last reading of the clock is
    // recent, not 49.7 days old.
    currentTimeMs();
    if (tick <= g_clock.lastSample)
        return g_clock.base + tick;
    return g_clock.base + tick - (uint64_t{1} << 32);
}

uint64_t readTimestampCounter()
{
    return platform::readTimestampCounter();
}

void setTickSource(TickSource source)
{
    g_clock = startClock(source ? source : &platform::tickCount);
}

int64_t calendarSeconds()
{
    return platform::calendarSeconds();
}

} // namespace halcyx
