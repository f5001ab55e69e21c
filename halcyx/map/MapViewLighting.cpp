// The map manager's view lighting: the last visibility questions and the
// lit corner and overlay colours of each object in view.
#include <algorithm>
#include <cstdint>

#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/RenderInfo.h"
#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

// Flag-word bits read by the lighting.
constexpr uint16_t LightFlagAnimated = 0x0002;
constexpr uint16_t LightFlagWontTakeShadow = 0x0020;
constexpr uint16_t LightFlagExitGrid = 0x0100;
constexpr uint16_t LightFlagOutsideCamera = 0x0200;
// World units over which a tile outside the camera bounds fades to black.
constexpr float BorderFadeDistance = 12.0f;

float squaredDistance(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.dot(d);
}

// A world position (world units) in map units, each coordinate truncated toward zero.
Integer3 mapUnitsOf(const Vector3& p)
{
    // A map unit is a quarter of a world unit: 2.6 becomes 10.4 and then 10, while -0.2 and 0.2
    // both become 0.
    return Integer3(toIntChecked(static_cast<double>(p.x * 4.0f)), toIntChecked(static_cast<double>(p.y * 4.0f)),
                    toIntChecked(static_cast<double>(p.z * 4.0f)));
}

// Multiplies the colour by the fade of each side of the camera bounds the point lies beyond.
void fadeOutsideBounds(ColorVector& c, const Vector3& p, const float bounds[4])
{
    // A distance is positive only on a side the point lies past, and the fades multiply: 3 units
    // out on x and 6 on z give 0.75 * 0.5 = 0.375. From 12 units on the factor is held at 0, since
    // two negative factors would multiply back to a visible colour.
    const float beyond[4] = {bounds[0] - p.x, bounds[1] - p.z, p.x - bounds[2], p.z - bounds[3]};
    for (float distance : beyond)
        if (distance > 0.0f)
            c *= std::max(0.0f, 1.0f - distance / BorderFadeDistance);
}

ColorVector clamped(const ColorVector& c)
{
    return ColorVector(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f));
}

} // namespace

// Lays out four corners from the world box by orientation. lightCorners lights each of them and
// lightOverlay samples the first, so lightObject calls this before both. Only the top face sets
// `horizontal`, which drawObject passes on as `subdivide`.
void MapManager::computeCorners(RenderInfo& info)
{
    const Vector3& lo = info.worldMin;
    const Vector3& hi = info.worldMax;
    Vector3* c = info.corners;
    info.horizontal = false;
    switch (info.orientation) {
    case 1: // wall face in the plane x = minimum x
        c[0] = Vector3(lo.x, hi.y, hi.z);
        c[1] = Vector3(lo.x, hi.y, lo.z);
        c[2] = Vector3(lo.x, lo.y, lo.z);
        c[3] = Vector3(lo.x, lo.y, hi.z);
        break;
    case 3: // wall face in the plane z = minimum z
        c[0] = Vector3(lo.x, hi.y, lo.z);
        c[1] = Vector3(hi.x, hi.y, lo.z);
        c[2] = Vector3(hi.x, lo.y, lo.z);
        c[3] = Vector3(lo.x, lo.y, lo.z);
        break;
    // The corners coincide in pairs, leaving two distinct points, bottom then top.
    case 4: // a post: a vertical line
        c[0] = Vector3(lo.x, lo.y, lo.z);
        c[1] = Vector3(lo.x, lo.y, lo.z);
        c[2] = Vector3(lo.x, hi.y, lo.z);
        c[3] = Vector3(lo.x, hi.y, lo.z);
        break;
    default: // the top face
        c[0] = Vector3(hi.x, hi.y, hi.z);
        c[1] = Vector3(hi.x, hi.y, lo.z);
        c[2] = Vector3(lo.x, hi.y, lo.z);
        c[3] = Vector3(lo.x, hi.y, hi.z);
        info.horizontal = true;
        break;
    }
}

// Searches a segment that runs from the sun's side to just short of the point, and reports whether
// something ended the walk. With sun (0, -1, 0) and a point at height 10 it goes from 70 down to
// 10.25, which is 280 to 41 in map units, one unit before the point.
bool MapManager::shadowRayBlocked(MapObjectCore& object, const Vector3& point, const Vector3& sun)
{
    const Integer3 from = mapUnitsOf(point - sun * 60.0f);
    const Integer3 to = mapUnitsOf(point - sun * 0.25f);
    LineSearch ray(from, to, &object);
    // The segment's bounding box, each maximum one further.
    const auto further = [](int32_t v) { return v == INT32_MAX ? v : v + 1; };
    // A segment along an axis spans a box with no thickness across it, and boxes are compared
    // strictly, so one more unit gives it an extent. The largest value stays as it is because
    // adding to it would overflow.
    ray.box.maximum = Integer3(further(ray.box.maximum.x), further(ray.box.maximum.y), further(ray.box.maximum.z));
    ray.includeTrellis = 0;
    ray.includeEthereal = 0;
    ray.anyKind = 0;
    // In this mode `meets` tests an object against the segment itself instead of the box around
    // it.
    ray.boxMode = 0;
    ray.segment = Segment3{from, to};
    runSearch(ray);
    return ray.done != 0;
}

void MapManager::lightCorners(MapObjectCore& object, RenderInfo& info)
{
    const MapViewState& view = *viewState_;
    const bool shadowTest =
        mapViewOptions.dynamicShadows && object.isPlacedTile() && (object.flags & LightFlagWontTakeShadow) == 0;
    // Rays are cast when the object has not been lit yet or the sun changed; otherwise the answers
    // kept in `info.shadowed` are used again.
    const bool castRays = shadowTest && (!info.lit || view.sunChanged);
    const Vector3 sun = view.sunDirection;
    for (int32_t i = 0; i < 4; ++i) {
        const Vector3& p = info.corners[i];
        ColorVector c = ColorVector::white;
        if (!info.fullBright) {
            c = view.ambient;
            if (info.ownedByViewer)
                c += ColorVector(0.25f, 0.25f, 0.25f);
            if (info.glow)
                c += ColorVector::white;
            for (MapEntity* light : view.pointLights) {
                const float d2 = squaredDistance(p, light->lightPosition());
                if (d2 <= light->lightRangeSquared())
                    c += light->tint(p, d2);
            }
            if (shadowTest) {
                if (castRays)
                    info.shadowed[i] = shadowRayBlocked(object, p, sun);
                if (!info.shadowed[i])
                    c += view.sunColour;
                if ((object.flags & LightFlagExitGrid) && view.showExitGrids) {
                    c.r *= 0.5f;
                    c.b *= 0.5f;
                }
                // The fade hides what lies beyond the camera's reach in play; the world editor shows the
                // whole map as it is lit, so a save that marks the border does not darken the author's view.
                if ((object.flags & LightFlagOutsideCamera) && !mapViewOptions.editorRunning)
                    fadeOutsideBounds(c, p, view.cameraBounds);
            } else {
                c += view.sunColour;
            }
        }
        // Added lights can take the sum past 1, so it is clamped before packing. The vertex colour
        // is read back from the packed bytes, so a change too small to alter a byte neither shows
        // nor marks the record dirty.
        const Color32 packed = clamped(c).toColor32();
        info.colours[i] = packed.value();
        info.vertexColour(i) = ColorVector(static_cast<float>(packed.r) / 255.0f, static_cast<float>(packed.g) / 255.0f,
                                           static_cast<float>(packed.b) / 255.0f);
        if (info.colours[i] != info.previousColours[i]) {
            info.dirty = true;
            info.previousColours[i] = info.colours[i];
        }
    }
}

// Takes one sample, at corner 0, for the whole object. Colours are averaged by weight while
// strengths join without passing 1: a view strength of 0.5 and one light of 0.5 give a weight of
// 1.0 to divide by and a strength of 0.75.
void MapManager::lightOverlay(RenderInfo& info)
{
    const MapViewState& view = *viewState_;
    const float k = view.overlayStrength;
    ColorVector sum = view.overlayColour * k;
    float weight = k;
    float strength = k;
    const Vector3& p = info.corners[0];
    for (MapEntity* light : view.overlayLights) {
        const float d2 = squaredDistance(p, light->lightPosition());
        if (d2 > light->lightRangeSquared())
            continue;
        ColorVector colour;
        float n = 0.0f;
        if (!light->overlayContribution(p, d2, colour, n))
            continue;
        sum += colour * n;
        weight += n;
        strength = n + strength - n * strength;
    }
    const ColorVector colour = weight > 0.0f ? ColorVector(sum.r / weight, sum.g / weight, sum.b / weight) : sum;
    if (!(colour == info.overlayColour) || strength != info.overlayStrength) {
        info.overlayColour = colour;
        info.overlayStrength = strength;
        info.dirty = true;
    }
}

// Settles first whether the object is seen, then brings its corners, light and overlay up to date.
// Returning false skips that work and leaves `dirty` and `cornersDirty` as they are, so a pending
// update waits for the first call that gets through.
bool MapManager::lightObject(MapObjectCore& object)
{
    RenderInfo* info = RenderInfo::of(object);
    if (info == nullptr || !viewState_)
        return true;
    MapViewState& view = *viewState_;
    const MapViewOptions& options = mapViewOptions;
    MapEntity* entity = object.isPlacedTile() ? nullptr : static_cast<MapEntity*>(&object);
    if (entity != nullptr) {
        // A new record starts at alpha -1, so even a seen entity goes through fadeEntity until its
        // alpha reaches 1, unless the editor is running.
        if (options.editorRunning || ((entity->drawingFlags & MapEntity::DrawingSeen) && info->alpha >= 1.0f)) {
            info->alpha = 1.0f;
            entity->drawingFlags =
                static_cast<uint8_t>((entity->drawingFlags & ~MapEntity::DrawingSensedOnly) | MapEntity::DrawingShown);
        } else {
            fadeEntity(*entity, *info);
        }
        if (!options.editorView && (entity->drawingFlags & MapEntity::DrawingShown) == 0)
            return false;
        if (entity->redrawnThisFrame())
            invalidateObject(*entity);
    }
    if (entity != nullptr || (!info->revealed && (!options.editorView || options.showTileGraphic)))
        collectPickable(object, *info);
    if (object.pvsGroup != 0 && (!options.editorView || options.occlusion)) {
        // Objects behind a building group are seen only while it is hidden.
        if (getGroupFlag(object.pvsGroup) == 1 && getGroupState(object.pvsGroup, true) == 0)
            return false;
    }
    if (view.animTickDue && (object.flags & LightFlagAnimated))
        info->dirty = true;
    const bool cornersMove = entity != nullptr || info->cornersDirty;
    if (cornersMove) {
        computeCorners(*info);
        info->cornersDirty = false;
    }
    // A tile whose corners are settled is lit again only on a new world tick or a lighting change.
    if (cornersMove || view.tickChanged || view.lightingDirty)
        lightCorners(object, *info);
    lightOverlay(*info);
    info->lit = true;
    // New records, animation ticks and changed colours raise the same flag, so one invalidation
    // serves them all.
    if (info->dirty) {
        info->dirty = false;
        invalidateRect(info->screenRect);
    }
    return true;
}

} // namespace halcyx
