#pragma once
// The display options: which device family the display manager may use and
// how the first mode is chosen (set from the command line), and three engine
// settings that stay at their defaults unless a build changes them.
#include <cstdint>

namespace halcyx {

// "-gdi": only the GDI display.
extern bool forceGdi;
// "-dx3": skip DirectDraw 7, start with DirectDraw 3.
extern bool forceDirectX3;
// "-dx7" sets it (and clears the two above); DirectDraw 7 may be tried.
extern bool allowDirectX7;
// "-fullscreen" sets it, "-window" clears it; the first mode is full screen.
extern bool fullscreenOption;
// The DirectDraw 7 display builds its Direct3D side (off).
extern bool hardwareRendering;
// A software Direct3D rasteriser is listed as if it were hardware (off).
extern bool softwareDeviceCountsAsHardware;
// Milliseconds the DirectDraw displays sleep in every present (0; 1 once
// DirectDraw 7 could not be used).
extern int32_t frameSleepMilliseconds;

} // namespace halcyx
