/*
 * Holds the start values: no family is ruled out and the first mode is full screen.
 */
#include "halcyx/display/DisplayOptions.h"

namespace halcyx {

bool forceGdi = false;
bool forceDirectX3 = false;
bool allowDirectX7 = true;
bool fullscreenOption = true;
bool hardwareRendering = false;
bool softwareDeviceCountsAsHardware = false;
int32_t frameSleepMilliseconds = 0;

} // namespace halcyx
