/*
 * Keeps the back buffer as an in-memory image and turns display calls into records that a test
 * reads afterwards. A successful mode change replaces the buffer, blackens it and then announces
 * itself. After destroy there is no buffer, which fill and pixel check for before touching it.
 */
#include "tests/support/window/MemoryDisplay.h"

#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/event/EventManager.h"

namespace windowtest {

MemoryDisplay::MemoryDisplay(int32_t width, int32_t height) : back_(makeRef<Image32>(Size{width, height}))
{
    fill(Color32::black);
}

void MemoryDisplay::destroy()
{
    back_ = nullptr;
}

bool MemoryDisplay::setMode(const DisplayMode& mode)
{
    return setMode(mode.width, mode.height, mode.bitsPerPixel);
}

bool MemoryDisplay::setMode(int32_t width, int32_t height, int32_t)
{
    // A refused size leaves the old buffer in place and sends no event.
    if (width <= 0 || height <= 0)
        return false;
    // Raw pointers fetched earlier from getBackBuffer do not follow this change.
    back_ = makeRef<Image32>(Size{width, height});
    fill(Color32::black);
    // Sent last, so that a listener asking for the back buffer gets the new, black one.
    eventManager.sendEvent(DisplayChangeEvent(this));
    return true;
}

void MemoryDisplay::getModes(std::vector<DisplayMode*>& modes)
{
    modes.clear();
}

WideString MemoryDisplay::preferredRenderName(bool) const
{
    return WideString("software");
}

bool MemoryDisplay::acceptsRenderDevice(bool, RenderDevice*) const
{
    return true;
}

bool MemoryDisplay::setCursor(Cursor* cursor)
{
    // Recorded even when the answer is false.
    cursorsSet.push_back(cursor);
    return hasDisplayCursor;
}

void MemoryDisplay::present(const Region& dirty, const Region* leaveOut)
{
    presented.push_back(dirty);
    if (leaveOut)
        ++leaveOutCount;
}

std::unique_ptr<DrawContext> MemoryDisplay::createDrawContext(Image* target, const Region& region, const Point& origin)
{
    if (log_)
        return std::make_unique<RecordingDrawContext>(target, region, origin, log_);
    return std::make_unique<DrawContext>(target, region, origin);
}

void MemoryDisplay::lockBackBuffer()
{
    ++lockDepth;
    ++lockCount;
}

void MemoryDisplay::unlockBackBuffer()
{
    // Balanced brackets bring the depth back to 0, while lockCount keeps growing.
    --lockDepth;
}

void MemoryDisplay::fill(const Color32& colour)
{
    if (!back_)
        return;
    Image::Access access(back_.get());
    for (int32_t y = 0; y < back_->height(); ++y)
        for (int32_t x = 0; x < back_->width(); ++x)
            back_->setPixel(Point{x, y}, colour);
}

Color32 MemoryDisplay::pixel(int32_t x, int32_t y) const
{
    // With a width of 800, x = 799 is the last column read from the image.
    if (!back_ || x < 0 || y < 0 || x >= back_->width() || y >= back_->height())
        return Color32::black;
    Image::Access access(back_.get());
    return back_->getPixel(Point{x, y});
}

} // namespace windowtest
