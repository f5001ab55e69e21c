#include "halcyx/display/DisplayManager.h"

#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx3/DD3Init.h"
#include "halcyx/display/directx7/DD7Init.h"
#include "halcyx/display/win32/Win32DisplayDevice.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Trace.h"

namespace halcyx {

DisplayManager displayManager;

DisplayManager::~DisplayManager()
{
    while (!objects_.empty())
        objects_.pop_back();
}

WideString DisplayManager::className() const
{
    return WideString("DisplayManager");
}

bool DisplayManager::create()
{
    if (!eventManager.isCreated()) {
        HX_FATAL("eventManager not created");
        return false;
    }
    if (!forceGdi && !forceDirectX3 && allowDirectX7 && dd7Init())
        return true;

    // Also when DirectDraw 7 was left out by an option.
    HX_WARNING("Failed to init DirectX7, trying version 3");
    if (frameSleepMilliseconds < 1)
        frameSleepMilliseconds = 1;

    if (!forceGdi && dd3Init())
        return true;

    HX_WARNING("Failed to initialise DirectX3, trying GDI");
    if (gdiInit())
        return true;

    HX_WARNING("Failed to initialise GDI");
    return false;
}

void DisplayManager::destroy() {}

void DisplayManager::addDevice(DisplayDevice* device)
{
    if (device)
        objects_.emplace_back(device);
}

void DisplayManager::removeDevice(DisplayDevice* device)
{
    std::vector<RefPtr<Object>> kept;
    std::vector<RefPtr<Object>> dropped; // released once the list is consistent
    for (RefPtr<Object>& d : objects_)
        (d.get() == device ? dropped : kept).push_back(std::move(d));
    objects_.swap(kept);
}

void DisplayManager::getDevices(std::vector<DisplayDevice*>& list) const
{
    // Every entry came through addDevice.
    list.resize(objects_.size());
    for (std::size_t i = 0; i < objects_.size(); ++i)
        list[i] = static_cast<DisplayDevice*>(objects_[i].get());
}

DisplayDevice* DisplayManager::findDevice(const WideString& name) const
{
    for (const RefPtr<Object>& o : objects_) {
        DisplayDevice* device = static_cast<DisplayDevice*>(o.get());
        if (device->name() == name)
            return device;
    }
    return nullptr;
}

RefPtr<Display> DisplayManager::createDisplay(const WideString& name)
{
    DisplayDevice* device = nullptr;
    if (!name.isEmpty()) {
        device = findDevice(name);
    } else if (!objects_.empty()) {
        for (const RefPtr<Object>& o : objects_) {
            DisplayDevice* candidate = static_cast<DisplayDevice*>(o.get());
            if (candidate->hasHardware3D()) {
                traceMessage("    Selected device is '%s'\n");
                device = candidate;
                break;
            }
        }
        if (!device)
            device = static_cast<DisplayDevice*>(objects_.front().get());
    }
    if (!device)
        return nullptr;
    return device->createDisplay();
}

} // namespace halcyx
