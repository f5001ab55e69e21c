#pragma once
// A 3 x 3 rotation matrix, nine floats row-major (m0 m1 m2 / m3 m4 m5 /
// m6 m7 m8). Vectors are rows: v is transformed as v x M, so the rows are
// the images of the x, y and z axes. Angles are in radians.
#include "halcyx/math/Vector3.h"

namespace halcyx {

class Matrix3 {
public:
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // The identity.
    Matrix3() = default;
    // A matrix from three rows.
    Matrix3(const Vector3& row0, const Vector3& row1, const Vector3& row2);

    // Row i (0-2) as a vector.
    Vector3 row(int i) const { return Vector3(m[3 * i], m[3 * i + 1], m[3 * i + 2]); }
    // Replaces row i (0-2).
    void setRow(int i, const Vector3& v)
    {
        m[3 * i] = v.x;
        m[3 * i + 1] = v.y;
        m[3 * i + 2] = v.z;
    }
    // Exact equality of all nine elements.
    bool operator==(const Matrix3& o) const;
    // Matrix product this x o.
    Matrix3 operator*(const Matrix3& o) const;

    // v x M.
    Vector3 transform(const Vector3& v) const;
    // v x M transposed: component i is row i dotted with v.
    Vector3 inverseTransform(const Vector3& v) const;

    // Rotation about the x axis: rows (1,0,0), (0,c,s), (0,-s,c).
    void setRotationX(float a);
    // Rotation about the y axis: rows (c,0,-s), (0,1,0), (s,0,c).
    void setRotationY(float a);
    // Rotation about the z axis: rows (c,s,0), (-s,c,0), (0,0,1).
    void setRotationZ(float a);
    // M becomes setRotationX(a) x M; an angle of exactly 0 leaves M.
    void rotateX(float a);
    // M becomes setRotationY(a) x M; an angle of exactly 0 leaves M.
    void rotateY(float a);
    // M becomes setRotationZ(a) x M; an angle of exactly 0 leaves M.
    void rotateZ(float a);
    // setRotationX(ax) x setRotationY(ay) x setRotationZ(az).
    void setEuler(const Vector3& angles);
    // Rotation by a about the normalised axis.
    void setAxisAngle(const Vector3& axis, float a);
    // Same as setAxisAngle.
    void setRotation(const Vector3& axis, float a) { setAxisAngle(axis, a); }
    // Row 2 along the direction, row 0 across it and up, row 1 completing the frame.
    void setLookAt(const Vector3& direction, const Vector3& up);
    // setLookAt with up = (0, 1, 0).
    void setDirection(const Vector3& direction);
    // Diagonal (s, s, s).
    void setScale(float s);
    // Diagonal (v.x, v.y, v.z).
    void setScaleVector(const Vector3& v);
    // All nine elements times s.
    void scale(float s);
    // Row 0 times v.x, row 1 times v.y, row 2 times v.z.
    void scaleRows(const Vector3& v);
};

} // namespace halcyx
