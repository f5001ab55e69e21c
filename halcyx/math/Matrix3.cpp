/*
 * Builds, combines and applies 3 x 3 matrices under the row-vector convention, so in a product A x
 * B the left factor acts on a vector first. The set functions overwrite the whole matrix; the
 * rotate functions and scaleRows multiply from the left and so act before whatever is already
 * stored. Sines and cosines come from the strict math functions. Rotating in place does not
 * renormalise the rows, so rounding errors add up over many calls.
 */
#include "halcyx/math/Matrix3.h"

#include "halcyx/math/StrictMath.h"

namespace halcyx {

Matrix3::Matrix3(const Vector3& row0, const Vector3& row1, const Vector3& row2)
{
    setRow(0, row0);
    setRow(1, row1);
    setRow(2, row2);
}

bool Matrix3::operator==(const Matrix3& o) const
{
    // An element that is not a number makes a matrix unequal even to itself, while 0 and -0 count
    // as equal.
    for (int i = 0; i < 9; ++i) {
        if (m[i] != o.m[i]) {
            return false;
        }
    }
    return true;
}

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
    // The result is built separately, so a matrix can be multiplied by itself or assigned its own
    // product.
    Matrix3 p;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            p.m[3 * i + j] = m[3 * i] * o.m[j] + m[3 * i + 1] * o.m[3 + j] + m[3 * i + 2] * o.m[6 + j];
        }
    }
    return p;
}

Vector3 Matrix3::transform(const Vector3& v) const
{
    return Vector3(v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
                   v.x * m[2] + v.y * m[5] + v.z * m[8]);
}

Vector3 Matrix3::inverseTransform(const Vector3& v) const
{
    // Multiplying by the transpose undoes transform only while the rows are orthonormal; after any
    // scaling other than 1 it is no longer the inverse.
    return Vector3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                   m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

void Matrix3::setRotationX(float a)
{
    float c = strictCos(a);
    float s = strictSin(a);
    *this = Matrix3(Vector3(1, 0, 0), Vector3(0, c, s), Vector3(0, -s, c));
}

void Matrix3::setRotationY(float a)
{
    float c = strictCos(a);
    float s = strictSin(a);
    *this = Matrix3(Vector3(c, 0, -s), Vector3(0, 1, 0), Vector3(s, 0, c));
}

void Matrix3::setRotationZ(float a)
{
    float c = strictCos(a);
    float s = strictSin(a);
    *this = Matrix3(Vector3(c, s, 0), Vector3(-s, c, 0), Vector3(0, 0, 1));
}

// Each rotate replaces two rows i and j by c row_i + s row_j and
// -s row_i + c row_j (with the sign of s as the axis needs).
namespace {

void rotateRows(Matrix3& mat, int i, int j, float c, float s)
{
    // Both rows are copied first, since the second result needs row i as it was before the first
    // setRow.
    Vector3 ri = mat.row(i);
    Vector3 rj = mat.row(j);
    mat.setRow(i, ri * c + rj * s);
    mat.setRow(j, ri * -s + rj * c);
}

} // namespace

void Matrix3::rotateX(float a)
{
    if (a == 0.0f) {
        return;
    }
    rotateRows(*this, 1, 2, strictCos(a), strictSin(a));
}

void Matrix3::rotateY(float a)
{
    if (a == 0.0f) {
        return;
    }
    // row0' = c row0 - s row2, row2' = s row0 + c row2
    float c = strictCos(a);
    // The sine has the opposite sign to the one in rotateRows for rows 0 and 2, so this axis is
    // written out by hand.
    float s = strictSin(a);
    Vector3 r0 = row(0);
    Vector3 r2 = row(2);
    setRow(0, r0 * c - r2 * s);
    setRow(2, r0 * s + r2 * c);
}

void Matrix3::rotateZ(float a)
{
    if (a == 0.0f) {
        return;
    }
    rotateRows(*this, 0, 1, strictCos(a), strictSin(a));
}

// The x rotation acts on a vector first, then y, then z. Swapping factors gives a different
// orientation.
void Matrix3::setEuler(const Vector3& angles)
{
    Matrix3 x;
    Matrix3 y;
    Matrix3 z;
    x.setRotationX(angles.x);
    y.setRotationY(angles.y);
    z.setRotationZ(angles.z);
    *this = x * y * z;
}

void Matrix3::setAxisAngle(const Vector3& axis, float a)
{
    Vector3 n = axis.normalized();
    float x = n.x;
    float y = n.y;
    float z = n.z;
    float c = strictCos(a);
    float s = strictSin(a);
    // For the axis (0, 0, 1) the terms with k vanish outside the last element, where c + k makes
    // 1, and the rows equal those of setRotationZ.
    float k = 1.0f - c;
    *this = Matrix3(Vector3(c + x * x * k, x * y * k + z * s, x * z * k - y * s),
                    Vector3(x * y * k - z * s, c + y * y * k, y * z * k + x * s),
                    Vector3(x * z * k + y * s, y * z * k - x * s, c + z * z * k));
}

void Matrix3::setLookAt(const Vector3& direction, const Vector3& up)
{
    Vector3 r2 = direction.normalized();
    // The direction must not be parallel to up, or this cross product is zero and gives no row 0.
    // Direction (0, 0, 1) with up (0, 1, 0) gives the identity.
    Vector3 w = up.cross(r2);
    Vector3 r0 = w.normalized();
    Vector3 r1 = r2.cross(w).normalized();
    *this = Matrix3(r0, r1, r2);
}

void Matrix3::setDirection(const Vector3& direction)
{
    setLookAt(direction, Vector3(0, 1, 0));
}

void Matrix3::setScale(float s)
{
    *this = Matrix3(Vector3(s, 0, 0), Vector3(0, s, 0), Vector3(0, 0, s));
}

void Matrix3::setScaleVector(const Vector3& v)
{
    *this = Matrix3(Vector3(v.x, 0, 0), Vector3(0, v.y, 0), Vector3(0, 0, v.z));
}

void Matrix3::scale(float s)
{
    for (float& e : m) {
        e *= s;
    }
}

// Equals the diagonal matrix of v times this one, so a vector's components are scaled before the
// stored transformation applies.
void Matrix3::scaleRows(const Vector3& v)
{
    setRow(0, row(0) * v.x);
    setRow(1, row(1) * v.y);
    setRow(2, row(2) * v.z);
}

} // namespace halcyx
