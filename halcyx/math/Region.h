#pragma once
// An area made of pairwise disjoint, non-empty rectangles kept in insertion
// order: dirty areas, clip areas and the areas a display presents.
#include <cstdint>
#include <list>

#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"

namespace halcyx {

class Region {
public:
    using RectList = std::list<Rect>;

    Region() = default;
    Region(const Region&) = default;
    Region& operator=(const Region& other)
    {
        assign(other);
        return *this;
    }

    // Makes this region a copy of the other's rectangles, in the same order.
    void copy(const Region& other) { assign(other); }
    // Makes this region a copy of the other's rectangles, each moved by the offset.
    void copyTranslated(const Region& other, Point offset);
    // Makes this region equal to the other, reusing its own nodes.
    void assign(const Region& other);
    // Moves every rectangle by the offset.
    void translate(Point offset);

    // Union with a rectangle; the rectangles stay disjoint, neighbours fuse.
    void addRect(const Rect& r);
    // Removes the rectangle's area, splitting rectangles that overlap it.
    void subtractRect(const Rect& r);
    // addRect of each of the other's rectangles, in its order.
    void addRegion(const Region& other);
    // subtractRect of each of the other's rectangles, in its order.
    void subtractRegion(const Region& other);
    // Keeps only the part inside the rectangle; an empty rectangle empties the region.
    void intersectRect(const Rect& clip);
    // True when a rectangle of the region overlaps the given one (touching is not enough).
    bool intersectsRect(const Rect& r) const;

    // Number of rectangles.
    uint32_t count() const { return static_cast<uint32_t>(rects_.size()); }
    // True when the region holds no rectangle.
    bool isEmpty() const { return rects_.empty(); }
    // Removes all rectangles.
    void clear() { rects_.clear(); }
    // The rectangles, first to last.
    const RectList& rects() const { return rects_; }
    RectList::const_iterator begin() const { return rects_.begin(); }
    RectList::const_iterator end() const { return rects_.end(); }

    // True when two rectangles share area (edges alone do not count).
    static bool overlaps(const Rect& a, const Rect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

private:
    RectList rects_;
};

} // namespace halcyx
