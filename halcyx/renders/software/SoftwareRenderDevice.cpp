/*
 * Offers the software render to the render manager: the init function registers one device, and
 * that device makes a new render for each display it is asked about.
 */
#include "halcyx/renders/software/SoftwareRenderDevice.h"

#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/software/SoftwareRender.h"

namespace halcyx {

RefPtr<Render> SoftwareRenderDevice::createRender(Display* display)
{
    // A null display is accepted by the render's constructor.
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
    manager.addDevice(device.get());
    return true;
}

} // namespace halcyx
