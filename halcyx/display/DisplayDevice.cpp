/*
 * Gives the fallback texts and the no-hardware answer for devices that do not override them;
 * making displays is left to derived devices.
 */
#include "halcyx/display/DisplayDevice.h"

namespace halcyx {

WideString DisplayDevice::className() const
{
    return WideString("DisplayDevice");
}

WideString DisplayDevice::description() const
{
    return WideString("Unknown Display Device");
}

WideString DisplayDevice::name() const
{
    return WideString("unknown");
}

bool DisplayDevice::hasHardware3D() const
{
    return false;
}

} // namespace halcyx
