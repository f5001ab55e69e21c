#pragma once
// What the screen the game's window lies on tells of its refresh, for a main
// loop that keeps pace with it where presenting does not wait for it.
#include <cstdint>

namespace platform {

// Whether the video driver in use shows windows on a screen (false on the
// headless drivers, which draw as fast as they are asked to, and before
// video has started).
bool videoDriverHasScreen();
// The refresh rate of the first screen, in frames a second (0 when the
// system does not know it).
int32_t screenRefreshRate();

} // namespace platform
