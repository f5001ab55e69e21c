/*
 * Fills one device list from a display family that starts, then makes displays from it. The event
 * manager must exist before create, which tries DirectDraw 7, DirectDraw 3 and GDI in turn and
 * warns before each step down. createDisplay searches the same list, so the order of registration
 * decides which device wins.
 */
#include "halcyx/display/DisplayManager.h"

#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx3/DD3Init.h"
#include "halcyx/display/directx7/DD7Init.h"
#include "halcyx/display/win32/Win32DisplayDevice.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"

namespace halcyx {

namespace {
const char* const kManagerSource = "halcyx/display/display_manager";
}

DisplayManager displayManager;

DisplayManager::~DisplayManager()
{
    // destroy leaves the list alone, so devices still registered are released here.
    objects_.clear();
}

WideString DisplayManager::className() const
{
    return WideString("DisplayManager");
}

bool DisplayManager::create()
{
    if (!eventManager.isCreated()) {
        reportErrorAt(fatalChannel, kManagerSource, 40, "eventManager not created");
        return false;
    }
    // forceGdi rules out both DirectDraw tries, forceDirectX3 only this one.
    if (!forceGdi && !forceDirectX3 && allowDirectX7 && dd7Init())
        return true;

    // Also when DirectDraw 7 was left out by an option.
    reportErrorAt(warningChannel, kManagerSource, 49, "Failed to init DirectX7, trying version 3");
    // Raises 0 to 1 but keeps a larger value. It happens before DirectDraw 3 is tried, so it stays
    // in force when GDI is used in the end.
    if (frameSleepMilliseconds < 1)
        frameSleepMilliseconds = 1;

    if (!forceGdi && dd3Init())
        return true;

    // Also reached when forceGdi kept DirectDraw 3 from being tried.
    reportErrorAt(warningChannel, kManagerSource, 57, "Failed to initialise DirectX3, trying GDI");
    if (gdiInit())
        return true;

    reportErrorAt(warningChannel, kManagerSource, 62, "Failed to initialise GDI");
    return false;
}

void DisplayManager::destroy()
{
}

void DisplayManager::addDevice(DisplayDevice* device)
{
    objects_.add(device);
}

void DisplayManager::removeDevice(DisplayDevice* device)
{
    objects_.remove(device);
}

void DisplayManager::getDevices(std::vector<DisplayDevice*>& list) const
{
    // Every entry came through addDevice.
    objects_.get(list);
}

DisplayDevice* DisplayManager::findDevice(const WideString& name) const
{
    return objects_.findIf<DisplayDevice>([&name](DisplayDevice* device) { return device->name() == name; });
}

RefPtr<Display> DisplayManager::createDisplay(const WideString& name)
{
    DisplayDevice* device = nullptr;
    // A name that matches no device ends in null; only an empty name falls back to another device.
    if (!name.isEmpty()) {
        device = findDevice(name);
    } else if (!objects_.empty()) {
        // With a plain device at 0 and a 3D one at 1, the one at 1 is picked; with no 3D device,
        // entry 0 is.
        device = objects_.findIf<DisplayDevice>([](DisplayDevice* candidate) { return candidate->hasHardware3D(); });
        if (device)
            traceMessage("    Selected device is '%s'\n");
        else
            device = static_cast<DisplayDevice*>(objects_.at(0));
    }
    if (!device)
        return nullptr;
    return device->createDisplay();
}

} // namespace halcyx
