#pragma once
// Comparing screen areas given as lists of rectangles, whatever way they are
// cut into rectangles.
#include <string>
#include <vector>

#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"

namespace windowtest {

using namespace halcyx;

// The rectangles of a region, in order.
std::vector<Rect> rectsOf(const Region& region);
// Whether two lists of rectangles cover exactly the same pixels.
bool sameArea(const std::vector<Rect>& a, const std::vector<Rect>& b);
// The pixel count of the area (overlaps counted once).
int64_t areaOf(const std::vector<Rect>& rects);
// "(l,t,r,b) (l,t,r,b) ..." for failure messages.
std::string describe(const std::vector<Rect>& rects);

} // namespace windowtest
