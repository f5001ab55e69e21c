/*
 * Keeps an area as a list of disjoint rectangles under union, subtraction, clipping and moving.
 * addRect() walks the list until a stored rectangle overlaps the new one or can fuse with it, then
 * hands the resulting pieces back to itself, so each piece is checked against the whole list
 * again. subtractRect() trims rectangles in place and appends the pieces split off. Both rely on
 * std::list keeping other iterators and references valid across push_back and erase.
 */
#include "halcyx/math/Region.h"

#include <algorithm>

namespace halcyx {

namespace {

int64_t area(const Rect& r)
{
    // One side is widened first because 65536 x 65536 already exceeds 32 bits.
    return static_cast<int64_t>(r.width()) * r.height();
}

} // namespace

void Region::copyTranslated(const Region& other, Point offset)
{
    assign(other);
    translate(offset);
}

void Region::assign(const Region& other)
{
    if (this == &other)
        return;
    auto mine = rects_.begin();
    auto theirs = other.rects_.begin();
    for (; mine != rects_.end() && theirs != other.rects_.end(); ++mine, ++theirs)
        *mine = *theirs;
    // At most one list has a rest here: copying 3 rectangles onto 5 erases 2, copying 5 onto 3
    // appends 2.
    rects_.erase(mine, rects_.end());
    for (; theirs != other.rects_.end(); ++theirs)
        rects_.push_back(*theirs);
}

void Region::translate(Point offset)
{
    for (Rect& r : rects_) {
        r.left += offset.x;
        r.right += offset.x;
        r.top += offset.y;
        r.bottom += offset.y;
    }
}

void Region::addRect(const Rect& s)
{
    if (s.isEmpty())
        return;
    if (rects_.empty()) {
        rects_.push_back(s);
        return;
    }
    auto addIfAny = [this](const Rect& part) {
        if (!part.isEmpty())
            addRect(part);
    };
    for (auto it = rects_.begin(); it != rects_.end();) {
        // A copy, because the branches below read r after its node is erased, directly or by a
        // nested addRect().
        const Rect r = *it;
        // Swallowed by the new rectangle.
        if (r.left >= s.left && r.right <= s.right && r.top >= s.top && r.bottom <= s.bottom) {
            it = rects_.erase(it);
            continue;
        }
        // Overlap: add only the parts of s outside r.
        if (overlaps(r, s)) {
            // The side parts cover only the shared rows, and the parts above and below take the
            // full width, so the four never overlap. For r (10,10,20,20) and s (15,5,25,15) this
            // adds (20,10,25,15) and (15,5,25,10); the other two are empty.
            const int32_t top = std::max(s.top, r.top);
            const int32_t bottom = std::min(s.bottom, r.bottom);
            addIfAny(Rect{s.left, top, r.left, bottom});
            addIfAny(Rect{r.right, top, s.right, bottom});
            addIfAny(Rect{s.left, s.top, s.right, r.top});
            addIfAny(Rect{s.left, r.bottom, s.right, s.bottom});
            return;
        }
        // Side by side along a vertical edge.
        const bool rLeft = r.right == s.left;
        const bool rRight = r.left == s.right;
        if (rLeft || rRight) {
            const bool topMatch = r.top == s.top;
            const bool bottomMatch = r.bottom == s.bottom;
            if (topMatch && bottomMatch) {
                rects_.erase(it);
                // The fused rectangle is added afresh since it may now match one already passed:
                // with (0,0,20,10) and (0,10,10,20) stored, adding (10,10,20,20) gives
                // (0,10,20,20), then (0,0,20,20).
                addRect(Rect{std::min(r.left, s.left), s.top, std::max(r.right, s.right), s.bottom});
                return;
            }
            if ((topMatch && r.bottom > s.bottom) || (bottomMatch && r.top < s.top)) {
                // m is s widened across r, and r is recut only if m is larger. For r (0,0,10,20)
                // and s (10,0,50,10), m is (0,0,50,10) with area 500 against 200, leaving
                // (0,10,10,20) of r.
                const Rect m = rLeft ? Rect{r.left, s.top, s.right, s.bottom} : Rect{s.left, s.top, r.right, s.bottom};
                if (area(m) > area(r)) {
                    rects_.erase(it);
                    if (topMatch)
                        addIfAny(Rect{r.left, s.bottom, r.right, r.bottom});
                    else
                        addIfAny(Rect{r.left, r.top, r.right, s.top});
                    addRect(m);
                    return;
                }
            }
        }
        // On top of each other with the same columns.
        if ((r.top == s.bottom || r.bottom == s.top) && r.left == s.left && r.right == s.right) {
            rects_.erase(it);
            addRect(Rect{s.left, std::min(r.top, s.top), s.right, std::max(r.bottom, s.bottom)});
            return;
        }
        ++it;
    }
    rects_.push_back(s);
}

void Region::subtractRect(const Rect& s)
{
    // Rectangles appended during the walk never overlap s, so visiting them is harmless.
    for (auto it = rects_.begin(); it != rects_.end();) {
        Rect& r = *it;
        if (!overlaps(r, s)) {
            ++it;
            continue;
        }
        // s spans all columns of r, so only rows are cut. A band through the middle, s
        // (0,10,10,20) in r (0,0,10,30), appends (0,0,10,10) and leaves r as (0,20,10,30); the
        // append comes first because it needs the old r.top.
        if (s.left <= r.left && s.right >= r.right) {
            if (s.top <= r.top && s.bottom >= r.bottom) {
                it = rects_.erase(it);
                continue;
            }
            if (s.bottom >= r.bottom) {
                r.bottom = s.top;
            } else if (s.top > r.top) {
                rects_.push_back(Rect{r.left, r.top, r.right, s.top});
                r.top = s.bottom;
            } else {
                r.top = s.bottom;
            }
        } else if (s.top <= r.top && s.bottom >= r.bottom) {
            if (s.right >= r.right) {
                r.right = s.left;
            } else if (s.left <= r.left) {
                r.left = s.right;
            } else {
                rects_.push_back(Rect{r.left, r.top, s.left, r.bottom});
                r.left = s.right;
            }
        } else {
            // A corner, notch or hole leaves up to four parts. The copy outlives the erased node,
            // and erase() already yields the next position, hence the continue.
            const Rect old = r;
            it = rects_.erase(it);
            const int32_t top = std::max(old.top, s.top);
            const int32_t bottom = std::min(old.bottom, s.bottom);
            for (const Rect& part :
                 {Rect{old.left, top, s.left, bottom}, Rect{s.right, top, old.right, bottom},
                  Rect{old.left, old.top, old.right, s.top}, Rect{old.left, s.bottom, old.right, old.bottom}}) {
                if (!part.isEmpty())
                    rects_.push_back(part);
            }
            continue;
        }
        ++it;
    }
}

void Region::addRegion(const Region& other)
{
    const RectList list = other.rects_; // other may be this region
    for (const Rect& r : list)
        addRect(r);
}

void Region::subtractRegion(const Region& other)
{
    // The copy keeps the walk valid when a region is subtracted from itself, which leaves it
    // empty.
    const RectList list = other.rects_;
    for (const Rect& r : list)
        subtractRect(r);
}

void Region::intersectRect(const Rect& clip)
{
    // Needed before the overlap test: the empty clip (5,0,5,10) passes overlaps() against
    // (0,0,10,10) and would store an empty rectangle.
    if (clip.isEmpty()) {
        rects_.clear();
        return;
    }
    for (auto it = rects_.begin(); it != rects_.end();) {
        if (overlaps(*it, clip)) {
            *it = it->intersected(clip);
            ++it;
        } else {
            it = rects_.erase(it);
        }
    }
}

bool Region::intersectsRect(const Rect& r) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& x) { return overlaps(x, r); });
}

} // namespace halcyx
