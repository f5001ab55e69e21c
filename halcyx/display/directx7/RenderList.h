#pragma once
// The frame's render items on a DirectDraw 7 display: the items already
// drawn (kept to be freed at the flush) and the strings waiting to be drawn
// over everything when the frame is presented.
#include <memory>
#include <vector>

#include "halcyx/display/directx7/RenderItem.h"
#include "halcyx/math/Region.h"

namespace halcyx {

class DD7Display;

class RenderList {
public:
    // Starts a frame on the region: depth test set up as the display allows,
    // region cleared to opaque black (and depth 0.999), no state block in force.
    void begin(DD7Display& display, const Region& region);
    // Draws an item at once and keeps it to the flush.
    void addDrawn(DD7Display& display, std::unique_ptr<RenderItem> item);
    // Queues a string item to be drawn at the flush.
    void addString(std::unique_ptr<RenderItem> item);
    // Frees the drawn items, draws the queued strings in order (and the
    // cursor marker on a secondary adapter) and sleeps the frame's pause;
    // false (nothing drawn, no sleep) on the primary adapter without strings.
    bool flush(DD7Display& display);
    // Draws the white cursor triangle at the display's cursor position.
    static void drawCursorMarker(DD7Display& display);
    // Frees every item without drawing (the device is going).
    void clear();

    // The items drawn so far and the strings queued, in their orders.
    const std::vector<std::unique_ptr<RenderItem>>& drawn() const { return drawn_; }
    const std::vector<std::unique_ptr<RenderItem>>& strings() const { return strings_; }

private:
    std::vector<std::unique_ptr<RenderItem>> drawn_;
    std::vector<std::unique_ptr<RenderItem>> strings_;
};

} // namespace halcyx
