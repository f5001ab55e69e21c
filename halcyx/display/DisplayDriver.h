#pragma once
// An open DirectDraw object on one adapter: how a display holds the screen
// (shared with the desktop or taken whole), the screen's mode and the
// surfaces made for the display.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/display/DisplaySurface.h"
#include "halcyx/display/DisplaySystem.h"

namespace platform {
class DesktopWindow;
}

namespace halcyx {

class DisplayDriver {
    struct Key {
        explicit Key() = default;
    }; // only open makes drivers

public:
    // Opens the adapter of the display system with this identity; null when
    // there is none or it refuses.
    static std::unique_ptr<DisplayDriver> open(const DeviceGuid& guid);

    // Used by open.
    DisplayDriver(Key, const AdapterDescription& adapter);
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;
    // Releases the surfaces it still holds.
    ~DisplayDriver();

    // The adapter as it was opened.
    const AdapterDescription& adapter() const { return adapter_; }
    // Shares the screen with the desktop through the window, or takes it
    // whole (exclusive); false without a window.
    bool setCooperativeLevel(platform::DesktopWindow& window, bool exclusive);
    // Whether the screen is held whole.
    bool isExclusive() const { return exclusive_; }
    // Switches the held screen to one of the adapter's modes; false for a
    // mode it does not list or without the screen held whole.
    bool setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel);
    // Gives the desktop its own mode back.
    void restoreDisplayMode();
    // The screen's pixel layout: the mode's, else the desktop's.
    platform::PixelLayout screenLayout() const;

    // The screen surface of width x height in the screen's layout (the
    // window's client area, or the mode); null without a window.
    RefPtr<DisplaySurface> createScreenSurface(int32_t width, int32_t height);
    // A black surface in memory, in the given layout or the screen's; null when
    // it cannot be made.
    RefPtr<DisplaySurface> createSurface(int32_t width, int32_t height, const platform::PixelLayout* layout,
                                         SurfaceMemory memory);
    // Shows the desktop again while a full-screen display is switched away.
    bool flipToGDISurface();
    // Restores every lost surface made by this object that is still in use.
    void restoreAllSurfaces();

private:
    // Keeps a surface for restoreAllSurfaces, forgetting those no one else holds.
    void track(const RefPtr<DisplaySurface>& surface);

    AdapterDescription adapter_;
    platform::DesktopWindow* window_ = nullptr;
    bool exclusive_ = false;
    bool modeSet_ = false;
    platform::PixelLayout modeLayout_;
    std::vector<RefPtr<DisplaySurface>> surfaces_;
};

} // namespace halcyx
