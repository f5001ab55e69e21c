/*
 * Keeps the screen state of one adapter and makes the surfaces used under it. After open,
 * setCooperativeLevel must supply a window before a screen surface can be made, and an exclusive
 * hold before setDisplayMode accepts anything. Setting a mode here records its layout, which
 * becomes the default for surfaces made later. New surfaces also go into a list, from which
 * restoreAllSurfaces brings lost ones back.
 */
#include "halcyx/display/DisplayDriver.h"

#include <algorithm>

#include "platform/DesktopWindow.h"

namespace halcyx {

DisplayDriver::DisplayDriver(Key, const AdapterDescription& adapter) : adapter_(adapter)
{
}

DisplayDriver::~DisplayDriver() = default;

std::unique_ptr<DisplayDriver> DisplayDriver::open(const DeviceGuid& guid)
{
    const AdapterDescription* adapter = displaySystem().findAdapter(guid);
    if (!adapter || !adapter->opens)
        return nullptr;
    return std::make_unique<DisplayDriver>(Key{}, *adapter);
}

bool DisplayDriver::setCooperativeLevel(platform::DesktopWindow& window, bool exclusive)
{
    if (!window.exists())
        return false;
    // Kept as a bare pointer, so the window must outlive its use here. A refused call leaves the
    // former window and hold as they were.
    window_ = &window;
    exclusive_ = exclusive;
    return true;
}

bool DisplayDriver::setDisplayMode(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    if (!exclusive_)
        return false;
    for (const SurfaceDescription& m : adapter_.modes) {
        // A listed mode with an unusable layout is passed over. When nothing matches, a mode set
        // earlier stays in force.
        if (m.width == width && m.height == height && static_cast<int64_t>(m.bitsPerPixel) == bitsPerPixel &&
            platform::isUsableLayout(layoutOf(m))) {
            modeSet_ = true;
            modeLayout_ = layoutOf(m);
            return true;
        }
    }
    return false;
}

void DisplayDriver::restoreDisplayMode()
{
    // The old modeLayout_ may stay, since screenLayout reads it only while modeSet_ is true.
    modeSet_ = false;
}

platform::PixelLayout DisplayDriver::screenLayout() const
{
    return modeSet_ ? modeLayout_ : displaySystem().desktopLayout;
}

RefPtr<DisplaySurface> DisplayDriver::createScreenSurface(int32_t width, int32_t height)
{
    if (!window_)
        return nullptr;
    RefPtr<DisplaySurface> surface = DisplaySurface::createScreen(*window_, width, height, screenLayout());
    track(surface);
    return surface;
}

RefPtr<DisplaySurface> DisplayDriver::createSurface(int32_t width, int32_t height, const platform::PixelLayout* layout,
                                                    SurfaceMemory memory)
{
    RefPtr<DisplaySurface> surface =
        DisplaySurface::createOffscreen(width, height, layout ? *layout : screenLayout(), memory);
    track(surface);
    return surface;
}

bool DisplayDriver::flipToGDISurface()
{
    // The layer's full screen is a window over the desktop: the desktop
    // shows as soon as the window loses the screen.
    return exclusive_;
}

void DisplayDriver::restoreAllSurfaces()
{
    // A surface whose output cannot be reopened stays lost and is tried again at the next call.
    for (RefPtr<DisplaySurface>& s : surfaces_) {
        if (s->isLost())
            s->restore();
    }
}

void DisplayDriver::track(const RefPtr<DisplaySurface>& surface)
{
    // A count of 1 means that only this list still holds the surface. The sweep runs only when
    // another surface is asked for, so an abandoned one lives until then.
    surfaces_.erase(std::remove_if(surfaces_.begin(), surfaces_.end(),
                                   [](const RefPtr<DisplaySurface>& s) { return s->refCount() == 1; }),
                    surfaces_.end());
    if (surface)
        surfaces_.push_back(surface);
}

} // namespace halcyx
