/*
 * Rectangle lists are first merged into a Region, so overlaps and the way an area was cut no
 * longer matter when two areas are compared or measured.
 */
#include "tests/support/window/AreaCompare.h"

namespace windowtest {

namespace {

Region regionOf(const std::vector<Rect>& rects)
{
    Region r;
    for (const Rect& rect : rects)
        r.addRect(rect);
    return r;
}

} // namespace

std::vector<Rect> rectsOf(const Region& region)
{
    return std::vector<Rect>(region.begin(), region.end());
}

bool sameArea(const std::vector<Rect>& a, const std::vector<Rect>& b)
{
    const Region ra = regionOf(a);
    const Region rb = regionOf(b);
    // One subtraction is not enough: if a lies wholly inside b, onlyA is empty although the areas
    // differ, and onlyB shows it.
    Region onlyA(ra);
    onlyA.subtractRegion(rb);
    Region onlyB(rb);
    onlyB.subtractRegion(ra);
    return onlyA.isEmpty() && onlyB.isEmpty();
}

int64_t areaOf(const std::vector<Rect>& rects)
{
    int64_t total = 0;
    // The width is widened first, so the product is formed in 64 bits.
    for (const Rect& r : regionOf(rects))
        total += static_cast<int64_t>(r.width()) * r.height();
    return total;
}

std::string describe(const std::vector<Rect>& rects)
{
    std::string s;
    for (const Rect& r : rects) {
        if (!s.empty())
            s += ' ';
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + ")";
    }
    return s.empty() ? "(none)" : s;
}

} // namespace windowtest
