/*
 * Projects in two steps: a linear mix of the scaled coordinates, then a whole-pixel screen offset.
 * setScale derives the factors and calls setOrigin, which measures the offset with project itself,
 * and the projections and their inverses share the result. The inverses need a height because one
 * screen point matches a whole line of points.
 */
#include "halcyx/render/IsoProjection.h"

#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

// An integer screen coordinate held to the 32-bit range: points far off the
// map land at the screen's edge instead of wrapping round.
int32_t screenClamp(int64_t v)
{
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}

} // namespace

IsoProjection::IsoProjection()
{
    // Gives 12 pixels per world unit along the ground and 30 per unit of height.
    setScale(7.5f, 3);
}

void IsoProjection::setScale(float heightScale, int32_t tileScale)
{
    heightScale_ = heightScale;
    tileScale_ = tileScale;
    // The tile scale must not be zero, since both inverse factors divide by it.
    inverseHalf_ = -1.0f / (2.0f * static_cast<float>(tileScale));
    inverseEighth_ = -1.0f / (8.0f * static_cast<float>(tileScale));
    worldHeightFactor_ = 4.0f * heightScale;
    worldTileFactor_ = 4.0f * static_cast<float>(tileScale);
    // Comes last because the offsets depend on the factors just set.
    setOrigin(origin_);
}

void IsoProjection::setOrigin(const Vector3& origin)
{
    origin_ = origin;
    // project adds the offsets, so the old ones must be cleared before measuring.
    screenOffsetX_ = 0;
    screenOffsetY_ = 0;
    const Point p = project(origin);
    // Rounded down to even numbers, so that the origin lands on 0 or -1.
    screenOffsetX_ = screenClamp(-static_cast<int64_t>(p.x)) & -2;
    // A projected 7 gives offset -8 and a projected -7 gives 6; both land on -1.
    screenOffsetY_ = screenClamp(-static_cast<int64_t>(p.y)) & -2;
}

Point IsoProjection::project(const Vector3& world) const
{
    const float a = -(world.x * worldTileFactor_);
    const float b = -(world.y * worldHeightFactor_);
    const float c = -(world.z * worldTileFactor_);
    // With the default scales, world (1, 0, 0) has a = -12 and lands at (24, -12), before the
    // offset.
    return Point{screenClamp(static_cast<int64_t>(toIntChecked(2.0f * c - 2.0f * a)) + screenOffsetX_),
                 screenClamp(static_cast<int64_t>(toIntChecked(c + b + a)) + screenOffsetY_)};
}

Vector3 IsoProjection::projectFloat(const Vector3& world) const
{
    const float a = -(world.x * worldTileFactor_);
    const float c = -(world.z * worldTileFactor_);
    return Vector3(static_cast<float>(screenOffsetX_) + 2.0f * c - 2.0f * a,
                   a + c + static_cast<float>(screenOffsetY_) - world.y * worldHeightFactor_, 0.0f);
}

Point IsoProjection::projectUnscaled(const Integer3& map) const
{
    const int64_t a = -(static_cast<int64_t>(map.x) * tileScale_);
    const int64_t c = -(static_cast<int64_t>(map.z) * tileScale_);
    const float b = -(static_cast<float>(map.y) * heightScale_);
    // Only the height scale can be fractional, so y goes through floats while x stays in 64-bit
    // integers.
    const int32_t y = toIntChecked(static_cast<float>(c) + b + static_cast<float>(a));
    return Point{screenClamp((2 * c - 2 * a) + screenOffsetX_), screenClamp(static_cast<int64_t>(y) + screenOffsetY_)};
}

Vector3 IsoProjection::projectFloatUnscaled(const Vector3& map) const
{
    const float scale = static_cast<float>(tileScale_);
    const float a = -scale * map.x;
    const float c = -scale * map.z;
    return Vector3(static_cast<float>(screenOffsetX_) + 2.0f * c - 2.0f * a,
                   static_cast<float>(screenOffsetY_) - map.y * heightScale_ + c + a, 0.0f);
}

Integer3 IsoProjection::unproject(const Point& screen, int32_t height) const
{
    const float dx = static_cast<float>(static_cast<int64_t>(screen.x) - screenOffsetX_);
    const float dy = static_cast<float>(static_cast<int64_t>(screen.y) - screenOffsetY_);
    // Height and half of dx cancel all but -2 x tile scale x. At tile scale 3 with no offset, (24,
    // -12) at height 0 gives (-12 - 12) / -6 = 4, then z = 4 - 24 / 6 = 0.
    const float x = (static_cast<float>(height) * heightScale_ - dx * 0.5f + dy) * inverseHalf_;
    const float z = x - dx / (2.0f * static_cast<float>(tileScale_));
    return Integer3(toIntChecked(x), height, toIntChecked(z));
}

Vector3 IsoProjection::unprojectFloat(const Point& screen, float height) const
{
    const float dx = static_cast<float>(static_cast<int64_t>(screen.x) - screenOffsetX_);
    const float dy = static_cast<float>(static_cast<int64_t>(screen.y) - screenOffsetY_);
    // As in unproject, with the 4 map units per world unit folded into both factors.
    const float x = (height * heightScale_ * 4.0f - dx * 0.5f + dy) * inverseEighth_;
    return Vector3(x, height, x - dx / (8.0f * static_cast<float>(tileScale_)));
}

const IsoProjection& defaultProjection()
{
    // Built on the first call; later calls return the same unchangeable object.
    static const IsoProjection projection;
    return projection;
}

} // namespace halcyx
