#pragma once
// What the movie player needs of the window it plays in: a place to report
// the parts of the display that changed.
#include "halcyx/math/Region.h"

namespace halcyx {

class InvalidationTarget {
public:
    virtual ~InvalidationTarget() = default;
    // Marks the region, in the display's coordinates, for redrawing and presentation.
    virtual void invalidateArea(const Region& region) = 0;
};

} // namespace halcyx
