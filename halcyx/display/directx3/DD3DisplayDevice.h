#pragma once
// On Linux: an adapter of the DisplaySystem description that the platform layer fills.
// A DirectDraw 3 device: one adapter, drawn on with the software render only.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/display/DDModeRecord.h"
#include "halcyx/display/DisplayDevice.h"
#include "halcyx/display/DisplaySystem.h"

namespace halcyx {

// What the adapter enumeration records of one adapter.
struct DD3AdapterRecord {
    DeviceGuid guid{};
    std::string description; // at most 39 characters
    std::string driverName;  // at most 39 characters
    AdapterCaps hardwareCaps;
    AdapterCaps emulationCaps;
    uint32_t monitor = 0; // always 0
    bool windowedAllowed = true;
};

class DD3DisplayDevice : public DisplayDevice {
public:
    // The adapter's device, without modes yet; its description is made from the driver name.
    explicit DD3DisplayDevice(const DD3AdapterRecord& adapter);

    // "DDDisplayDevice".
    WideString className() const override;
    // A new DD3Display on the device.
    RefPtr<Display> createDisplay() override;
    // "<driver name> : Software Rendered".
    WideString description() const override;
    // "ddDisplayDevice".
    WideString name() const override;
    // False.
    bool hasHardware3D() const override;

    // The adapter.
    const DD3AdapterRecord& adapter() const { return adapter_; }
    // The modes, the windowed entry first.
    std::vector<DDModeRecord>& modes() { return modes_; }
    const std::vector<DDModeRecord>& modes() const { return modes_; }

private:
    DD3AdapterRecord adapter_;
    std::vector<DDModeRecord> modes_;
    WideString description_;
};

} // namespace halcyx
