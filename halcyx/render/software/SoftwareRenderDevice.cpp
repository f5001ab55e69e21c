/*
 * Makes software renders for displays and registers the device that does so.
 */
#include "halcyx/render/software/SoftwareRenderDevice.h"

#include "halcyx/render/RenderManager.h"
#include "halcyx/render/software/SoftwareRender.h"

namespace halcyx {

RefPtr<Render> SoftwareRenderDevice::createRender(Display* display)
{
    return makeRef<SoftwareRender>(display, this);
}

bool SoftwareRenderDevice::isHardware() const
{
    return false;
}

WideString SoftwareRenderDevice::name() const
{
    return WideString("software");
}

bool softwareRenderInit(RenderManager& manager)
{
    RefPtr<SoftwareRenderDevice> device = makeRef<SoftwareRenderDevice>();
    // The manager retains the device, so it lives on after the local reference ends.
    manager.addDevice(device.get());
    return true;
}

} // namespace halcyx
