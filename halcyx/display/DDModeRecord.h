#pragma once
// On Linux: the modes come from platform::VideoModes through the DisplaySystem description.
// A mode of a DirectDraw device: the display mode and the system's
// description of it as the enumeration reported it (zero for the windowed entry).
#include "halcyx/display/DisplayMode.h"
#include "halcyx/display/DisplaySystem.h"

namespace halcyx {

struct DDModeRecord : DisplayMode {
    SurfaceDescription description;
};

} // namespace halcyx
