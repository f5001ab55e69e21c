#include "halcyx/math/Segment3.h"

#include <cstdint>

namespace halcyx {

namespace {

// 32-bit integer arithmetic that wraps around like the machine instead of
// overflowing into undefined behaviour; division truncates toward zero.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
int32_t add(int32_t a, int32_t b)
{
    return wrap(static_cast<int64_t>(a) + b);
}
int32_t sub(int32_t a, int32_t b)
{
    return wrap(static_cast<int64_t>(a) - b);
}
int32_t mul(int32_t a, int32_t b)
{
    return wrap(static_cast<int64_t>(a) * b);
}
int32_t div(int32_t a, int32_t b)
{
    if (b == -1) {
        return wrap(-static_cast<int64_t>(a));
    }
    return a / b;
}

int32_t& axis(Integer3& v, int a)
{
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}
int32_t axis(const Integer3& v, int a)
{
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

// Both ends below the minimum, or both at or above the maximum, on one axis.
bool trivialReject(const Integer3& p0, const Integer3& p1, const IntegerBox& box)
{
    for (int a = 0; a < 3; ++a) {
        int32_t lo = axis(box.minimum, a);
        int32_t hi = axis(box.maximum, a);
        if (axis(p0, a) < lo && axis(p1, a) < lo) {
            return true;
        }
        if (axis(p0, a) >= hi && axis(p1, a) >= hi) {
            return true;
        }
    }
    return false;
}

// Moves `end` along the line of the given ends to coordinate `target` on
// axis a. `start` is the given end the line is measured from, `other` the
// given end it runs to.
void moveEnd(Integer3& end, int a, int32_t target, const Integer3& start, const Integer3& other)
{
    int32_t span = sub(axis(other, a), axis(start, a));
    for (int o = 0; o < 3; ++o) {
        if (o == a) {
            continue;
        }
        if (span == 0) {
            axis(end, o) = 0;
        } else {
            int32_t t = mul(sub(target, axis(start, a)), sub(axis(other, o), axis(start, o)));
            axis(end, o) = add(axis(start, o), div(t, span));
        }
    }
    axis(end, a) = target;
}

} // namespace

void Segment3::clipToBox(const IntegerBox& box)
{
    if (trivialReject(p0, p1, box)) {
        *this = Segment3();
        return;
    }
    const Integer3 g0 = p0;
    const Integer3 g1 = p1;
    for (int a = 0; a < 3; ++a) {
        int32_t lo = axis(box.minimum, a);
        int32_t hi = axis(box.maximum, a);
        if (axis(p0, a) < lo) {
            moveEnd(p0, a, lo, g0, g1);
        } else if (axis(p0, a) >= hi) {
            moveEnd(p0, a, sub(hi, 1), g1, g0);
        }
        if (axis(p1, a) < lo) {
            moveEnd(p1, a, lo, g1, g0);
        } else if (axis(p1, a) >= hi) {
            moveEnd(p1, a, sub(hi, 1), g0, g1);
        }
    }
    if (trivialReject(p0, p1, box)) {
        *this = Segment3();
    }
}

} // namespace halcyx
