#pragma once
// A tick source the tests move by hand; installing it restarts the clock at 0.
#include <cstdint>

#include "halcyx/time/Clock.h"

namespace testticks {

inline uint32_t g_ticks = 0;
inline uint32_t fakeTicks()
{
    return g_ticks;
}

// Installs the fake source with the tick count at `start` (the clock reads 0).
inline void install(uint32_t start)
{
    g_ticks = start;
    halcyx::setTickSource(&fakeTicks);
}
// Moves the tick count on (wrapping at 2^32 like the real one).
inline void advance(uint32_t ms)
{
    g_ticks += ms;
}
// Gives the clock back its real source.
inline void uninstall()
{
    halcyx::setTickSource(nullptr);
}

} // namespace testticks
