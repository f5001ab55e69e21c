#include "halcyx/render/software/SoftwareRenderDevice.h"

#include "halcyx/render/RenderManager.h"

namespace halcyx {

RefPtr<Render> SoftwareRenderDevice::createRender(Display*)
{
    // The software render joins this library with its own files; until then
    // the device makes no render.
    return nullptr;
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
