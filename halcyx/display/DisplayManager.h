#pragma once
// The display manager: the devices of the display families that could be
// initialised, in order of preference, and the choice of a device for a new
// display.
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayDevice.h"
#include "halcyx/memory/ObjectManager.h"

namespace halcyx {

// The device list is the manager's object list.
class DisplayManager : public ObjectManager {
public:
    DisplayManager() = default;
    // Releases the devices from the last to the first.
    ~DisplayManager() override;

    // "DisplayManager".
    WideString className() const override;
    // Registers the devices of the first family that can be used
    // (DirectDraw 7, DirectDraw 3, GDI, as the options allow); false when none.
    bool create() override;
    // Does nothing.
    void destroy() override;
    // Retains the device and appends it (null does nothing).
    virtual void addDevice(DisplayDevice* device);
    // Removes every entry of the device, releasing one reference each.
    virtual void removeDevice(DisplayDevice* device);
    // Fills the list with the devices in order of registration.
    virtual void getDevices(std::vector<DisplayDevice*>& list) const;

    // A new display on the named device; an empty name picks the first
    // device with hardware 3D, else the first device. Null when none fits.
    RefPtr<Display> createDisplay(const WideString& name);
    // The first device of that name, or null.
    DisplayDevice* findDevice(const WideString& name) const;
};

// The one display manager of the process.
extern DisplayManager displayManager;

} // namespace halcyx
