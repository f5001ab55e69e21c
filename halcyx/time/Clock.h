#pragma once
// The system's clock: 64-bit milliseconds since the process started, built on
// a 32-bit millisecond tick count that wraps every 49.7 days.
#include <cstdint>

namespace halcyx {

// A source of 32-bit millisecond ticks.
using TickSource = uint32_t (*)();

// The clock: milliseconds since start; notices each wrap of the tick count.
uint64_t currentTimeMs();
// Places an earlier tick value (an input time stamp) on the clock; a value
// above the current tick is taken to lie before the last wrap-around.
uint64_t extendTickCount(uint32_t tick);
// Seconds since 1970-01-01 (UTC): the calendar time, for seeds outside the world.
int64_t calendarSeconds();
// The processor's time-stamp counter, for measurements; never feeds the clock.
uint64_t readTimestampCounter();
// Replaces the tick source (null restores the platform's) and restarts the
// clock at 0, as at process start.
void setTickSource(TickSource source);

} // namespace halcyx
