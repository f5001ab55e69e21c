/*
 * Keeps the render devices in order of registration and chooses which one makes a display's
 * render. create() sets the default lights and then registers the hardware device before the
 * software one. createRender() goes through a retained copy of that list twice, first by the
 * preferred name and then by what the display accepts.
 */
#include "halcyx/renders/RenderManager.h"

#include "halcyx/display/Display.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

RenderManager renderManager;

RenderManager::~RenderManager()
{
    objects_.clear();
}

WideString RenderManager::className() const
{
    return WideString("RenderManager");
}

bool RenderManager::create()
{
    const ColorVector white = ColorVector::white;
    defaultCornerLights = CornerLights{white, white, white, white};

    // A hardware failure alone is reported but not fatal: create() still returns true when the
    // software device registers.
    bool failed = false;
    if (!directX7RenderInit(*this)) {
        reportErrorAt(warningChannel, "halcyx/render/render_manager", 38,
                      "Could not create a DirectX7RenderDevice onCreate()");
        failed = true;
    }
    // The software device is registered after the hardware one: the fallback
    // of createRender tries the devices in this order.
    if (!softwareRenderInit(*this) && failed)
        return false;
    return true;
}

void RenderManager::destroy()
{
}

void RenderManager::addDevice(RenderDevice* device)
{
    objects_.add(device);
}

void RenderManager::removeDevice(RenderDevice* device)
{
    objects_.remove(device);
}

void RenderManager::getDevices(std::vector<RenderDevice*>& list) const
{
    objects_.get(list);
}

RefPtr<Render> RenderManager::createRender(Display* display, bool wantHardware)
{
    if (!display)
        return nullptr;
    // A snapshot: a device's createRender may change the list.
    const std::vector<RefPtr<RenderDevice>> devices = objects_.snapshot<RenderDevice>();

    const WideString preferred = display->preferredRenderName(wantHardware);
    for (const RefPtr<RenderDevice>& device : devices) {
        if (device->name() == preferred) {
            if (RefPtr<Render> render = device->createRender(display))
                return render;
            // The preferred device made nothing, so the search by name ends; the loop below may
            // ask the same device again if the display accepts it.
            break;
        }
    }
    for (const RefPtr<RenderDevice>& device : devices) {
        if (!display->acceptsRenderDevice(wantHardware, device.get()))
            continue;
        if (RefPtr<Render> render = device->createRender(display))
            return render;
    }
    return nullptr;
}

} // namespace halcyx
