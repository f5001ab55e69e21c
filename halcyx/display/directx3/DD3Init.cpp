/*
 * Turns the adapters of the display system's description into registered DirectDraw 3 devices.
 * dd3Init resets the file's counters, reports a missing module or entry point, and passes each
 * adapter to a callback, which records it, fills its mode list and adds the device to the display
 * manager. Its result comes from the count that the callback raises.
 */
#include "halcyx/display/directx3/DD3Init.h"

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplaySystem.h"
#include "halcyx/display/directx3/DD3DisplayDevice.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kDD3InitSource = "halcyx/display/directx3/dd3_init";

int g_deviceCount = 0;
// Set when an adapter refused the DirectX 3 interface.
bool g_failed = false;

bool dd3ModeCallback(const SurfaceDescription& mode, DD3DisplayDevice& device)
{
    // Returning true goes on to the next mode, so an 8-bit mode is left out without ending the
    // enumeration.
    if (mode.bitsPerPixel == 8)
        return true;
    DDModeRecord record;
    // The cast assigns just the DisplayMode part of the record; the surface description is stored
    // separately below.
    static_cast<DisplayMode&>(record) = DisplayMode::fullscreen(
        mode.width, mode.height, static_cast<int32_t>(mode.bitsPerPixel), mode.redMask, mode.greenMask, mode.blueMask);
    record.description = mode;
    device.modes().push_back(record);
    return true;
}

bool directDrawEnumerate3Callback(const AdapterDescription& adapter)
{
    if (!adapter.opens) {
        reportErrorAt(warningChannel, kDD3InitSource, 129, "Can't create DDraw during enumeration!");
        return true;
    }
    if (!adapter.hasDirectDraw2) {
        reportErrorAt(warningChannel, kDD3InitSource, 136, "Can't query IDirectDraw4 during enumeration!");
        g_failed = true;
        return true;
    }
    DD3AdapterRecord staging;
    staging.guid = adapter.guid;
    // Cuts the text to the record's limit: a 50-character description keeps its first 39.
    staging.description = adapter.description.substr(0, 39);
    staging.driverName = adapter.driverName.substr(0, 39);
    staging.monitor = 0;
    staging.hardwareCaps = adapter.hardwareCaps;
    staging.emulationCaps = adapter.emulationCaps;
    staging.windowedAllowed = true;

    RefPtr<DD3DisplayDevice> device = makeRef<DD3DisplayDevice>(staging);
    enumerateDD3Modes(*device);
    // A device is registered and counted only with at least one mode, so dd3Init can return false
    // although adapters were found.
    if (!device->modes().empty()) {
        displayManager.addDevice(device.get());
        ++g_deviceCount;
    }
    return true;
}

} // namespace

void enumerateDD3Modes(DD3DisplayDevice& device)
{
    enumerateAdapterModes(device.modes(), device.adapter().windowedAllowed, device.adapter().guid,
                          [&device](const SurfaceDescription& mode) { return dd3ModeCallback(mode, device); });
}

bool dd3Init()
{
    g_deviceCount = 0;
    g_failed = false;
    const DisplaySystem& system = displaySystem();
    // Only reported: the adapters are enumerated through the plain entry point.
    if (!system.moduleLoaded)
        reportErrorAt(warningChannel, kDD3InitSource, 222, "Can't load DDRAW.DLL!");
    else if (!system.hasEnumerateEx)
        reportErrorAt(warningChannel, kDD3InitSource, 217, "Can't GetProcAddress() for DirectDrawEnumerateExA");

    for (const AdapterDescription& adapter : system.adapters) {
        if (!directDrawEnumerate3Callback(adapter))
            break;
    }
    return g_deviceCount > 0;
}

} // namespace halcyx
