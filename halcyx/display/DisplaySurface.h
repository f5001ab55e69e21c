#pragma once
// A surface of the DirectDraw displays: a block of pixels in memory (a back
// buffer, a cursor's saved block), or the screen of a window, whose picture
// is what was blitted into it, shown in the window by texture upload. Screen
// coordinates are those of the window's client area (in full screen, of the
// mode); the window shows the picture scaled to its client area.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "halcyx/display/DisplaySystem.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "platform/PixelSurface.h"

namespace platform {
class DesktopWindow;
class ScreenOutput;
} // namespace platform

namespace halcyx {

using PixelRect = platform::PixelRect;

// The rectangle in the platform's terms.
inline PixelRect toPixelRect(const Rect& r)
{
    return PixelRect{r.left, r.top, r.right, r.bottom};
}
// The rectangles of a region (less those of leaveOut, when given) in the
// platform's terms, in the region's order: what a present copies.
std::vector<PixelRect> pixelRects(const Region& region, const Region* leaveOut = nullptr);

// Where a surface was asked to live (kept apart for the fallback from video to system memory).
enum class SurfaceMemory : uint8_t { video, system };

// The outcome of locking a surface.
enum class SurfaceLock : uint8_t { ok, stillDrawing, lost, failed };

class DisplaySurface : public RefCount {
public:
    // A black surface in memory; null for an unusable size or layout.
    static RefPtr<DisplaySurface> createOffscreen(int32_t width, int32_t height, const platform::PixelLayout& layout,
                                                  SurfaceMemory memory);
    // The screen of a window for pictures of width x height in the layout;
    // black at first; null without a window or for an unusable size or layout.
    static RefPtr<DisplaySurface> createScreen(platform::DesktopWindow& window, int32_t width, int32_t height,
                                               const platform::PixelLayout& layout);

    ~DisplaySurface() override;

    // Whether this is a window's screen.
    bool isScreen() const { return window_ != nullptr; }
    // Size, layout and memory.
    int32_t width() const { return pixels_->width(); }
    int32_t height() const { return pixels_->height(); }
    const platform::PixelLayout& layout() const { return pixels_->layout(); }
    SurfaceMemory memory() const { return memory_; }
    // The surface as the system describes it.
    SurfaceDescription description() const;

    // Opens the pixels (nested locks count): first row and row length.
    SurfaceLock lock(uint8_t*& pixels, int32_t& pitch);
    // Closes one lock.
    void unlock();
    // Whether the surface lost its memory (a screen also when its window is gone).
    bool isLost() const;
    // Marks the surface lost, as when the system takes its memory back.
    void markLost();
    // Gives a lost surface its memory back (a screen is shown again); true when it is usable.
    bool restore();

    // Copies a rectangle of the source so that its top left lands on the
    // destination's (both cut to their surfaces, the source may be this
    // surface); a destination of another size takes the source unscaled at
    // its top left. A screen shows the result. False when either is lost or
    // the layouts differ.
    bool blit(const PixelRect& destination, DisplaySurface& source, const PixelRect& sourceRect);
    // Copies each rectangle of the source to the same place; a screen shows
    // the result once. False as for blit.
    bool blitRects(DisplaySurface& source, std::span<const PixelRect> rects);
    // Sets the raw value in the rectangle (null: everywhere); false when lost.
    bool fill(const PixelRect* area, uint32_t raw);

    // The pixels (for a screen, the picture it shows).
    const platform::PixelSurface& pixels() const { return *pixels_; }
    // Reads a rectangle of what a screen's window shows, in the window's
    // pixels, as 0xFFRRGGBB values row by row; false for memory surfaces.
    bool readShown(const PixelRect& area, std::vector<uint32_t>& pixels) const;

private:
    DisplaySurface(std::unique_ptr<platform::PixelSurface> pixels, SurfaceMemory memory);
    // Uploads rectangles of the picture to the window (all of it for an empty list).
    bool show(std::span<const PixelRect> rects);

    std::unique_ptr<platform::PixelSurface> pixels_;
    SurfaceMemory memory_;
    platform::DesktopWindow* window_ = nullptr;
    std::unique_ptr<platform::ScreenOutput> output_;
    bool lost_ = false;
};

} // namespace halcyx
