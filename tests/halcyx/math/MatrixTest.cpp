/*
 * Checks rotation, look-at and scaling matrices against rows worked out by hand. The convention
 * behind the expected values is that vectors are rows multiplied from the left, v x M, so the rows
 * of a matrix are the images of the x, y and z axes. Both expectNear overloads allow for float
 * rounding; where the result must be exact, the tests use EXPECT_EQ or compare bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "halcyx/math/Matrix3.h"
#include "halcyx/math/Matrix34.h"

using namespace halcyx;

namespace {

void expectNear(const Vector3& got, const Vector3& want, float eps = 1e-6f)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

void expectNear(const Matrix3& got, const Matrix3& want, float eps = 1e-6f)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(got.m[i], want.m[i], eps) << "element " << i;
    }
}

// A matrix without symmetry, so that transposition mistakes show.
Matrix3 skewed()
{
    return Matrix3(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 10));
}

} // namespace

TEST(Matrix3, TransformUsesRowVectors)
{
    // inverseTransform multiplies by the transpose, for example 1*1 + 2*2 + 3*3 = 14, which undoes
    // transform only when the rows are orthonormal. The skewed matrix therefore shows the product,
    // not an inverse.
    Matrix3 m = skewed();
    // v x M = 1*(1,2,3) + 2*(4,5,6) + 3*(7,8,10)
    EXPECT_EQ(m.transform(Vector3(1, 2, 3)), Vector3(30, 36, 45));
    // row i dotted with v
    EXPECT_EQ(m.inverseTransform(Vector3(1, 2, 3)), Vector3(14, 32, 53));

    Matrix34 t(Vector3(10, 20, 30));
    EXPECT_EQ(t.transformPoint(Vector3(1, 2, 3)), Vector3(11, 22, 33));
    Matrix34 rt;
    rt.rotation.setRotationZ(0.7f);
    rt.translation = Vector3(5, -2, 1);
    Vector3 p(3, 4, 5);
    expectNear(rt.inverseTransformPoint(rt.transformPoint(p)), p, 1e-5f);
}

TEST(Matrix3, RotationsFollowTheirRows)
{
    const float a = 0.5f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Matrix3 x, y, z;
    x.setRotationX(a);
    y.setRotationY(a);
    z.setRotationZ(a);
    expectNear(x, Matrix3(Vector3(1, 0, 0), Vector3(0, c, s), Vector3(0, -s, c)));
    expectNear(y, Matrix3(Vector3(c, 0, -s), Vector3(0, 1, 0), Vector3(s, 0, c)));
    expectNear(z, Matrix3(Vector3(c, s, 0), Vector3(-s, c, 0), Vector3(0, 0, 1)));

    // rotateN(a) pre-multiplies by setRotationN(a).
    Matrix3 m = skewed();
    // With row vectors v x (X x M) = (v x X) x M, so the new rotation acts before the one already
    // in m.
    m.rotateX(a);
    expectNear(m, x * skewed(), 1e-5f);
    m = skewed();
    m.rotateY(a);
    expectNear(m, y * skewed(), 1e-5f);
    m = skewed();
    m.rotateZ(a);
    expectNear(m, z * skewed(), 1e-5f);

    Matrix3 e;
    e.setEuler(Vector3(0.3f, -0.4f, 1.1f));
    Matrix3 ex, ey, ez;
    ex.setRotationX(0.3f);
    ey.setRotationY(-0.4f);
    ez.setRotationZ(1.1f);
    // For the same reason the x rotation acts first, then y, then z.
    expectNear(e, ex * ey * ez);
}

TEST(Matrix3, RotateByZeroLeavesTheBits)
{
    // Multiplying by an identity matrix would not do here: 0.0 + -0.0 gives +0.0, and denormals
    // can be flushed to zero. memcmp is needed because == takes the two zeros as equal.
    Matrix3 m = skewed();
    m.m[4] = -0.0f;
    m.m[7] = 1.0e-40f; // a denormal
    Matrix3 before = m;
    m.rotateX(0.0f);
    m.rotateY(0.0f);
    m.rotateZ(0.0f);
    EXPECT_EQ(std::memcmp(m.m, before.m, sizeof m.m), 0);
}

TEST(Matrix3, AxisAngle)
{
    Matrix3 aa, z;
    aa.setAxisAngle(Vector3(0, 0, 7), 0.8f); // the axis is normalised
    z.setRotationZ(0.8f);
    expectNear(aa, z);

    // About (1, 1, 1) by 120 degrees the axes cycle: x -> y -> z -> x.
    aa.setAxisAngle(Vector3(1, 1, 1), 2.0943951f);
    expectNear(aa.transform(Vector3(1, 0, 0)), Vector3(0, 1, 0), 1e-6f);
    expectNear(aa.transform(Vector3(0, 1, 0)), Vector3(0, 0, 1), 1e-6f);

    // A zero axis leaves only the cosine on the diagonal.
    aa.setAxisAngle(Vector3(0, 0, 0), 0.5f);
    const float c = std::cos(0.5f);
    expectNear(aa, Matrix3(Vector3(c, 0, 0), Vector3(0, c, 0), Vector3(0, 0, c)));
}

TEST(Matrix3, LookAtAndDirection)
{
    struct Case {
        Vector3 direction;
        Matrix3 rows;
    };
    const Vector3 zero(0, 0, 0);
    // The third row is the normalised direction and the first is up x third, so a zero or parallel
    // direction zeroes the rows built from that cross product. For (3, 0, 0) with up (0, 1, 0) the
    // first row is (0, 0, -1).
    const Case cases[] = {
        {Vector3(0, 0, 5), Matrix3()},                             // identity
        {Vector3(0, 0, 0), Matrix3(zero, zero, zero)},             // all zeros
        {Vector3(0, 5, 0), Matrix3(zero, zero, Vector3(0, 1, 0))}, // parallel to up
        {Vector3(3, 0, 0), Matrix3(Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << " " << c.direction.y << " " << c.direction.z);
        Matrix3 m;
        m.setDirection(c.direction);
        EXPECT_EQ(m, c.rows);
    }
    Matrix3 m;
    m.setLookAt(Vector3(0, 0, 2), Vector3(1, 0, 0)); // up along x
    EXPECT_EQ(m, Matrix3(Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)));
}

TEST(Matrix3, Scaling)
{
    Matrix3 m;
    m.setScale(2);
    EXPECT_EQ(m, Matrix3(Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(0, 0, 2)));
    m.setScaleVector(Vector3(1, 2, 3));
    EXPECT_EQ(m, Matrix3(Vector3(1, 0, 0), Vector3(0, 2, 0), Vector3(0, 0, 3)));
    m = skewed();
    m.scale(2);
    EXPECT_EQ(m, Matrix3(Vector3(2, 4, 6), Vector3(8, 10, 12), Vector3(14, 16, 20)));
    m = skewed();
    // Each component scales a whole row, so 0 clears the second row and -1 negates the third.
    m.scaleRows(Vector3(1, 0, -1));
    EXPECT_EQ(m, Matrix3(Vector3(1, 2, 3), Vector3(0, 0, 0), Vector3(-7, -8, -10)));
}
