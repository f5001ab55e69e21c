#pragma once
// The seeds of a network game (the options' first field, the start message,
// a frame's random value): the world's generator seeded with the calendar
// time in seconds, its second output. The clock can be replaced for tests and
// tools; a replaced clock is told how long the session has been played at the
// draw, so that it can move on as the calendar of a player's host does.
#include <cstdint>

namespace kyv {

class SessionSeed {
public:
    // A source of calendar seconds, told the session's played seconds at the draw (the system's calendar moves on
    // by itself and does not need them).
    using Clock = int64_t (*)(int64_t playedSeconds);

    // A new seed, 0-32767, drawn after the given played seconds (0 before the first tick).
    static int32_t draw(int64_t playedSeconds = 0);
    // The whole seconds a world has played at a tick: the tick count times the tick length.
    static int64_t playedSeconds(int32_t tick, float tickLength);
    // The calendar time in seconds from the current clock, after the given played seconds.
    static int64_t calendarSeconds(int64_t playedSeconds = 0);
    // Replaces the clock (null: the system's calendar time).
    static void setClock(Clock clock);
};

} // namespace kyv
