#include "halcyx/renders/RenderManager.h"

#include "halcyx/display/Display.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

RenderManager renderManager;

RenderManager::~RenderManager()
{
    while (!objects_.empty())
        objects_.pop_back();
}

WideString RenderManager::className() const
{
    return WideString("RenderManager");
}

bool RenderManager::create()
{
    const ColorVector white = ColorVector::white;
    defaultCornerLights = CornerLights{white, white, white, white};

    bool failed = false;
    if (!directX7RenderInit(*this)) {
        HX_WARNING("Could not create a DirectX7RenderDevice onCreate()");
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
    if (device)
        objects_.emplace_back(device);
}

void RenderManager::removeDevice(RenderDevice* device)
{
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it->get() == device)
            it = objects_.erase(it);
        else
            ++it;
    }
}

void RenderManager::getDevices(std::vector<RenderDevice*>& list) const
{
    list.resize(objects_.size());
    for (std::size_t i = 0; i < objects_.size(); ++i)
        list[i] = static_cast<RenderDevice*>(objects_[i].get());
}

RefPtr<Render> RenderManager::createRender(Display* display, bool wantHardware)
{
    if (!display)
        return nullptr;
    // A snapshot: a device's createRender may change the list.
    std::vector<RefPtr<RenderDevice>> devices;
    for (const RefPtr<Object>& object : objects_)
        devices.emplace_back(static_cast<RenderDevice*>(object.get()));

    const WideString preferred = display->preferredRenderName(wantHardware);
    for (const RefPtr<RenderDevice>& device : devices) {
        if (device->name() == preferred) {
            if (RefPtr<Render> render = device->createRender(display))
                return render;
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
