/*
 * Offers the GDI display to the display manager: gdiInit registers one device object, and
 * createDisplay makes the displays.
 */
#include "halcyx/display/win32/Win32DisplayDevice.h"

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/win32/Win32Display.h"

namespace halcyx {

WideString Win32DisplayDevice::className() const
{
    return WideString("Win32DisplayDevice");
}

// Each call makes a separate display, which has no window or back buffer until its setMode
// succeeds.
RefPtr<Display> Win32DisplayDevice::createDisplay()
{
    return makeRef<Win32Display>();
}

WideString Win32DisplayDevice::description() const
{
    return WideString("GDI Display");
}

WideString Win32DisplayDevice::name() const
{
    return WideString("GDIDisplayDevice");
}

bool Win32DisplayDevice::hasHardware3D() const
{
    return false;
}

bool gdiInit()
{
    RefPtr<Win32DisplayDevice> device = makeRef<Win32DisplayDevice>();
    displayManager.addDevice(device.get());
    return true;
}

} // namespace halcyx
