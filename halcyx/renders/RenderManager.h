#pragma once
// The render manager: the render devices in order of registration (the
// hardware one first), and the choice of a render for a display.
#include <vector>

#include "halcyx/memory/ObjectManager.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

class Display;

// The device list is the manager's object list.
class RenderManager : public ObjectManager {
public:
    RenderManager() = default;
    // Releases the devices from the last to the first.
    ~RenderManager() override;

    // "RenderManager".
    WideString className() const override;
    // Sets defaultCornerLights to white and registers the DirectX 7 and the
    // software device; false only when both fail.
    bool create() override;
    // Does nothing.
    void destroy() override;
    // Retains the device and appends it (null does nothing).
    virtual void addDevice(RenderDevice* device);
    // Removes every entry of the device, releasing each.
    virtual void removeDevice(RenderDevice* device);
    // Fills the list with the devices in order of registration (no references added).
    virtual void getDevices(std::vector<RenderDevice*>& list) const;

    // A render for the display: the device of the display's preferred name
    // first, then the first device the display accepts that makes one; null
    // for a null display or when none does.
    RefPtr<Render> createRender(Display* display, bool wantHardware);
};

// Registers the DirectX 7 render device; true.
bool directX7RenderInit(RenderManager& manager);
// Registers the software render device; true.
bool softwareRenderInit(RenderManager& manager);

// The one render manager of the process.
extern RenderManager renderManager;

} // namespace halcyx
