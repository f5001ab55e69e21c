#pragma once
// On Linux: the modes come from platform::VideoModes through the DisplaySystem description.
// A mode of a DirectDraw device: the display mode and the system's
// description of it as the enumeration reported it (zero for the windowed entry).
#include <vector>

#include "halcyx/display/DisplayMode.h"
#include "halcyx/display/DisplaySystem.h"

namespace halcyx {

struct DDModeRecord : DisplayMode {
    SurfaceDescription description;
};

// Fills modes with pointers to the device's records, in order.
inline void listModes(std::vector<DDModeRecord>& records, std::vector<DisplayMode*>& modes)
{
    modes.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        modes[i] = &records[i];
}

// The mode enumeration of a DirectDraw device: the windowed entry first when
// the adapter allows it, then every mode the system lists for the adapter,
// handed to accept until it returns false.
template <class Accept>
void enumerateAdapterModes(std::vector<DDModeRecord>& modes, bool windowedAllowed, const DeviceGuid& adapterGuid,
                           Accept accept)
{
    if (windowedAllowed) {
        DDModeRecord windowed;
        static_cast<DisplayMode&>(windowed) = DisplayMode::windowed();
        modes.push_back(windowed);
    }
    const AdapterDescription* adapter = displaySystem().findAdapter(adapterGuid);
    if (!adapter)
        return;
    for (const SurfaceDescription& mode : adapter->modes) {
        if (!accept(mode))
            break;
    }
}

} // namespace halcyx
