#pragma once
// A slider whose track runs left to right.
#include "halcyx/gui/WSlider.h"

namespace halcyx {

class WHorizontalSlider : public WSlider {
public:
    // A horizontal slider at the position.
    WHorizontalSlider(WWindow* parent, const Point& position, int32_t length, int32_t value,
                      const EventCallback& changeCallback);
};

} // namespace halcyx
