#pragma once
// The process's millisecond tick and the processor's cycle counter.
#include <cstdint>

namespace platform {

// Milliseconds of a monotonic clock, as a 32-bit count that wraps every 49.7 days.
uint32_t tickCount();
// Seconds since 1970-01-01 (UTC) by the system's calendar clock.
int64_t calendarSeconds();
// The processor's time-stamp counter (a nanosecond count where there is none).
uint64_t readTimestampCounter();

} // namespace platform
