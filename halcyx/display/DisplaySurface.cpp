/*
 * Keeps a surface's pixels in memory and, for a screen surface, an output bound to a window as
 * well. Copies and fills change the memory first and then pass the changed part to show, which
 * does nothing for an offscreen surface. Pixels written through lock wait for a later show. A lost
 * surface refuses locks and drawing until restore succeeds.
 */
#include "halcyx/display/DisplaySurface.h"

#include <algorithm>
#include <climits>

#include "platform/DesktopWindow.h"
#include "platform/ScreenOutput.h"

namespace halcyx {

std::vector<PixelRect> pixelRects(const Region& region, const Region* leaveOut)
{
    // Subtracting changes the region it is called on, so the work is done on a copy and the
    // caller's region stays whole.
    Region kept;
    kept.copy(region);
    if (leaveOut)
        kept.subtractRegion(*leaveOut);
    std::vector<PixelRect> rects;
    rects.reserve(kept.count());
    for (const Rect& r : kept)
        rects.push_back(toPixelRect(r));
    return rects;
}

DisplaySurface::DisplaySurface(std::unique_ptr<platform::PixelSurface> pixels, SurfaceMemory memory)
    : pixels_(std::move(pixels)), memory_(memory)
{
}

DisplaySurface::~DisplaySurface() = default;

RefPtr<DisplaySurface> DisplaySurface::createOffscreen(int32_t width, int32_t height,
                                                       const platform::PixelLayout& layout, SurfaceMemory memory)
{
    auto pixels = platform::PixelSurface::create(width, height, layout);
    if (!pixels)
        return nullptr;
    return RefPtr<DisplaySurface>::adopt(new DisplaySurface(std::move(pixels), memory));
}

RefPtr<DisplaySurface> DisplaySurface::createScreen(platform::DesktopWindow& window, int32_t width, int32_t height,
                                                    const platform::PixelLayout& layout)
{
    if (!window.exists())
        return nullptr;
    auto pixels = platform::PixelSurface::create(width, height, layout);
    if (!pixels)
        return nullptr;
    // The output stays in a local owner until it has opened, so a failure frees it and the pixels
    // on return.
    auto output = std::make_unique<platform::ScreenOutput>();
    if (!output->open(window, width, height, layout))
        return nullptr;
    RefPtr<DisplaySurface> surface =
        RefPtr<DisplaySurface>::adopt(new DisplaySurface(std::move(pixels), SurfaceMemory::video));
    // A set window_ marks a screen surface. output_ is set along with it, which is why other
    // methods use output_ after testing window_ alone.
    surface->window_ = &window;
    surface->output_ = std::move(output);
    return surface;
}

SurfaceDescription DisplaySurface::description() const
{
    return describeLayout(width(), height(), layout());
}

SurfaceLock DisplaySurface::lock(uint8_t*& pixels, int32_t& pitch)
{
    // On loss, pixels and pitch are left unwritten, so the caller must test the answer before
    // using them.
    if (isLost())
        return SurfaceLock::lost;
    pixels = pixels_->lock();
    pitch = pixels_->pitch();
    return SurfaceLock::ok;
}

void DisplaySurface::unlock()
{
    // An unlock without a matching lock is ignored.
    if (pixels_->lockCount() > 0)
        pixels_->unlock();
}

bool DisplaySurface::isLost() const
{
    // Either cause is enough: the flag set by markLost, which also works offscreen, or a screen
    // output that is no longer open.
    return lost_ || (window_ && !output_->isOpen());
}

void DisplaySurface::markLost()
{
    lost_ = true;
}

bool DisplaySurface::restore()
{
    // The flag is cleared only after the output has reopened, so a failure leaves the surface
    // lost. If the output is still open, clearing the flag is all that is needed.
    if (window_ && !output_->isOpen()) {
        if (!window_->exists() || !output_->open(*window_, width(), height(), layout()))
            return false;
        lost_ = false;
        // The picture was kept in pixels_, so the reopened output gets all of it; the answer is
        // that of this present.
        return show({});
    }
    lost_ = false;
    return true;
}

bool DisplaySurface::show(std::span<const PixelRect> rects)
{
    if (!window_)
        return true;
    // An empty list means the whole surface, not nothing.
    if (rects.empty())
        return output_->present(*pixels_);
    return output_->presentRects(*pixels_, rects);
}

bool DisplaySurface::blit(const PixelRect& destination, DisplaySurface& source, const PixelRect& sourceRect)
{
    // No conversion between layouts is tried: surfaces that differ are refused.
    if (isLost() || source.isLost() || layout() != source.layout())
        return false;
    if (!pixels_->blitFrom(*source.pixels_, sourceRect, destination.left, destination.top))
        return false;
    if (!window_)
        return true;
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // The size comes from the source rectangle; the destination gives only its corner. With left
    // 20 and a source from 5 to 105, right is 20 + 105 - 5 = 120. The 64-bit sum and the clamp
    // keep extreme edges from overflowing.
    const PixelRect shown{destination.left, destination.top,
                          clamp(int64_t{destination.left} + sourceRect.right - sourceRect.left),
                          clamp(int64_t{destination.top} + sourceRect.bottom - sourceRect.top)};
    // On a 640 x 480 surface, an area from (0, 0) to (640, 480) or beyond is presented whole
    // instead of as a rectangle.
    if (shown.left <= 0 && shown.top <= 0 && shown.right >= width() && shown.bottom >= height())
        return show({});
    return show(std::span<const PixelRect>(&shown, 1));
}

bool DisplaySurface::blitRects(DisplaySurface& source, std::span<const PixelRect> rects)
{
    if (isLost() || source.isLost() || layout() != source.layout())
        return false;
    // Each rectangle keeps its place. A failure midway returns before show, leaving the earlier
    // copies in memory but not presented.
    for (const PixelRect& r : rects) {
        if (!pixels_->blitFrom(*source.pixels_, r, r.left, r.top))
            return false;
    }
    // An empty list must stop here, because show would take it for the whole surface.
    if (!window_ || rects.empty())
        return true;
    return show(rects);
}

bool DisplaySurface::fill(const PixelRect* area, uint32_t raw)
{
    if (isLost())
        return false;
    pixels_->fill(area, raw);
    if (!window_)
        return true;
    return area ? show(std::span<const PixelRect>(area, 1)) : show({});
}

bool DisplaySurface::readShown(const PixelRect& area, std::vector<uint32_t>& pixels) const
{
    // Reads from the output, not from pixels_; an offscreen surface answers false before output_
    // is touched.
    return window_ && output_->isOpen() && output_->readShown(area, pixels);
}

} // namespace halcyx
