/*
 * Keeps an integer position within a range and converts it to thumb pixels and back. The derived
 * amounts build on each other: the range limits the page, and the page limits the line step, the
 * page step and the highest position. setPosition works from position to thumb, while a drag in
 * onMouseMove works from thumb to position. The capture is held for track presses too, so
 * dragging_ is what marks a drag.
 */
#include "halcyx/gui/WScroller.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

namespace {
constexpr int32_t kShortestThumb = 20;
} // namespace

WScroller::WScroller(WWindow* parent, const Rect& rect, const EventCallback& scrollCallback)
    : WWindow(parent, rect), scrollCallback_(scrollCallback)
{
    computeThumb();
}

WScroller::~WScroller() = default;

int32_t WScroller::top() const
{
    // A maximum below the minimum counts as the minimum, which makes the range 0 rather than
    // negative.
    return std::max(minimum_, maximum_);
}

int32_t WScroller::range() const
{
    // Subtracting in 64 bits keeps far-apart bounds from overflowing in the subtraction; the
    // result must still fit 32 bits.
    return static_cast<int32_t>(int64_t{top()} - minimum_);
}

int32_t WScroller::effectivePage() const
{
    return std::max(std::min(pageSize_, range()), 1);
}

bool WScroller::fitsPage() const
{
    return range() <= effectivePage();
}

int32_t WScroller::lineAmount() const
{
    // One less than the page at most, so that a line step keeps part of the old page in view. With
    // page 10, a step of 50 becomes 9.
    return std::max(std::min(lineStep_, effectivePage() - 1), 1);
}

int32_t WScroller::pageAmount() const
{
    return std::max(effectivePage() - lineAmount(), 1);
}

int32_t WScroller::highestPosition() const
{
    return top() - effectivePage();
}

void WScroller::computeThumb()
{
    const int32_t h = height();
    // This case also keeps the division below from meeting a zero, since range and page may be
    // equal here.
    if (fitsPage()) {
        thumbLength_ = h;
        thumbPos_ = 0;
    } else {
        // With range 100, page 10 and height 200 the thumb is 20 long; position 45 then gives 45 /
        // 90 * 180 = 90.
        const double t = static_cast<double>(effectivePage()) / range() * h;
        thumbLength_ = t <= kShortestThumb ? kShortestThumb : static_cast<int32_t>(t);
        thumbPos_ = static_cast<int32_t>(static_cast<double>(position_ - minimum_) / (range() - effectivePage()) *
                                         (h - thumbLength_));
    }
    invalidate();
}

void WScroller::firePosition()
{
    scrollCallback_.fire(ScrollEvent(this, position_));
}

void WScroller::setPosition(int32_t position, bool)
{
    // The minimum is applied last because it must win over an empty range: bounds 0 and 0 give a
    // highest position of -1, yet the result is 0.
    position = std::max(std::min(position, highestPosition()), minimum_);
    const int32_t before = position_;
    position_ = position;
    computeThumb();
    if (position_ != before)
        firePosition();
}

void WScroller::setMinimum(int32_t value)
{
    minimum_ = value;
    setPosition(position_);
}

void WScroller::setMaximum(int32_t value)
{
    maximum_ = value;
    setPosition(position_);
}

void WScroller::setPageSize(int32_t value)
{
    pageSize_ = value;
    computeThumb();
}

void WScroller::layout()
{
    computeThumb();
}

bool WScroller::isTransparent() const
{
    return true;
}

uint8_t WScroller::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    if (point.y < thumbPos_) {
        if (!hasCapture())
            setPosition(position_ - pageAmount());
        captureMouse();
    } else if (point.y >= thumbPos_ + thumbLength_) {
        if (!hasCapture())
            setPosition(position_ + pageAmount());
        captureMouse();
    } else if (!fitsPage()) {
        // While the range fits there is nothing to drag: the thumb fills the track.
        dragging_ = true;
        // Remembers where the thumb was gripped, so that it doesn't jump to the pointer on the
        // first move.
        grabOffset_ = point.y - thumbPos_;
        dragStartPosition_ = position_;
        // Limits the position again, since setPageSize may have left it above the highest one.
        setPosition(position_);
        captureMouse();
    }
    return 1;
}

uint8_t WScroller::onMouseMove(const Point& point, KeyModifiers)
{
    if (!hasCapture() || !dragging_)
        return 1;
    const int32_t track = height() - thumbLength_;
    // A scroller no taller than its thumb has no room to move, and the division below would be by
    // zero.
    if (track <= 0)
        return 1;
    thumbPos_ = std::max(std::min(point.y - grabOffset_, track), 0);
    const int32_t before = position_;
    // Stored directly, not through setPosition, so the thumb stays at the pointer's pixel instead
    // of being recomputed from the rounded position.
    position_ = static_cast<int32_t>(static_cast<double>(thumbPos_) / track * (range() - effectivePage())) + minimum_;
    if (position_ != before)
        firePosition();
    invalidate();
    return 1;
}

uint8_t WScroller::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft || !hasCapture())
        return 1;
    releaseMouse();
    dragging_ = false;
    // A drag that ends away from its start is reported once more, even if the last move already
    // sent this position.
    if (position_ != dragStartPosition_)
        firePosition();
    return 1;
}

void WScroller::draw(DrawContext& context)
{
    if (fitsPage())
        return;
    const Rect thumb{2, thumbPos_ + 2, width() - 2, thumbPos_ + thumbLength_ - 2};
    context.rect(thumb, (color() * 0.6f).toColor32(), true);
    context.rect(thumb, (color() * 0.5f).toColor32(), false);
    context.rect(Rect{0, 0, width(), height()}, (color() * 0.25f).toColor32(), false);
}

} // namespace halcyx
