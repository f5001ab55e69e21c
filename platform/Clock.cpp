/*
 * Reads the system clocks; the tick uses the monotonic clock, which setting the date does not
 * move, while calendarSeconds follows the adjustable real-time clock.
 */
#include "platform/Clock.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

uint32_t tickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncation to 32 bits is the wrap-around of the tick count.
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Unsigned differences stay right across the wrap: 5 - 0xfffffffb is 10.
    return static_cast<uint32_t>(ms);
}

int64_t calendarSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

uint64_t readTimestampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
#endif
}

} // namespace platform
