/*
 * Holds what enumeration learns about one adapter entry. The constructor copies the adapter
 * record, and setNames and set3DDevice fill in the rest; until set3DDevice runs, the entry counts
 * as having no 3D device.
 */
#include "halcyx/display/directx7/DD7DisplayDevice.h"

#include "halcyx/display/directx7/DD7Display.h"

namespace halcyx {

DD7DisplayDevice::DD7DisplayDevice(const DD7AdapterRecord& adapter) : adapter_(adapter)
{
}

WideString DD7DisplayDevice::className() const
{
    return WideString("DD7DisplayDevice");
}

RefPtr<Display> DD7DisplayDevice::createDisplay()
{
    return makeRef<DD7Display>(this);
}

WideString DD7DisplayDevice::description() const
{
    return description_;
}

WideString DD7DisplayDevice::name() const
{
    return name_;
}

bool DD7DisplayDevice::hasHardware3D() const
{
    return hardwareRasterization_;
}

void DD7DisplayDevice::setNames(const WideString& name, const WideString& description)
{
    name_ = name;
    description_ = description;
}

void DD7DisplayDevice::set3DDevice(const std::string& name, const DeviceGuid& guid,
                                   const Device3DDescription& description, bool hardwareRasterization,
                                   bool softwareCountedAsHardware)
{
    // Turns on the render-depth filter in dd7ModeCallback, so this call has to come before
    // enumerateDD7Modes.
    has3DDevice_ = true;
    // A 45-character name loses its last 6 characters here.
    device3DName_ = name.substr(0, 39);
    device3DGuid_ = guid;
    device3DDescription_ = description;
    hardwareRasterization_ = hardwareRasterization;
    softwareCountedAsHardware_ = softwareCountedAsHardware;
}

} // namespace halcyx
