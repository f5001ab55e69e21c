/*
 * Walks the adapters of the DisplaySystem description and turns them into DD7DisplayDevice
 * entries. dd7Init checks the entry points and hands each adapter to directDrawEnumerate7Callback,
 * which builds a software entry for the primary adapter and passes each 3D device to
 * direct3DDeviceCallback. Both name the entry, fill its modes through enumerateDD7Modes and end in
 * registerIfModes. The file-level g_createEx and g_deviceCount carry the state between these
 * steps, so dd7Init sets both before the walk starts.
 */
#include "halcyx/display/directx7/DD7Init.h"

#include <cstdio>

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/DisplaySystem.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kDD7InitSource = "halcyx/display/directx7/dd7_init";

// The DirectDraw 7 creation entry point was found (kept for the displays).
bool g_createEx = false;
// Devices registered by the running enumeration.
int g_deviceCount = 0;

// An 8-bit text made with printf rules.
template <class... Args> WideString formatText(const char* format, Args... args)
{
    // snprintf cuts the result at 511 characters and still terminates it, so a long adapter
    // description shortens the text and cannot overrun the buffer.
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return WideString(text);
}

// Adds a device that has modes to the display manager and counts it; the
// creator's reference goes either way.
void registerIfModes(RefPtr<DD7DisplayDevice> device)
{
    // An entry whose modes were all filtered out is not counted, so it cannot make dd7Init
    // succeed.
    if (device->modes().empty())
        return;
    displayManager.addDevice(device.get());
    ++g_deviceCount;
}

// Every path returns true, so a rejected 3D device does not end the loop over the adapter's other
// ones.
bool direct3DDeviceCallback(const Device3DDescription& d3d, const DD7AdapterRecord& staging,
                            const AdapterIdentifier& identifier)
{
    if (!(d3d.deviceCaps & kDeviceFloatTransformedVertices))
        return true;
    bool hardware = (d3d.deviceCaps & kDeviceHardwareRasterization) != 0;
    bool countedAsHardware = false;
    // The option promotes a software rasteriser to hardware; countedAsHardware remembers that,
    // because the hardware flag alone no longer tells the two apart.
    if (!hardware && softwareDeviceCountsAsHardware) {
        hardware = true;
        countedAsHardware = true;
    }
    // A device still counted as software passes only with a null GUID.
    if (!hardware && !isNullGuid(d3d.guid))
        return true;

    RefPtr<DD7DisplayDevice> device = makeRef<DD7DisplayDevice>(staging);
    // The key joins the adapter's ids with the 3D device's name, so several 3D devices of one
    // adapter get different keys when their names differ: ids 1, 2, 3 with device A on adapter B
    // give "1 2 3 A ! B".
    const WideString name =
        formatText("%d %d %d %s ! %s", static_cast<int>(identifier.vendorId), static_cast<int>(identifier.deviceId),
                   static_cast<int>(identifier.subsystemId), d3d.name.c_str(), identifier.description.c_str());
    const WideString description = hardware
        ? formatText("%s - Direct3D in hardware", identifier.description.c_str())
        : formatText("%s - Direct3D in software (%s)", identifier.description.c_str(), d3d.descriptionText.c_str());
    device->setNames(name, description);
    device->set3DDevice(d3d.name, d3d.guid, d3d, hardware, countedAsHardware);
    // Needs the 3D device set above, since the mode filter reads its render depths.
    enumerateDD7Modes(*device);
    registerIfModes(std::move(device));
    return true;
}

// Returning false ends the whole adapter walk, while true moves on to the next adapter even when
// this one could not be opened.
bool directDrawEnumerate7Callback(const AdapterDescription& adapter)
{
    if (!g_createEx) {
        reportErrorAt(warningChannel, kDD7InitSource, 339, "No DirectDrawCreateEx\n");
        return false;
    }
    if (!adapter.opens) {
        reportErrorAt(warningChannel, kDD7InitSource, 345, "Can't create DDraw7 device during enumeration!");
        return true;
    }

    DD7AdapterRecord staging;
    const AdapterIdentifier identifier = adapter.identifier;
    staging.hardwareCaps = adapter.hardwareCaps;
    staging.emulationCaps = adapter.emulationCaps;
    staging.canRenderWindowed = (adapter.hardwareCaps.caps2 & kCaps2CanRenderWindowed) != 0;
    staging.guid = adapter.guid;
    staging.description = adapter.description.substr(0, 39);
    staging.driverName = adapter.driverName.substr(0, 39);
    staging.monitor = adapter.monitor;

    // A null GUID marks the primary adapter. The flag is set before makeRef copies staging, and
    // the 3D entries made below from the same staging carry it too.
    if (isNullGuid(adapter.guid)) {
        staging.primaryAdapter = true;
        RefPtr<DD7DisplayDevice> device = makeRef<DD7DisplayDevice>(staging);
        device->setNames(formatText("%d %d %d %s ! %s", static_cast<int>(identifier.vendorId),
                                    static_cast<int>(identifier.deviceId), static_cast<int>(identifier.subsystemId),
                                    "Halcyx", "Software"),
                         formatText("%s - DirectX software rendering", identifier.description.c_str()));
        // This entry has no 3D device, so its modes are not filtered by render depth.
        enumerateDD7Modes(*device);
        registerIfModes(std::move(device));
    } else {
        staging.primaryAdapter = false;
    }

    if (!adapter.hasDirect3D) {
        reportErrorAt(warningChannel, kDD7InitSource, 435, "Can't query IDirect3D7 interface during enumeration!");
    } else {
        for (const Device3DDescription& d3d : adapter.devices3D) {
            if (!direct3DDeviceCallback(d3d, staging, identifier))
                break;
        }
    }
    return true;
}

// Returns true for skipped and stored modes alike, so an unsuitable mode is not reported as a
// reason to stop.
bool dd7ModeCallback(const SurfaceDescription& mode, DD7DisplayDevice& device)
{
    const uint32_t bits = mode.bitsPerPixel;
    // With a 3D device, 32-bit and 16-bit modes need the matching depth flag and 24-bit modes are
    // always dropped. A device with only kRenderDepth16 thus loses its 32-bit modes and keeps the
    // 16-bit ones.
    if (device.has3DDevice()) {
        const uint32_t depths = device.device3DDescription().renderBitDepths;
        if (bits == 32 && !(depths & kRenderDepth32))
            return true;
        if (bits == 24)
            return true;
        if (bits == 16 && !(depths & kRenderDepth16))
            return true;
    }
    // Applies to software entries as well: only RGB modes that are neither 8-bit nor
    // palette-indexed get through.
    if (!(mode.pixelFlags & kPixelRgb) || bits == 8 || (mode.pixelFlags & kPixelPaletteIndexedAny))
        return true;
    DDModeRecord record;
    // The cast assigns just the DisplayMode base of the record; the surface description is a
    // separate member and is filled next.
    static_cast<DisplayMode&>(record) = DisplayMode::fullscreen(mode.width, mode.height, static_cast<int32_t>(bits),
                                                                mode.redMask, mode.greenMask, mode.blueMask);
    record.description = mode;
    device.modes().push_back(record);
    return true;
}

} // namespace

bool dd7CreateExAvailable()
{
    return g_createEx;
}

void enumerateDD7Modes(DD7DisplayDevice& device)
{
    enumerateAdapterModes(device.modes(), device.adapter().canRenderWindowed, device.adapter().guid,
                          [&device](const SurfaceDescription& mode) { return dd7ModeCallback(mode, device); });
}

bool dd7Init()
{
    // Starts from zero so that a repeated call judges only the devices it registers itself.
    g_deviceCount = 0;
    const DisplaySystem& system = displaySystem();
    if (!system.moduleLoaded) {
        reportErrorAt(warningChannel, kDD7InitSource, 488, "Can't load DDRAW.DLL!");
        return false;
    }
    if (!system.hasEnumerateEx) {
        reportErrorAt(warningChannel, kDD7InitSource, 474, "Can't GetProcAddress() for DirectDrawEnumerateExA");
        return false;
    }
    // Stored before the walk because directDrawEnumerate7Callback refuses to go on without it.
    g_createEx = system.hasCreateEx;
    if (!g_createEx) {
        reportErrorAt(warningChannel, kDD7InitSource, 481, "Can't GetProcAddress() for DirectDrawCreateEx");
        return false;
    }

    // Every adapter: attached and detached secondary ones and non-display devices too.
    for (const AdapterDescription& adapter : system.adapters) {
        if (!directDrawEnumerate7Callback(adapter))
            break;
    }

    if (g_deviceCount > 0)
        return true;
    reportErrorAt(warningChannel, kDD7InitSource, 501, "No DirectX7 modes");
    return false;
}

} // namespace halcyx
