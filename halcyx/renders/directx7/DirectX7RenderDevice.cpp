/*
 * Registers a render device with the render manager and, on request, builds a hardware render over
 * a display. createRender turns down a display in two stages, first by kind and then by the
 * abilities of its device, with a warning and a null result each time, so callers must test what
 * they get.
 */
#include "halcyx/renders/directx7/DirectX7RenderDevice.h"

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/directx7/DirectX7Render.h"

namespace halcyx {

namespace {
const char* const kDeviceSource = "halcyx/render/DirectX7_Render/dx7_device";
}

RefPtr<Render> DirectX7RenderDevice::createRender(Display* display)
{
    // The name is compared first and the cast must succeed as well; a null display, another name
    // or another class all end as null here.
    DD7Display* dd7 =
        display && display->name() == WideString("dd7Display") ? dynamic_cast<DD7Display*>(display) : nullptr;
    if (!dd7) {
        reportErrorAt(warningChannel, kDeviceSource, 32, "Cannot create DX7 renderer with non dd7Display");
        return nullptr;
    }
    const DD7DisplayDevice* device = dd7->device();
    if (!device || !device->has3DDevice() || !device->hardwareRasterization()) {
        reportErrorAt(warningChannel, kDeviceSource, 39, "Cannot create hardware renderer with non hardware display");
        return nullptr;
    }
    return makeRef<DirectX7Render>(dd7, this);
}

bool DirectX7RenderDevice::isHardware() const
{
    return true;
}

WideString DirectX7RenderDevice::name() const
{
    return WideString("DirectX7_Render");
}

bool directX7RenderInit(RenderManager& manager)
{
    RefPtr<DirectX7RenderDevice> device = makeRef<DirectX7RenderDevice>();
    manager.addDevice(device.get());
    return true;
}

} // namespace halcyx
