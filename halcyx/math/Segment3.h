#pragma once
// A segment between two integer points, p0 then p1, with clipping to a box.
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"

namespace halcyx {

struct Segment3 {
    Integer3 p0;
    Integer3 p1;

    // Clips the segment in place to the box; all zeros when nothing is inside.
    void clipToBox(const IntegerBox& box);
    // Exact equality of both ends.
    bool operator==(const Segment3& s) const { return p0 == s.p0 && p1 == s.p1; }
};

} // namespace halcyx
