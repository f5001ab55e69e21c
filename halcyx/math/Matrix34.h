#pragma once
// A rotation followed by a translation: twelve floats.
#include "halcyx/math/Matrix3.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class Matrix34 {
public:
    Matrix3 rotation;
    Vector3 translation;

    // Identity rotation with the given translation.
    explicit Matrix34(const Vector3& t = Vector3()) : translation(t) {}
    // A rotation and a translation.
    Matrix34(const Matrix3& r, const Vector3& t) : rotation(r), translation(t) {}

    // v x M + t.
    Vector3 transformPoint(const Vector3& v) const { return rotation.transform(v) + translation; }
    // (v - t) x M transposed: the inverse for an orthonormal M.
    Vector3 inverseTransformPoint(const Vector3& v) const { return rotation.inverseTransform(v - translation); }
};

} // namespace halcyx
