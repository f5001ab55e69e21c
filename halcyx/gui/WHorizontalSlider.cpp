/*
 * Passes false as WSlider's last argument for a left-to-right track; all behaviour comes from
 * WSlider.
 */
#include "halcyx/gui/WHorizontalSlider.h"

namespace halcyx {

WHorizontalSlider::WHorizontalSlider(WWindow* parent, const Point& position, int32_t length, int32_t value,
                                     const EventCallback& changeCallback)
    : WSlider(parent, position, length, value, changeCallback, false)
{
}

} // namespace halcyx
