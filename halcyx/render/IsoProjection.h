#pragma once
// The map's isometric projection from world units (floats) or map units
// (integers, 4 per world unit) to screen pixels. x and z span the ground, y
// is height; on screen +x goes right and up, +z left and up, +y straight up.
#include <cstdint>

#include "halcyx/math/Integer3.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class IsoProjection {
public:
    // Height scale 7.5, tile scale 3, origin (0, 0, 0).
    IsoProjection();

    // Stores the scales, derives the factors and reapplies the origin.
    void setScale(float heightScale, int32_t tileScale);
    // Makes the world point project to (0 or -1, 0 or -1) on the screen.
    void setOrigin(const Vector3& origin);

    // A world point on the screen, truncated.
    Point project(const Vector3& world) const;
    // A world point on the screen, unrounded (z 0).
    Vector3 projectFloat(const Vector3& world) const;
    // A map point on the screen, truncated.
    Point projectUnscaled(const Integer3& map) const;
    // A map point given as floats on the screen, unrounded (z 0).
    Vector3 projectFloatUnscaled(const Vector3& map) const;
    // The map point at a height (map units) that projects to a screen point.
    Integer3 unproject(const Point& screen, int32_t height) const;
    // The world point at a height (world units) that projects to a screen point.
    Vector3 unprojectFloat(const Point& screen, float height) const;

    // Screen pixels per map unit of height.
    float heightScale() const { return heightScale_; }
    // Screen pixels per map unit along the ground, vertically (twice that across).
    int32_t tileScale() const { return tileScale_; }
    // Pixels per world unit of height and along the ground.
    float worldHeightFactor() const { return worldHeightFactor_; }
    float worldTileFactor() const { return worldTileFactor_; }
    // The world point that projects to the screen's origin.
    const Vector3& origin() const { return origin_; }
    // Added to every projected point.
    int32_t screenOffsetX() const { return screenOffsetX_; }
    int32_t screenOffsetY() const { return screenOffsetY_; }

private:
    float heightScale_ = 0.0f;
    int32_t tileScale_ = 0;
    float inverseHalf_ = 0.0f;   // -1 / (2 x tile scale)
    float inverseEighth_ = 0.0f; // -1 / (8 x tile scale)
    float worldHeightFactor_ = 0.0f;
    float worldTileFactor_ = 0.0f;
    Vector3 origin_;
    int32_t screenOffsetX_ = 0;
    int32_t screenOffsetY_ = 0;
};

// The program's projection with the default settings, which map objects'
// screen rectangles are computed with whatever a map draws with.
const IsoProjection& defaultProjection();

} // namespace halcyx
