#pragma once
// A rectangle: left and top inclusive, right and bottom exclusive, signed 32-bit.
#include <algorithm>
#include <cstdint>

#include "halcyx/math/Point.h"

namespace halcyx {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // right - left and bottom - top (negative for a reversed rectangle), held
    // to the int32 range: a span wider than that never wraps to the other sign.
    int32_t width() const { return span(left, right); }
    int32_t height() const { return span(top, bottom); }
    // True when left >= right or top >= bottom.
    bool isEmpty() const { return left >= right || top >= bottom; }
    // True when all four values are 0 (a clip rectangle that clips everything away).
    bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // True when the point lies inside.
    bool contains(const Point& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // The intersection (may come out empty).
    Rect intersected(const Rect& o) const
    {
        return Rect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    bool operator==(const Rect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }

private:
    static int32_t span(int32_t from, int32_t to)
    {
        const int64_t d = static_cast<int64_t>(to) - from;
        return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
    }
};

} // namespace halcyx
