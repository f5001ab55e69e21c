/*
 * Cross product, length and normalisation, with normalized() built on length().
 */
#include "halcyx/math/Vector3.h"

#include "halcyx/math/StrictMath.h"

namespace halcyx {

Vector3 Vector3::cross(const Vector3& v) const
{
    return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float Vector3::length() const
{
    return strictSqrt(x * x + y * y + z * z);
}

Vector3 Vector3::normalized() const
{
    float len = length();
    // Tiny non-zero vectors land here too: the square of 1e-30 underflows to 0 in float.
    if (len == 0.0f) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return Vector3(x / len, y / len, z / len);
}

} // namespace halcyx
