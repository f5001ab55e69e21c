#pragma once
// The seeds of a network game (the options' first field, the start message,
// a frame's random value): the world's generator seeded with the calendar
// time in seconds, its second output. The clock can be replaced for tests.
#include <cstdint>

namespace kyv {

class SessionSeed {
public:
    // A source of calendar seconds.
    using Clock = int64_t (*)();

    // A new seed, 0-32767.
    static int32_t draw();
    // The calendar time in seconds from the current clock.
    static int64_t calendarSeconds();
    // Replaces the clock (null: the system's calendar time).
    static void setClock(Clock clock);
};

} // namespace kyv
