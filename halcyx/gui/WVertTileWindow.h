#pragma once
// A vertical bar: the image's two end caps at the ends and its middle slice
// repeated between them.
#include <cstdint>

#include "halcyx/gui/WTileWindow.h"

namespace halcyx {

class WVertTileWindow : public WTileWindow {
public:
    // A bar at the position, image width x length.
    WVertTileWindow(WWindow* parent, const Point& position, int32_t length, int32_t capLength,
                    const WideString& imageName);

    // Left cap, middle slices, the last partial slice, right cap.
    void draw(DrawContext& context) override;

    int32_t capLength() const { return capLength_; }

private:
    int32_t capLength_;
};

} // namespace halcyx
