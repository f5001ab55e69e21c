#include "halcyx/render/IsoProjection.h"

namespace halcyx {

IsoProjection::IsoProjection()
{
    setScale(7.5f, 3);
}

void IsoProjection::setScale(float heightScale, int32_t tileScale)
{
    heightScale_ = heightScale;
    tileScale_ = tileScale;
    inverseHalf_ = -1.0f / (2.0f * static_cast<float>(tileScale));
    inverseEighth_ = -1.0f / (8.0f * static_cast<float>(tileScale));
    worldHeightFactor_ = 4.0f * heightScale;
    worldTileFactor_ = 4.0f * static_cast<float>(tileScale);
    setOrigin(origin_);
}

void IsoProjection::setOrigin(const Vector3& origin)
{
    origin_ = origin;
    screenOffsetX_ = 0;
    screenOffsetY_ = 0;
    const Point p = project(origin);
    // Rounded down to even numbers, so that the origin lands on 0 or -1.
    screenOffsetX_ = -p.x & -2;
    screenOffsetY_ = -p.y & -2;
}

Point IsoProjection::project(const Vector3& world) const
{
    const float a = -(world.x * worldTileFactor_);
    const float b = -(world.y * worldHeightFactor_);
    const float c = -(world.z * worldTileFactor_);
    return Point{static_cast<int32_t>(2.0f * c - 2.0f * a) + screenOffsetX_,
                 static_cast<int32_t>(c + b + a) + screenOffsetY_};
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
    const int32_t a = -(map.x * tileScale_);
    const int32_t c = -(map.z * tileScale_);
    const float b = -(static_cast<float>(map.y) * heightScale_);
    return Point{(2 * c - 2 * a) + screenOffsetX_,
                 static_cast<int32_t>(static_cast<float>(c) + b + static_cast<float>(a)) + screenOffsetY_};
}

Vector3 IsoProjection::projectFloatUnscaled(const Vector3& map) const
{
    const float scale = static_cast<float>(tileScale_);
    const float a = -scale * map.x;
    const float c = -scale * map.z;
    return Vector3(static_cast<float>(screenOffsetX_) + 2.0f * c - 2.0f * a,
                   static_cast<float>(screenOffsetY_) - map.y * heightScale_ + c + a, 0.0f);
}

} // namespace halcyx
