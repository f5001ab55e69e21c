#pragma once
// On Linux: an adapter of the DisplaySystem description (one adapter, a software 3D rasteriser).
// A DirectDraw 7 device: one adapter, either as the primary adapter's
// software-rendering entry or together with one of its 3D devices, with
// everything its display needs later (identity, capabilities, the 3D device
// and the display modes the 3D device can render into).
#include <cstdint>
#include <string>
#include <vector>

#include "halcyx/display/DisplayDevice.h"
#include "halcyx/display/DDModeRecord.h"
#include "halcyx/display/DisplaySystem.h"

namespace halcyx {

// What the adapter enumeration records of one adapter.
struct DD7AdapterRecord {
    DeviceGuid guid{};
    std::string description; // at most 39 characters
    std::string driverName;  // at most 39 characters
    AdapterCaps hardwareCaps;
    AdapterCaps emulationCaps;
    uint32_t monitor = 0;
    bool canRenderWindowed = false;
    bool primaryAdapter = false;
};

class DD7DisplayDevice : public DisplayDevice {
public:
    // An entry of the adapter, without 3D device and modes yet.
    explicit DD7DisplayDevice(const DD7AdapterRecord& adapter);

    // "DD7DisplayDevice".
    WideString className() const override;
    // A new DD7Display on the device.
    RefPtr<Display> createDisplay() override;
    // The description made at enumeration.
    WideString description() const override;
    // The key made at enumeration.
    WideString name() const override;
    // Whether the 3D device rasterises in hardware (or counts as doing so).
    bool hasHardware3D() const override;

    // The adapter.
    const DD7AdapterRecord& adapter() const { return adapter_; }
    // Whether the entry has a 3D device (false for the software entry).
    bool has3DDevice() const { return has3DDevice_; }
    // The 3D device ("null" name, zero identity and description for the software entry).
    const std::string& device3DName() const { return device3DName_; }
    const DeviceGuid& device3DGuid() const { return device3DGuid_; }
    const Device3DDescription& device3DDescription() const { return device3DDescription_; }
    // Whether the 3D device rasterises in hardware; cleared when its Direct3D side cannot be built.
    bool hardwareRasterization() const { return hardwareRasterization_; }
    void setHardwareRasterization(bool on) { hardwareRasterization_ = on; }
    // Whether a software rasteriser is listed as hardware.
    bool softwareCountedAsHardware() const { return softwareCountedAsHardware_; }
    // The modes, in enumeration order (the windowed entry first, when there is one).
    std::vector<DDModeRecord>& modes() { return modes_; }
    const std::vector<DDModeRecord>& modes() const { return modes_; }

    // Set at enumeration.
    void setNames(const WideString& name, const WideString& description);
    void set3DDevice(const std::string& name, const DeviceGuid& guid, const Device3DDescription& description,
                     bool hardwareRasterization, bool softwareCountedAsHardware);

private:
    DD7AdapterRecord adapter_;
    bool has3DDevice_ = false;
    std::string device3DName_ = "null";
    DeviceGuid device3DGuid_{};
    Device3DDescription device3DDescription_;
    bool hardwareRasterization_ = false;
    bool softwareCountedAsHardware_ = false;
    std::vector<DDModeRecord> modes_;
    WideString description_;
    WideString name_;
};

} // namespace halcyx
