/*
 * Describes one DirectDraw 3 adapter as a display device without 3D hardware; createDisplay hands
 * a new DD3Display a pointer to it.
 */
#include "halcyx/display/directx3/DD3DisplayDevice.h"

#include <cstdio>

#include "halcyx/display/directx3/DD3Display.h"

namespace halcyx {

DD3DisplayDevice::DD3DisplayDevice(const DD3AdapterRecord& adapter) : adapter_(adapter)
{
    char text[128];
    // At most 39 name characters and 20 fixed ones fit the 128 bytes; snprintf would cut a longer
    // name.
    std::snprintf(text, sizeof text, "%s : Software Rendered", adapter_.driverName.c_str());
    description_ = WideString(text);
}

WideString DD3DisplayDevice::className() const
{
    return WideString("DDDisplayDevice");
}

RefPtr<Display> DD3DisplayDevice::createDisplay()
{
    return makeRef<DD3Display>(this);
}

WideString DD3DisplayDevice::description() const
{
    return description_;
}

WideString DD3DisplayDevice::name() const
{
    return WideString("ddDisplayDevice");
}

bool DD3DisplayDevice::hasHardware3D() const
{
    return false;
}

} // namespace halcyx
