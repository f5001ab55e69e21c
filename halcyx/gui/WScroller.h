#pragma once
// A vertical track with a proportional thumb that keeps an integer position
// within a range and a page size. A left press above or below the thumb
// moves one page; a press on the thumb drags it. Every change of the
// position is reported with a ScrollEvent.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WScroller : public WWindow {
public:
    // A scroller over 0..100 with page 10 and step 1 at position 0.
    WScroller(WWindow* parent, const Rect& rect, const EventCallback& scrollCallback);
    ~WScroller() override;

    // The thumb and the frame; nothing while the range fits in a page.
    void draw(DrawContext& context) override;
    // True: the track shows what lies below it.
    bool isTransparent() const override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Recomputes the thumb after a resize.
    void layout() override;

    // Limits and stores the position; reports it when it changed (notify has no effect).
    void setPosition(int32_t position, bool notify = true);
    // Store a bound, then limit the position again.
    void setMinimum(int32_t value);
    void setMaximum(int32_t value);
    // Stores the page size (the position is not limited again).
    void setPageSize(int32_t value);
    // Stores the arrow step.
    void setLineStep(int32_t value) { lineStep_ = value; }

    int32_t position() const { return position_; }
    int32_t minimum() const { return minimum_; }
    int32_t maximum() const { return maximum_; }
    int32_t pageSize() const { return pageSize_; }
    int32_t lineStep() const { return lineStep_; }
    bool isDragging() const { return dragging_; }
    int32_t thumbPos() const { return thumbPos_; }
    int32_t thumbLength() const { return thumbLength_; }

    // Derived amounts: the range's top, its size, the page within it, whether
    // the range fits in a page, one arrow step, one page step, the highest position.
    int32_t top() const;
    int32_t range() const;
    int32_t effectivePage() const;
    bool fitsPage() const;
    int32_t lineAmount() const;
    int32_t pageAmount() const;
    int32_t highestPosition() const;

private:
    void computeThumb();
    void firePosition();

    EventCallback scrollCallback_;
    int32_t position_ = 0;
    int32_t lineStep_ = 1;
    int32_t minimum_ = 0;
    int32_t maximum_ = 100;
    int32_t pageSize_ = 10;
    bool dragging_ = false;
    int32_t grabOffset_ = 0;
    int32_t thumbPos_ = 0;
    int32_t thumbLength_ = 0;
    int32_t dragStartPosition_ = 0;
};

} // namespace halcyx
